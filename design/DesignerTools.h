// The designer's tool windows as the program shows them: the component palette, and the
// inspector and alignment palette when they are given (they come from their own units).
#pragma once

#include "DreamDesigner.h"

#include <memory>

class TPaletteWindow;

class TStandardDesignerTools : public TDesignerTools {
public:
    TStandardDesignerTools();
    ~TStandardDesignerTools() override;

    void Update(TDreamDesigner &Designer, bool Active) override;
    void SelectionChanged(TDreamDesigner &Designer) override;
    void DesignChanged(TDreamDesigner &Designer) override;
    void PlacingChanged(TDreamDesigner &Designer) override;

    // Made the first time the designer is switched on.
    TPaletteWindow *Palette() const { return FPalette.get(); }
    // The inspector and the alignment palette: tool windows shown beside the palette when the
    // designer's ShowInspector / ShowAlignPalette ask for them.
    void SetInspector(std::unique_ptr<TDesignerTools> Inspector) { FInspector = std::move(Inspector); }
    void SetAlignPalette(std::unique_ptr<TDesignerTools> AlignPalette) { FAlignPalette = std::move(AlignPalette); }

private:
    std::unique_ptr<TPaletteWindow> FPalette;
    std::unique_ptr<TDesignerTools> FInspector;
    std::unique_ptr<TDesignerTools> FAlignPalette;
};
