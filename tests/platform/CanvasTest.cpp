/*
 * Checks canvas drawing on bitmaps against classic pixel rules: which edge pixels shapes and lines
 * cover, pen and copy modes, pixel formats, palettes, text and font substitution, plus property
 * rules of font, brush and pen. Helpers turn a bitmap into rows of characters and count colours,
 * so most expectations are written as small pictures. Each test builds its own bitmap, draws
 * through its Canvas and reads pixels back; only the font-family test calls InitGraphics first.
 */
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CanvasQt.h"
#include "platform/graphics/QtBridge.h"
#include "platform/core/Properties.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include <set>
#include <string>

namespace {

// The bitmap as rows of characters: '.' for white, '#' for black, '?' for anything else.
std::vector<std::string> Picture(TBitmap &B)
{
    std::vector<std::string> Rows;
    // Rows run top to bottom, so a failing EXPECT_EQ prints the whole picture.
    for (int Y = 0; Y < B.Height(); ++Y) {
        std::string Row;
        for (int X = 0; X < B.Width(); ++X) {
            const TColor C = B.PixelColor(X, Y);
            // Any colour other than pure clWhite and clBlack, red and blue alike, becomes '?', so
            // two pictures can match while their other colours differ.
            Row += C == clWhite ? '.' : C == clBlack ? '#' : '?';
        }
        Rows.push_back(Row);
    }
    return Rows;
}

int CountColor(TBitmap &B, TColor Color)
{
    int N = 0;
    for (int Y = 0; Y < B.Height(); ++Y)
        for (int X = 0; X < B.Width(); ++X)
            N += B.PixelColor(X, Y) == Color;
    return N;
}

bool SamePixels(TBitmap &A, TBitmap &B)
{
    // Weaker than a pixel-by-pixel compare: other colours show only as '?', and red is checked by
    // count, not by position.
    return Picture(A) == Picture(B) && CountColor(A, clRed) == CountColor(B, clRed);
}

} // namespace

TEST(Canvas, ShapesFollowTheClassicPixelRules)
{
    struct Case {
        const char *Name;
        void (*Draw)(TCanvas &);
        std::vector<std::string> Expected;
    };
    // Each case draws on a fresh white 6x5 bitmap. FillRect {1,1,4,3} covers columns 1..3 and rows
    // 1..2; Rectangle(0,0,5,4) outlines columns 0..4 and rows 0..3; the second LineTo from (0,1)
    // toward (3,4) sets (0,1), (1,2) and (2,3) but not (3,4); with a clear pen Rectangle(0,0,4,3)
    // fills only columns 0..2 and rows 0..1.
    const Case Cases[] = {
        {"FillRect leaves out right and bottom",
         [](TCanvas &C) { C.Brush()->SetColor(clBlack); C.FillRect({1, 1, 4, 3}); },
         {"......", ".###..", ".###..", "......", "......"}},
        {"Rectangle outline with a clear brush",
         [](TCanvas &C) { C.Brush()->SetStyle(bsClear); C.Rectangle(0, 0, 5, 4); },
         {"#####.", "#...#.", "#...#.", "#####.", "......"}},
        {"FrameRect", [](TCanvas &C) { C.Brush()->SetColor(clBlack); C.FrameRect({1, 1, 5, 5}); },
         {"......", ".####.", ".#..#.", ".#..#.", ".####."}},
        {"LineTo leaves out the end point",
         [](TCanvas &C) { C.MoveTo(0, 0); C.LineTo(4, 0); C.MoveTo(0, 1); C.LineTo(3, 4); },
         {"####..", "#.....", ".#....", "..#...", "......"}},
        {"Polyline leaves out only its last point",
         [](TCanvas &C) { C.Polyline({{0, 0}, {3, 0}, {3, 3}}); },
         {"####..", "...#..", "...#..", "......", "......"}},
        {"clear pen fills one less", [](TCanvas &C) {
             C.Pen()->SetStyle(psClear);
             C.Brush()->SetColor(clBlack);
             C.Rectangle(0, 0, 4, 3);
         },
         {"###...", "###...", "......", "......", "......"}},
    };
    for (const Case &C : Cases) {
        SCOPED_TRACE(C.Name);
        TBitmap B(6, 5);
        C.Draw(*B.Canvas());
        EXPECT_EQ(Picture(B), C.Expected);
    }
}

