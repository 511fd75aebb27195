// The palette's pictures: each is a 24×24 glyph whose corner is the button face (so the face is
// what a button leaves transparent), classes without one get the generic picture, and the palette
// window's buttons carry the picture of their class with the class as hint.
#include "DesignTestForm.h"
#include "design/DesignerTools.h"
#include "design/PalettePictures.h"
#include "design/PaletteWindow.h"
#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

namespace {

// The pixels of a bitmap, row by row, as RGB colours.
std::vector<TColor> Pixels(const TBitmap &B)
{
    std::vector<TColor> P;
    for (int Y = 0; Y < B.Height(); ++Y)
        for (int X = 0; X < B.Width(); ++X)
            P.push_back(ColorToRGB(B.PixelColor(X, Y)));
    return P;
}

std::vector<TColor> PictureOf(const String &ClassName)
{
    TBitmap B;
    LoadPalettePicture(ClassName, B);
    EXPECT_EQ(B.Width(), PalettePictureSize) << ClassName;
    EXPECT_EQ(B.Height(), PalettePictureSize) << ClassName;
    return Pixels(B);
}

} // namespace

TEST(PalettePictures, ArePicturesOverTheButtonFace)
{
    const TColor Face = ColorToRGB(clBtnFace);
    for (const char *Name : {"", "TLabel", "TImage", "TNoSuchComponent"}) {
        const std::vector<TColor> P = PictureOf(Name);
        ASSERT_EQ(P.size(), size_t(PalettePictureSize * PalettePictureSize));
        EXPECT_EQ(P[P.size() - PalettePictureSize], Face) << "bottom-left of '" << Name << "' is the transparent face";
        const auto Drawn = std::count_if(P.begin(), P.end(), [&](TColor C) { return C != Face; });
        EXPECT_GT(Drawn, 40) << "'" << Name << "' shows a picture";
    }
}

TEST(PalettePictures, AClassWithoutItsOwnGetsTheGenericPicture)
{
    EXPECT_TRUE(HasPalettePicture("TLabel"));
    EXPECT_TRUE(HasPalettePicture("")) << "the arrow";
    EXPECT_FALSE(HasPalettePicture("TNoSuchComponent"));
    EXPECT_EQ(PictureOf("TNoSuchComponent"), PictureOf("TAnotherUnknown"));
    EXPECT_NE(PictureOf("TNoSuchComponent"), PictureOf("TLabel"));
    EXPECT_NE(PictureOf(""), PictureOf("TLabel"));
}

TEST(PalettePictures, PaletteButtonsShowTheirClassAsPictureAndHint)
{
    TDesignTestForm Form(nullptr);
    TDreamDesigner &D = *Form.DreamDesigner;
    D.PaletteOptions()->PredefinedPages()->Add("Standard");
    D.SetShowHints(true);
    D.SetActive(true);
    TPaletteWindow &Palette = *dynamic_cast<TStandardDesignerTools *>(D.Tools())->Palette();
    for (const char *Class : {"", "TLabel", "TButton"}) {
        TSpeedButton *B = Palette.ButtonOf(Class);
        ASSERT_NE(B, nullptr) << Class;
        EXPECT_EQ(Pixels(*B->Glyph()), PictureOf(Class)) << Class;
        EXPECT_EQ(B->Caption(), "") << "the picture alone names the component";
        EXPECT_EQ(B->Hint(), *Class ? String(Class) : String("Select"));
        EXPECT_GE(B->Width(), PalettePictureSize);
        EXPECT_GE(B->Height(), PalettePictureSize);
    }
    D.SetActive(false);
}
