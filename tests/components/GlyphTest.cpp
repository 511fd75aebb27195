// The shaped button's glyphs: image counts, state images, the shared glyph lists, the layout.
#include "components/KvGlyph.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphics.h"

#include <gtest/gtest.h>

namespace {

// A strip of Count square images of Side pixels: a black square in the middle of each on an
// olive ground (the transparent colour, from the bottom-left pixel).
void Strip(TBitmap &B, int Side, int Count, TColor Ink = clBlack)
{
    B.SetPixelFormat(pf24bit);
    B.SetSize(Side * Count, Side);
    B.Canvas()->Brush()->SetColor(clOlive);
    B.Canvas()->FillRect({0, 0, Side * Count, Side});
    B.Canvas()->Brush()->SetColor(Ink);
    for (int I = 0; I < Count; ++I)
        B.Canvas()->FillRect({I * Side + Side / 4, Side / 4, I * Side + Side * 3 / 4, Side * 3 / 4});
}

// The pixel of a built state image, and whether it is opaque.
struct TImagePixel {
    TColor Color;
    bool Opaque;
};
TImagePixel PixelOf(const TButtonGlyph::TStateImage &Image, int X, int Y)
{
    TBitmap Picture, Mask;
    Image.List->GetBitmap(Image.Index, &Picture);
    Image.List->GetMask(Image.Index, &Mask);
    return {ColorToRGB(Picture.PixelColor(X, Y)), ColorToRGB(Mask.PixelColor(X, Y)) != clWhite};
}

} // namespace

TEST(Glyph, ImageCountComesFromTheStripShape)
{
    struct Case {
        int Width, Height, NumGlyphs;
    } Cases[] = {{112, 16, 7}, {20, 16, 1}, {16, 16, 1}, {64, 16, 4}, {0, 0, 1}};
    for (const Case &C : Cases) {
        TButtonGlyph G;
        TBitmap B(C.Width, C.Height);
        G.SetGlyph(&B);
        EXPECT_EQ(G.NumGlyphs(), C.NumGlyphs) << C.Width << "x" << C.Height;
    }
}

TEST(Glyph, ImagesForceOneImage)
{
    TImageList List(nullptr, 16, 16);
    TBitmap Image;
    Strip(Image, 16, 1);
    List.Add(&Image, nullptr);
    TButtonGlyph G;
    TBitmap B;
    Strip(B, 16, 4);
    G.SetGlyph(&B);
    ASSERT_EQ(G.NumGlyphs(), 4);
    G.SetImages(&List);
    EXPECT_EQ(G.NumGlyphs(), 1);
    G.SetNumGlyphs(3);
    EXPECT_EQ(G.NumGlyphs(), 1);
    G.SetImageIndex(0);
    EXPECT_GE(G.BuildStateImage(bsHot, 2, false).Index, 0);
    G.SetImages(nullptr);
    EXPECT_EQ(G.NumGlyphs(), 4);
}

TEST(Glyph, EverySeventhStateOfASingleImageIsBuilt)
{
    TButtonGlyph G;
    TBitmap B;
    Strip(B, 16, 1);
    G.SetGlyph(&B);
    for (int S = 0; S < ShapedButtonStateCount; ++S) {
        const auto Image = G.BuildStateImage(TShapedButtonState(S), 2, false);
        ASSERT_NE(Image.List, nullptr) << S;
        EXPECT_GE(Image.Index, 0) << S;
        // Built once: asking again answers the same image.
        EXPECT_EQ(G.BuildStateImage(TShapedButtonState(S), 2, false).Index, Image.Index);
    }
    // The disabled image has a list of its own, one pixel larger.
    EXPECT_EQ(G.BuildStateImage(bsDisabled, 2, false).List->Width(), 16 + 1 + 4);
    EXPECT_EQ(G.BuildStateImage(bsHot, 2, false).List->Width(), 16 + 4);
}

TEST(Glyph, AnImageListThatGoesIsForgotten)
{
    TButtonGlyph G;
    {
        TImageList List(nullptr, 16, 16);
        G.SetImages(&List);
        ASSERT_EQ(G.Images(), &List);
    }
    EXPECT_EQ(G.Images(), nullptr);
    EXPECT_EQ(G.BuildStateImage(bsUp, 2, false).Index, -1);
}

TEST(Glyph, NoSourceGivesNoImage)
{
    TButtonGlyph G;
    EXPECT_EQ(G.BuildStateImage(bsUp, 2, false).Index, -1);
    TImageList List(nullptr, 16, 16);
    G.SetImages(&List);
    G.SetImageIndex(3);
    EXPECT_EQ(G.BuildStateImage(bsUp, 2, false).Index, -1);
}

