// Adding platform bitmaps as frames.
#include "GIFTestUtil.h"

#include "gif/GIFImage.h"

#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

namespace {

TPalette Greys(int Count)
{
    TPalette P;
    for (int I = 0; I < Count; ++I)
        P.push_back(TPaletteEntry{uint8_t(I * 10), uint8_t(I * 10), uint8_t(I * 10), 0});
    return P;
}

// A 24-bit bitmap whose pixel i has colour Colour(i).
template <typename F>
std::unique_ptr<TBitmap> TrueColour(int W, int H, F Colour)
{
    // Each pixel is three bytes at offset 3*X of its scan line, written blue, green, red. Pixels
    // are numbered row by row, so in a 3 x 2 bitmap pixel 3 is at X 0, Y 1.
    auto Result = std::make_unique<TBitmap>(W, H, pf24bit);
    TBitmap &B = *Result;
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            const TColor C = Colour(Y * W + X);
            uint8_t *P = B.ScanLine(Y) + 3 * X;
            P[0] = GetBValue(C);
            P[1] = GetGValue(C);
            P[2] = GetRValue(C);
        }
    B.Modify();
    return Result;
}

} // namespace

TEST(GIFBitmap, PaletteBitmapsKeepTheirIndexesAndPalette)
{
    struct {
        TPixelFormat Format;
        Bytes Row; // packed first row
        Bytes Pixels;
    } Cases[] = {{pf1bit, {0xA0}, {1, 0, 1, 0}}, {pf4bit, {0x12, 0x30}, {1, 2, 3, 0}}, {pf8bit, {7, 0, 255, 9}, {7, 0, 255, 9}}};
    for (const auto &C : Cases) {
        // The palette always has all 2^bits entries (2, 16 or 256), and the frame's colour map
        // must keep every one of them, used or not.
        const int Colors = 1 << PixelFormatBits(C.Format);
        TBitmap B(4, 1, C.Format);
        B.SetPalette(Greys(Colors));
        std::copy(C.Row.begin(), C.Row.end(), B.ScanLine(0));
        B.Modify();
        TGIFImage Image;
        Image.Add(B);
        TGIFSubImage &S = *Image.Images().GetImage(0);
        // The streamed bit depth names the failing case.
        EXPECT_EQ(FrameBytes(S), C.Pixels) << PixelFormatBits(C.Format);
        EXPECT_EQ(S.ColorMap().Count(), Colors);
        EXPECT_EQ(S.ColorMap().Data()[1], (TGIFColor{10, 10, 10}));
        // The document's screen width follows the first frame.
        EXPECT_EQ(Image.Width(), 4);
    }
}

TEST(GIFBitmap, TrueColourWithoutReductionListsColoursInOrderOfAppearance)
{
    TGIFImage Image;
    Image.ColorReduction = rmNone;
    // Indexes 0,1,0,2,1,3 show that colours are numbered by first appearance, giving four entries.
    const TColor Colours[] = {0x0000FF, 0x00FF00, 0x0000FF, 0xFF0000, 0x00FF00, 0x123456};
    Image.Add(*TrueColour(3, 2, [&](int I) { return Colours[I]; }));
    TGIFSubImage &S = *Image.Images().GetImage(0);
    EXPECT_EQ(FrameBytes(S), (Bytes{0, 1, 0, 2, 1, 3}));
    ASSERT_EQ(S.ColorMap().Count(), 4);
    // GetRValue reads the low byte of a TColor, so 0x123456 becomes red 0x56, green 0x34, blue
    // 0x12.
    EXPECT_EQ(S.ColorMap().Data()[3], (TGIFColor{0x56, 0x34, 0x12}));
}

TEST(GIFBitmap, MoreThan256ColoursWithoutReductionLeaveTheDocumentUnchanged)
{
    TGIFImage Image;
    Image.ColorReduction = rmNone;
    try {
        // 30 x 10 pixels with colours I*7 are 300 distinct colours, more than a 256-entry table
        // holds.
        Image.Add(*TrueColour(30, 10, [](int I) { return TColor(I * 7); }));
        ADD_FAILURE() << "no exception";
    } catch (const GIFException &E) {
        EXPECT_STREQ(E.what(), sTooManyColors);
    }
    // The failed Add leaves no partial frame behind.
    EXPECT_EQ(Image.Images().Count(), 0);
}

