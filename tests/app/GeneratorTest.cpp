// Create: frames shown one per step, the script's changes, the capture and differencing, the
// GIF's extensions, and every way a run ends.
#include "app/DesignForm.h"
#include "app/HeadlessBanner.h"

#include "gif/FramePipeline.h"
#include "gif/GIFImage.h"
#include "platform/controls/DialogsHandler.h"
#include "platform/core/ObjectText.h"
#include "platform/controls/StdCtrls.h"
#include "script/Scripter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// A 40 x 20 white banner with an 8 x 8 red square at (Left, 4).
String BannerState(int Left)
{
    // The banner is written in form text so the square's position can vary, then converted to the
    // binary form that frame streams hold.
    const String Text = "inherited BannerForm: TBannerForm\n"
                        "  Color = clWhite\n"
                        "  ClientWidth = 40\n"
                        "  ClientHeight = 20\n"
                        "  object Panel1: TPanel\n"
                        "    Left = " + IntToStr(Left) + "\n"
                        "    Top = 4\n"
                        "    Width = 8\n"
                        "    Height = 8\n"
                        "    BevelOuter = bvNone\n"
                        "    Caption = ''\n"
                        "    Color = clRed\n"
                        "  end\n"
                        "end\n";
    TBytesStream In(Text.data(), int64_t(Text.size()));
    TMemoryStream Out;
    ObjectTextToResource(In, Out, "TBannerForm");
    // The converted bytes are returned in a String, which serves as a byte buffer here.
    return String(Out.Bytes().begin(), Out.Bytes().end());
}

TProject MakeProject(const std::vector<std::pair<int, int>> &LeftAndPeriod, const String &Script = "")
{
    TProject P;
    P.Script = Script;
    for (const auto &[Left, Period] : LeftAndPeriod) {
        // Every entry gets the default name. Only the state and the period differ between frames.
        TProjectEntry E{"New Frame", std::make_unique<TFrame>()};
        const String State = BannerState(Left);
        E.Frame->Stream->WriteBuffer(State.data(), int64_t(State.size()));
        E.Frame->Period = Period;
        P.Frames.push_back(std::move(E));
    }
    return P;
}

uint32_t PixelColor(TGIFSubImage &S, int X, int Y)
{
    // A GIF pixel is an index into the active colour map. The entry it names is packed as 0xRRGGBB
    // so it can be compared with colour literals.
    const TGIFColor C = S.ActiveColorMap().Data()[S.GetPixel(X, Y)];
    return uint32_t(C.Red) << 16 | uint32_t(C.Green) << 8 | C.Blue;
}

class GeneratorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder name includes the process id and the test name, so runs in parallel and tests
        // in sequence each get their own folder.
        Folder = std::filesystem::temp_directory_path() /
                 ("plakora-generator-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Any folder left over from an earlier run is removed first. Later tests check that the
        // folder is empty or that the GIF is absent.
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder);
        Host.GifFileName = (Folder / "banner.gif").string();
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    // Runs Create and reads back the GIF it wrote.
    TGIFImage &Generate()
    {
        Host.Generate();
        // EXPECT rather than ASSERT lets the test still try to read a file. If the run was not
        // saved, loading the file is what fails.
        EXPECT_EQ(Host.Generator().Outcome(), TGenerateOutcome::Saved);
        Gif = std::make_unique<TGIFImage>();
        TMemoryStream S;
        S.LoadFromFile(*Host.GifFileName);
        Gif->LoadFromStream(S);
        return *Gif;
    }
    std::vector<String> MessageTexts() const
    {
        std::vector<String> R;
        for (const auto &B : Dialogs.Boxes)
            R.push_back(B.Text);
        return R;
    }
    bool IsIdle()
    {
        // Idle means the state after any run ends: not generating, the button reads Create again,
        // progress is back at 0, the designer is active, and no GIF is held.
        return !Host.Generator().Generating() && Host.CreateCaption == "Create" && Host.Progress == 0 &&
               Host.DesignerActive && !Host.Generator().Gif();
    }

    TScriptedDialogHandler Dialogs;
    THeadlessBanner Host;
    std::filesystem::path Folder;
    std::unique_ptr<TGIFImage> Gif;
};