TEST(Canvas, RectangleFillsInsideItsOutline)
{
    TBitmap B(5, 5);
    // The default pen outlines x and y 0..3 for Rectangle(0,0,4,4), so (3,3) is outline black, the
    // inside takes the red brush and (4,4) stays white.
    B.Canvas()->Brush()->SetColor(clRed);
    B.Canvas()->Rectangle(0, 0, 4, 4);
    EXPECT_EQ(B.PixelColor(0, 0), clBlack);
    EXPECT_EQ(B.PixelColor(1, 1), clRed);
    EXPECT_EQ(B.PixelColor(2, 2), clRed);
    EXPECT_EQ(B.PixelColor(3, 3), clBlack);
    EXPECT_EQ(B.PixelColor(4, 4), clWhite);
}

TEST(Canvas, EllipseStaysInsideItsBox)
{
    TBitmap B(12, 12);
    B.Canvas()->Ellipse(1, 1, 11, 11);
    // The box ends before 11, so row 11, column 11 and column 0 must stay white for every I; more
    // than 20 black pixels shows an outline was drawn.
    for (int I = 0; I < 12; ++I) {
        EXPECT_EQ(B.PixelColor(11, I), clWhite);
        EXPECT_EQ(B.PixelColor(I, 11), clWhite);
        EXPECT_EQ(B.PixelColor(0, I), clWhite);
    }
    EXPECT_EQ(B.PixelColor(1, 1), clWhite); // corners stay free
    EXPECT_EQ(B.PixelColor(1, 5), clBlack); // leftmost column of the outline
    EXPECT_GT(CountColor(B, clBlack), 20);
}

TEST(Canvas, XorPenDrawnTwiceRestoresTheImage)
{
    TBitmap B(8, 8);
    B.Canvas()->Brush()->SetColor(clRed);
    // The left half is red and the right half white, so the outline crosses both; SamePixels also
    // compares the red count, which catches changes the picture only shows as '?'.
    B.Canvas()->FillRect({0, 0, 4, 8});
    TBitmap Before;
    Before.Assign(&B);
    // Each mode draws the same outline twice and the second pass must give back Before, so every
    // mode's pass also starts from the restored image.
    for (TPenMode Mode : {pmXor, pmNotXor, pmNot}) {
        SCOPED_TRACE(int(Mode));
        B.Canvas()->Pen()->SetMode(Mode);
        B.Canvas()->Pen()->SetColor(clBlue);
        B.Canvas()->Brush()->SetStyle(bsClear);
        B.Canvas()->Rectangle(1, 1, 7, 7);
        EXPECT_FALSE(SamePixels(B, Before));
        B.Canvas()->Rectangle(1, 1, 7, 7);
        EXPECT_TRUE(SamePixels(B, Before));
    }
}

TEST(Canvas, DrawsOnEveryPixelFormat)
{
    // The same drawing runs in each of the five formats, from one bit to 32, so pictures and pixel
    // reads must not depend on how pixels are stored.
    for (TPixelFormat F : {pf1bit, pf4bit, pf8bit, pf24bit, pf32bit}) {
        SCOPED_TRACE(PixelFormatBits(F));
        TBitmap B(4, 3, F);
        B.Canvas()->Brush()->SetColor(clBlack);
        B.Canvas()->FillRect({1, 0, 3, 2});
        // FillRect {1,0,3,2} covers columns 1..2 and rows 0..1, giving the two ".##." rows.
        EXPECT_EQ(Picture(B), (std::vector<std::string>{".##.", ".##.", "...."}));
        B.Canvas()->SetPixels(3, 2, clBlack);
        EXPECT_EQ(B.Canvas()->Pixels(3, 2), clBlack);
        // (9,9) lies outside the 4x3 bitmap; reading there gives clNone rather than failing.
        EXPECT_EQ(B.Canvas()->Pixels(9, 9), clNone);
    }
}

TEST(Canvas, PaletteBitmapKeepsIndexesOfUntouchedPixels)
{
    TBitmap B(3, 1, pf8bit);
    B.SetPalette({{0, 0, 0, 0}, {255, 0, 0, 0}, {255, 0, 0, 0}});
    // Pixel 0 is written straight into the scan line as index 2, so mapping colours back to
    // indexes on a redraw would turn it into 1.
    B.ScanLine(0)[0] = 2; // same colour as entry 1
    B.Canvas()->Brush()->SetColor(clRed);
    B.Canvas()->FillRect({1, 0, 3, 1});
    // The fill covers columns 1..2 only, so pixel 0 must keep index 2, while the filled pixel gets
    // index 1 for the red brush.
    EXPECT_EQ(B.ScanLine(0)[0], 2);
    EXPECT_EQ(B.ScanLine(0)[1], 1);
}

TEST(Canvas, DrawingNotifiesTheBitmap)
{
    TBitmap B(2, 2);
    int Changes = 0;
    B.OnChange = TNotifyEvent(nullptr, [&](TObject *) { ++Changes; });
    B.Canvas()->FillRect({0, 0, 1, 1});
    // A single FillRect must raise exactly one OnChange.
    EXPECT_EQ(Changes, 1);
}

