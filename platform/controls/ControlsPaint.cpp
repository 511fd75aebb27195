/*
 * Helpers that paint the classic parts of controls through a QPainter. FillRect and Frame3D fill
 * rectangles, and Frame3D shrinks the caller's rectangle by one pixel per ring, so DrawRaisedEdge
 * and DrawSunkenEdge stack two rings inward. DrawControlText turns the alignment options into Qt
 * flags and, for disabled text, draws a highlight copy under the shadow-coloured text.
 * EmbossedImage and CheckerBrush build images for disabled glyphs and checkered grounds.
 * TCanvasScope points a canvas slot at a painter-backed canvas for its own lifetime.
 */
#include "ControlsPaint.h"

#include "platform/graphics/CanvasQt.h"
#include "Controls.h"
#include "ControlsHost.h"
#include "PlainTextLines.h"

QFont FontOf(const TControl *Control)
{
    return ToQFont(*Control->Font());
}

// The slot is held by reference and points at the new canvas until the scope ends; the previous
// pointer is kept for the destructor, and a given font is copied into the new canvas.
TCanvasScope::TCanvasScope(TCanvas *&Slot, QPainter &Painter, const TFont *Font) : FSlot(Slot), FPrevious(Slot)
{
    auto *C = new TCanvas();
    C->SetDevice(NewPainterDevice(Painter));
    if (Font)
        C->Font()->Assign(const_cast<TFont *>(Font));
    FSlot = C;
}

// Deletes whatever the slot holds at that moment and puts back the earlier pointer, so nested
// scopes on one slot must end innermost first.
TCanvasScope::~TCanvasScope()
{
    delete FSlot;
    FSlot = FPrevious;
}

void FillRect(QPainter &P, const TRect &R, TColor Color)
{
    if (!R.IsEmpty())
        P.fillRect(R.Left, R.Top, R.Width(), R.Height(), ToQColor(Color));
}

void Frame3D(QPainter &P, TRect &R, TColor TopLeft, TColor BottomRight, int Width)
{
    // Each pass draws one ring and moves every side of R in by one pixel. The loop stops early
    // once R is empty, so a 10x10 R with Width 2 ends as 6x6.
    for (int I = 0; I < Width && R.Width() > 0 && R.Height() > 0; ++I) {
        const QColor TL = ToQColor(TopLeft), BR = ToQColor(BottomRight);
        // The top and left strips stop one pixel short, so the right column and the bottom row, in
        // BottomRight, own those corners.
        P.fillRect(R.Left, R.Top, R.Width() - 1, 1, TL);
        P.fillRect(R.Left, R.Top, 1, R.Height() - 1, TL);
        P.fillRect(R.Right - 1, R.Top, 1, R.Height(), BR);
        P.fillRect(R.Left, R.Bottom - 1, R.Width(), 1, BR);
        R = {R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1};
    }
}

void DrawRaisedEdge(QPainter &P, TRect R)
{
    // The second ring lands just inside the first because Frame3D shrank R; a 20x20 R keeps a
    // 16x16 interior.
    Frame3D(P, R, clBtnHighlight, cl3DDkShadow, 1);
    Frame3D(P, R, cl3DLight, clBtnShadow, 1);
}

void DrawSunkenEdge(QPainter &P, TRect R)
{
    Frame3D(P, R, clBtnShadow, clBtnHighlight, 1);
    Frame3D(P, R, cl3DDkShadow, cl3DLight, 1);
}

void DrawControlText(QPainter &P, const TRect &R, const String &Text, TAlignment Alignment, bool VCenter,
                     bool WordWrap, bool Enabled, bool NoPrefix)
{
    int Flags = Alignment == taCenter ? Qt::AlignHCenter : Alignment == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
    Flags |= VCenter ? Qt::AlignVCenter : Qt::AlignTop;
    if (WordWrap)
        Flags |= Qt::TextWordWrap;
    if (!NoPrefix)
        Flags |= Qt::TextShowMnemonic;
    const QRect Q(R.Left, R.Top, R.Width(), R.Height());
    const QString S = QStr(Text);
    const QPen Old = P.pen();
    // When DrawPlainLine returns false, QPainter::drawText draws the text instead. The highlight
    // copy goes first at (1,1), then the text in the shadow colour over it.
    if (!Enabled) {
        P.setPen(ToQColor(clBtnHighlight));
        if (!DrawPlainLine(P, Q.translated(1, 1), Flags, S))
            P.drawText(Q.translated(1, 1), Flags, S);
        P.setPen(ToQColor(clBtnShadow));
    }
    if (!DrawPlainLine(P, Q, Flags, S))
        P.drawText(Q, Flags, S);
    // Restores the pen so the caller's pen is unchanged after the text.
    P.setPen(Old);
}

// Light pixels count as background, as on the classic glyphs drawn on a light ground.
QImage EmbossedImage(const QImage &Up)
{
    QImage Result(Up.size(), QImage::Format_ARGB32);
    Result.fill(Qt::transparent);
    const QRgb Light = ToQColor(clBtnHighlight).rgb(), Shadow = ToQColor(clBtnShadow).rgb();
    // A pixel is ink when it is not fully transparent and its grey value is below 192.
    auto IsInk = [&](int X, int Y) {
        const QRgb P = Up.pixel(X, Y);
        return qAlpha(P) != 0 && qGray(P) < 192;
    };
    // Highlight pass first, stopping one pixel short so X+1 and Y+1 stay inside; the shadow pass
    // then overwrites it wherever both land.
    for (int Y = 0; Y + 1 < Up.height(); ++Y)
        for (int X = 0; X + 1 < Up.width(); ++X)
            if (IsInk(X, Y))
                Result.setPixel(X + 1, Y + 1, Light);
    for (int Y = 0; Y < Up.height(); ++Y)
        for (int X = 0; X < Up.width(); ++X)
            if (IsInk(X, Y))
                Result.setPixel(X, Y, Shadow);
    return Result;
}

QBrush CheckerBrush(TColor Color)
{
    // A 2x2 tile with (0,0) and (1,1) in the highlight colour and the other two in Color; the
    // brush repeats it.
    QImage Checker(2, 2, QImage::Format_RGB32);
    Checker.fill(ToQColor(Color));
    Checker.setPixel(0, 0, ToQColor(clBtnHighlight).rgb());
    Checker.setPixel(1, 1, ToQColor(clBtnHighlight).rgb());
    return QBrush(Checker);
}
