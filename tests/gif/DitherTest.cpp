// The dithering engines: serpentine order, hand-checked diffusion, and the kernels against a
// plain full-image reference.
#include "ColorTestImages.h"

#include "gif/codec/ColorReduction.h"
#include "gif/codec/Dither.h"

#include <gtest/gtest.h>

#include <random>

// Every engine, nearest included, so tests that loop over it cover each mode.
static const TDitherMode AllModes[] = {dmNearest, dmFloydSteinberg, dmStucki, dmSierra, dmJaJuNI, dmSteveArche, dmBurkes};

// Always 8 bits; EXPECT rather than ASSERT, so a refused reduction returns empty pixels and the
// caller's comparison then fails.
static std::vector<uint8_t> Reduce(const TTestImage &Image, TColorReduction Reduction, TDitherMode Mode,
                                   const TPalette *Palette = nullptr)
{
    TIndexedImage Result;
    EXPECT_TRUE(ReduceColorBuffer(Image.View(), Reduction, Mode, 8, Palette, Result));
    return Result.Pixels;
}

TEST(Dither, NearestGivesEachPixelItsOwnLookup)
{
    // A fixed seed keeps the random image the same on every run.
    std::mt19937 Random(7);
    TTestImage Image(9, 5);
    for (uint8_t &Byte : Image.Bits)
        Byte = uint8_t(Random());
    std::vector<uint8_t> Pixels = Reduce(Image, rmNetscape, dmNearest);
    TNetscapeColorLookup Lookup;
    uint8_t R, G, B;
    // 45 is 9 by 5; the bytes are blue, green, red, so red is at 3I+2.
    for (int I = 0; I < 45; ++I)
        ASSERT_EQ(Pixels[size_t(I)], Lookup.Lookup(Image.Bits[3 * I + 2], Image.Bits[3 * I + 1], Image.Bits[3 * I], R, G, B));
}

TEST(Dither, OddRowsRunRightToLeft)
{
    // 56 and 63 share one remembered lookup cell: the pixel visited first decides. Row 0 meets 63
    // first (left), row 1 meets 56 first (right).
    TPalette Palette = {{0, 0, 0, 0}, {118, 0, 0, 0}};
    TTestImage Image(2, 2);
    Image.Set(0, 0, 63, 0, 0);
    Image.Set(1, 0, 70, 0, 0); // another cell
    Image.Set(0, 1, 63, 0, 0);
    Image.Set(1, 1, 56, 0, 0);
    // Row 0: 63 fills the cell with 1 and 70 also goes to 1; row 1 runs right to left, so 56 finds
    // the cell already holding 1.
    EXPECT_EQ(Reduce(Image, rmPalette, dmNearest, &Palette), (std::vector<uint8_t>{1, 1, 1, 1}));
    // With 10 in the corner, the shared cell is first met by 56 at row 1's right end, which picks
    // 0 and passes it to 63 as well.
    Image.Set(0, 0, 10, 0, 0);
    EXPECT_EQ(Reduce(Image, rmPalette, dmNearest, &Palette), (std::vector<uint8_t>{0, 1, 0, 0}));
}

TEST(Dither, PaletteColourGivesNoErrorWithEveryEngine)
{
    TTestImage Image(7, 4);
    Image.Fill(102, 153, 51);
    for (TDitherMode Mode : AllModes)
        EXPECT_EQ(Reduce(Image, rmNetscape, Mode), std::vector<uint8_t>(28, 2 * 36 + 3 * 6 + 1)) << Mode;
}

TEST(Dither, NarrowImagesSpreadIntoTheGuards)
{
    // Widths 1 and 2 are narrower than the two or three columns the wider kernels reach; only the
    // output size is checked.
    for (int Width : {1, 2}) {
        TTestImage Image(Width, 6);
        Image.Fill(100, 100, 100);
        for (TDitherMode Mode : AllModes)
            EXPECT_EQ(Reduce(Image, rmMonochrome, Mode).size(), size_t(Width) * 6) << Mode;
    }
}

// Gray 100 on black and white: worked through by hand, one channel (all three are equal).
TEST(Dither, HandCheckedRows)
{
    TTestImage Image(3, 2);
    Image.Fill(100, 100, 100);
    // Floyd-Steinberg. Row 0: 100 -> 0 (e 100, Cur 700); 100 + 708/16 = 144 -> 1 (e -111);
    // 100 + (-777 + 8)/16 = 52 -> 0. Row 1 from the right: 100 -> 0; 100 + (149 + 700 + 8)/16 = 153
    // -> 1; 100 + (-299 - 714 + 8)/16 = 38 -> 0.
    EXPECT_EQ(Reduce(Image, rmMonochrome, dmFloydSteinberg), (std::vector<uint8_t>{0, 1, 0, 0, 1, 0}));
    // Burkes. Row 0: 100 -> 0; 100 + 816/32 = 125 -> 0; 100 + 1416/32 = 144 -> 1. Row 1 from the
    // right: 100 + (-188 + 16)/32 = 95 -> 0; 100 + 1732/32 = 154 -> 1; 100 + 666/32 = 120 -> 0.
    EXPECT_EQ(Reduce(Image, rmMonochrome, dmBurkes), (std::vector<uint8_t>{0, 0, 1, 0, 1, 0}));
}

