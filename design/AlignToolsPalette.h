// The align palette: a small tool window with the alignment tools as a grid of picture buttons,
// the horizontal operations in the first row and the vertical ones in the second. A click hands
// the tool to OnAlign; the designer applies it to its selection as one undoable step.
//
//   Palette->OnAlign = [&](TAlignTool Tool) { ... ApplyAlignTool(Tool, SelectedControls) ... };
//   Palette->UpdateButtons(int(SelectedControls.size()));
#pragma once

#include "AlignTools.h"

#include "platform/controls/Forms.h"

#include <functional>

// A palette button: a raised face with a picture of what its tool does.
class TAlignButton : public TCustomControl {
    PLAKORA_CLASS(TAlignButton, TCustomControl)
public:
    explicit TAlignButton(TComponent *AOwner);
    TAlignTool Tool() const { return FTool; }
    void SetTool(TAlignTool Value);

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void PaintFace(TCanvas &C);
    TAlignTool FTool = atLeftEdges;
    bool FDown = false;
};

class TAlignPalette : public TForm {
    PLAKORA_CLASS(TAlignPalette, TForm)
public:
    explicit TAlignPalette(TComponent *AOwner);

    static constexpr int ButtonSize = 25;
    static constexpr int Columns = 6;
    // The button of Tool, or null for a tool the palette does not show.
    TAlignButton *Button(TAlignTool Tool) const;
    // Enables the buttons whose tools can act on Count selected controls.
    void UpdateButtons(int Count);

    // A tool's button was clicked.
    std::function<void(TAlignTool Tool)> OnAlign;

private:
    std::vector<TAlignButton *> FButtons;
};
