// Palettes, colour lookups, the octree quantizer and the reduction loop on plain buffers.
#include "ColorTestImages.h"

#include "gif/codec/ColorReduction.h"
#include "gif/codec/Quantize.h"

#include <gtest/gtest.h>

#include <set>

// An input colour, the index the lookup must return, and the palette colour it must report back.
struct TLookupCase {
    uint8_t Red, Green, Blue;
    uint8_t Index;
    uint8_t R, G, B;
};

static void CheckLookup(TColorLookup &Lookup, const TLookupCase &Case)
{
    // The outputs start at 1, a value no case expects, so a lookup that leaves them unwritten
    // fails.
    uint8_t R = 1, G = 1, B = 1;
    EXPECT_EQ(Lookup.Lookup(Case.Red, Case.Green, Case.Blue, R, G, B), Case.Index)
        << int(Case.Red) << ',' << int(Case.Green) << ',' << int(Case.Blue);
    EXPECT_EQ(std::make_tuple(R, G, B), std::make_tuple(Case.R, Case.G, Case.B));
}

TEST(ColorLookup, NetscapeMapsToTheNearestMultipleOf51)
{
    TNetscapeColorLookup Lookup;
    EXPECT_EQ(Lookup.Colors(), 216);
    // The index is 36 times the red level plus 6 times green plus blue, each level 0 to 5: 255,0,0
    // gives 180 and white gives 215. The cases pin the cutoffs: 47 maps to 0 but 48 to 51, and 97
    // maps to 51 while 100 maps to 102.
    for (const TLookupCase &Case : std::initializer_list<TLookupCase>{
             {255, 0, 0, 180, 255, 0, 0},
             {48, 48, 48, 43, 51, 51, 51},
             {47, 47, 47, 0, 0, 0, 0},
             {255, 255, 255, 215, 255, 255, 255},
             {0, 97, 100, 8, 0, 51, 102},
         })
        CheckLookup(Lookup, Case);
}

TEST(ColorLookup, NetscapeIndexesAreWebPaletteEntries)
{
    TPalette Web = WebPalette();
    ASSERT_EQ(Web.size(), 216u);
    TNetscapeColorLookup Lookup;
    uint8_t R, G, B;
    for (int I = 0; I < 216; ++I) {
        const TPaletteEntry &C = Web[size_t(I)];
        // Each web entry looked up returns its own position, so web palette order and lookup index
        // agree.
        ASSERT_EQ(Lookup.Lookup(C.peRed, C.peGreen, C.peBlue, R, G, B), I);
        EXPECT_EQ(C.peFlags, 0);
    }
}

TEST(ColorLookup, MonochromeThresholdAndGrayScale)
{
    TMonochromeLookup Mono;
    EXPECT_EQ(Mono.Colors(), 2);
    CheckLookup(Mono, {128, 128, 128, 1, 255, 255, 255}); // 32768 > 32512
    CheckLookup(Mono, {127, 127, 127, 0, 0, 0, 0});       // exactly 32512
    TGrayScaleLookup Gray;
    EXPECT_EQ(Gray.Colors(), 256);
    CheckLookup(Gray, {255, 255, 255, 255, 255, 255, 255});
    // Pure red gives gray 76 at index 76, so the index equals the gray level.
    CheckLookup(Gray, {255, 0, 0, 76, 76, 76, 76});
}

TEST(ColorLookup, FastLookupTakesTheSmallestSumAndLowestIndexOnTies)
{
    TFastColorLookup Lookup({{10, 0, 0, 0}, {0, 10, 0, 0}, {200, 200, 200, 0}});
    EXPECT_EQ(Lookup.Colors(), 3);
    // 5,5,0 is 10 away from both entry 0 and entry 1, 5 on each of two channels, so the tie goes
    // to index 0.
    CheckLookup(Lookup, {5, 5, 0, 0, 10, 0, 0});
    CheckLookup(Lookup, {190, 210, 180, 2, 200, 200, 200});
}

TEST(ColorLookup, FastLookupRemembersOneAnswerPerCell)
{
    // 56 and 63 share a 5-5-5 cell; whichever is asked first decides for both.
    TPalette Palette = {{0, 0, 0, 0}, {118, 0, 0, 0}};
    TFastColorLookup HighFirst(Palette);
    // 63 is asked first and is nearer 118 (55 away) than 0 (63 away), so the cell answers 1; 56,
    // nearer 0, then gets 1 from the cell.
    CheckLookup(HighFirst, {63, 0, 0, 1, 118, 0, 0});
    CheckLookup(HighFirst, {56, 0, 0, 1, 118, 0, 0});
    TFastColorLookup LowFirst(Palette);
    // Here 56 comes first and picks 0, which 63 then inherits.
    CheckLookup(LowFirst, {56, 0, 0, 0, 0, 0, 0});
    CheckLookup(LowFirst, {63, 0, 0, 0, 0, 0, 0});
    // An entry in the requested colour's own cell wins without a search, the first one in index order.
    TFastColorLookup Cell({{0, 0, 0, 0}, {7, 0, 0, 0}, {8, 0, 0, 0}});
    // 0 and 7 fall in the same cell while 8 does not, so entry 0 answers although entry 1 is an
    // exact match.
    CheckLookup(Cell, {7, 0, 0, 0, 0, 0, 0});
}

