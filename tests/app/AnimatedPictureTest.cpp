// An animated GIF on the banner in Create and in playback: each banner frame shows the frame the
// picture's own timing reaches when that banner frame begins, the same in every run.
#include "app/HeadlessBanner.h"
#include "MainWindowFixture.h"

#include "app/BannerPictures.h"
#include "gif/GIFImage.h"
#include "platform/graphics/Bitmap.h"
#include "platform/core/ObjectText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

const TColor Red = RGB(255, 0, 0), Green = RGB(0, 255, 0), Blue = RGB(0, 0, 255);

// Three 2 x 2 frames, red, green and blue, 25 hundredths each (300 ms for the painter at speed
// 100), played twice.
String AnimatedGifBytes()
{
    TGIFImage Doc;
    for (TGIFColor C : {TGIFColor{255, 0, 0}, TGIFColor{0, 255, 0}, TGIFColor{0, 0, 255}, TGIFColor{0, 0, 0}})
        Doc.GlobalColorMap().Add(C);
    Doc.Header().Descriptor().ScreenWidth = 2;
    Doc.Header().Descriptor().ScreenHeight = 2;
    for (uint8_t Index = 0; Index < 3; ++Index) {
        auto *S = new TGIFSubImage(&Doc);
        S->DoSetBounds(0, 0, 2, 2);
        std::fill(S->Data(), S->Data() + 4, Index);
        if (Index == 0) {
            auto *Loop = new TGIFAppExtNSLoop(S);
            Loop->Loops = 2;
            S->Extensions().Add(Loop);
        }
        auto *GCE = new TGIFGraphicControlExtension(S);
        GCE->SetDelay(25);
        S->Extensions().Add(GCE);
        Doc.Add(S);
    }
    TMemoryStream Out;
    Doc.SaveToStream(Out);
    return String(Out.Bytes().begin(), Out.Bytes().end());
}

// A 16 x 16 white banner with the animation stretched over an 8 x 8 image at the top left.
String BannerState()
{
    const String Gif = AnimatedGifBytes();
    String Hex = "09" + String("54474946496D616765"); // the picture class name, "TGIFImage"
    for (unsigned char B : Gif) {
        char Two[3];
        std::snprintf(Two, sizeof Two, "%02X", B);
        Hex += Two;
    }
    const String Text = "inherited BannerForm: TBannerForm\n"
                        "  Color = clWhite\n"
                        "  ClientWidth = 16\n"
                        "  ClientHeight = 16\n"
                        "  object Image1: TImage\n"
                        "    Left = 0\n"
                        "    Top = 0\n"
                        "    Width = 8\n"
                        "    Height = 8\n"
                        "    Stretch = True\n"
                        "    Picture.Data = {" + Hex + "}\n"
                        "  end\n"
                        "end\n";
    TBytesStream In(Text.data(), int64_t(Text.size()));
    TMemoryStream Out;
    ObjectTextToResource(In, Out, "TBannerForm");
    return String(Out.Bytes().begin(), Out.Bytes().end());
}

// Banner frames start at 0, 100, 200 (inside the first picture frame), 300 (the second), 700
// (across two changes), 1700 (the last frame of the second pass) and 1800 (past the loop count,
// where a picture looping on would be red again).
const std::vector<int> Periods{100, 100, 100, 400, 1000, 100, 100};
const std::vector<TColor> Expected{Red, Red, Red, Green, Blue, Blue, Blue};

TProject MakeProject()
{
    TProject P;
    const String State = BannerState();
    for (int Period : Periods) {
        TProjectEntry E{"New Frame", std::make_unique<TFrame>()};
        E.Frame->Stream->WriteBuffer(State.data(), int64_t(State.size()));
        E.Frame->Period = Period;
        P.Frames.push_back(std::move(E));
    }
    return P;
}

std::vector<uint8_t> ReadBytes(const String &Name)
{
    std::ifstream In(Name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(In), {});
}

} // namespace

TEST(AnimatedPicture, CreateShowsThePictureFrameEachBannerFrameBeginsWithEveryTime)
{
    TScriptedDialogHandler Dialogs;
    THeadlessBanner Host;
    const auto Gif = std::filesystem::temp_directory_path() / ("plakora-animated-" + std::to_string(::getpid()) + ".gif");
    Host.GifFileName = Gif.string();
    Host.OpenProject(MakeProject());
    std::vector<TColor> Shown;
    Host.Generator().OnCapture = [&Shown](int, TBitmap &Image) { Shown.push_back(Image.PixelColor(3, 3)); };

    Host.Generate();
    ASSERT_EQ(Host.Generator().Outcome(), TGenerateOutcome::Saved);
    EXPECT_EQ(Shown, Expected);
    const std::vector<uint8_t> First = ReadBytes(Gif.string());

    // The picture changes within frames 3 (at 600 ms) and 4 (at 900 ms); the user is told so.
    ASSERT_EQ(Host.Generator().PictureNotes().size(), 2u);
    EXPECT_EQ(Host.Generator().PictureNotes()[0].Frame, 3);
    EXPECT_EQ(Host.Generator().PictureNotes()[1].Frame, 4);
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_NE(Dialogs.Boxes[0].Text.find("frame 4: Image1\nframe 5: Image1"), String::npos) << Dialogs.Boxes[0].Text;

    Shown.clear();
    Host.Generate();
    EXPECT_EQ(Shown, Expected);
    EXPECT_EQ(ReadBytes(Gif.string()), First);
    std::filesystem::remove(Gif);
}

TEST_F(MainWindow, PlaybackShowsThePictureFramesCreateCaptures)
{
    const TProject Project = MakeProject();
    SaveProjectFile(File("animated.qvf"), "", ProjectFrames(Project));
    ASSERT_TRUE(M().OpenProject(File("animated.qvf")));
    Select(0);
    M().PlayButton->Click();
    std::vector<TColor> Shown;
    for (size_t I = 0; I < Periods.size(); ++I) {
        ASSERT_EQ(SelectedIndex(), int(I));
        TBitmap Image;
        BannerForm->GetFormImage(Image);
        Shown.push_back(Image.PixelColor(3, 3));
        TTreeNode *Start = M().TreeView->Selected();
        for (int Tick = 0; Tick < 100 && M().TreeView->Selected() == Start; ++Tick)
            M().Timer2Timer(M().Timer2);
    }
    M().PlayButton->Click();
    EXPECT_EQ(Shown, Expected);
}

TEST(AnimatedPicture, BannerFramesStartAfterThePeriodsBeforeThem)
{
    EXPECT_EQ(BannerFrameStart(Periods, 0), 0);
    EXPECT_EQ(BannerFrameStart(Periods, 4), 700);
    EXPECT_EQ(BannerFrameStart({100, -50, 30}, 3), 130); // a negative period counts as 0
    EXPECT_EQ(BannerFrameStart({INT32_MAX, INT32_MAX}, 2), INT32_MAX);
}
