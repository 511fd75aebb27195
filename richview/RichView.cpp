/*
 * Holds the markup lines, and Format turns them into a parsed document and a layout at the current
 * width. Paint, ScrollTo and the mouse handlers then read that layout, adding or subtracting
 * FScrollY to move between client and document coordinates. Format has to run again after the
 * lines, the sheet or the pictures change, and Resize reruns it.
 */
#include "RichView.h"

#include "RVPaint.h"
#include "platform/graphics/Canvas.h"
#include "platform/controls/Menus.h"

#include <algorithm>

PLAKORA_PUBLISH(TRichViewDesign, P)
{
    PublishControlProps(P, ppAlign | ppAnchors | ppColor | ppHints | ppVisible | ppTab | ppFocus | ppKeys
                               | ppMouse | ppResize);
    P.Event("OnJump", &TRichViewDesign::OnJump, &TRichViewDesign::OnJump);
}

TRichViewDesign::TRichViewDesign(TComponent *AOwner) : TCustomControl(AOwner) {}

TRichViewDesign::~TRichViewDesign() = default;

const TRVStyle &TRichViewDesign::Sheet() const
{
    static const TRVStyle DefaultStyle;
    return FStyle ? *FStyle : DefaultStyle;
}

void TRichViewDesign::Format()
{
    // The lines are parsed again on every call, so changes to the sheet or to FirstJumpNo take
    // effect here.
    FDocument = ParseMarkup(FLines, Sheet(), FirstJumpNo);
    TRVLayoutOptions Options;
    Options.Width = ClientWidth();
    Options.LeftMargin = LeftMargin;
    Options.RightMargin = RightMargin;
    Options.Delimiters = Delimiters;
    // A 1x1 bitmap supplies a canvas to measure with, apart from the control's own canvas.
    TBitmap Measure(1, 1);
    TRVCanvasMetrics Metrics(*Measure.Canvas());
    FLayout.Format(FDocument, Sheet(), Metrics, FPictures, Options);
    // The scroll is clamped again because the new height may be shorter.
    ScrollTo(FScrollY);
    Invalidate();
}

void TRichViewDesign::ScrollTo(int Y)
{
    // With a height of 500 in a client 200 high, the limit is 300, so ScrollTo(400) stops at 300;
    // text shorter than the client gives a limit of 0.
    int Limit = std::max(0, FLayout.Height() - ClientHeight());
    FScrollY = std::clamp(Y, 0, Limit);
    Invalidate();
}

void TRichViewDesign::Resize()
{
    TCustomControl::Resize();
    if (!FLines.empty())
        Format();
}

void TRichViewDesign::TileBackground(TCanvas &Canvas)
{
    int W = BackgroundBitmap.Width(), H = BackgroundBitmap.Height();
    // Tiling starts above the top by the scroll's remainder, so the tiles move with the text: a
    // tile height of 64 and a scroll of 100 start at -36.
    for (int Y = -(FScrollY % H); Y < ClientHeight(); Y += H)
        for (int X = 0; X < ClientWidth(); X += W)
            Canvas.Draw(X, Y, &BackgroundBitmap);
}

void TRichViewDesign::Paint()
{
    if (TCanvas *C = Canvas())
        DrawTo(*C);
}

void TRichViewDesign::DrawTo(TCanvas &Canvas)
{
    bool Tiled = !BackgroundBitmap.Empty();
    if (Tiled)
        TileBackground(Canvas);
    // The background is filled only when there are no tiles; otherwise the fill would cover them.
    PaintLayout(Canvas, ClientRect(), FLayout, Sheet(), FPictures, FDocument, FScrollY, !Tiled);
}

void TRichViewDesign::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FPressedJump = Button == mbLeft ? JumpAtClient({X, Y}) : -1;
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

// A link is activated when the button is released over the link it was pressed on.
void TRichViewDesign::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    int Jump = Button == mbLeft ? JumpAtClient({X, Y}) : -1;
    bool Activate = Jump >= 0 && Jump == FPressedJump;
    // The pressed link is cleared before OnJump runs, so each press is matched by one release at
    // most.
    FPressedJump = -1;
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Activate)
        OnJump(this, Jump);
}

void TRichViewDesign::MouseMove(TShiftState Shift, int X, int Y)
{
    bool OverLink = JumpAtClient({X, Y}) >= 0;
    // The jump cursor comes from the sheet that was set; without one, the default cursor shows
    // even over a link.
    SetCursor(OverLink && FStyle ? TCursor(FStyle->JumpCursor) : crDefault);
    TCustomControl::MouseMove(Shift, X, Y);
}
