// plakora-cli render: a project file to a GIF without a window, and its failures.
#include "../CliRun.h"

#include "app/ProjectText.h"
#include "gif/GIFImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

// A 40 x 20 banner with a square that the script moves by 6 pixels a frame.
const char *MovingSquare = "script\n"
                           "| procedure GenerateFrame;\n"
                           "| begin\n"
                           "|   BannerForm.Panel1.Left := 4 + BannerForm.Tag * 6;\n"
                           "| end;\n"
                           "end\n";
// State text that follows "frame 'Name'" to make a whole frame: a 40 x 20 white form with an 8 x 8
// red label, Panel1, at Left 4 and Top 4.
const char *SquareFrame = " 250 resource 'TBANNERFORM'\n"
                          "  inherited BannerForm: TBannerForm\n"
                          "    Color = clWhite\n"
                          "    ClientWidth = 40\n"
                          "    ClientHeight = 20\n"
                          "    object Panel1: TLabel\n"
                          "      Left = 4\n"
                          "      Top = 4\n"
                          "      Width = 8\n"
                          "      Height = 8\n"
                          "      AutoSize = False\n"
                          "      Caption = ''\n"
                          "      Color = clRed\n"
                          "    end\n"
                          "  end\n";

class RenderCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        Folder = std::filesystem::temp_directory_path() /
                 ("plakora-rendercli-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder);
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    String Path(const char *Name) const { return (Folder / Name).string(); }

    // Writes the project given as text to Name.
    void WriteProjectText(const char *Name, const String &Text)
    {
        // Parses the text into a TProject and saves it in the binary project format, so render
        // reads a real project file.
        TBytesStream In(Text.data(), int64_t(Text.size()));
        TProject P;
        ProjectFromText(In, P);
        SaveProjectFile(Path(Name), P.Script, ProjectFrames(P));
    }

    std::filesystem::path Folder;
};

// Builds Count frames named F0, F1 and so on, each with SquareFrame's state; Frames(3) gives F0 to
// F2.
String Frames(int Count)
{
    String Text;
    for (int I = 0; I < Count; ++I)
        Text += "frame 'F" + IntToStr(I) + "'" + SquareFrame;
    return Text;
}

} // namespace

TEST_F(RenderCli, WritesTheGifAndTheCapturedFrames)
{
    // Three frames must give a three-image 40 x 20 GIF and frame000.png to frame002.png, numbered
    // from zero.
    WriteProjectText("p.qvf", MovingSquare + Frames(3));
    const TCliRun R = RunCli("render " + Path("p.qvf") + " " + Path("p.gif") + " --frames " + Path("frames"));
    ASSERT_EQ(R.Status, 0) << R.Output;
    // A successful run prints no message with the program's error prefix.
    EXPECT_EQ(R.Output.find("plakora-cli render:"), std::string::npos) << R.Output;
    TGIFImage Gif;
    TMemoryStream S;
    S.LoadFromFile(Path("p.gif"));
    Gif.LoadFromStream(S);
    EXPECT_EQ(Gif.Images().Count(), 3);
    EXPECT_EQ(Gif.Width(), 40);
    EXPECT_EQ(Gif.Height(), 20);
    for (const char *Png : {"frame000.png", "frame001.png", "frame002.png"})
        EXPECT_TRUE(std::filesystem::exists(Folder / "frames" / Png)) << Png;

    // The same project renders to the same bytes every time, also over the file it wrote.
    ASSERT_EQ(RunCli("render " + Path("p.qvf") + " " + Path("p.gif")).Status, 0);
    // This second run omits --frames and writes over p.gif; its bytes must equal the first run's,
    // still held in S.
    TMemoryStream Again;
    Again.LoadFromFile(Path("p.gif"));
    EXPECT_EQ(Again.Bytes(), S.Bytes());
}