TEST(GIFBitmap, TrueColourWithDefaultsGetsTheWebPalette)
{
    TGIFImage Image;
    // Odd pixels are 0x3366CC and even ones black; both must land on exact entries of the
    // 256-entry table.
    Image.Add(*TrueColour(4, 4, [](int I) { return TColor(I % 2 ? 0x3366CC : 0x000000); }));
    TGIFSubImage &S = *Image.Images().GetImage(0);
    const TGIFColorMap &Map = S.ColorMap();
    ASSERT_EQ(Map.Count(), 256);
    EXPECT_EQ(Map.Data()[0], (TGIFColor{0, 0, 0}));
    EXPECT_EQ(Map.Data()[215], (TGIFColor{255, 255, 255}));
    EXPECT_EQ(Map.Data()[255], (TGIFColor{0, 0, 0}));
    // Pixel 1 is an odd pixel, so its entry must be the blue colour unchanged.
    const TGIFColor Blue = Map.Data()[S.Data()[1]];
    EXPECT_EQ(Blue, (TGIFColor{0xCC, 0x66, 0x33}));
    // The frame survives a write and read.
    TLoaded L = LoadGif(SaveGif(Image));
    ASSERT_EQ(L.Error, "");
    EXPECT_EQ(FrameBytes(*L.Image->Images().GetImage(0)), FrameBytes(S));
}

TEST(GIFBitmap, TransparentBitmapGetsATransparentIndexAfterUnusedColoursAreDropped)
{
    TBitmap B(3, 1, pf8bit);
    B.SetPalette(Greys(4));
    B.ScanLine(0)[0] = 1;
    B.ScanLine(0)[1] = 2;
    B.ScanLine(0)[2] = 1;
    B.Modify();
    B.SetTransparent(true);
    // RGB(20,20,20) equals palette entry 2, so the middle pixel is the transparent one; entry 1,
    // used twice, becomes index 0, and the pixels read 0,2,0.
    B.SetTransparentColor(RGB(20, 20, 20));
    TGIFImage Image;
    Image.Add(B);
    TGIFSubImage &S = *Image.Images().GetImage(0);
    ASSERT_NE(S.GraphicControlExtension(), nullptr);
    // Used colours 1 and 2 remain, most used first; T is the black entry after them.
    EXPECT_EQ(S.ColorMap().Count(), 3);
    EXPECT_EQ(S.GraphicControlExtension()->TransparentColorIndex(), 2);
    EXPECT_EQ(FrameBytes(S), (Bytes{0, 2, 0}));
    EXPECT_EQ(S.ColorMap().Data()[0], (TGIFColor{10, 10, 10}));
    EXPECT_TRUE(S.Transparent());

    // A true-colour bitmap reduced to the full web palette has room once unused entries are gone.
    auto Web = TrueColour(2, 2, [](int I) { return TColor(I == 3 ? 0x00FFFF : 0x000000); });
    // Only pixel 3 has the transparent colour, so it alone takes the transparent index, 2.
    Web->SetTransparent(true);
    Web->SetTransparentColor(0x00FFFF);
    TGIFImage Second;
    Second.Add(*Web);
    TGIFSubImage &W = *Second.Images().GetImage(0);
    ASSERT_NE(W.GraphicControlExtension(), nullptr);
    EXPECT_EQ(FrameBytes(W), (Bytes{0, 0, 0, 2}));
    EXPECT_EQ(W.ColorMap().Count(), 3);
}

TEST(GIFBitmap, DocumentAssignTakesABitmapAsItsOnlyFrame)
{
    TGIFImage Image;
    // The existing 2 x 2 frame must be replaced, not kept beside the bitmap's frame.
    AddFrame(Image, 2, 2, Bytes(4), 2);
    TBitmap B(5, 1, pf8bit);
    B.SetPalette(Greys(3));
    Image.Assign(&B);
    ASSERT_EQ(Image.Images().Count(), 1);
    EXPECT_EQ(Image.Images().GetImage(0)->Width(), 5);
}