// The kernel engines keep a few rotating rows; this reference keeps the whole image's errors.
struct TKernelCase {
    // Divisor equals the sum of the weights; each tap reads as rows below, column offset along the
    // scan direction, and weight.
    TDitherMode Mode;
    int Divisor;
    std::vector<TDitherTap> Taps;
};

static std::vector<uint8_t> ReferenceDither(const TTestImage &Image, const TKernelCase &Case)
{
    int W = Image.Width, H = Image.Height;
    // Three error sums per pixel, kept unscaled; they are divided only when the pixel is reached.
    std::vector<int> Errors(size_t(W * H * 3), 0);
    std::vector<uint8_t> Out(size_t(W * H));
    TNetscapeColorLookup Lookup;
    for (int Y = 0; Y < H; ++Y) {
        // Even rows run left to right and odd rows right to left, and the tap offsets flip with
        // them.
        int Dir = Y % 2 == 0 ? 1 : -1;
        for (int I = 0; I < W; ++I) {
            int X = Dir > 0 ? I : W - 1 - I;
            int Adjusted[3];
            for (int C = 0; C < 3; ++C) {
                int In = Image.Bits[size_t((Y * W + X) * 3 + 2 - C)];
                // Adding half the divisor rounds the division, for example +8 for 16, and the
                // result is clamped to 0..255.
                Adjusted[C] = std::clamp(In + (Errors[size_t((Y * W + X) * 3 + C)] + Case.Divisor / 2) / Case.Divisor, 0, 255);
            }
            uint8_t Chosen[3];
            Out[size_t(Y * W + X)] = Lookup.Lookup(uint8_t(Adjusted[0]), uint8_t(Adjusted[1]), uint8_t(Adjusted[2]),
                                                   Chosen[0], Chosen[1], Chosen[2]);
            // The error spread is the clamped value minus the chosen palette colour, times each
            // weight; taps off either side or past the last row are dropped.
            for (const TDitherTap &Tap : Case.Taps) {
                int TX = X + Tap.Offset * Dir, TY = Y + Tap.Row;
                if (TX < 0 || TX >= W || TY >= H)
                    continue;
                for (int C = 0; C < 3; ++C)
                    Errors[size_t((TY * W + TX) * 3 + C)] += Tap.Weight * (Adjusted[C] - Chosen[C]);
            }
        }
    }
    return Out;
}

TEST(Dither, KernelsMatchAFullImageReference)
{
    // Each divisor is its weights' total: Stucki's twelve sum to 42, Sierra's ten to 32, Steve
    // Arche's to 200.
    const std::vector<TKernelCase> Cases = {
        {dmStucki, 42, {{0, 1, 8}, {0, 2, 4}, {1, -2, 2}, {1, -1, 4}, {1, 0, 8}, {1, 1, 4}, {1, 2, 2},
                        {2, -2, 1}, {2, -1, 2}, {2, 0, 4}, {2, 1, 2}, {2, 2, 1}}},
        {dmSierra, 32, {{0, 1, 5}, {0, 2, 3}, {1, -2, 2}, {1, -1, 4}, {1, 0, 5}, {1, 1, 4}, {1, 2, 2},
                        {2, -1, 2}, {2, 0, 3}, {2, 1, 2}}},
        {dmJaJuNI, 48, {{0, 1, 7}, {0, 2, 5}, {1, -2, 3}, {1, -1, 5}, {1, 0, 7}, {1, 1, 5}, {1, 2, 3},
                        {2, -2, 1}, {2, -1, 3}, {2, 0, 5}, {2, 1, 3}, {2, 2, 1}}},
        {dmSteveArche, 200, {{0, 2, 32}, {1, -3, 12}, {1, -1, 26}, {1, 1, 30}, {1, 3, 16}, {2, -2, 12},
                             {2, 0, 26}, {2, 2, 12}, {3, -3, 5}, {3, -1, 12}, {3, 1, 12}, {3, 3, 5}}},
        {dmBurkes, 32, {{0, 1, 8}, {0, 2, 4}, {1, -2, 2}, {1, -1, 4}, {1, 0, 8}, {1, 1, 4}, {1, 2, 2}}},
    };
    std::mt19937 Random(11);
    for (const TKernelCase &Case : Cases)
        for (int Width : {1, 3, 17}) {
            TTestImage Image(Width, 9);
            for (uint8_t &Byte : Image.Bits)
                Byte = uint8_t(Random());
            EXPECT_EQ(Reduce(Image, rmNetscape, Case.Mode), ReferenceDither(Image, Case)) << Case.Mode << " width " << Width;
        }
}
