// TDIBAccess: buffered pixel access to an image's bitmap, nested updates, bounds, and the image
// going away.
#include "components/DIBAccess.h"

#include "platform/controls/Forms.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"

#include <gtest/gtest.h>

namespace {

// Each test gets an 8 x 4, 24-bit bitmap behind an image on a form, and a TDIBAccess created with
// the form as owner and pointed at that image.
class DIBAccessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = std::make_unique<TForm>(nullptr);
        Image = new TImage(Form.get());
        Image->SetParent(Form.get());
        Image->SetBounds(0, 0, 8, 4);
        TBitmap B(8, 4, pf24bit);
        Image->Picture()->SetGraphic(&B);
        Access = new TDIBAccess(Form.get());
        Access->SetImage(Image);
    }
    // The accessor's own bitmap, read directly to see what has really reached the image rather
    // than what sits in the update buffer.
    TBitmap &Bitmap() { return *Access->GetBitmap(); }
    std::unique_ptr<TForm> Form;
    TImage *Image = nullptr;
    TDIBAccess *Access = nullptr;
};

} // namespace

TEST_F(DIBAccessTest, NestedUpdatesReadOnceAndWriteBackOnce)
{
    // Called before any BeginUpdate, so the count must stay at 0 rather than go negative.
    Access->EndUpdate();
    EXPECT_EQ(Access->UpdateCount(), 0) << "EndUpdate without BeginUpdate does nothing";
    Access->BeginUpdate();
    Access->BeginUpdate();
    Access->SetPixel(2, 1, clRed);
    // Inside the update, GetPixel answers from the buffer, which already holds the red.
    EXPECT_EQ(Access->GetPixel(2, 1), clRed);
    EXPECT_EQ(ColorToRGB(Bitmap().PixelColor(2, 1)), clWhite) << "the bitmap changes at the end only";
    Access->EndUpdate();
    EXPECT_EQ(Access->WriteBacks(), 0);
    Access->EndUpdate();
    // Two nested BeginUpdate calls read the bitmap once, and only the outer EndUpdate writes back,
    // taking WriteBacks from 0 to 1.
    EXPECT_EQ(Access->Reads(), 1);
    EXPECT_EQ(Access->WriteBacks(), 1);
    EXPECT_EQ(ColorToRGB(Bitmap().PixelColor(2, 1)), clRed);
    // An update that sets nothing writes nothing back.
    Access->BeginUpdate();
    EXPECT_EQ(Access->GetPixel(2, 1), clRed);
    Access->EndUpdate();
    EXPECT_EQ(Access->WriteBacks(), 1);
}

TEST_F(DIBAccessTest, PixelsOutsideTheBitmapReadZeroAndIgnoreWrites)
{
    Access->BeginUpdate();
    // Each point is one step outside the bitmap: x 8 equals the width, y 4 the height, and -1 on
    // either axis; valid pixels are 0..7 by 0..3.
    for (auto [X, Y] : {std::pair{8, 0}, {0, -1}, {-1, 2}, {3, 4}}) {
        Access->SetPixel(X, Y, clBlue);
        EXPECT_EQ(Access->GetPixel(X, Y), 0) << X << "," << Y;
    }
    Access->EndUpdate();
    EXPECT_EQ(Access->WriteBacks(), 0);
    // Outside an update the bitmap is used directly.
    Access->SetPixel(1, 1, clLime);
    EXPECT_EQ(ColorToRGB(Bitmap().PixelColor(1, 1)), clLime);
    EXPECT_EQ(Access->GetPixel(1, 1), clLime);
}

TEST_F(DIBAccessTest, AReplacedBitmapEndsTheBufferedUpdate)
{
    Access->BeginUpdate();
    Access->SetPixel(0, 0, clRed);
    TBitmap Other(8, 4, pf24bit);
    // Replacing the graphic mid-update drops the buffer: reads answer 0, writes are ignored and
    // EndUpdate writes nothing, so the new bitmap stays white.
    Image->Picture()->SetGraphic(&Other);
    EXPECT_EQ(Access->GetPixel(0, 0), 0);
    Access->SetPixel(0, 0, clRed);
    Access->EndUpdate();
    EXPECT_EQ(Access->WriteBacks(), 0);
    EXPECT_EQ(ColorToRGB(Bitmap().PixelColor(0, 0)), clWhite);
}

TEST_F(DIBAccessTest, ForgetsADestroyedImage)
{
    Access->BeginUpdate();
    // Deleting the image during an open update clears the accessor's pointer; the calls after it
    // change nothing, and the width reads 0.
    delete Image;
    EXPECT_EQ(Access->Image(), nullptr);
    EXPECT_EQ(Access->GetPixel(0, 0), 0);
    Access->SetPixel(0, 0, clRed);
    Access->EndUpdate();
    EXPECT_EQ(Access->GetWidth(), 0);
}