TEST(Palettes, SystemAndHalftoneTables)
{
    const TPalette System = SystemPalette20();
    ASSERT_EQ(System.size(), 20u);
    EXPECT_EQ(System[0], (TPaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(System[8], (TPaletteEntry{192, 220, 192, 0}));
    EXPECT_EQ(System[19], (TPaletteEntry{255, 255, 255, 0}));

    const TPalette &Halftone = HalftonePalette();
    ASSERT_EQ(Halftone.size(), 256u);
    // The halftone table is the first ten system colours, the 216 web colours from index 10,
    // twenty grays from 226, and the last ten system colours from 246.
    EXPECT_TRUE(std::equal(System.begin(), System.begin() + 10, Halftone.begin()));
    EXPECT_TRUE(std::equal(System.begin() + 10, System.end(), Halftone.begin() + 246));
    TPalette Web = WebPalette();
    EXPECT_TRUE(std::equal(Web.begin(), Web.end(), Halftone.begin() + 10));
    std::set<int> Grays;
    for (int I = 226; I < 246; ++I) {
        const TPaletteEntry &C = Halftone[size_t(I)];
        // The grays avoid multiples of 51, which the web block already holds as equal-level grays;
        // twenty distinct values run from 10 to 245.
        EXPECT_TRUE(C.peRed == C.peGreen && C.peGreen == C.peBlue && C.peRed % 51 != 0) << I;
        Grays.insert(C.peRed);
    }
    EXPECT_EQ(Grays.size(), 20u);
    EXPECT_EQ(*Grays.begin(), 10);
    EXPECT_EQ(*Grays.rbegin(), 245);
}

TEST(Quantizer, ReducesTheDeepestMostRecentNodeFirst)
{
    // Black and (0,0,1) part only at the last level; white is added last and is folded first,
    // alone, before the two dark colours merge.
    TTestImage Image(3, 1);
    Image.Set(0, 0, 0, 0, 0);
    Image.Set(1, 0, 0, 0, 1);
    Image.Set(2, 0, 255, 255, 255);
    // At most two colours at 8 bits of depth; blue 1 merged with black averages to 0, so the table
    // ends as black and white.
    TColorQuantizer Quantizer(2, 8);
    Quantizer.ProcessImage(Image.View());
    EXPECT_EQ(Quantizer.LeafCount(), 2);
    EXPECT_EQ(Quantizer.GetColorTable(), (TPalette{{0, 0, 0, 0}, {255, 255, 255, 0}}));
}

TEST(Quantizer, PaletteAveragesMergedColours)
{
    TTestImage Image(4, 1);
    Image.Set(0, 0, 10, 20, 30);
    Image.Set(1, 0, 12, 22, 32);
    Image.Set(2, 0, 12, 22, 32);
    Image.Set(3, 0, 250, 0, 0);
    // Merged entries average per pixel, not per distinct colour: red (10+12+12)/3 is 11, green
    // 64/3 is 21, blue 94/3 is 31.
    TPalette Palette = CreateOptimizedPalette({Image.View()}, 2, 8, false);
    EXPECT_EQ(Palette, (TPalette{{11, 21, 31, 0}, {250, 0, 0, 0}}));
    EXPECT_THROW(CreateOptimizedPalette({}, 8, 8, false), GIFException);
}

// Method, bit count, expected palette size and the expected last entry.
struct TPaletteCase {
    TColorReduction Reduction;
    int Bits;
    size_t Size;
    TPaletteEntry Last;
};

TEST(ReduceColors, PaletteSizePerMethod)
{
    TTestImage Image(5, 1); // five distinct colours
    for (int X = 0; X < 5; ++X)
        Image.Set(X, 0, uint8_t(40 * X), 0, 0);
    // Custom supplies the rmPalette table, giving size 3 and last entry 7,8,9.
    TPalette Custom = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
    for (const TPaletteCase &Case : std::initializer_list<TPaletteCase>{
             {rmWindows20, 8, 20, {255, 255, 255, 0}},
             {rmWindows256, 8, 256, {255, 255, 255, 0}},
             {rmWindowsGray, 8, 4, {255, 255, 255, 4}},
             {rmMonochrome, 8, 2, {255, 255, 255, 4}},
             {rmGrayScale, 8, 256, {255, 255, 255, 4}},
             {rmNetscape, 8, 216, {255, 255, 255, 0}},
             {rmQuantize, 3, 8, {0, 0, 0, 0}}, // five colours, three black fillers
             {rmQuantize, 8, 256, {0, 0, 0, 0}},
             {rmQuantizeWindows, 8, 256, {255, 255, 255, 0}},
             {rmPalette, 8, 3, {7, 8, 9, 0}},
         }) {
        TIndexedImage Result;
        ASSERT_TRUE(ReduceColorBuffer(Image.View(), Case.Reduction, dmNearest, Case.Bits, &Custom, Result)) << Case.Reduction;
        EXPECT_EQ(Result.Palette.size(), Case.Size) << Case.Reduction;
        EXPECT_EQ(Result.Palette.back(), Case.Last) << Case.Reduction;
        EXPECT_EQ(Result.Pixels.size(), 5u);
    }
}

TEST(ReduceColors, QuantizeWindowsPutsComputedColoursBetweenSystemColours)
{
    TTestImage Image(2, 1);
    Image.Set(0, 0, 100, 50, 25);
    Image.Set(1, 0, 200, 100, 50);
    TIndexedImage Result;
    ASSERT_TRUE(ReduceColorBuffer(Image.View(), rmQuantizeWindows, dmNearest, 8, nullptr, Result));
    // Computed colours start at index 10, right after the first ten system colours, and the pixels
    // point at them; entry 246 begins the last ten system colours.
    EXPECT_EQ(Result.Palette[10], (TPaletteEntry{100, 50, 25, 0}));
    EXPECT_EQ(Result.Palette[11], (TPaletteEntry{200, 100, 50, 0}));
    EXPECT_EQ(Result.Palette[9], SystemPalette20()[9]);
    EXPECT_EQ(Result.Palette[246], SystemPalette20()[10]);
    EXPECT_EQ(Result.Pixels, (std::vector<uint8_t>{10, 11}));
}

TEST(ReduceColors, UnusableSettingsEndSilentlyWithoutAResult)
{
    TTestImage Image(2, 2);
    TIndexedImage Result;
    // Each call returns false and writes nothing: no palette, an empty palette, out-of-range
    // reduction and dither values, and rmNone, which the buffer version refuses while the bitmap
    // version copies.
    EXPECT_FALSE(ReduceColorBuffer(Image.View(), rmPalette, dmNearest, 8, nullptr, Result));
    TPalette Empty;
    EXPECT_FALSE(ReduceColorBuffer(Image.View(), rmPalette, dmNearest, 8, &Empty, Result));
    EXPECT_FALSE(ReduceColorBuffer(Image.View(), TColorReduction(99), dmNearest, 8, nullptr, Result));
    EXPECT_FALSE(ReduceColorBuffer(Image.View(), rmNetscape, TDitherMode(42), 8, nullptr, Result));
    EXPECT_FALSE(ReduceColorBuffer(Image.View(), rmNone, dmNearest, 8, nullptr, Result));
    EXPECT_TRUE(Result.Empty());
}

TEST(ReduceColors, SizesAndErrors)
{
    TTestImage One(1, 1);
    One.Set(0, 0, 255, 0, 0);
    TIndexedImage Result;
    ASSERT_TRUE(ReduceColorBuffer(One.View(), rmNetscape, dmNearest, 8, nullptr, Result));
    EXPECT_EQ(Result.Width, 1);
    EXPECT_EQ(Result.Height, 1);
    // Pure red is levels 5,0,0, so its index is 5 times 36, 180.
    EXPECT_EQ(Result.Pixels, std::vector<uint8_t>{180});

    TTestImage None(0, 3);
    try {
        // A zero width throws rather than returning false.
        ReduceColorBuffer(None.View(), rmNetscape, dmNearest, 8, nullptr, Result);
        FAIL() << "no error";
    } catch (const GIFException &E) {
        EXPECT_STREQ(E.what(), "Invalid image dimensions");
    }
    // Nine bits, and a 4 by 4 view with null pixels and a 12-byte stride, both throw.
    EXPECT_THROW(ReduceColorBuffer(One.View(), rmQuantize, dmNearest, 9, nullptr, Result), GIFException);
    TRGBImageView Broken{4, 4, nullptr, 12};
    EXPECT_THROW(ReduceColorBuffer(Broken, rmQuantize, dmNearest, 8, nullptr, Result), GIFException);
}
