// The example projects: their text and binary forms agree, and each renders in its language.
#include "../CliRun.h"

#include "app/DesignForm.h"
#include "app/MainForm.h"
#include "gif/GIFImage.h"
#include "platform/controls/Application.h"
#include "platform/controls/DialogsHandler.h"
#include "platform/controls/StdCtrls.h"
#include "script/Scripter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

// One example project: its base file name under examples/ and the script language it is written
// in.
struct TExample {
    const char *Name;
    const char *Language;
};

const TExample Examples[] = {
    {"spring-sale-delphiscript", "DelphiScript"},
    {"clear-water-vbscript", "VBScript"},
    {"green-garden-javascript", "JavaScript"},
    {"star-cinema-perlscript", "PerlScript"},
};

// Built from the PLAKORA_SOURCE_DIR macro joined to "/examples/" by adjacent string literal
// concatenation.
const String ExampleFolder = PLAKORA_SOURCE_DIR "/examples/";

std::vector<uint8_t> FileBytes(const String &Name)
{
    TMemoryStream S;
    S.LoadFromFile(Name);
    return S.Bytes();
}

class ExamplesCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One folder per process; TearDown removes it together with everything each test wrote.
        Folder = std::filesystem::temp_directory_path() / ("plakora-examples-" + std::to_string(::getpid()));
        std::filesystem::create_directories(Folder);
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    std::filesystem::path Folder;
};

} // namespace

TEST_F(ExamplesCli, TextAndProjectFileAgree)
{
    for (const TExample &E : Examples) {
        const String Text = ExampleFolder + E.Name + ".txt", Project = ExampleFolder + E.Name + ".qvf";
        const String Packed = (Folder / "packed.qvf").string();
        // Packing the .txt must reproduce the stored .qvf byte for byte, and dumping the .qvf must
        // print the .txt exactly, so the two forms cannot drift apart.
        const TCliRun Pack = RunCli("pack " + Text + " " + Packed);
        ASSERT_EQ(Pack.Status, 0) << E.Name << "\n" << Pack.Output;
        EXPECT_EQ(FileBytes(Packed), FileBytes(Project)) << E.Name;
        const TCliRun Dump = RunCli("dump " + Project);
        ASSERT_EQ(Dump.Status, 0) << E.Name;
        const auto Expected = FileBytes(Text);
        EXPECT_EQ(Dump.Output, std::string(Expected.begin(), Expected.end())) << E.Name;
    }
}

TEST_F(ExamplesCli, EachRendersInItsLanguage)
{
    for (const TExample &E : Examples) {
        const String Gif = (Folder / (String(E.Name) + ".gif")).string();
        const TCliRun R = RunCli("render " + ExampleFolder + E.Name + ".qvf " + Gif + " --language " + E.Language);
        ASSERT_EQ(R.Status, 0) << E.Name << "\n" << R.Output;
        TGIFImage Image;
        TMemoryStream S;
        S.LoadFromFile(Gif);
        Image.LoadFromStream(S);
        // Each render is 468x60 with 10 frames; the first frame's delay is 20 and the last's 150,
        // in GIF hundredths of a second.
        EXPECT_EQ(Image.Width(), 468) << E.Name;
        EXPECT_EQ(Image.Height(), 60) << E.Name;
        ASSERT_EQ(Image.Images().Count(), 10) << E.Name;
        EXPECT_EQ(Image.Images().GetImage(0)->GraphicControlExtension()->Delay(), 20) << E.Name;
        EXPECT_EQ(Image.Images().GetImage(9)->GraphicControlExtension()->Delay(), 150) << E.Name;
        // The script moved the ball: every later frame shows something besides transparency.
        for (int I = 1; I < 10; ++I) {
            TGIFSubImage &F = *Image.Images().GetImage(I);
            const int T = F.GraphicControlExtension()->TransparentColorIndex();
            bool Drawn = false;
            for (int Y = 0; Y < F.Height() && !Drawn; ++Y)
                for (int X = 0; X < F.Width() && !Drawn; ++X)
                    Drawn = F.GetPixel(X, Y) != T;
            EXPECT_TRUE(Drawn) << E.Name << " frame " << I;
        }
    }
}

// Create in the designer's window (Open, the language, the button, one tick per frame, the save
// dialog) writes the same bytes as plakora-cli render.
TEST_F(ExamplesCli, RenderWritesWhatCreateWrites)
{
    for (const TExample &E : Examples) {
        const String Project = ExampleFolder + E.Name + ".qvf";
        const String Created = (Folder / (String(E.Name) + "-created.gif")).string();
        const String Rendered = (Folder / (String(E.Name) + "-rendered.gif")).string();
        {
            TScriptedDialogHandler Dialogs;
            // Global flags are reset before each example's forms are created, so state from a
            // previous iteration cannot carry over.
            OptionsLoaded = false;
            InTick = false;
            Application->CreateForm(MainForm);
            Application->CreateForm(BannerForm);
            MainForm->WorkingDirectory.clear();
            MainForm->Scripter->SetLanguage(E.Language);
            ASSERT_TRUE(MainForm->OpenProject(Project)) << E.Name;
            // The scripted handler answers the save dialog that Create opens with the path
            // Created.
            Dialogs.FileAnswers.push_back(Created);
            MainForm->CreateBannerButton->Click();
            // Each Timer2Timer call is one tick; up to 20 are allowed for the 10 frames, and
            // Generating() must be false afterwards.
            for (int Tick = 0; Tick < 20 && MainForm->Generating(); ++Tick)
                MainForm->Timer2Timer(MainForm->Timer2);
            EXPECT_FALSE(MainForm->Generating()) << E.Name;
            // Any message box shown during Create fails the test and prints its text.
            EXPECT_TRUE(Dialogs.Boxes.empty()) << E.Name << ": " << (Dialogs.Boxes.empty() ? "" : Dialogs.Boxes[0].Text);
            // Both forms are deleted and BannerForm is nulled, so the next example creates them
            // anew.
            delete MainForm;
            delete BannerForm;
            BannerForm = nullptr;
        }
        const TCliRun R = RunCli("render " + Project + " " + Rendered + " --language " + E.Language);
        ASSERT_EQ(R.Status, 0) << E.Name << "\n" << R.Output;
        // Create in the window and render from the command line must give identical GIF bytes.
        EXPECT_EQ(FileBytes(Rendered), FileBytes(Created)) << E.Name;
    }
}
