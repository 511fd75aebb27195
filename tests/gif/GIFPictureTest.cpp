// The GIF unit's start-up registration: pictures open .gif files as GIF documents, and the
// clipboard knows the "GIF Image" format.
#include "gif/GIFImage.h"
#include "platform/graphics/Picture.h"

#include <gtest/gtest.h>

// An upper-case extension must still find the GIF entry, and that entry must be the same one found
// by class name. A real file loaded through a picture must then come back as a TGIFImage with at
// least one frame and the same width.
TEST(GIFRegistration, PictureOpensGifFilesAsDocuments)
{
    const TFileFormat *Format = FindFileFormat(".GIF");
    ASSERT_NE(Format, nullptr);
    EXPECT_EQ(Format->Description, "GIF Image");
    EXPECT_EQ(FindFileFormatByClass("TGIFImage"), Format);

    TPicture Picture;
    Picture.LoadFromFile(PLAKORA_TESTDATA "/gif-suite/giflib/pic/porsche.gif");
    auto *Gif = dynamic_cast<TGIFImage *>(Picture.Graphic());
    ASSERT_NE(Gif, nullptr);
    EXPECT_GT(Gif->Images().Count(), 0);
    EXPECT_EQ(Picture.Width(), Gif->Width());
}

TEST(GIFRegistration, ClipboardFormatTravelsAsImageGif)
{
    // Registering the name in lower case must give the same number as CF_GIF, which must lie in
    // the registered-format range from 0xC000 upward and map to the image/gif MIME type.
    EXPECT_EQ(CF_GIF(), RegisterClipboardFormat("gif image"));
    EXPECT_GE(CF_GIF(), 0xC000u);
    EXPECT_EQ(ClipboardFormatMime(CF_GIF()), "image/gif");
}

TEST(GIFImage, SettingsAndDefaults)
{
    TGIFImage Image;
    EXPECT_EQ(Image.DrawOptions().Bits(), 0x060Fu);
    EXPECT_EQ(Image.ColorReduction, rmNetscape);
    EXPECT_EQ(Image.ReductionBits(), 8);
    EXPECT_EQ(Image.DrawBackgroundColor, clNone);
    // Reduction bits must be refused with a GIFException both just below and just above what is
    // accepted; 8 is the default.
    for (int Bad : {2, 9})
        EXPECT_THROW(Image.SetReductionBits(Bad), GIFException) << Bad;
    // A speed above the cap is clamped rather than refused: 5000 reads back as 1000.
    Image.SetAnimationSpeed(5000);
    EXPECT_EQ(Image.AnimationSpeed(), 1000);
}