TEST(Canvas, DrawStretchAndTransparency)
{
    TBitmap Source(2, 1);
    Source.SetPixelColor(0, 0, clRed);
    Source.SetPixelColor(1, 0, clBlack);

    TBitmap Target(4, 2);
    // The 2x1 source becomes 4x2, each source pixel a 2x2 block: (1,1) comes from the red source
    // pixel and (2,0) from the black one.
    Target.Canvas()->StretchDraw({0, 0, 4, 2}, &Source);
    EXPECT_EQ(Target.PixelColor(1, 1), clRed);
    EXPECT_EQ(Target.PixelColor(2, 0), clBlack);

    TBitmap Over(3, 1);
    Source.SetTransparent(true);
    Source.SetTransparentColor(clRed);
    // With red transparent, drawing at x=1 skips the red source pixel, so (1,0) stays white and
    // black lands at (2,0).
    Over.Canvas()->Draw(1, 0, &Source);
    EXPECT_EQ(Picture(Over), std::vector<std::string>{"..#"});
}

TEST(Canvas, CopyRectCombinesByCopyMode)
{
    TBitmap Source(2, 2);
    Source.Canvas()->Brush()->SetColor(clBlack);
    Source.Canvas()->FillRect({0, 0, 1, 2});
    TBitmap Target(2, 2);
    Target.Canvas()->Brush()->SetColor(clBlack);
    Target.Canvas()->FillRect({0, 0, 2, 1});

    // Source is black in column 0 and Target in row 0; xor gives (0,0) black with black = black,
    // (1,0) and (0,1) black with white = white, (1,1) white with white = black.
    Target.Canvas()->SetCopyMode(cmSrcInvert);
    Target.Canvas()->CopyRect({0, 0, 2, 2}, Source.Canvas(), {0, 0, 2, 2});
    // black is 0, white all ones: xor of the two pictures
    EXPECT_EQ(Picture(Target), (std::vector<std::string>{"#.", ".#"}));
    // After the xor pass, a plain copy must make Target equal Source whatever it held.
    Target.Canvas()->SetCopyMode(cmSrcCopy);
    Target.Canvas()->CopyRect({0, 0, 2, 2}, Source.Canvas(), {0, 0, 2, 2});
    EXPECT_EQ(Picture(Target), Picture(Source));
}

TEST(Canvas, TextIsDeterministicAndMovesThePen)
{
    auto Render = [](TFontStyles Style) {
        auto B = std::make_unique<TBitmap>(60, 20);
        TCanvas &C = *B->Canvas();
        C.Font()->SetStyle(Style);
        C.Font()->SetColor(clBlack);
        C.TextOut(2, 3, "Banner");
        // TextOut at (2,3) must leave the pen at x = 2 plus the text width, with y still 3.
        EXPECT_EQ(C.PenPos(), (TPoint{2 + C.TextWidth("Banner"), 3}));
        return B;
    };
    // Two separate renders with the same style must give the same pixels, so text output cannot
    // depend on state left by an earlier bitmap.
    auto A = Render({}), B = Render({});
    EXPECT_TRUE(SamePixels(*A, *B));
    EXPECT_GT(CountColor(*A, clBlack), 10);
    for (int Y = 0; Y < 20; ++Y) // nothing above the cell or left of it
        for (int X = 0; X < 2; ++X)
            EXPECT_EQ(A->PixelColor(X, Y), clWhite);
    // only black and white: no anti-aliasing
    EXPECT_EQ(CountColor(*A, clBlack) + CountColor(*A, clWhite), 60 * 20);
    // The same string set in bold must measure wider than regular.
    EXPECT_GT(Render({fsBold})->Canvas()->TextWidth("Banner"), A->Canvas()->TextWidth("Banner"));
}

