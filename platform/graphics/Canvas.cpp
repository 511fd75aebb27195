/*
 * Implements canvas drawing through a Qt painter on the canvas's device. Each drawing call opens a
 * TCanvasPainting, which raises OnChanging and begins drawing, then on leaving scope ends drawing
 * and raises OnChange; shape calls turn the canvas's pen and brush into Qt tools with
 * UseShapeTools, pen and copy modes becoming raster operations. Box normalises corners given in
 * any order into an area with exclusive right and bottom, and OutlineRect narrows it so outlines
 * stay inside. Images, bitmaps and copied canvas areas go through DrawImage, which applies the
 * copy mode and an optional transparent colour.
 */
#include "Canvas.h"

#include "Bitmap.h"
#include "CanvasQt.h"
#include "platform/core/Properties.h"
#include "QtBridge.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace {

// pmBlack, pmWhite and modes not listed draw source-over; PenColor supplies the fixed colour of
// the first two.
QPainter::CompositionMode PenComposition(TPenMode Mode)
{
    switch (Mode) {
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmNotCopy: return QPainter::RasterOp_NotSource;
    case pmMergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge: return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask: return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask: return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

QColor PenColor(const TPen &Pen)
{
    switch (Pen.Mode()) {
    case pmBlack: return Qt::black;
    case pmWhite: return Qt::white;
    default: return ToQColor(Pen.Color());
    }
}

// Dash patterns of the classic pen styles, in pen widths.
QList<qreal> DashPattern(TPenStyle Style)
{
    switch (Style) {
    case psDash: return {18, 6};
    case psDot: return {3, 3};
    case psDashDot: return {9, 6, 3, 6};
    case psDashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

QPen ToQPen(const TPen &Pen)
{
    // pmNop and psClear both draw no outline.
    if (Pen.Style() == psClear || Pen.Mode() == pmNop)
        return QPen(Qt::NoPen);
    QPen Result(PenColor(Pen));
    Result.setWidth(Pen.Width());
    // Thin lines leave out their last pixel; wide ones are rounded, as classic pens are.
    Result.setCapStyle(Pen.Width() <= 1 ? Qt::FlatCap : Qt::RoundCap);
    Result.setJoinStyle(Pen.Width() <= 1 ? Qt::MiterJoin : Qt::RoundJoin);
    // Dashes apply only to thin pens; wider pens of any style draw solid.
    if (Pen.Width() <= 1 && !DashPattern(Pen.Style()).isEmpty())
        Result.setDashPattern(DashPattern(Pen.Style()));
    return Result;
}

Qt::BrushStyle HatchStyle(TBrushStyle Style)
{
    switch (Style) {
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

QBrush ToQBrush(const TBrush &Brush)
{
    // A brush bitmap takes precedence over the colour and hatch style.
    if (Brush.Bitmap())
        return QBrush(BitmapToQImage(*Brush.Bitmap()));
    return QBrush(ToQColor(Brush.Color()), HatchStyle(Brush.Style()));
}

QPainter::CompositionMode CopyComposition(TCopyMode Mode)
{
    switch (Mode) {
    case cmSrcAnd: return QPainter::RasterOp_SourceAndDestination;
    case cmSrcPaint: return QPainter::RasterOp_SourceOrDestination;
    case cmSrcInvert: return QPainter::RasterOp_SourceXorDestination;
    case cmSrcErase: return QPainter::RasterOp_SourceAndNotDestination;
    case cmNotSrcCopy: return QPainter::RasterOp_NotSource;
    case cmNotSrcErase: return QPainter::RasterOp_NotSourceAndNotDestination;
    case cmDstInvert: return QPainter::RasterOp_NotDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// The box of a shape with its corners in any order, as the area it covers.
QRect Box(int X1, int Y1, int X2, int Y2)
{
    // Right and bottom are exclusive: Box(10, 10, 2, 5) covers x 2 to 9 and y 5 to 9, 8 by 5
    // pixels; equal corners give an empty box.
    return QRect(QPoint(std::min(X1, X2), std::min(Y1, Y2)), QPoint(std::max(X1, X2) - 1, std::max(Y1, Y2) - 1));
}

// The outline's rectangle for a pen: one pixel in from the right and bottom, and for an
// inside-frame pen, in by half its width all round.
QRect OutlineRect(const QRect &Area, const TPen &Pen)
{
    // Qt outlines a rectangle one pixel beyond its width and height with a thin pen, so shrinking
    // by one keeps the outline on the area's last column and row.
    QRect R(Area.left(), Area.top(), Area.width() - 1, Area.height() - 1);
    if (Pen.Style() == psInsideFrame && Pen.Width() > 1) {
        const int Half = Pen.Width() / 2;
        // Width 5 moves in 2 on every side; width 4 moves in 2 at the top and left but 1 at the
        // right and bottom, 3 in all.
        R.adjust(Half, Half, -(Pen.Width() - 1 - Half), -(Pen.Width() - 1 - Half));
    }
    return R;
}

QPolygon ToQPolygon(const std::vector<TPoint> &Points)
{
    QPolygon Result;
    for (const TPoint &P : Points)
        Result << QPoint(P.X, P.Y);
    return Result;
}

// The parametric angle, in 1/16 degree counter-clockwise from 3 o'clock, of the ray from the
// box's centre towards (X, Y).
int ArcAngle(const QRect &Box, int X, int Y)
{
    // Y is negated because screen rows grow downward, and dividing by the radii gives the
    // ellipse's parametric angle. In a 100 by 50 box at the origin, a ray towards (50, 0) gives 90
    // degrees, 1440.
    const double CX = Box.left() + Box.width() / 2.0, CY = Box.top() + Box.height() / 2.0;
    const double RX = std::max(1.0, Box.width() / 2.0), RY = std::max(1.0, Box.height() / 2.0);
    const double Degrees = std::atan2(-(Y - CY) / RY, (X - CX) / RX) * 180.0 / M_PI;
    return int(std::lround(Degrees * 16));
}

int ArcSpan(int Start, int End)
{
    // Span is 1 to 5760: start 1440 and end 0 give 4320, and equal angles give the full ellipse.
    int Span = End - Start;
    while (Span <= 0)
        Span += 360 * 16;
    return Span;
}

} // namespace

namespace {

// Arc-based shapes: the part of the ellipse in Area from the ray towards (X3, Y3)
// counter-clockwise to the ray towards (X4, Y4).
template <class F>
void DrawArcShape(TCanvas &Canvas, const QRect &Area, int X3, int Y3, int X4, int Y4, F Shape)
{
    const QRect R = OutlineRect(Area, *Canvas.Pen());
    // No device, no painter or an empty outline draws nothing.
    TCanvasPainting P(Canvas);
    if (P && !R.isEmpty()) {
        P.UseShapeTools();
        const int Start = ArcAngle(R, X3, Y3);
        Shape(*P, R, Start, ArcSpan(Start, ArcAngle(R, X4, Y4)));
    }
}

} // namespace

TCanvasPainting::TCanvasPainting(TCanvas &Canvas) : FCanvas(Canvas)
{
    // OnChanging fires whenever a device exists; OnChange only once a painter was obtained and
    // drawing ended.
    if (Canvas.FDevice) {
        Canvas.Changing();
        FPainter = Canvas.FDevice->BeginDraw();
    }
    if (FPainter) {
        // Aliased drawing keeps shapes on whole pixels; each painting starts at source-over, and
        // UseShapeTools or DrawImage set other modes.
        FPainter->setRenderHint(QPainter::Antialiasing, false);
        FPainter->setRenderHint(QPainter::TextAntialiasing, false);
        FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

TCanvasPainting::~TCanvasPainting()
{
    if (FPainter) {
        // Drawing is ended before OnChange is raised.
        FCanvas.FDevice->EndDraw();
        FCanvas.Changed();
    }
}

void TCanvasPainting::UseShapeTools()
{
    // Call only on a valid painting; the painter is used without a check.
    FPainter->setPen(ToQPen(*FCanvas.Pen()));
    FPainter->setBrush(ToQBrush(*FCanvas.Brush()));
    FPainter->setCompositionMode(PenComposition(FCanvas.Pen()->Mode()));
}

PLAKORA_PUBLISH(TCanvas, P) {}

TCanvas::TCanvas() : FFont(std::make_unique<TFont>()), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>())
{
}

TCanvas::~TCanvas() = default;

void TCanvas::SetDevice(std::unique_ptr<TCanvasDevice> Device)
{
    FDevice = std::move(Device);
}

bool TCanvas::HasTarget() const
{
    return FDevice && !FDevice->Size().isEmpty();
}

TRect TCanvas::ClipRect() const
{
    if (!FDevice)
        return {};
    const QSize S = FDevice->Size();
    return {0, 0, S.width(), S.height()};
}

void TCanvas::Changing()
{
    OnChanging(this);
}

void TCanvas::Changed()
{
    OnChange(this);
}

void TCanvas::MoveTo(int X, int Y)
{
    // Only moves the pen position; nothing is drawn and no events fire.
    FPenPos = {X, Y};
}

void TCanvas::LineTo(int X, int Y)
{
    {
        TCanvasPainting P(*this);
        if (P) {
            P.UseShapeTools();
            P->drawLine(FPenPos.X, FPenPos.Y, X, Y);
        }
    }
    // The pen position moves even when there was nothing to draw on.
    FPenPos = {X, Y};
}

void TCanvas::Polyline(const std::vector<TPoint> &Points)
{
    TCanvasPainting P(*this);
    // A single point draws nothing.
    if (P && Points.size() > 1) {
        P.UseShapeTools();
        P->drawPolyline(ToQPolygon(Points));
    }
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    const QRect Area = Box(X1, Y1, X2, Y2);
    TCanvasPainting P(*this);
    if (!P || Area.isEmpty())
        return;
    P.UseShapeTools();
    // With no pen, Rectangle(0, 0, 10, 10) fills only 9 by 9 pixels.
    if (Pen()->Style() == psClear) {
        // Without a pen the classic device fills one pixel less on the right and bottom.
        P->setPen(Qt::NoPen);
        P->drawRect(Area.adjusted(0, 0, -1, -1));
        return;
    }
    // The brush first fills the whole area without a pen, then the outline is drawn without a
    // brush inside OutlineRect.
    const QPen Outline = P->pen();
    P->setPen(Qt::NoPen);
    P->drawRect(Area);
    P->setPen(Outline);
    P->setBrush(Qt::NoBrush);
    P->drawRect(OutlineRect(Area, *Pen()));
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int CornerWidth, int CornerHeight)
{
    const QRect Area = Box(X1, Y1, X2, Y2);
    TCanvasPainting P(*this);
    if (P && !Area.isEmpty()) {
        P.UseShapeTools();
        // Corner sizes are full widths and heights; Qt takes radii, hence the halving.
        P->drawRoundedRect(OutlineRect(Area, *Pen()), CornerWidth / 2.0, CornerHeight / 2.0, Qt::AbsoluteSize);
    }
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2)
{
    const QRect Area = Box(X1, Y1, X2, Y2);
    TCanvasPainting P(*this);
    if (P && !Area.isEmpty()) {
        P.UseShapeTools();
        P->drawEllipse(OutlineRect(Area, *Pen()));
    }
}

void TCanvas::Polygon(const std::vector<TPoint> &Points)
{
    TCanvasPainting P(*this);
    if (P && Points.size() > 1) {
        P.UseShapeTools();
        // Odd-even filling leaves overlapping parts of self-crossing polygons unfilled.
        P->drawPolygon(ToQPolygon(Points), Qt::OddEvenFill);
    }
}

void TCanvas::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4)
{
    DrawArcShape(*this, Box(X1, Y1, X2, Y2), X3, Y3, X4, Y4,
                 [](QPainter &P, const QRect &R, int Start, int Span) { P.drawArc(R, Start, Span); });
}

void TCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4)
{
    DrawArcShape(*this, Box(X1, Y1, X2, Y2), X3, Y3, X4, Y4,
                 [](QPainter &P, const QRect &R, int Start, int Span) { P.drawPie(R, Start, Span); });
}

void TCanvas::Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4)
{
    DrawArcShape(*this, Box(X1, Y1, X2, Y2), X3, Y3, X4, Y4,
                 [](QPainter &P, const QRect &R, int Start, int Span) { P.drawChord(R, Start, Span); });
}

void TCanvas::FillRect(const TRect &R)
{
    TCanvasPainting P(*this);
    // Fills with the brush only; the pen plays no part.
    if (P && !R.IsEmpty())
        P->fillRect(QRect(R.Left, R.Top, R.Width(), R.Height()), ToQBrush(*Brush()));
}

void TCanvas::FrameRect(const TRect &R)
{
    TCanvasPainting P(*this);
    if (!P || R.IsEmpty())
        return;
    const QBrush B = ToQBrush(*Brush());
    // Four one-pixel strips along the inner edges of R, the bottom and right ones at R.Bottom - 1
    // and R.Right - 1.
    P->fillRect(QRect(R.Left, R.Top, R.Width(), 1), B);
    P->fillRect(QRect(R.Left, R.Bottom - 1, R.Width(), 1), B);
    P->fillRect(QRect(R.Left, R.Top, 1, R.Height()), B);
    P->fillRect(QRect(R.Right - 1, R.Top, 1, R.Height()), B);
}

TColor TCanvas::Pixels(int X, int Y) const
{
    // Without a device the answer is clNone.
    return FDevice ? FDevice->Pixel(X, Y) : clNone;
}

void TCanvas::SetPixels(int X, int Y, TColor Color)
{
    if (!FDevice)
        return;
    // Set directly on the device, outside any painting, between the two events.
    Changing();
    FDevice->SetPixel(X, Y, Color);
    Changed();
}

void TCanvas::Draw(int X, int Y, TGraphic *Graphic)
{
    // Draws the graphic at its own size.
    if (Graphic && !Graphic->Empty())
        Graphic->Draw(*this, {X, Y, X + Graphic->Width(), Y + Graphic->Height()});
}

void TCanvas::StretchDraw(const TRect &R, TGraphic *Graphic)
{
    if (Graphic && !Graphic->Empty())
        Graphic->Draw(*this, R);
}

void TCanvas::CopyRect(const TRect &Dest, TCanvas *Canvas, const TRect &SourceRect)
{
    if (!Canvas || !Canvas->FDevice || SourceRect.IsEmpty())
        return;
    const QImage Source = Canvas->FDevice->Grab(
        QRect(SourceRect.Left, SourceRect.Top, SourceRect.Width(), SourceRect.Height()));
    if (!Source.isNull())
        DrawImage(*this, Dest, Source);
}

void DrawImage(TCanvas &Canvas, const TRect &R, const QImage &Image, bool Transparent, TColor TransparentColor)
{
    TCanvasPainting P(Canvas);
    if (!P || R.IsEmpty() || Image.isNull())
        return;
    const QRect Target(R.Left, R.Top, R.Width(), R.Height());
    switch (Canvas.CopyMode()) {
    // These two modes fill the target and ignore the image.
    case cmBlackness: P->fillRect(Target, Qt::black); return;
    case cmWhiteness: P->fillRect(Target, Qt::white); return;
    default: break;
    }
    // The copy mode's raster operation applies to the image drawn.
    P->setCompositionMode(CopyComposition(Canvas.CopyMode()));
    if (!Transparent) {
        // An image with its own alpha (a PNG with transparency) is blended over the destination.
        P->drawImage(Target, Image.hasAlphaChannel() ? Image : Image.convertToFormat(QImage::Format_RGB32));
        return;
    }
    // Pixels of the transparent colour become fully transparent, so the destination shows.
    QImage Masked = Image.convertToFormat(QImage::Format_ARGB32);
    // Only red, green and blue are compared; matching pixels become 0, fully transparent, and the
    // rest keep their alpha.
    const QRgb Key = ToQColor(TransparentColor).rgb() & 0xFFFFFF;
    for (int Y = 0; Y < Masked.height(); ++Y) {
        QRgb *Row = reinterpret_cast<QRgb *>(Masked.scanLine(Y));
        for (int X = 0; X < Masked.width(); ++X)
            if ((Row[X] & 0xFFFFFF) == Key)
                Row[X] = 0;
    }
    P->drawImage(Target, Masked);
}