TEST(Glyph, IdleImageIsGreyAtRunTimeAndInColourWhileDesigning)
{
    TBitmap B;
    Strip(B, 16, 1, clRed);
    const int R = 2, Centre = R + 8;
    TButtonGlyph Run, Design;
    Run.SetGlyph(&B);
    Design.SetGlyph(&B);
    const TImagePixel Grey = PixelOf(Run.BuildStateImage(bsUp, R, false), Centre, Centre);
    const TImagePixel Red = PixelOf(Design.BuildStateImage(bsUp, R, true), Centre, Centre);
    const uint8_t Level = uint8_t((77 * 255) >> 8);
    EXPECT_EQ(Grey.Color, RGB(Level, Level, Level));
    EXPECT_EQ(Red.Color, clRed);
    // The ground stays transparent, also after greying.
    EXPECT_FALSE(PixelOf(Run.BuildStateImage(bsUp, R, false), R + 1, R + 1).Opaque);
}

TEST(Glyph, PressedReliefIsLightBelowRightAndDarkAboveLeft)
{
    TBitmap B;
    Strip(B, 16, 1);
    TButtonGlyph G;
    G.SetGlyph(&B);
    const int R = 2;
    const auto Down = G.BuildStateImage(bsDown, R, false);
    // The square covers 4..11 of the image, which sits at (R, R) in the state image.
    const int First = R + 4, Last = R + 11;
    EXPECT_EQ(PixelOf(Down, Last + 1, Last + 1).Color, ColorToRGB(clBtnHighlight));
    EXPECT_EQ(PixelOf(Down, First - 1, First - 1).Color, ColorToRGB(clBtnShadow));
    EXPECT_EQ(PixelOf(Down, First + 2, First + 2).Color, clBlack);
    EXPECT_FALSE(PixelOf(Down, 0, Last + R + 1).Opaque);
    // Hot is the other way round, and the picture is brightened (black becomes 50).
    const auto Hot = G.BuildStateImage(bsHot, R, false);
    EXPECT_EQ(PixelOf(Hot, Last + 1, Last + 1).Color, ColorToRGB(clBtnShadow));
    EXPECT_EQ(PixelOf(Hot, First + 2, First + 2).Color, RGB(50, 50, 50));
}

TEST(Glyph, GeneratedDisabledImageIsEmbossed)
{
    TBitmap B;
    Strip(B, 16, 1);
    TButtonGlyph G;
    G.SetGlyph(&B);
    const auto D = G.BuildStateImage(bsDisabled, 1, false);
    // The 17 x 17 picture is centred in the 19 x 19 list: the ink (4..11) at 5..12, its
    // highlight copy one further.
    EXPECT_EQ(PixelOf(D, 6, 6).Color, ColorToRGB(clBtnShadow));
    EXPECT_EQ(PixelOf(D, 13, 13).Color, ColorToRGB(clBtnHighlight));
    EXPECT_FALSE(PixelOf(D, 2, 2).Opaque);
}

TEST(Glyph, SuppliedDisabledImageShowsWhiteAsHighlightAndGreyAsShadow)
{
    TBitmap B;
    Strip(B, 16, 2);
    B.Canvas()->Brush()->SetColor(clWhite);
    B.Canvas()->FillRect({16 + 4, 4, 16 + 8, 12});
    B.Canvas()->Brush()->SetColor(TColor(0x808080));
    B.Canvas()->FillRect({16 + 8, 4, 16 + 12, 12});
    TButtonGlyph G;
    G.SetGlyph(&B);
    const auto D = G.BuildStateImage(bsDisabled, 1, false);
    EXPECT_EQ(PixelOf(D, 1 + 5, 1 + 6).Color, ColorToRGB(clBtnHighlight));
    EXPECT_EQ(PixelOf(D, 1 + 9, 1 + 6).Color, ColorToRGB(clBtnShadow));
    EXPECT_FALSE(PixelOf(D, 1 + 1, 1 + 1).Opaque);
}