TEST_F(RenderCli, FailuresSayWhyAndExitWithOne)
{
    WriteProjectText("broken.qvf", String("script\n| procedure GenerateFrame;\n| begin\n|   x := ;\n| end;\nend\n") + Frames(2));
    // A script and no frames at all.
    WriteProjectText("none.qvf", "script\nend\n");
    // A VB-style script, reused for the language and output path cases.
    WriteProjectText("vb.qvf", String("script\n| Sub GenerateFrame\n| End Sub\nend\n") + Frames(1));
    const String Unknown = " 250 resource 'TBANNERFORM'\n"
                           "  inherited BannerForm: TBannerForm\n"
                           "    object Odd1: TNoSuchClass\n"
                           "    end\n"
                           "  end\n";
    // unknown2 has the unknown class in its second frame and is expected to fail with Frame 2
    // named; unknown1 has it in its first and is reported as a read error.
    WriteProjectText("unknown2.qvf", String(MovingSquare) + "frame 'A'" + SquareFrame + "frame 'B'" + Unknown);
    WriteProjectText("unknown1.qvf", String(MovingSquare) + "frame 'A'" + Unknown + "frame 'B'" + SquareFrame);
    // A script that never returns; --time-limit 100 is in milliseconds, as the 0.1 seconds in the
    // expected message shows.
    WriteProjectText("loop.qvf", String("script\n| procedure GenerateFrame;\n| begin\n|   while True do ;\n| end;\nend\n") + Frames(1));
    {
        TMemoryStream Short;
        // Three bytes, too short to be a project file.
        Short.WriteBuffer("\xC9\x48\x2E", 3);
        Short.SaveToFile(Path("short.qvf"));
    }
    struct Case {
        String Arguments;
        int Status;
        std::vector<const char *> Says;
    } Cases[] = {
        {"render " + Path("broken.qvf") + " " + Path("o.gif"), 1, {"Line 3", "GIF creation aborted, no banner was made."}},
        {"render " + Path("none.qvf") + " " + Path("o.gif"), 1, {"There are no frames to create."}},
        {"render " + Path("short.qvf") + " " + Path("o.gif"), 1, {"is not a Plakora file"}},
        {"render " + Path("missing.qvf") + " " + Path("o.gif"), 1, {"Error reading file."}},
        {"render " + Path("unknown2.qvf") + " " + Path("o.gif"), 1,
         {"Frame 2: ", "TNoSuchClass", "GIF creation aborted, no banner was made."}},
        {"render " + Path("unknown1.qvf") + " " + Path("o.gif"), 1, {"Error reading file.", "TNoSuchClass"}},
        {"render " + Path("vb.qvf") + " " + Path("o.gif") + " --language Klingon", 1, {"Klingon"}},
        {"render " + Path("vb.qvf") + " " + Path("no/o.gif") + " --language VBScript", 1, {"no/o.gif"}},
        {"render " + Path("loop.qvf") + " " + Path("o.gif") + " --time-limit 100", 1,
         {"Frame 1: GenerateFrame ran longer than 0.1 seconds and was stopped.", "GIF creation aborted, no banner was made."}},
        {"render " + Path("vb.qvf"), 2, {"usage: plakora-cli render"}},
        {"render " + Path("vb.qvf") + " " + Path("o.gif") + " --time-limit soon", 2, {"usage: plakora-cli render"}},
        {"render " + Path("vb.qvf") + " " + Path("o.gif") + " --frames", 2, {"usage: plakora-cli render"}},
    };
    // Status 1 for render failures; 2 for bad arguments: no output name, a time limit that is not
    // a number, or --frames with no folder.
    for (const Case &C : Cases) {
        const TCliRun R = RunCli(C.Arguments);
        EXPECT_EQ(R.Status, C.Status) << C.Arguments << "\n" << R.Output;
        for (const char *Text : C.Says)
            EXPECT_NE(R.Output.find(Text), std::string::npos) << C.Arguments << "\n" << R.Output;
    }
    // No failing case leaves o.gif behind, not even those that stopped part way through the
    // frames.
    EXPECT_FALSE(std::filesystem::exists(Path("o.gif")));
}
