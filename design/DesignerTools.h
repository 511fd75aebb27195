// The designer's tool windows as the program shows them: the component palette, the inspector
// (properties of the selection, or of the form when nothing is selected) and the alignment
// palette. Each is made the first time it is to be shown; none belongs to the designed form.
#pragma once

#include "DreamDesigner.h"

#include <memory>

class TPaletteWindow;
class TInspector;
class TAlignPalette;

class TStandardDesignerTools : public TDesignerTools {
public:
    TStandardDesignerTools();
    ~TStandardDesignerTools() override;

    void Update(TDreamDesigner &Designer, bool Active) override;
    void SelectionChanged(TDreamDesigner &Designer) override;
    void DesignChanged(TDreamDesigner &Designer) override;
    void PlacingChanged(TDreamDesigner &Designer) override;

    TPaletteWindow *Palette() const { return FPalette.get(); }
    TInspector *Inspector() const { return FInspector.get(); }
    TAlignPalette *AlignPalette() const { return FAlignPalette.get(); }

private:
    void MakeInspector(TDreamDesigner &Designer);
    void MakeAlignPalette(TDreamDesigner &Designer);

    std::unique_ptr<TPaletteWindow> FPalette;
    std::unique_ptr<TInspector> FInspector;
    std::unique_ptr<TAlignPalette> FAlignPalette;
};
