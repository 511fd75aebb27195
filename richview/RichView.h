// TRichViewDesign: the hypertext view control. It shows the markup lines given to it in the
// styles of its style sheet, wrapped to its width, scrolls vertically, and raises OnJump with a
// hot link's number when the link is clicked.
#pragma once

#include "RVLayout.h"
#include "platform/graphics/Bitmap.h"
#include "platform/controls/Controls.h"

#include <vector>

using TJumpEvent = TEvent<TObject *, int>;

class TRichViewDesign : public TCustomControl {
    PLAKORA_CLASS(TRichViewDesign, TCustomControl)
public:
    explicit TRichViewDesign(TComponent *AOwner);
    ~TRichViewDesign() override;

    // The style sheet and the pictures of hot spots (not owned; set before Format).
    TRVStyle *Style() const { return FStyle; }
    void SetStyle(TRVStyle *Value) { FStyle = Value; }
    const TRVPictureSource *Pictures() const { return FPictures; }
    void SetPictures(const TRVPictureSource *Value) { FPictures = Value; }

    // Replaces the text; Format parses and lays it out.
    void SetLines(std::vector<String> Value) { FLines = std::move(Value); }
    const std::vector<String> &Lines() const { return FLines; }
    void Clear() { FLines.clear(); }
    void Format();

    int GetCheckPointY(int No) const { return FLayout.GetCheckPointY(No); }
    // Scrolls so that document line Y is at the top (as far as the text allows).
    void ScrollTo(int Y);
    int VScrollPos() const { return FScrollY; }
    int DocumentHeight() const { return FLayout.Height(); }
    // Jump number of the hot link at client point P, or -1.
    int JumpAtClient(TPoint P) const { return FLayout.JumpAt({P.X, P.Y + FScrollY}); }
    const TRVLayout &Layout() const { return FLayout; }
    // Draws the view's client area as it shows now onto Canvas (what Paint draws).
    void DrawTo(TCanvas &Canvas);

    int FirstJumpNo = 0;
    int LeftMargin = 5;
    int RightMargin = 5;
    bool Tracking = true;
    bool VScrollVisible = true;
    bool AllowSelection = true;
    bool SingleClick = false;
    String Delimiters = " .;,:(){}\"";
    // Tiled behind the text when set.
    TBitmap BackgroundBitmap;
    TJumpEvent OnJump;

protected:
    void Paint() override;
    void Resize() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;

private:
    // The style sheet in use: the one set, else a sheet of one plain style.
    const TRVStyle &Sheet() const;
    void TileBackground(TCanvas &Canvas);

    TRVStyle *FStyle = nullptr;
    const TRVPictureSource *FPictures = nullptr;
    std::vector<String> FLines;
    TRVDocument FDocument;
    TRVLayout FLayout;
    int FScrollY = 0;
    int FPressedJump = -1;
};
