// The shaped button's painting: background (its colour, or its parent's image), frame, cloud,
// glyph and caption, and a combo's arrow, all on an off-screen bitmap drawn in one piece.
#include "KvDraw.h"
#include "KvShapedButton.h"

#include "platform/graphics/Graphics.h"
#include "platform/controls/ParentImage.h"

#include <cstring>

void DrawGradientCloud(TCanvas &Canvas, const TRect &R, int Phase, bool Large, TColor Background, TColor Cloud)
{
    const int W = R.Width(), H = R.Height();
    int X1 = R.Left, Y1 = R.Top, X2 = R.Right, Y2 = R.Bottom;
    int DX = 0, DY = 0, D = 50;
    auto Grow = [&](int GX, int GY) {
        X1 -= GX;
        Y1 -= GY;
        X2 += GX;
        Y2 += GY;
    };
    // A large cloud keeps D=175 or 100 in its grown phases, so the innermost ellipse stays wide.
    // In phase 0, D stays 50 and the ellipses shrink to R's centre.
    if (Large) {
        if (Phase == 2) {
            Grow(W / 2, H / 2);
            DX = X2 - X1, DY = Y2 - Y1, D = 175;
        } else if (Phase == 1 || Phase == 3) {
            Grow(W / 3, H / 3);
            DX = X2 - X1, DY = Y2 - Y1, D = 100;
        } else {
            DX = W / 2, DY = H / 2;
        }
    } else {
        // A small cloud is shrunk inside R, by a ninth in phases 1 and 3 and by a sixth in phase
        // 0. With D=50 and half the box as its step, its ellipses always close to a point.
        if (Phase == 1 || Phase == 3)
            Grow(-(W / 9), -(H / 9));
        else if (Phase == 0)
            Grow(-(W / 6), -(H / 6));
        DX = (X2 - X1) / 2, DY = (Y2 - Y1) / 2;
    }
    const int R0 = GetRValue(Background), G0 = GetGValue(Background), B0 = GetBValue(Background);
    const int R1 = GetRValue(Cloud), G1 = GetGValue(Cloud), B1 = GetBValue(Cloud);
    Canvas.Pen()->SetStyle(psClear);
    Canvas.Pen()->SetMode(pmCopy);
    Canvas.Brush()->SetStyle(bsSolid);
    for (int I = 0; I <= 50; ++I) {
        auto Mix = [I](int A, int B) { return uint8_t(A + (B - A) * I / 50); };
        Canvas.Brush()->SetColor(RGB(Mix(R0, R1), Mix(G0, G1), Mix(B0, B1)));
        const int AX = DX * I / D, AY = DY * I / D;
        Canvas.Ellipse(X1 + AX, Y1 + AY, X2 - AX, Y2 - AY);
    }
    // The pen is put back to solid for later drawing on the same canvas.
    Canvas.Pen()->SetStyle(psSolid);
}

namespace {

// The cloud blended onto Image: a black-to-white gradient of the same shape is the mask of how
// much of the cloud colour each pixel takes.
void BlendCloud(TBitmap &Image, const TRect &R, int Phase, bool Large, TColor Cloud, std::vector<uint8_t> &ImageBuf,
                std::vector<uint8_t> &MaskBuf)
{
    // The mask's green byte is taken as each pixel's weight A (0..255). Every pixel's bytes 0, 1
    // and 2 are blended with the cloud's blue, green and red, and the fourth byte is left alone.
    // For a byte of 200, cloud 0 and A=128, the result is 200*128/256 = 100.
    const int W = Image.Width(), H = Image.Height();
    TBitmap Mask(W, H, pf32bit);
    Mask.Canvas()->Brush()->SetColor(clBlack);
    Mask.Canvas()->FillRect(R);
    DrawGradientCloud(*Mask.Canvas(), R, Phase, Large, clBlack, clWhite);
    const size_t RowBytes = size_t(W) * 4;
    const size_t Bytes = RowBytes * size_t(H);
    // The buffers are only reallocated when the bitmap's size changes, so repeated paints of the
    // same size reuse them.
    if (ImageBuf.size() != Bytes) {
        ImageBuf.assign(Bytes, 0);
        MaskBuf.assign(Bytes, 0);
    }
    for (int Y = 0; Y < H; ++Y) {
        std::memcpy(ImageBuf.data() + size_t(Y) * RowBytes, Image.ScanLine(Y), RowBytes);
        std::memcpy(MaskBuf.data() + size_t(Y) * RowBytes, Mask.ScanLine(Y), RowBytes);
    }
    const unsigned CB = GetBValue(Cloud), CG = GetGValue(Cloud), CR = GetRValue(Cloud);
    for (size_t I = 0; I < Bytes; I += 4) {
        const unsigned A = MaskBuf[I + 1];
        uint8_t *P = ImageBuf.data() + I;
        P[0] = uint8_t((P[0] * (256 - A)) / 256 + CB * A / 256);
        P[1] = uint8_t((P[1] * (256 - A)) / 256 + CG * A / 256);
        P[2] = uint8_t((P[2] * (256 - A)) / 256 + CR * A / 256);
    }
    for (int Y = 0; Y < H; ++Y)
        std::memcpy(Image.ScanLine(Y), ImageBuf.data() + size_t(Y) * RowBytes, RowBytes);
}

} // namespace