// Text from a classic project holds Windows-1252 bytes; it draws as the same characters in UTF-8 do.
TEST(Canvas, Windows1252TextDrawsAsItsCharacters)
{
    auto Render = [](const String &Text) {
        auto B = std::make_unique<TBitmap>(60, 20);
        B->Canvas()->Font()->SetColor(clBlack);
        B->Canvas()->TextOut(2, 3, Text);
        return B;
    };
    // Both byte strings reach TextOut as they are: single Windows-1252 bytes in the first, the
    // UTF-8 bytes of the same characters in the second.
    auto Legacy = Render("Caf\xE9 \x80"), Unicode = Render("Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_TRUE(SamePixels(*Legacy, *Unicode));
    EXPECT_FALSE(SamePixels(*Legacy, *Render("Caf\xEF\xBF\xBD \xEF\xBF\xBD")));   // not the replacement character
    // QStr must turn the single-byte form into the same QString as the UTF-8 form.
    EXPECT_EQ(QStr("Caf\xE9"), QString::fromUtf8("Caf\xC3\xA9"));
}

TEST(Canvas, TextCellTakesTheBrushUnlessClear)
{
    TBitmap B(40, 20);
    // The red brush paints the text cell: (0,0) turns red, while (0,H), the first row below a cell
    // TextHeight tall, stays white.
    B.Canvas()->Brush()->SetColor(clRed);
    B.Canvas()->TextOut(0, 0, "x");
    EXPECT_EQ(B.PixelColor(0, 0), clRed);
    const int H = B.Canvas()->TextHeight("x");
    EXPECT_EQ(B.PixelColor(0, H), clWhite);

    TBitmap Clear(40, 20);
    Clear.Canvas()->Brush()->SetStyle(bsClear);
    Clear.Canvas()->TextOut(0, 0, "x");
    EXPECT_EQ(CountColor(Clear, clRed), 0);
}

TEST(Canvas, ClassicFamiliesAreSubstituted)
{
    // QFontInfo reports the family actually resolved for the QFont built by ToQFont, so each
    // classic name must resolve to the installed family beside it.
    InitGraphics();
    struct Case {
        const char *Classic;
        const char *Installed;
    };
    for (const Case &C : {Case{"Arial", "Liberation Sans"}, Case{"Times New Roman", "Liberation Serif"},
                          Case{"Courier New", "Liberation Mono"}, Case{"MS Sans Serif", "DejaVu Sans"}}) {
        TFont F;
        F.SetName(C.Classic);
        EXPECT_EQ(QFontInfo(ToQFont(F)).family().toStdString(), C.Installed) << C.Classic;
    }
}

TEST(Canvas, CanvasWithoutTargetDrawsNothing)
{
    // A canvas made on its own has no bitmap: drawing does nothing, Pixels gives clNone, yet
    // measuring text still works.
    TCanvas C;
    C.Rectangle(0, 0, 5, 5);
    C.TextOut(0, 0, "x");
    EXPECT_EQ(C.Pixels(0, 0), clNone);
    EXPECT_GT(C.TextWidth("x"), 0);
    TBitmap Empty;
    // A default TBitmap has no size, and drawing on its canvas must not give it one.
    Empty.Canvas()->FillRect({0, 0, 3, 3}); // nothing to draw on
    EXPECT_TRUE(Empty.Empty());
}

TEST(GraphicsTools, FontSizeAndHeightAndPublishedProperties)
{
    TFont F;
    // Size 8 gives Height -11 and Size 12 gives -16, agreeing with size * 96 / 72 rounded and
    // negated (10.67 to 11, 16 to 16).
    EXPECT_EQ(F.Height(), -11);
    EXPECT_EQ(F.Size(), 8);
    F.SetSize(12);
    EXPECT_EQ(F.Height(), -16);
    int Changes = 0;
    F.OnChange = TNotifyEvent(nullptr, [&](TObject *) { ++Changes; });
    // Assigning the set from its text must raise OnChange only once, though two styles are set.
    SetPropText(&F, "Style", "[fsBold,fsItalic]");
    EXPECT_TRUE(F.Style().Contains(fsItalic));
    EXPECT_EQ(GetPropText(&F, "Color"), "clWindowText");
    EXPECT_EQ(Changes, 1);

    TBrush B;
    B.SetStyle(bsClear);
    B.SetColor(clRed); // a colour makes a clear brush solid
    EXPECT_EQ(B.Style(), bsSolid);
    EXPECT_EQ(GetPropText(&B, "Style"), "bsSolid");

    TPen P;
    // A width of 0 is raised to 1.
    P.SetWidth(0);
    EXPECT_EQ(P.Width(), 1);
    SetPropText(&P, "Mode", "pmNotXor");
    EXPECT_EQ(P.Mode(), pmNotXor);
}

TEST(Canvas, PieRunsCounterClockwiseBetweenTheRays)
{
    TBitmap B(11, 11);
    B.Canvas()->Brush()->SetColor(clBlack);
    // The box spans 0..11 around about (5,5); the start ray points right of the centre and the end
    // ray above it, so the counterclockwise sweep fills only the upper right quarter: (7,3) black,
    // the other three quarters white.
    B.Canvas()->Pie(0, 0, 11, 11, 11, 5, 5, 0); // from three o'clock to twelve
    EXPECT_EQ(B.PixelColor(7, 3), clBlack);
    EXPECT_EQ(B.PixelColor(3, 3), clWhite);
    EXPECT_EQ(B.PixelColor(7, 7), clWhite);
    EXPECT_EQ(B.PixelColor(3, 7), clWhite);
}
