// The align palette window and its picture buttons.
#include "AlignToolsPalette.h"

#include "platform/graphics/Canvas.h"

namespace {

// A tool's picture on a 16x16 grid: boxes standing for controls, guide lines, and the window
// outline for the tools that centre in the window.
struct TToolPicture {
    // Rectangles are Left, Top, Right, Bottom on the 16x16 grid; Paint shifts them to the button's
    // centre before filling them.
    std::vector<TRect> Boxes;
    std::vector<TRect> Lines;
    // Set only for the tools that centre in the parent, whose picture then gets a frame around the
    // whole grid.
    bool Window = false;
};

// The pictures of the horizontal tools; the vertical ones are the same pictures mirrored on the
// diagonal.
TToolPicture HorizontalPicture(TAlignTool Tool)
{
    // A tool outside the horizontal set gets an empty picture, so its button paints only the face.
    switch (Tool) {
    case atLeftEdges:
        return {{{3, 3, 13, 6}, {3, 9, 9, 12}}, {{2, 1, 3, 15}}};
    case atRightEdges:
        return {{{3, 3, 13, 6}, {7, 9, 13, 12}}, {{13, 1, 14, 15}}};
    case atHorizontalCenters:
        return {{{3, 3, 13, 6}, {5, 9, 11, 12}}, {{8, 1, 9, 15}}};
    case atCenterHorizontallyInParent:
        // The third field sets Window, so the single box is drawn inside the grid's frame.
        return {{{5, 6, 11, 10}}, {{8, 2, 9, 14}}, true};
    case atSpaceEquallyHorizontally:
        return {{{1, 5, 4, 11}, {6, 5, 9, 11}, {11, 5, 14, 11}}, {}};
    case atSameWidth:
        return {{{3, 3, 13, 6}, {3, 10, 13, 13}}, {{2, 1, 3, 15}, {13, 1, 14, 15}}};
    default:
        return {};
    }
}

// Swaps x and y in both corners, turning a vertical guide into a horizontal one: {2, 1, 3, 15},
// the line of atLeftEdges, becomes {1, 2, 15, 3}, the line along the top for atTopEdges.
TRect Mirrored(const TRect &R)
{
    return {R.Top, R.Left, R.Bottom, R.Right};
}

// Horizontal tools are drawn as listed and atSameSize has its own two diagonal boxes; every other
// tool is treated as vertical, and Tool - atTopEdges picks the horizontal tool at the same place,
// so the vertical tools are taken to follow atTopEdges in the order the horizontal ones follow the
// first enum value.
TToolPicture PictureOf(TAlignTool Tool)
{
    if (Tool <= atSameWidth)
        return HorizontalPicture(Tool);
    if (Tool == atSameSize)
        return {{{2, 2, 8, 8}, {9, 9, 15, 15}}, {}};
    TToolPicture P = HorizontalPicture(TAlignTool(Tool - atTopEdges));
    for (TRect &R : P.Boxes)
        R = Mirrored(R);
    for (TRect &R : P.Lines)
        R = Mirrored(R);
    return P;
}

TRect Offset(const TRect &R, int X, int Y)
{
    return {R.Left + X, R.Top + Y, R.Right + X, R.Bottom + Y};
}

// The tools of the palette, row by row.
constexpr TAlignTool PaletteTools[] = {
    atLeftEdges, atHorizontalCenters, atCenterHorizontallyInParent, atSpaceEquallyHorizontally, atRightEdges,
    atSameWidth,
    atTopEdges, atVerticalCenters, atCenterVerticallyInParent, atSpaceEquallyVertically, atBottomEdges,
    atSameHeight,
};

} // namespace

// ---- TAlignButton --------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TAlignButton, P) {}

TAlignButton::TAlignButton(TComponent *AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, TAlignPalette::ButtonSize, TAlignPalette::ButtonSize);
    SetShowHint(true);
}

void TAlignButton::SetTool(TAlignTool Value)
{
    FTool = Value;
    SetHint(AlignToolHint(Value));
    Invalidate();
}

void TAlignButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Only a left press on an enabled button shows the sunken face; any release clears it again in
    // MouseUp.
    FDown = Button == mbLeft && Enabled();
    Invalidate();
    inherited::MouseDown(Button, Shift, X, Y);
}

void TAlignButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FDown = false;
    Invalidate();
    inherited::MouseUp(Button, Shift, X, Y);
}

// A classic two-line raised edge, sunken while pressed.
void TAlignButton::PaintFace(TCanvas &C)
{
    const TRect R = ClientRect();
    C.Brush()->SetColor(clBtnFace);
    C.FillRect(R);
    // Pressing swaps the light and dark colour of each pair, so the same raised edge reads as
    // sunken.
    const TColor Outer[2] = {FDown ? cl3DDkShadow : clBtnHighlight, FDown ? clBtnHighlight : cl3DDkShadow};
    const TColor Inner[2] = {FDown ? clBtnShadow : cl3DLight, FDown ? cl3DLight : clBtnShadow};
    // The outer pass draws at the client edge and the inner pass one pixel in; each draws the left
    // and top sides in Pair[0] and the bottom and right sides in Pair[1].
    for (int I = 0; I < 2; ++I) {
        const TColor *Pair = I == 0 ? Outer : Inner;
        const int L = R.Left + I, T = R.Top + I, Rt = R.Right - 1 - I, B = R.Bottom - 1 - I;
        C.Pen()->SetColor(Pair[0]);
        C.MoveTo(L, B - 1);
        C.LineTo(L, T);
        C.LineTo(Rt, T);
        C.Pen()->SetColor(Pair[1]);
        C.MoveTo(L, B);
        C.LineTo(Rt, B);
        C.LineTo(Rt, T - 1);
    }
}

void TAlignButton::Paint()
{
    TCanvas &C = *Canvas();
    PaintFace(C);
    const TToolPicture P = PictureOf(FTool);
    // Centres the 16x16 picture: with ButtonSize 25 the offset is (25 - 16) / 2 = 4, or 5 while
    // pressed, so the picture moves with the sunken face.
    const int X = (Width() - 16) / 2 + (FDown ? 1 : 0), Y = (Height() - 16) / 2 + (FDown ? 1 : 0);
    if (P.Window) {
        C.Brush()->SetColor(clBtnShadow);
        C.FrameRect(Offset({0, 0, 16, 16}, X, Y));
    }
    // A disabled button draws its boxes and lines in the shadow colour.
    C.Brush()->SetColor(Enabled() ? clNavy : clBtnShadow);
    for (const TRect &R : P.Boxes)
        C.FillRect(Offset(R, X, Y));
    C.Brush()->SetColor(Enabled() ? clBlack : clBtnShadow);
    for (const TRect &R : P.Lines)
        C.FillRect(Offset(R, X, Y));
}

// ---- TAlignPalette -------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TAlignPalette, P) {}

TAlignPalette::TAlignPalette(TComponent *AOwner) : TForm(AOwner)
{
    SetCaption("Align");
    SetBorderStyle(bsToolWindow);
    SetLeft(650);  // beside the component palette
    const int Count = int(std::size(PaletteTools));
    // The row count is rounded up: 12 tools in 6 columns give a client area of 150 by 50.
    SetClientSize(Columns * ButtonSize, (Count + Columns - 1) / Columns * ButtonSize);
    for (int I = 0; I < Count; ++I) {
        auto *B = new TAlignButton(this);
        B->SetParent(this);
        B->SetTool(PaletteTools[I]);
        // Buttons fill each row from left to right: the eighth tool (I = 7) lands at 25, 25, the
        // second place of the second row.
        B->SetLeft(I % Columns * ButtonSize);
        B->SetTop(I / Columns * ButtonSize);
        // The handler reads the tool from the button at click time and does nothing while OnAlign
        // is unset.
        B->OnClick = TNotifyEvent(this, [this, B](TObject *) {
            if (OnAlign)
                OnAlign(B->Tool());
        });
        FButtons.push_back(B);
    }
}

// A linear search over the created buttons; atSameSize is not in PaletteTools and so gets null.
TAlignButton *TAlignPalette::Button(TAlignTool Tool) const
{
    for (TAlignButton *B : FButtons)
        if (B->Tool() == Tool)
            return B;
    return nullptr;
}

void TAlignPalette::UpdateButtons(int Count)
{
    for (TAlignButton *B : FButtons)
        B->SetEnabled(Count >= AlignToolMinimum(B->Tool()));
}