const String Aborted = CreationAbortedMessage;

} // namespace

TEST_F(GeneratorTest, OneFrameIsTheWholeCaptureWithLoopAndNoTransparency)
{
    // One frame at Left 4 with a period of 250 ms.
    Host.OpenProject(MakeProject({{4, 250}}));
    TGIFImage &G = Generate();
    ASSERT_EQ(G.Images().Count(), 1);
    TGIFSubImage &S = *G.Images().GetImage(0);
    EXPECT_EQ(S.Width(), 40);
    EXPECT_EQ(S.Height(), 20);
    // No shift: the top-left pixel is the form's, the square starts exactly at (4, 4).
    EXPECT_EQ(PixelColor(S, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(PixelColor(S, 3, 4), 0xFFFFFFu);
    EXPECT_EQ(PixelColor(S, 4, 4), 0xFF0000u);
    EXPECT_EQ(PixelColor(S, 11, 11), 0xFF0000u);
    EXPECT_EQ(PixelColor(S, 12, 12), 0xFFFFFFu);
    EXPECT_EQ(PixelColor(S, 39, 19), 0xFFFFFFu);
    TGIFGraphicControlExtension *GCE = S.GraphicControlExtension();
    ASSERT_NE(GCE, nullptr);
    EXPECT_FALSE(GCE->Transparent());
    EXPECT_EQ(GCE->Disposal(), dmNoDisposal);
    // GIF delays are in hundredths of a second, so 250 ms becomes 25.
    EXPECT_EQ(GCE->Delay(), 25);
    bool Loop = false;
    for (int I = 0; I < S.Extensions().Count(); ++I)
        if (auto *L = dynamic_cast<TGIFAppExtNSLoop *>(S.Extensions().GetExtension(I)))
            Loop = L->Loops == 0;
    EXPECT_TRUE(Loop);
    EXPECT_TRUE(IsIdle());
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

TEST_F(GeneratorTest, PeriodsBecomeDelaysAndRepeatsBecomeTransparent)
{
    Host.OpenProject(MakeProject({{4, 250}, {4, 699}, {20, 5}}));
    TGIFImage &G = Generate();
    ASSERT_EQ(G.Images().Count(), 3);
    // Periods are truncated to hundredths: 250 ms gives 25, 699 ms gives 69, and 5 ms gives 0.
    const int Delays[] = {25, 69, 0};
    for (int I = 0; I < 3; ++I)
        EXPECT_EQ(G.Images().GetImage(I)->GraphicControlExtension()->Delay(), Delays[I]) << I;

    // Frame 1 repeats frame 0: every pixel is the transparent index.
    TGIFSubImage &Same = *G.Images().GetImage(1);
    const TGIFGraphicControlExtension &SameGCE = *Same.GraphicControlExtension();
    EXPECT_TRUE(SameGCE.Transparent());
    // A repeated frame is all transparent, and its disposal restores the previous image.
    EXPECT_EQ(SameGCE.Disposal(), dmPrevious);
    for (int Y = 0; Y < 20; ++Y)
        for (int X = 0; X < 40; ++X)
            ASSERT_EQ(Same.GetPixel(X, Y), SameGCE.TransparentColorIndex()) << X << "," << Y;

    // Frame 2 moved the square: where it was shows white, where it is shows red, the rest is
    // transparent.
    TGIFSubImage &Moved = *G.Images().GetImage(2);
    const int T = Moved.GraphicControlExtension()->TransparentColorIndex();
    EXPECT_EQ(Moved.GetPixel(0, 0), T);
    // The square moved from Left 4 to Left 20. Its old place must be painted white again, and its
    // new place red.
    EXPECT_EQ(PixelColor(Moved, 4, 4), 0xFFFFFFu);
    EXPECT_EQ(PixelColor(Moved, 20, 4), 0xFF0000u);
    EXPECT_EQ(Moved.GetPixel(30, 15), T);
}

TEST_F(GeneratorTest, ScriptChangesAreStoredSoASecondRunMovesTwiceAsFar)
{
    Host.OpenProject(MakeProject({{4, 250}, {4, 250}},
                                 "procedure GenerateFrame;\r\nbegin\r\n"
                                 "  BannerForm.Panel1.Left := BannerForm.Panel1.Left + 4 * BannerForm.Tag;\r\n"
                                 "end;\r\n"));
    // The square's left edge in a difference frame, from its right edge (its left part may
    // repeat frame 0 and be transparent).
    auto SquareLeft = [&](int Frame) {
        TGIFSubImage &S = *Gif->Images().GetImage(Frame);
        for (int X = 39; X >= 0; --X)
            if (PixelColor(S, X, 6) == 0xFF0000u && S.GetPixel(X, 6) != S.GraphicControlExtension()->TransparentColorIndex())
                return X - 7;
        return -1;
    };
    Generate();
    // The second frame has Tag 1, so the script moves the square from Left 4 to 4 + 4 = 8.
    EXPECT_EQ(SquareLeft(1), 8);
    // Switching frames stores the script's change, so frame 1 now starts at 8. The next run moves
    // it from 8 to 12.
    Host.SelectFrame(0); // the last frame's changes are stored at the next frame switch
    Generate();
    EXPECT_EQ(SquareLeft(1), 12);
}

// A run that does not store the shown frame makes the same file and leaves every frame as it was.
TEST_F(GeneratorTest, WithoutStoringTheShownFrameTheScriptChangesStayOnTheBanner)
{
    Host.OpenProject(MakeProject({{4, 250}, {4, 250}, {4, 250}},
                                 "procedure GenerateFrame;\r\nbegin\r\n"
                                 "  BannerForm.Panel1.Left := BannerForm.Panel1.Left + 4 * BannerForm.Tag;\r\n"
                                 "end;\r\n"));
    std::vector<std::vector<uint8_t>> States;
    for (const TProjectEntry &E : Host.Project().Frames)
        States.emplace_back(static_cast<const uint8_t *>(E.Frame->Stream->Memory()),
                            static_cast<const uint8_t *>(E.Frame->Stream->Memory()) + E.Frame->Stream->Size());
    // The first run does not store the shown frame. Every frame stream must match the bytes copied
    // above.
    Host.StoreShownFrame = false;
    Generate();
    TMemoryStream Unstored;
    Unstored.LoadFromFile(*Host.GifFileName);
    for (size_t I = 0; I < States.size(); ++I) {
        TMemoryStream &S = *Host.Project().Frames[I].Frame->Stream;
        EXPECT_EQ(std::vector<uint8_t>(static_cast<const uint8_t *>(S.Memory()),
                                       static_cast<const uint8_t *>(S.Memory()) + S.Size()),
                  States[I])
            << I;
    }

    // The same project is opened afresh, so the second run starts from the same frame states as
    // the first.
    Host.OpenProject(MakeProject({{4, 250}, {4, 250}, {4, 250}},
                                 "procedure GenerateFrame;\r\nbegin\r\n"
                                 "  BannerForm.Panel1.Left := BannerForm.Panel1.Left + 4 * BannerForm.Tag;\r\n"
                                 "end;\r\n"));
    Host.StoreShownFrame = true;
    Generate();
    TMemoryStream Stored;
    Stored.LoadFromFile(*Host.GifFileName);
    ASSERT_EQ(Unstored.Size(), Stored.Size());
    // Storing or not storing the shown frame changes only the project, not the GIF, so both files
    // must match byte for byte.
    EXPECT_EQ(std::memcmp(Unstored.Memory(), Stored.Memory(), size_t(Stored.Size())), 0);
}

TEST_F(GeneratorTest, StopBeforeTheFirstStepAbortsAndCleansUp)
{
    Host.OpenProject(MakeProject({{4, 250}, {8, 250}}));
    TBannerGenerator &G = Host.Generator();
    // The first click starts a run. It shows Stop and sets the progress maximum to the frame
    // count, 2, without stepping yet.
    G.CreateBannerButtonClick();
    EXPECT_TRUE(G.Generating());
    EXPECT_EQ(Host.CreateCaption, "Stop");
    EXPECT_EQ(Host.ProgressMax, 2);
    // The second click is Stop. It aborts at once and reports the abort.
    G.CreateBannerButtonClick();
    EXPECT_EQ(G.Outcome(), TGenerateOutcome::Aborted);
    EXPECT_TRUE(IsIdle());
    EXPECT_EQ(MessageTexts(), std::vector<String>{Aborted});
    // The timer tick queued before the stop must neither step nor write a file.
    G.Step(); // a tick that was already queued does nothing
    EXPECT_FALSE(std::filesystem::exists(*Host.GifFileName));
}

TEST_F(GeneratorTest, StopInsideARunningScriptEndsTheRun)
{
    Host.OpenProject(MakeProject({{4, 250}, {8, 250}}, "procedure GenerateFrame;\r\nbegin\r\n  while True do ;\r\nend;\r\n"));
    int Polls = 0;
    Host.OnProcessMessages = [&] {
        // The script loops forever, so Stop can only arrive while the host processes messages
        // during the script. The second poll simulates the user pressing it.
        if (++Polls == 2 && Host.Generator().Generating())
            Host.Generator().CreateBannerButtonClick(); // the user presses Stop
    };
    Host.Generate();
    EXPECT_EQ(Host.Generator().Outcome(), TGenerateOutcome::Aborted);
    EXPECT_TRUE(IsIdle());
    EXPECT_EQ(MessageTexts(), std::vector<String>{Aborted});
}

TEST_F(GeneratorTest, CreatePressedWhileAStoppedScriptUnwindsStartsNothing)
{
    Host.OpenProject(MakeProject({{4, 250}, {8, 250}}, "procedure GenerateFrame;\r\nbegin\r\n  while True do ;\r\nend;\r\n"));
    int Polls = 0;
    Host.OnProcessMessages = [&] {
        ++Polls;
        // Poll 2 stops the run. Poll 3 presses Create again while the stopped script unwinds,
        // which must not start a second run.
        if (Polls == 2 || Polls == 3)
            Host.Generator().CreateBannerButtonClick(); // Stop, then Create again at once
    };
    Host.Generate();
    EXPECT_EQ(Host.Generator().Outcome(), TGenerateOutcome::Aborted);
    EXPECT_TRUE(IsIdle());
    EXPECT_EQ(MessageTexts(), std::vector<String>{Aborted});

    Host.OnProcessMessages = nullptr;
    Host.Project().Script = "procedure GenerateFrame;\r\nbegin\r\nend;\r\n";
    // A clean script then runs both frames, so the earlier Stop left no state behind.
    EXPECT_EQ(Generate().Images().Count(), 2) << "the next Create runs normally";
}

TEST_F(GeneratorTest, CancelledSaveDialogWritesNothingButKeepsTheScriptsChanges)
{
    Host.OpenProject(MakeProject({{4, 250}}, "procedure GenerateFrame;\r\nbegin\r\n  BannerForm.Panel1.Left := 30;\r\nend;\r\n"));
    // Without a file name the host behaves as if the save dialog were cancelled.
    Host.GifFileName.reset();
    Host.Generate();
    EXPECT_EQ(Host.Generator().Outcome(), TGenerateOutcome::NotSaved);
    EXPECT_TRUE(IsIdle());
    EXPECT_TRUE(Dialogs.Boxes.empty());
    EXPECT_TRUE(std::filesystem::is_empty(Folder));
    auto *Panel = dynamic_cast<TControl *>(Host.Form().FindComponent("Panel1"));
    ASSERT_NE(Panel, nullptr);
    // The frame was still stepped and scripted, so the banner shows the script's change even
    // though nothing was saved.
    EXPECT_EQ(Panel->Left(), 30);
}

TEST_F(GeneratorTest, ScriptThatCannotStartAbortsAfterTheEnginesReport)
{
    Host.OpenProject(MakeProject({{4, 250}, {8, 250}}, "procedure GenerateFrame;\r\nbegin\r\n  x := ;\r\nend;\r\n"));
    Host.Generate();
    EXPECT_EQ(Host.Generator().Outcome(), TGenerateOutcome::Aborted);
    EXPECT_TRUE(IsIdle());
    const auto Texts = MessageTexts();
    ASSERT_EQ(Texts.size(), 2u);
    // The syntax error `x := ;` is on the script's third line. The engine's report comes first,
    // then the abort message.
    EXPECT_NE(Texts[0].find("Line 3"), std::string::npos) << Texts[0];
    EXPECT_EQ(Texts[1], Aborted);
    EXPECT_FALSE(std::filesystem::exists(*Host.GifFileName));
}

TEST_F(GeneratorTest, ErrorsInsideGenerateFrameAreIgnored)
{
    Host.OpenProject(MakeProject({{4, 250}, {8, 250}}, "procedure GenerateFrame;\r\nbegin\r\n  BannerForm.Panel1.Left := 1 div 0;\r\nend;\r\n"));
    EXPECT_EQ(Generate().Images().Count(), 2);
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

TEST_F(GeneratorTest, NoFramesNothingStarts)
{
    Host.OpenProject(TProject{});
    Host.Generator().CreateBannerButtonClick();
    EXPECT_FALSE(Host.Generator().Generating());
    EXPECT_EQ(MessageTexts(), std::vector<String>{NoFramesToCreateMessage});
}

TEST_F(GeneratorTest, AFrameThatCannotBeLoadedAbortsTheRunAndWritesNothing)
{
    // The second frame, index 1, is replaced by a state naming a class that does not exist.
    TProject P = MakeProject({{4, 250}, {4, 250}, {8, 250}});
    const String Bad = "inherited BannerForm: TBannerForm\n  object X: TNoSuchClass\n  end\nend\n";
    TBytesStream In(Bad.data(), int64_t(Bad.size()));
    P.Frames[1].Frame->Stream->Clear();
    ObjectTextToResource(In, *P.Frames[1].Frame->Stream, "TBannerForm");
    Host.OpenProject(std::move(P));
    Host.Generate();
    EXPECT_EQ(Host.Generator().Outcome(), TGenerateOutcome::Aborted);
    const auto Messages = MessageTexts();
    ASSERT_EQ(Messages.size(), 2u);
    // rfind with position 0 checks for a prefix. The frame number in the message counts from 1.
    EXPECT_EQ(Messages[0].rfind("Frame 2: ", 0), 0u) << Messages[0];
    EXPECT_NE(Messages[0].find("TNoSuchClass"), String::npos) << Messages[0];
    EXPECT_EQ(Messages[1], Aborted);
    EXPECT_FALSE(std::filesystem::exists(*Host.GifFileName));
    EXPECT_TRUE(IsIdle());
}

TEST_F(GeneratorTest, FailedWriteCleansUpAndReportsTheError)
{
    Host.OpenProject(MakeProject({{4, 250}}));
    // The missing folder makes the write fail.
    Host.GifFileName = (Folder / "missing" / "banner.gif").string();
    Host.Generator().CreateBannerButtonClick();
    Host.Generator().Step();
    // With one frame, the first Step does not throw, and the second one throws from the write. The
    // host is still left idle.
    EXPECT_THROW(Host.Generator().Step(), EStreamError);
    EXPECT_TRUE(IsIdle());
}

// The same small script in each language gives the same pixels.
TEST_F(GeneratorTest, EveryLanguageRunsTheSameScript)
{
    // Each script places the square at 4 + Tag * 6 and paints it green, 0x00FF00.
    const std::pair<const char *, const char *> Scripts[] = {
        {"DelphiScript", "procedure GenerateFrame;\r\nbegin\r\n  BannerForm.Panel1.Left := 4 + BannerForm.Tag * 6;\r\n"
                         "  BannerForm.Panel1.Color := $00FF00;\r\nend;\r\n"},
        {"VBScript", "Sub GenerateFrame\r\n  BannerForm.Panel1.Left = 4 + BannerForm.Tag * 6\r\n"
                     "  BannerForm.Panel1.Color = &HFF00\r\nEnd Sub\r\n"},
        {"JavaScript", "function GenerateFrame() {\r\n  BannerForm.Panel1.Left = 4 + BannerForm.Tag * 6;\r\n"
                       "  BannerForm.Panel1.Color = 0x00FF00;\r\n}\r\n"},
        {"PerlScript", "sub GenerateFrame {\r\n  $BannerForm->{Panel1}->{Left} = 4 + $BannerForm->{Tag} * 6;\r\n"
                       "  $BannerForm->{Panel1}->{Color} = 0x00FF00;\r\n}\r\n"},
    };
    std::vector<uint8_t> First;
    for (const auto &[Language, Script] : Scripts) {
        Host.Scripter().SetLanguage(Language);
        Host.OpenProject(MakeProject({{4, 250}, {4, 250}, {4, 250}}, Script));
        Generate();
        // The streamed text is evaluated only when the expectation fails, so at(0) runs only when
        // there is a box to read.
        EXPECT_TRUE(Dialogs.Boxes.empty()) << Language << ": " << Dialogs.Boxes.at(0).Text;
        TGIFSubImage &Last = *Gif->Images().GetImage(2);
        // The last frame has Tag 2, so the square's left edge is at 4 + 12 = 16, and (16, 6) lies
        // inside it.
        EXPECT_EQ(PixelColor(Last, 16, 6), 0x00FF00u) << Language;
        TMemoryStream Bytes;
        Bytes.LoadFromFile(*Host.GifFileName);
        // The first language's file is the reference that every later language's bytes must equal.
        if (First.empty())
            First = Bytes.Bytes();
        else
            EXPECT_EQ(Bytes.Bytes(), First) << Language;
    }
}

// ---- The script's process: the time limit, a crash, memory, and what the script can reach ------

namespace {

// The script process this test started (the one running now).
pid_t ScriptProcess()
{
    for (const auto &Entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream Stat(Entry.path() / "stat");
        String Pid, Name, State;
        pid_t Parent = 0;
        // A line in /proc/<pid>/stat starts with the pid, the name in parentheses, the state and
        // the parent pid. Linux cuts that name to 15 characters, so the match is on that form.
        // Only children of this test process count.
        if (Stat >> Pid >> Name >> State >> Parent && Parent == ::getpid() && Name == "(plakora-script-)")
            return pid_t(std::stoi(Pid));
    }
    return -1;
}

} // namespace

TEST_F(GeneratorTest, TimeLimitStopsTheRunAndSaysWhyWithTheFrame)
{
    // The limit is in milliseconds: 300 appears in the message as 0.3 seconds.
    Host.Scripter().SetTimeLimit(300);
    Host.OpenProject(MakeProject({{4, 250}, {8, 250}},
                                 "procedure GenerateFrame;\r\nbegin\r\n  if BannerForm.Tag = 1 then\r\n    while True do ;\r\nend;\r\n"));
    Host.Generate();
    EXPECT_EQ(Host.Generator().Outcome(), TGenerateOutcome::Aborted);
    EXPECT_TRUE(IsIdle());
    // Only the frame with Tag 1 loops, so the report names frame 2.
    EXPECT_EQ(MessageTexts(), (std::vector<String>{"Frame 2: GenerateFrame ran longer than 0.3 seconds and was stopped.", Aborted}));
    EXPECT_FALSE(std::filesystem::exists(*Host.GifFileName));
}

TEST_F(GeneratorTest, ACrashedScriptProcessAbortsTheRunAndLeavesTheBannerAlone)
{
    Host.Scripter().SetTimeLimit(0);
    Host.Scripter().SetLanguage("JavaScript");
    Host.OpenProject(MakeProject({{4, 250}, {8, 250}}, "function GenerateFrame() { BannerForm.Panel1.Left = 20; for (;;) {} }"));
    // The process crashes once the script has changed the banner.
    Host.OnProcessMessages = [this] {
        auto *Panel = dynamic_cast<TControl *>(Host.Form().FindComponent("Panel1"));
        // The signal is sent only after the script has set Left to 20. That change must survive
        // the crash, as checked below.
        if (const pid_t P = ScriptProcess(); P > 0 && Panel && Panel->Left() == 20)
            ::kill(P, SIGSEGV);
    };
    Host.Generate();
    EXPECT_EQ(Host.Generator().Outcome(), TGenerateOutcome::Aborted);
    EXPECT_TRUE(IsIdle());
    EXPECT_EQ(MessageTexts(), (std::vector<String>{"Frame 1: The script crashed.", Aborted}));
    auto *Panel = dynamic_cast<TControl *>(Host.Form().FindComponent("Panel1"));
    ASSERT_NE(Panel, nullptr);
    EXPECT_EQ(Panel->Left(), 20);
    // After the crash no child of this process with the script's name remains in /proc.
    EXPECT_EQ(ScriptProcess(), -1) << "the script process has been reaped";
}

TEST_F(GeneratorTest, AScriptOutOfMemoryAbortsTheRunAndSaysSo)
{
    Host.Scripter().SetLanguage("PerlScript");
    // 256 << 20 bytes is 256 MiB.
    Host.Scripter().SetMemoryLimit(256 << 20);
    Host.Scripter().SetTimeLimit(60000); // filling 256 MiB takes a while on a busy machine
    Host.OpenProject(MakeProject({{4, 250}, {8, 250}},
                                 "sub GenerateFrame {\n  my @a;\n  push @a, 'x' x 10_000_000 while $BannerForm->{Tag} == 1;\n}\n"));
    Host.Generate();
    EXPECT_EQ(Host.Generator().Outcome(), TGenerateOutcome::Aborted);
    EXPECT_EQ(MessageTexts(), (std::vector<String>{"Frame 2: The script ran out of memory.", Aborted}));
}

// The designer on the banner form holds the user's options, and the form's name is what the
// frame states refer to: a script reaches neither. Each script line after the refused one does
// not run.
TEST_F(GeneratorTest, TheScriptSeesTheBannerButNotItsDesignerNorItsName)
{
    const char *const Refused[] = {
        "BannerForm.DreamDesigner.ShowGrid := False;",
        "BannerForm.Name := 'Other';",
        "BannerForm.Panel1.Left := BannerForm.DreamDesigner.Tag;",
    };
    for (const char *Line : Refused) {
        // The script sets Left to 30, runs the refused line, and then sets Left to 50. A final
        // Left of 30 shows that execution stopped at the refused line, while the run itself still
        // saved.
        Host.OpenProject(MakeProject({{4, 250}}, String("procedure GenerateFrame;\r\nbegin\r\n  BannerForm.Panel1.Left := 30;\r\n  ") +
                                                     Line + "\r\n  BannerForm.Panel1.Left := 50;\r\nend;\r\n"));
        Host.Generate();
        EXPECT_EQ(Host.Generator().Outcome(), TGenerateOutcome::Saved) << Line;
        EXPECT_EQ(dynamic_cast<TControl *>(Host.Form().FindComponent("Panel1"))->Left(), 30) << Line;
        EXPECT_EQ(Host.Form().Name(), "BannerForm");
        // Neither the form's name nor the designer's grid option changed.
        EXPECT_TRUE(Host.Form().DreamDesigner->ShowGrid());
    }
}
