// Colour reduction of platform bitmaps and the device-independent bitmap writer.
#include "gif/ColorReductionBitmap.h"

#include <gtest/gtest.h>

// Red rises 40 per column and green 60 per row with blue fixed at 200; the images here are at most
// 5 wide and 3 high, so the largest values, 160 and 120, stay below 256.
static void FillGradient(TBitmap &B, int W, int H)
{
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            B.SetPixelColor(X, Y, RGB(uint8_t(X * 40), uint8_t(Y * 60), 200));
}

TEST(ReduceColorsBitmap, WebPaletteWithA256EntryColourTable)
{
    TBitmap Source(5, 3, pf24bit);
    FillGradient(Source, 5, 3);
    std::unique_ptr<TBitmap> Result = ReduceColors(Source, rmNetscape, dmNearest, 8, nullptr);
    ASSERT_EQ(Result->PixelFormat(), pf8bit);
    ASSERT_EQ(Result->Width(), 5);
    ASSERT_EQ(Result->Height(), 3);
    const TPalette &Palette = Result->Palette();
    // The web table fills only the first 216 entries; the test expects 256, with padding entries
    // such as 216 and 255 all zero.
    ASSERT_EQ(Palette.size(), 256u);
    TPalette Web = WebPalette();
    EXPECT_TRUE(std::equal(Web.begin(), Web.end(), Palette.begin()));
    EXPECT_EQ(Palette[216], (TPaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(Palette[255], (TPaletteEntry{0, 0, 0, 0}));
    TNetscapeColorLookup Lookup;
    uint8_t R, G, B;
    // With dmNearest no error carries between pixels, so each index must equal the Netscape lookup
    // of that pixel's own colour.
    for (int Y = 0; Y < 3; ++Y)
        for (int X = 0; X < 5; ++X)
            EXPECT_EQ(Result->ScanLine(Y)[X], Lookup.Lookup(uint8_t(X * 40), uint8_t(Y * 60), 200, R, G, B)) << X << ',' << Y;
}

TEST(ReduceColorsBitmap, NoneCopiesAs24BitsAndUnusableSettingsGiveAnEmptyBitmap)
{
    TBitmap Source(3, 2, pf8bit);
    std::unique_ptr<TBitmap> Copy = ReduceColors(Source, rmNone, dmNearest, 8, nullptr);
    EXPECT_EQ(Copy->PixelFormat(), pf24bit);
    EXPECT_EQ(Copy->Width(), 3);
    EXPECT_EQ(Source.PixelFormat(), pf8bit);
    EXPECT_TRUE(ReduceColors(Source, rmPalette, dmNearest, 8, nullptr)->Empty());
    EXPECT_EQ(Source.PixelFormat(), pf24bit); // read through a 24-bit reader
    // A default bitmap has no dimensions, so the call must throw; FAIL catches the case where it
    // returns instead.
    TBitmap Nothing;
    try {
        ReduceColors(Nothing, rmNetscape, dmNearest, 8, nullptr);
        FAIL() << "no error";
    } catch (const GIFException &E) {
        EXPECT_STREQ(E.what(), "Invalid image dimensions");
    }
}

TEST(DIBWriter, ErrorsAndBottomUpRows)
{
    TBitmap Target;
    EXPECT_THROW(TDIBReader(Target, pfDevice), GIFException);
    EXPECT_THROW(TDIBWriter(Target, {}, 2, 2, pf4bit), GIFException);
    EXPECT_THROW(TDIBWriter(Target, {}, 0, 2, pf8bit), GIFException);
    // Two columns, three rows, 8 bits per pixel and a two-entry palette, so valid rows are 0 to 2.
    TDIBWriter Writer(Target, {{10, 20, 30, 0}, {40, 50, 60, 0}}, 2, 3, pf8bit);
    EXPECT_THROW(Writer.ScanLine(2), EInvalidGraphicOperation);
    EXPECT_THROW(Writer.ScanLine(-1), EInvalidGraphicOperation);
    Writer.ScanLine(0)[2] = 1;
    // A 2-byte row is padded to 4 bytes, and row 1 sits 4 bytes before row 0 in memory.
    EXPECT_EQ(Writer.ScanLine(1) - Writer.ScanLine(0), -4); // rows padded to 4 bytes, stored bottom-up
    Writer.Finish();
    ASSERT_EQ(Target.PixelFormat(), pf8bit);
    // After Finish the target shows the byte written into row 0, while row 1 still holds 0.
    EXPECT_EQ(Target.ScanLine(0)[2], 1);
    EXPECT_EQ(Target.ScanLine(1)[2], 0);
    EXPECT_EQ(Target.Palette()[1], (TPaletteEntry{40, 50, 60, 0}));
}

TEST(OptimizedPalette, ManyBitmapsShareOneQuantizer)
{
    TBitmap A(1, 1), B(1, 1);
    A.SetPixelColor(0, 0, RGB(255, 0, 0));
    B.SetPixelColor(0, 0, RGB(0, 0, 255));
    // One red and one blue pixel with four entries asked for: the expected table puts blue first,
    // then red, padded to four.
    TPalette Palette = CreateOptimizedPaletteFromManyBitmaps({&A, &B}, 4, 8, false);
    ASSERT_EQ(Palette.size(), 4u);
    EXPECT_EQ(Palette[0], (TPaletteEntry{0, 0, 255, 0}));
    EXPECT_EQ(Palette[1], (TPaletteEntry{255, 0, 0, 0}));
    try {
        CreateOptimizedPaletteFromManyBitmaps({}, 4, 8, false);
        FAIL() << "no error";
    } catch (const GIFException &E) {
        EXPECT_STREQ(E.what(), "Invalid bitmap list");
    }
}
