// The gradient fill component.
#include "ExtCtrls.h"

#include "ControlsHost.h"
#include "ControlsPaint.h"

#include <algorithm>

PLAKORA_PUBLISH(TDCFormFill, P)
{
    // Align defaults to alClient, so a new fill covers its parent's client area until Align is
    // changed.
    P.Enum("Align", &TDCFormFill::Align, &TDCFormFill::SetAlign, alClient);
    PublishControlProps(P, ppAnchors | ppEnabled | ppHints | ppPopupMenu | ppVisible | ppClick | ppDblClick | ppMouse);
    P.Enum("Direction", &TDCFormFill::Direction, &TDCFormFill::SetDirection, fdTopToBottom);
    P.Color("EndColor", &TDCFormFill::EndColor, &TDCFormFill::SetEndColor, clBlack);
    P.Color("StartColor", &TDCFormFill::StartColor, &TDCFormFill::SetStartColor, clBlue);
    P.Integer("Steps", &TDCFormFill::Steps, &TDCFormFill::SetSteps, 256);
}

TDCFormFill::TDCFormFill(TComponent *AOwner) : TGraphicControl(AOwner)
{
    FControlStyle += csOpaque;
    SetBounds(0, 0, 100, 100);
    SetAlign(alClient);
}

void TDCFormFill::SetStartColor(TColor Value)
{
    FStartColor = Value;
    Invalidate();
}

void TDCFormFill::SetEndColor(TColor Value)
{
    FEndColor = Value;
    Invalidate();
}

void TDCFormFill::SetDirection(TFillDirection Value)
{
    FDirection = Value;
    Invalidate();
}

void TDCFormFill::SetSteps(int Value)
{
    // Steps is kept between 2 and 256: for example, 1 becomes 2 and 1000 becomes 256.
    FSteps = std::clamp(Value, 2, 256);
    Invalidate();
}

TColor TDCFormFill::BandColor(TColor From, TColor To, int Index, int Count)
{
    const TColor A = ColorToRGB(From), B = ColorToRGB(To);
    // D is at least 1, so a Count of 1 divides by 1 instead of 0.
    const int D = std::max(Count - 1, 1);
    // Index 0 yields X and Index D yields Y. For example, a channel from 0 to 255 with Index 2 and
    // Count 5 gives 0 + 255 * 2 / 4 = 127.
    auto Mix = [&](int X, int Y) { return uint8_t(X + (Y - X) * Index / D); };
    return RGB(Mix(GetRValue(A), GetRValue(B)), Mix(GetGValue(A), GetGValue(B)), Mix(GetBValue(A), GetBValue(B)));
}

// Bands of equal share of the length; each band's colour steps evenly from start to end.
void TDCFormFill::PaintQt(QPainter &Painter)
{
    const int W = Width(), H = Height();
    const bool Vertical = FDirection == fdTopToBottom || FDirection == fdBottomToTop;
    if (FDirection == fdFromCenter) {
        // Rings are limited to half the longer side and are at least 1. Each smaller rectangle
        // paints over the one before, so the edge gets the end colour and the centre gets the
        // start colour.
        const int Rings = std::max(std::min(FSteps, std::max(W, H) / 2), 1);
        for (int I = 0; I < Rings; ++I) {
            const int DX = W / 2 * I / Rings, DY = H / 2 * I / Rings;
            FillRect(Painter, {DX, DY, W - DX, H - DY}, BandColor(FEndColor, FStartColor, I, Rings));
        }
        return;
    }
    const int Length = Vertical ? H : W;
    // There are never more bands than pixels along the length, so each band is at least one pixel.
    // A zero length still runs one band.
    const int Bands = std::max(std::min(FSteps, Length), 1);
    const bool Reverse = FDirection == fdBottomToTop || FDirection == fdRightToLeft;
    for (int I = 0; I < Bands; ++I) {
        // Integer division spreads the remainder over the bands. For example, Length 10 with 3
        // bands gives edges 0, 3, 6 and 10, so the last band ends exactly at the length.
        const int From = Length * I / Bands, To = Length * (I + 1) / Bands;
        // Reversing the index puts the start colour at the far edge for bottom-to-top and
        // right-to-left fills.
        const TColor C = BandColor(FStartColor, FEndColor, Reverse ? Bands - 1 - I : I, Bands);
        FillRect(Painter, Vertical ? TRect{0, From, W, To} : TRect{From, 0, To, H}, C);
    }
}