TEST(Glyph, EqualSizesShareOneListAndFreeOnlyTheirOwnSlots)
{
    TBitmap B;
    Strip(B, 16, 1);
    auto A = std::make_unique<TButtonGlyph>();
    TButtonGlyph Other;
    A->SetGlyph(&B);
    Other.SetGlyph(&B);
    const auto IA = A->BuildStateImage(bsHot, 2, false);
    const auto IB = Other.BuildStateImage(bsHot, 2, false);
    A->BuildStateImage(bsDown, 2, false);
    ASSERT_EQ(IA.List, IB.List);
    EXPECT_NE(IA.Index, IB.Index);
    EXPECT_EQ(IA.List->UsedCount(), 3);
    A.reset();
    EXPECT_EQ(IB.List->UsedCount(), 1);
    // A freed slot is used again instead of growing the list.
    const int Count = IB.List->Count();
    Other.BuildStateImage(bsDownHot, 2, false);
    EXPECT_EQ(IB.List->Count(), Count);
    // A different size gets a list of its own.
    TButtonGlyph Small;
    TBitmap S;
    Strip(S, 8, 1);
    Small.SetGlyph(&S);
    EXPECT_NE(Small.BuildStateImage(bsHot, 2, false).List, IB.List);
}

TEST(Glyph, TheLastGlyphTakesTheCacheAlong)
{
    {
        TButtonGlyph G;
        TBitmap B;
    Strip(B, 16, 1);
        G.SetGlyph(&B);
        G.BuildStateImage(bsHot, 2, false);
        ASSERT_NE(TGlyphCache::Instance(), nullptr);
        EXPECT_EQ(TGlyphCache::Instance()->Count(), 1);
    }
    EXPECT_EQ(TGlyphCache::Instance(), nullptr);
}

TEST(GlyphLayout, CentresGlyphAndCaptionWithMarginMinusOne)
{
    // Glyph 16 x 16, caption 30 x 13 in 100 x 40, relief 2, spacing 4.
    const TFaceLayout L = ComputeLayout({0, 0, 100, 40}, {0, 0}, {16, 16}, {30, 13}, false, blGlyphLeft, -1, 4, 2);
    // Visible content (glyph, gap with relief, caption) is centred: margin = (100 - 50 + 1) / 2 - 2.
    EXPECT_EQ(L.Glyph.X, 23);
    EXPECT_EQ(L.Text.Left, 23 + 16 + 4 + 4);
    EXPECT_EQ(L.Glyph.Y, (40 - 16 + 1) / 2 - 2);
    EXPECT_EQ(L.Text.Top, (40 - 13 + 1) / 2);
    EXPECT_EQ(L.Text.Width(), 30);
}

TEST(GlyphLayout, FixedMarginSpacingSpreadAndOffsets)
{
    struct Case {
        const char *Name;
        TButtonLayout Layout;
        int Margin, Spacing;
        TPoint Glyph;
        int TextLeft, TextTop;
    } Cases[] = {
        // Fixed margin on the left; Spacing -1 shares the rest: ((100 - 5 - 16) - 30) / 2 = 24.
        {"left", blGlyphLeft, 5, -1, {5 + 10 + 1, 12 - 2 + 20 + 1}, 5 + 16 + 24 + 4 + 10 + 1, 14 + 20 + 1},
        // Both -1: margin = spacing = (100 - 46) / 3 = 18.
        {"even", blGlyphLeft, -1, -1, {18 + 10 + 1, 12 - 2 + 20 + 1}, 18 + 16 + 18 + 4 + 10 + 1, 14 + 20 + 1},
        // Glyph on top, margin 3: caption below it after the spacing.
        {"top", blGlyphTop, 3, 2, {(100 - 16 + 1) / 2 - 2 + 10 + 1, 3 + 20 + 1}, (100 - 30 + 1) / 2 + 10 + 1,
         3 + 16 + 2 + 20 + 1},
    };
    for (const Case &C : Cases) {
        // Client (10, 20) and a pressed offset (1, 1) move everything.
        const TFaceLayout L =
            ComputeLayout({10, 20, 110, 60}, {1, 1}, {16, 16}, {30, 13}, false, C.Layout, C.Margin, C.Spacing, 2);
        EXPECT_EQ(L.Glyph, C.Glyph) << C.Name;
        EXPECT_EQ(L.Text.Left, C.TextLeft) << C.Name;
        EXPECT_EQ(L.Text.Top, C.TextTop) << C.Name;
    }
}

TEST(GlyphLayout, ArrowFollowsTheCaptionAndTopLayoutWithoutGlyphFallsBackToLeft)
{
    const TFaceLayout L = ComputeLayout({0, 0, 80, 20}, {0, 0}, {0, 0}, {30, 13}, true, blGlyphTop, -1, 4, 2);
    // Without a glyph the spacing counts 0; margin = (80 - 39 + 1) / 2 - 2, and the caption
    // keeps the relief's room after it.
    EXPECT_EQ(L.Text.Left, 19 + 4);
    EXPECT_EQ(L.Arrow.X, 19 + 4 + 30);
    EXPECT_EQ(L.Arrow.Y, L.Text.Top + (13 - 3) / 2);
}
