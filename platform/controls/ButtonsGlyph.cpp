// Glyphs of buttons: placing a glyph and a caption, cutting a look out of a glyph strip with its
// transparent colour, the embossed disabled look, and the standard glyphs of the button kinds.
#include "Buttons.h"

#include "ButtonsPaint.h"
#include "platform/graphics/CanvasQt.h"
#include "ControlsHost.h"
#include "ControlsPaint.h"

#include <QFontMetrics>
#include <QPainterPath>

#include <algorithm>

TGlyphPlacement PlaceGlyphAndText(const TRect &Client, TPoint GlyphSize, TPoint TextSize, TButtonLayout Layout,
                                  int Margin, int Spacing)
{
    // Both lengths are measured across the layout: the width for left and right layouts, the
    // height for top and bottom ones.
    const int CW = Client.Width(), CH = Client.Height();
    const bool Across = Layout == blGlyphLeft || Layout == blGlyphRight;
    TPoint G, T;
    if (Across) {
        // On the cross axis each part is centred, rounding the odd pixel downwards: with CH 22 and
        // a glyph of 17, G.Y is (22 - 17 + 1) / 2 = 3.
        G.Y = (CH - GlyphSize.Y + 1) / 2;
        T.Y = (CH - TextSize.Y + 1) / 2;
    } else {
        G.X = (CW - GlyphSize.X + 1) / 2;
        T.X = (CW - TextSize.X + 1) / 2;
    }
    // With no glyph or no caption there is no gap. A lone part with Margin -1 then falls into the
    // centring branch below: its margin is (Room - length + 1) / 2.
    if (GlyphSize.X == 0 || TextSize.X == 0)
        Spacing = 0;
    const int Room = Across ? CW : CH;
    const int GlyphLen = Across ? GlyphSize.X : GlyphSize.Y;
    const int TextLen = Across ? TextSize.X : TextSize.Y;
    if (Margin == -1) {
        if (Spacing == -1) {
            // With both values -1 the free room is split into three equal parts: before the glyph,
            // between the parts and after the text. With Room 75, glyph 18 and text 30, Margin and
            // Spacing are both 9.
            Margin = (Room - GlyphLen - TextLen) / 3;
            Spacing = Margin;
        } else {
            // This centres the whole block of glyph, gap and text. With Room 75, glyph 18, Spacing
            // 4 and text 30, Margin is (75 - 18 - 4 - 30 + 1) / 2 = 12. The glyph then sits at X
            // 12 and the text at 34.
            Margin = (Room - GlyphLen - Spacing - TextLen + 1) / 2;
        }
    } else if (Spacing == -1) {
        // With a fixed margin, half the room that remains becomes the gap, so the text ends
        // halfway between the gap and the far edge.
        Spacing = (Room - Margin - GlyphLen - TextLen) / 2;
    }
    switch (Layout) {
    case blGlyphLeft:
        G.X = Margin;
        T.X = G.X + GlyphSize.X + Spacing;
        break;
    case blGlyphRight:
        // For right and bottom layouts the margin is counted from the far edge, and the text is
        // placed before the glyph.
        G.X = CW - Margin - GlyphSize.X;
        T.X = G.X - Spacing - TextSize.X;
        break;
    case blGlyphTop:
        G.Y = Margin;
        T.Y = G.Y + GlyphSize.Y + Spacing;
        break;
    case blGlyphBottom:
        G.Y = CH - Margin - GlyphSize.Y;
        T.Y = G.Y - Spacing - TextSize.Y;
        break;
    }
    // The placement is computed relative to Client and only shifted into Client's coordinates
    // here.
    return {{Client.Left + G.X, Client.Top + G.Y},
            Bounds(Client.Left + T.X, Client.Top + T.Y, TextSize.X, TextSize.Y)};
}

QImage GlyphLookImage(const TBitmap &Glyph, int NumGlyphs, TGlyphLook Look)
{
    if (Glyph.Empty())
        return {};
    // Counts outside 1..4 are clamped. Each image is Width / Count pixels wide. A bitmap narrower
    // than Count gives a width of 0 and a null image.
    const int Count = std::clamp(NumGlyphs, 1, 4);
    const int W = Glyph.Width() / Count, H = Glyph.Height();
    if (W <= 0)
        return {};
    // A look the strip has no image for falls back. The stay-down look uses the down image when
    // there are at least three images; every other missing look uses the up image.
    int Index = Look;
    if (Index >= Count)
        Index = Look == glExclusive && Count > 2 ? glDown : glUp;
    // The key is the bottom-left pixel of the whole strip, and it is compared on RGB only. A
    // pixel's own alpha therefore never affects whether it is cleared.
    const QRgb Key = ToQColor(Glyph.PixelColor(0, H - 1)).rgb() & RGB_MASK;
    QImage Image = BitmapToQImage(Glyph).copy(Index * W, 0, W, H).convertToFormat(QImage::Format_ARGB32);
    for (int Y = 0; Y < H; ++Y) {
        auto *Row = reinterpret_cast<QRgb *>(Image.scanLine(Y));
        for (int X = 0; X < W; ++X)
            if ((Row[X] & RGB_MASK) == Key)
                Row[X] = 0;
    }
    // Only a strip with a single image gets the embossed disabled look. A strip with two or more
    // images uses its own disabled image.
    if (Look == glDisabled && Count < 2)
        return EmbossedImage(Image);
    return Image;
}

