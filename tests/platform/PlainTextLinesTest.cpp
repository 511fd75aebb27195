// Kept layouts of plain text lines must measure and draw exactly as the toolkit's own calls.
#include "platform/controls/PlainTextLines.h"
#include "platform/graphics/CanvasQt.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace {

// The same flags are used for the toolkit's measurement and the kept one, so the handling of "&"
// is part of the comparison.
constexpr int MeasureFlags = Qt::TextShowMnemonic;

// 4 families, 5 pixel sizes, 4 styles and 2 antialias settings give 160 fonts. Bit 0 of Style sets
// bold and bit 1 sets italic.
std::vector<QFont> Fonts()
{
    std::vector<QFont> Result;
    for (const char *Family : {"DejaVu Sans", "Liberation Sans", "Liberation Serif", "Liberation Mono"})
        for (int Pixels : {8, 11, 13, 17, 24})
            for (int Style = 0; Style < 4; ++Style)
                for (bool Antialiased : {false, true}) {
                    QFont F(QString::fromLatin1(Family));
                    F.setPixelSize(Pixels);
                    F.setBold(Style & 1);
                    F.setItalic(Style & 2);
                    F.setStyleStrategy(Antialiased ? QFont::PreferDefault : QFont::NoAntialias);
                    Result.push_back(F);
                }
    return Result;
}

// Single-line, left-to-right texts with no "&", tab, newline or soft hyphen. The cases include
// leading, trailing and doubled spaces.
const QString Plain[] = {"Offer 12", "Wide WWW", "ij.,;:!|", QString::fromUtf8("Ünïcödé façade"),
                         " leading and trailing ", "A  B", "x", "Ǆ ƀ ɏ"};
// Each text has a mnemonic ampersand, a tab, a newline, right-to-left script or a soft hyphen, or
// is empty. PlainLineExtent must refuse every one.
const QString NotPlain[] = {"Save && Go", "&File", "Tab\there", "two\nlines", QString::fromUtf8("שלום"),
                            QString::fromUtf8("soft\u00ADhyphen"), ""};

// What the toolkit draws, and what DrawPlainLine draws (the toolkit when it declines), on a
// ground that is not plain either, so that blending differences show.
struct TDrawn {
    QImage Toolkit, Kept;
    bool Declined = false;
};

// Both images get the same varying background, so any difference in antialiased blending changes
// pixels.
TDrawn Draw(const QFont &Font, const QString &Text, const QRect &R, int Flags)
{
    TDrawn D;
    for (QImage *Image : {&D.Toolkit, &D.Kept}) {
        *Image = QImage(R.right() + 40, R.bottom() + 12, QImage::Format_RGB32);
        for (int Y = 0; Y < Image->height(); ++Y)
            for (int X = 0; X < Image->width(); ++X)
                Image->setPixel(X, Y, qRgb(255 - 3 * (X % 40), 200 + Y % 50, 90 + 5 * ((X + Y) % 30)));
        QPainter P(Image);
        P.setFont(Font);
        P.setPen(QColor(20, 40, 160));
        if (Image == &D.Toolkit)
            P.drawText(R, Flags, Text);
        else if (!DrawPlainLine(P, R, Flags, Text)) {
            D.Declined = true;
            P.drawText(R, Flags, Text);
        }
    }
    return D;
}

} // namespace

TEST(PlainTextLines, MeasureAsTheToolkit)
{
    InitGraphics();
    for (const QFont &Font : Fonts()) {
        const QFontMetrics Metrics(Font);
        for (const QString &Text : Plain) {
            const std::optional<QRect> Kept = PlainLineExtent(Font, Text);
            ASSERT_TRUE(Kept) << Text.toStdString();
            // The reference measurement uses a very large rectangle, so the text never wraps or
            // clips.
            EXPECT_EQ(*Kept, Metrics.boundingRect(QRect(0, 0, 0x7FFF, 0x7FFF), MeasureFlags, Text))
                << Font.key().toStdString() << " " << Text.toStdString();
        }
        for (const QString &Text : NotPlain)
            EXPECT_FALSE(PlainLineExtent(Font, Text)) << Text.toStdString();
    }
    QFont Underlined("DejaVu Sans");
    Underlined.setUnderline(true);
    // An underlined font is refused even for plain text.
    EXPECT_FALSE(PlainLineExtent(Underlined, "Offer"));
}

TEST(PlainTextLines, DrawAsTheToolkit)
{
    InitGraphics();
    const int Alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (const QFont &Font : Fonts()) {
        const QFontMetrics Metrics(Font);
        for (const QString &Text : Plain) {
            const QRect Extent = Metrics.boundingRect(QRect(0, 0, 0x7FFF, 0x7FFF), MeasureFlags, Text);
            // The rectangle a label sizes to, a wider and taller one, one of odd width (centred
            // text on half pixels), elsewhere on the image, and ones too narrow or too low (the
            // toolkit clips those; they are left to it).
            const QRect Places[] = {QRect(QPoint(0, 0), Extent.size()), QRect(QPoint(3, 5), Extent.size() + QSize(7, 3)),
                                    QRect(QPoint(11, 2), Extent.size() + QSize(6, 0)),
                                    QRect(QPoint(2, 1), Extent.size() - QSize(1, 0)),
                                    QRect(QPoint(2, 1), Extent.size() - QSize(0, 1))};
            for (const QRect &R : Places)
                for (int Alignment : Alignments)
                    for (int Mnemonics : {0, int(Qt::TextShowMnemonic)}) {
                        const TDrawn D = Draw(Font, Text, R, Alignment | Qt::AlignTop | Mnemonics);
                        ASSERT_EQ(D.Kept, D.Toolkit) << Font.key().toStdString() << " \"" << Text.toStdString()
                                                     << "\" in " << R.x() << "," << R.y() << " " << R.width()
                                                     << "x" << R.height() << " alignment " << Alignment;
                        // Only the last two places, one pixel too narrow or too low, fail to fit,
                        // and exactly those must be declined.
                        const bool Fits = R.width() >= Extent.width() && R.height() >= Extent.height();
                        EXPECT_EQ(D.Declined, !Fits) << Text.toStdString();
                    }
        }
    }
}

TEST(PlainTextLines, OtherTextAndPlacesAreLeftToTheToolkit)
{
    InitGraphics();
    QFont Font("DejaVu Sans");
    Font.setPixelSize(13);
    // The rectangle is large enough for all of these texts, so any decline comes from the text
    // itself.
    const QRect R(0, 0, 200, 40);
    for (const QString &Text : NotPlain)
        EXPECT_TRUE(Draw(Font, Text, R, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic).Declined)
            << Text.toStdString();
    // Vertical centring, bottom alignment, word wrap and justification are declined. The fallback
    // still has to match the toolkit's drawing.
    for (int Flags : {int(Qt::AlignLeft | Qt::AlignVCenter), int(Qt::AlignLeft | Qt::AlignBottom),
                      int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), int(Qt::AlignJustify | Qt::AlignTop)}) {
        const TDrawn D = Draw(Font, "Offer 12", R, Flags);
        EXPECT_TRUE(D.Declined) << Flags;
        EXPECT_EQ(D.Kept, D.Toolkit);
    }
}
