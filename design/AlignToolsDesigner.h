// The align palette as the designer's tool window: its buttons act on the selected controls as
// one undo step and are enabled by how many controls are selected.
#pragma once

#include "AlignToolsPalette.h"

#include "DesignerTools.h"

#include <memory>

class TAlignPaletteTools : public TDesignerTools {
public:
    ~TAlignPaletteTools() override;
    void Update(TDreamDesigner &Designer, bool Active) override;
    void SelectionChanged(TDreamDesigner &Designer) override;
    TAlignPalette *Window() const { return FWindow.get(); }

private:
    void Align(TAlignTool Tool);
    std::unique_ptr<TAlignPalette> FWindow;
    TDreamDesigner *FDesigner = nullptr;
};

// The selected controls in the order they were selected (the first is the reference).
TControlList SelectedControls(const TDreamDesigner &Designer);