void DrawGlyphAndCaption(QPainter &P, const TRect &Client, const TGlyphContent &C)
{
    const QImage Image = C.Glyph ? GlyphLookImage(*C.Glyph, C.NumGlyphs, C.Look) : QImage();
    const QFontMetrics M(C.Font);
    TPoint TextSize;
    if (!C.Caption.empty()) {
        // The caption is measured with mnemonic handling, as DrawControlText draws it, inside a
        // rectangle large enough not to clip it.
        const QRect B = M.boundingRect(QRect(0, 0, 0x7FFF, 0x7FFF), Qt::TextShowMnemonic, QStr(C.Caption));
        TextSize = {B.width(), B.height()};
    }
    // Placement uses the unshifted sizes, and Offset is added to both the glyph and the text
    // afterwards. A pressed face therefore moves as a whole without changing the layout.
    const TGlyphPlacement Place = PlaceGlyphAndText(Client, {Image.width(), Image.height()}, TextSize, C.Layout,
                                                    C.Margin, C.Spacing);
    if (!Image.isNull())
        P.drawImage(Place.Glyph.X + C.Offset, Place.Glyph.Y + C.Offset, Image);
    if (!C.Caption.empty()) {
        P.setFont(C.Font);
        P.setPen(ToQColor(C.FontColor));
        TRect T = Place.Text;
        T = {T.Left + C.Offset, T.Top + C.Offset, T.Right + C.Offset, T.Bottom + C.Offset};
        DrawControlText(P, T, C.Caption, taCenter, true, false, C.Enabled);
    }
}

// ---- standard glyphs ---------------------------------------------------------------------------

namespace {

// The background of the standard glyphs, left transparent.
constexpr TColor GlyphKey = clOlive;

void Check(QPainter &P, const QColor &C, int Dx)
{
    // Dx shifts the check mark sideways; bkAll uses it to draw two overlapping checks.
    P.setPen(QPen(C, 2.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    P.drawPolyline(QPolygonF({QPointF(3 + Dx, 9), QPointF(7 + Dx, 13), QPointF(14 + Dx, 4)}));
}

void Cross(QPainter &P, const QColor &C)
{
    P.setPen(QPen(C, 2.5));
    P.drawLine(QPointF(4, 4), QPointF(13, 13));
    P.drawLine(QPointF(13, 4), QPointF(4, 13));
}

void Letter(QPainter &P, const QColor &C, const char *Text)
{
    // The letter is drawn bold at 15 pixels and centred in the full 18x18 cell.
    QFont F(QStringLiteral("DejaVu Sans"));
    F.setPixelSize(15);
    F.setBold(true);
    P.setFont(F);
    P.setPen(C);
    P.drawText(QRect(0, 0, 18, 18), Qt::AlignCenter, QString::fromLatin1(Text));
}

void DrawKindGlyph(QPainter &P, TBitBtnKind Kind)
{
    const QColor Green(0, 128, 0), Red(192, 0, 0), Navy(0, 0, 128), Black(0, 0, 0);
    switch (Kind) {
    case bkOK:
    case bkYes: Check(P, Green, 0); break;
    case bkAll: Check(P, Green, -2); Check(P, Green, 3); break;
    case bkCancel: Cross(P, Red); break;
    case bkAbort:
        P.setPen(QPen(Red, 2));
        P.drawEllipse(QRectF(2, 2, 13, 13));
        Cross(P, Red);
        break;
    case bkNo:
        P.setPen(QPen(Red, 2));
        P.drawEllipse(QRectF(2, 2, 13, 13));
        P.drawLine(QPointF(4.5, 4.5), QPointF(12.5, 12.5));
        break;
    case bkHelp: Letter(P, Navy, "?"); break;
    case bkIgnore: Letter(P, Navy, "!"); break;
    case bkRetry: {
        P.setPen(QPen(Green, 2));
        // Qt arc angles are in sixteenths of a degree. The arc starts at twelve o'clock and runs
        // 270 degrees anticlockwise, and the filled triangle at the top forms the arrow head.
        P.drawArc(QRectF(3, 3, 11, 11), 90 * 16, 270 * 16);
        P.setBrush(Green);
        P.setPen(Qt::NoPen);
        P.drawPolygon(QPolygonF({QPointF(8, 0), QPointF(12, 3.5), QPointF(8, 7)}));
        break;
    }
    case bkClose:
        P.fillRect(QRect(4, 2, 9, 14), QColor(128, 128, 128));
        P.fillRect(QRect(5, 3, 6, 12), QColor(128, 64, 0));
        P.fillRect(QRect(9, 9, 1, 1), Black);
        break;
    case bkCustom: break;
    }
}

} // namespace

void StandardGlyph(TBitBtnKind Kind, TBitmap &Glyph)
{
    if (Kind == bkCustom) {
        // bkCustom leaves the bitmap empty, which GlyphLookImage turns into a null image.
        Glyph.SetSize(0, 0);
        return;
    }
    Glyph.SetPixelFormat(pf24bit);
    Glyph.SetSize(18, 18);
    QImage Image = WrapBitmap(Glyph);
    // The whole cell is filled with the key colour first. The bottom-left pixel, which
    // GlyphLookImage reads as the transparent colour, stays olive as long as the drawing does not
    // cover it.
    Image.fill(ToQColor(GlyphKey));
    QPainter P(&Image);
    // Antialiasing is off so that edges do not blend into the olive background. Blended edge
    // pixels would not match the key and would stay visible.
    P.setRenderHint(QPainter::Antialiasing, false);
    DrawKindGlyph(P, Kind);
    // The painter is finished before Modify reports the bitmap as changed.
    P.end();
    Glyph.Modify();
}
