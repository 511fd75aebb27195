// Text on canvases: fonts, the Qt application text needs, and the classic text calls.
#include "CanvasQt.h"

#include "QtBridge.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

// Glyphs above this height are drawn at it: heights come from form streams and must not make
// the font engine build enormous glyphs.
constexpr int MaxFontPixels = 2048;

void InstallSubstitutions()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Microsoft Sans Serif"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

// The text cell at (X, Y): background unless the brush is clear, then the glyphs in the font colour.
void DrawTextCell(QPainter &P, TCanvas &Canvas, int X, int Y, const QString &Text, bool FillCell)
{
    P.setFont(ToQFont(*Canvas.Font()));
    const QFontMetrics M = P.fontMetrics();
    if (FillCell && Canvas.Brush()->Style() == bsSolid)
        P.fillRect(QRect(X, Y, M.horizontalAdvance(Text), M.height()), ToQColor(Canvas.Brush()->Color()));
    P.setPen(ToQColor(Canvas.Font()->Color()));
    P.drawText(QPoint(X, Y + M.ascent()), Text);
}

} // namespace

void InitGraphics()
{
    static bool Substituted = false;
    EnsureGraphicsApplication();
    if (!Substituted) {
        Substituted = true;
        InstallSubstitutions();
    }
}

QFont ToQFont(const TFont &Font)
{
    InitGraphics();
    QFont Result(QStr(Font.Name()));
    const int Height = Font.Height();
    if (Height > 0) {
        // A positive height is the whole cell; scale the character height to fit it.
        Result.setPixelSize(std::min(Height, MaxFontPixels));
        const int Cell = QFontMetrics(Result).height();
        if (Cell > 0)
            Result.setPixelSize(std::clamp(Height * Height / Cell, 1, MaxFontPixels));
    } else {
        Result.setPixelSize(Height == 0 ? 11 : std::min(-Height, MaxFontPixels));
    }
    Result.setBold(Font.Style().Contains(fsBold));
    Result.setItalic(Font.Style().Contains(fsItalic));
    Result.setUnderline(Font.Style().Contains(fsUnderline));
    Result.setStrikeOut(Font.Style().Contains(fsStrikeOut));
    if (Font.Pitch() == fpFixed) {
        Result.setFixedPitch(true);
        Result.setStyleHint(QFont::Monospace);
    }
    Result.setStyleStrategy(QFont::NoAntialias);
    return Result;
}

void TCanvas::TextOut(int X, int Y, const String &Text)
{
    {
        TCanvasPainting P(*this);
        if (P)
            DrawTextCell(*P, *this, X, Y, QStr(Text), true);
    }
    FPenPos = {X + TextWidth(Text), Y};
}

void TCanvas::TextRect(const TRect &R, int X, int Y, const String &Text)
{
    TCanvasPainting P(*this);
    if (!P)
        return;
    const QRect Clip(R.Left, R.Top, R.Width(), R.Height());
    P->setClipRect(Clip, Qt::IntersectClip);
    if (Brush()->Style() != bsClear)
        P->fillRect(Clip, ToQColor(Brush()->Color()));
    DrawTextCell(*P, *this, X, Y, QStr(Text), false);
}

int TCanvas::TextWidth(const String &Text)
{
    return QFontMetrics(ToQFont(*Font())).horizontalAdvance(QStr(Text));
}

int TCanvas::TextHeight(const String &Text)
{
    return QFontMetrics(ToQFont(*Font())).height();
}
