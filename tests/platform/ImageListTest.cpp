// Image lists: images cut from strips with masks, drawing, and their images kept in form streams.
#include "platform/graphics/Canvas.h"
#include "platform/core/Filer.h"
#include "platform/controls/ImgList.h"
#include "platform/core/ObjectText.h"
#include "platform/core/Properties.h"

#include <gtest/gtest.h>

namespace {

// Two 4x4 images side by side: red and blue squares on an olive ground.
void Strip(TBitmap &B)
{
    // An 8x4 strip gives exactly two 4x4 images: red at x 1 to 2 and blue at x 5 to 6.
    B.SetSize(8, 4);
    B.Canvas()->Brush()->SetColor(clOlive);
    B.Canvas()->FillRect(Bounds(0, 0, 8, 4));
    B.Canvas()->Brush()->SetColor(clRed);
    B.Canvas()->FillRect(Bounds(1, 1, 2, 2));
    B.Canvas()->Brush()->SetColor(clBlue);
    B.Canvas()->FillRect(Bounds(5, 1, 2, 2));
}

// Its GetChildren passes every owned component to Proc, so the image list it owns is written as a
// child.
class TImageHolder : public TComponent {
    PLAKORA_CLASS(TImageHolder, TComponent)
public:
    using TComponent::TComponent;
    void GetChildren(const TGetChildProc &Proc, TComponent *) override
    {
        for (int I = 0; I < ComponentCount(); ++I)
            Proc(Components(I));
    }
};
PLAKORA_PUBLISH(TImageHolder, P) {}

// Bytes of the holder, written with no ancestor.
std::vector<uint8_t> Written(TImageHolder &H)
{
    TMemoryStream S;
    WriteComponentToStream(S, &H);
    return S.Bytes();
}

} // namespace

TEST(ImageList, StripsAreCutIntoImagesWhoseMaskColourIsLeftUndrawn)
{
    TImageList L(nullptr, 4, 4);
    TBitmap B;
    Strip(B);
    // An 8-wide strip with 4-wide images adds two. The first is at index 0.
    EXPECT_EQ(L.AddMasked(&B, clDefault), 0); // the bottom-left pixel's colour: olive
    ASSERT_EQ(L.Count(), 2);
    TBitmap Image, Mask;
    L.GetBitmap(1, &Image);
    L.GetMask(1, &Mask);
    // Pixel (1,1) of image 1 is strip pixel (5,1), which is blue.
    EXPECT_EQ(Image.PixelColor(1, 1), clBlue);
    // In the mask, white marks pixels left undrawn and black marks drawn ones.
    EXPECT_EQ(Mask.PixelColor(0, 0), clWhite);
    EXPECT_EQ(Mask.PixelColor(1, 1), clBlack);

    TBitmap Target(6, 6);
    Target.Canvas()->Brush()->SetColor(clWhite);
    Target.Canvas()->FillRect(Bounds(0, 0, 6, 6));
    L.Draw(Target.Canvas(), 2, 2, 0);
    // Target (2,2) is image pixel (0,0), which is olive.
    EXPECT_EQ(Target.PixelColor(2, 2), clWhite);   // olive left out
    EXPECT_EQ(Target.PixelColor(3, 3), clRed);
    L.Draw(Target.Canvas(), 2, 2, 1, false);        // disabled: embossed, never the image's colour
    EXPECT_EQ(Target.PixelColor(3, 3), ColorToRGB(clBtnShadow));

    // A mask bitmap instead of a colour; replacing, moving and deleting keep the others.
    TBitmap M(4, 4);
    M.Canvas()->Brush()->SetColor(clBlack);
    M.Canvas()->FillRect(Bounds(0, 0, 4, 4));
    // Traced: after Add the list is red, blue, new. Move(2,0) gives new, red, blue. Delete(1)
    // leaves new, blue. So index 1 is blue and index 0 has the all-black mask.
    EXPECT_EQ(L.Add(&B, &M), 2);
    L.Move(2, 0);
    L.Delete(1);
    L.GetBitmap(1, &Image);
    EXPECT_EQ(Image.PixelColor(1, 1), clBlue);
    L.GetMask(0, &Mask);
    EXPECT_EQ(Mask.PixelColor(0, 0), clBlack);      // all opaque
    // Index 5 is past the end of the list.
    EXPECT_THROW(L.Delete(5), EInvalidOperation);
    EXPECT_THROW(L.SetWidth(0), EInvalidOperation);
    L.SetWidth(8);
    EXPECT_EQ(L.Count(), 0);                        // a new size empties the list
}

TEST(ImageList, ImagesRoundTripThroughTheFormStreamAndItsTextForm)
{
    TImageHolder H(nullptr);
    H.SetName("Holder");
    auto *L = new TImageList(&H);
    L->SetName("Images");
    L->SetWidth(4);
    L->SetHeight(4);
    TBitmap B;
    Strip(B);
    L->AddMasked(&B, clOlive);
    TMemoryStream Binary, Text, Back;
    WriteComponentToStream(Binary, &H);
    Binary.SetPosition(0);
    ObjectBinaryToText(Binary, Text);
    Text.SetPosition(0);
    // Text is turned back into binary before reading, so both converters are part of the round
    // trip.
    ObjectTextToBinary(Text, Back);
    Back.SetPosition(0);
    TImageHolder H2(nullptr);
    ReadComponentFromStream(Back, &H2);
    auto *L2 = static_cast<TImageList *>(H2.FindComponent("Images"));
    ASSERT_NE(L2, nullptr);
    EXPECT_EQ(L2->Width(), 4);
    EXPECT_EQ(L2->Count(), 2);
    // Equal bytes show that the size, count and pixels all survived.
    EXPECT_EQ(Written(H2), Written(H));
    // Written against itself as ancestor, the images are not repeated.
    TMemoryStream Descendant;
    WriteComponentToStream(Descendant, &H2, &H);
    const auto &D = Descendant.Bytes();
    EXPECT_EQ(std::string(D.begin(), D.end()).find("Bitmap"), std::string::npos);
}

TEST(ImageList, DamagedImageDataIsRefused)
{
    struct Case {
        const char *Data;
        const char *Message;
    };
    // Each entry is hex for the Bitmap property. The message must contain both the given cause and
    // the property path.
    const Case Cases[] = {
        {"02000000010000000100000000000000", "version"},
        {"01000000001000000100000000000000", "size out of range"},          // width 4096
        {"0100000001000000010000000200000000000000", "count"},              // 2 images, 4 bytes
        {"01000000FFFFFF7FFFFFFF7F01000000", "size out of range"},
        {"0100", "cut short"},
    };
    for (const Case &C : Cases) {
        const String Src = String("object Holder: TImageHolder\n  object Images: TImageList\n    Bitmap = {") + C.Data +
                           "}\n  end\nend\n";
        TBytesStream In(Src.data(), int64_t(Src.size()));
        TMemoryStream Binary;
        ObjectTextToBinary(In, Binary);
        Binary.SetPosition(0);
        TImageHolder H(nullptr);
        try {
            ReadComponentFromStream(Binary, &H);
            ADD_FAILURE() << C.Data;
        } catch (const EReadError &E) {
            EXPECT_NE(E.Message().find(C.Message), String::npos) << E.Message();
            EXPECT_NE(E.Message().find("Images.Bitmap"), String::npos) << E.Message();
        }
    }
}