// Everything is drawn on Off and copied to the control by the single Draw at the end.
void TKvShapedButton::Paint()
{
    if (Width() <= 0 || Height() <= 0)
        return;
    TBitmap Off(Width(), Height(), pf32bit);
    TCanvas &C = *Off.Canvas();
    // A transparent flat button fills with its parent's colour and then paints the parent's image
    // over it.
    const bool OverParent = FTransparent && FFlat;
    C.Brush()->SetStyle(bsSolid);
    C.Brush()->SetColor(OverParent && Parent() ? Parent()->Color() : Color());
    C.FillRect({0, 0, Width(), Height()});
    if (OverParent)
        PaintParentImage(*this, Off);
    C.SetFont(Font());

    TRect R{0, 0, Width(), Height()};
    const bool Designing = ComponentState().Contains(csDesigning);
    const bool Pressed = HasPressedLook(FState);
    const bool Combo = FDropdownCombo && FUsesDropdown;
    // At design time the frame always shows. Otherwise it needs Border, and then shows when the
    // button is not flat, when it is pressed, or when it is hovered and enabled.
    const bool Framed = Designing || (FBorder && (!FFlat || Pressed || (FMouseInControl && FState != bsDisabled)));
    if (Framed) {
        static const unsigned Edges[2][2] = {{EDGE_RAISED, EDGE_SUNKEN}, {BDR_RAISEDINNER, BDR_SUNKENOUTER}};
        static const unsigned Flags[2] = {BF_RECT | BF_SOFT | BF_MIDDLE, BF_RECT};
        const int Flat = FFlat ? 1 : 0;
        // A combo's arrow part gets its own edge, sunken only while its menu is down. The main
        // part is sunken when pressed but not when the press came from the menu.
        if (Combo) {
            DrawEdge(C, {R.Right - ComboArrowWidth, R.Top, R.Right - 2, R.Bottom}, Edges[Flat][Pressed && FMenuIsDown],
                     Flags[Flat]);
            R.Right -= ComboArrowWidth;
        }
        DrawEdge(C, R, Edges[Flat][Pressed && !(Combo && FMenuIsDown)], Flags[Flat]);
    } else if (Combo)
        R.Right -= ComboArrowWidth;
    // The inset is applied whenever Border is set, whether or not the frame was drawn: 1 pixel for
    // flat buttons and 2 otherwise.
    if (FBorder) {
        const int Inset = FFlat ? 1 : 2;
        R = {R.Left + Inset, R.Top + Inset, R.Right - Inset, R.Bottom - Inset};
    }
    const TPoint Offset = Pressed && !(Combo && FMenuIsDown) ? TPoint{1, 1} : TPoint{0, 0};

    // The phase follows the flash cycle only while Flashing is on, and is otherwise held at 1.
    // Over the parent the cloud is blended so the parent's image shows through. Otherwise it is
    // painted as a solid gradient from the button's colour.
    if (FCloudType != ctNone && IsHotState(FState) && !R.IsEmpty()) {
        const int Phase = FFlashing ? FFlashPhase : 1;
        const bool Large = FCloudType == ctLarge;
        if (OverParent)
            BlendCloud(Off, R, Phase, Large, FCloudColor, FCloudImage, FCloudMask);
        else
            DrawGradientCloud(C, R, Phase, Large, ColorToRGB(Color()), FCloudColor);
    }

    // The arrow inside the face is drawn only for a whole-button drop-down; a combo draws its own
    // arrow in the strip set aside above.
    const bool Arrow = FDropdownArrow && !FDropdownCombo && FUsesDropdown;
    FGlyph->DrawFace(C, R, Offset, Caption(), FWordWrap, FAlignment, FLayout, FMargin, FSpacing, Arrow, FState,
                     FReliefSize, FHotTrackColor, Designing, FDisplayMode != dmTextOnly, FDisplayMode != dmGlyphOnly);
    if (Combo)
        TButtonGlyph::DrawDropArrow(C, Width() - 13, Height() / 2 - 1, FState);
    Canvas()->Draw(0, 0, &Off);
}
