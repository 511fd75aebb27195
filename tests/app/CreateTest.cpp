// Create driven from the main window: the button, the tick and the GIF save dialog.
#include "MainWindowFixture.h"

#include "platform/editor/DCMemo.h"
#include "platform/controls/StdCtrls.h"

#include <filesystem>

namespace {

// Ticks until the run ends (at most Limit); answers the ticks taken.
int TickUntilIdle(TMainForm &M, int Limit = 50)
{
    // Counting starts at 1 so the result includes the tick that ended the run; -1 means the run
    // was still going after Limit ticks.
    for (int I = 1; I <= Limit; ++I) {
        M.Timer2Timer(M.Timer2);
        if (!M.Generating())
            return I;
    }
    return -1;
}

} // namespace

TEST_F(MainWindow, CreateRunsOneFramePerTickThroughTheWindowAndKeepsTheScriptsChanges)
{
    M().CreateBannerButton->Click();
    EXPECT_EQ(TakeMessages(), std::vector<String>{"There are no frames to create."});

    M().AddFrameButton->Click();
    PutLabel("Mark", "x");
    M().AddFrameButton->Click();
    PutLabel("Mark", "x");
    // The script moves Mark 5 pixels right on each frame it generates.
    M().DCMemo1->SetText("procedure GenerateFrame;\nbegin\n  BannerForm.Mark.Left := BannerForm.Mark.Left + 5;\nend;");
    Dialogs.FileAnswers.push_back(File("banner.gif"));
    M().CreateBannerButton->Click();
    EXPECT_TRUE(M().Generating());
    EXPECT_EQ(M().CreateBannerButton->Caption(), "Stop");
    // Two frames take two ticks; the third tick writes the file and ends the run.
    EXPECT_EQ(TickUntilIdle(M()), 3);   // one tick per frame, then the finish
    EXPECT_EQ(M().CreateBannerButton->Caption(), "Create");
    EXPECT_EQ(M().ProgressBar->Position(), 0);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_GT(std::filesystem::file_size(File("banner.gif")), 0u);
    Select(0);   // the script's move of frame 0 was stored when frame 1 was shown
    auto *Mark = dynamic_cast<TLabel *>(BannerForm->FindComponent("Mark"));
    ASSERT_NE(Mark, nullptr);
    EXPECT_EQ(Mark->Left(), 15);
}

TEST_F(MainWindow, StopEndsTheRunWithTheAbortMessage)
{
    M().AddFrameButton->Click();
    M().AddFrameButton->Click();
    M().CreateBannerButton->Click();
    // One tick leaves the run under way, so the second Click hits the button while it reads
    // "Stop".
    M().Timer2Timer(M().Timer2);
    M().CreateBannerButton->Click();
    EXPECT_FALSE(M().Generating());
    EXPECT_EQ(TakeMessages(), std::vector<String>{"GIF creation aborted, no banner was made."});
    EXPECT_EQ(M().CreateBannerButton->Caption(), "Create");
    // After an abort the banner designer is active again, ready for editing.
    EXPECT_TRUE(BannerForm->DreamDesigner->Active());
}

TEST_F(MainWindow, AFrameThatCannotBeLoadedEndsTheRunAndWritesNothing)
{
    M().AddFrameButton->Click();
    M().AddFrameButton->Click();
    Select(0);
    // DamageFrame returns the damaged stream's size. The final check shows the failed run neither
    // rewrote nor repaired frame 1.
    const int64_t Damaged = DamageFrame(1);
    Dialogs.FileAnswers.push_back(File("banner.gif"));
    M().CreateBannerButton->Click();
    EXPECT_GT(TickUntilIdle(M()), 0);
    const auto Messages = TakeMessages();
    ASSERT_EQ(Messages.size(), 2u);
    // rfind at 0 is a starts-with test. The message numbers frames from 1, so index 1 appears as
    // "Frame 2".
    EXPECT_EQ(Messages[0].rfind("Frame 2: ", 0), 0u) << Messages[0];
    EXPECT_EQ(Messages[1], "GIF creation aborted, no banner was made.");
    EXPECT_FALSE(std::filesystem::exists(File("banner.gif")));
    EXPECT_EQ(Frame(1).Stream->Size(), Damaged);
}

TEST_F(MainWindow, TheTickShowsWhatItsStepRaisesAndLetsNothingEscape)
{
    M().AddFrameButton->Click();
    // The folder does not exist, so writing fails inside a tick. The test expects the tick to
    // catch the error, end the run, clear InTick and name the path in one message.
    Dialogs.FileAnswers.push_back(File("missing-folder/banner.gif"));
    M().CreateBannerButton->Click();
    for (int Tick = 0; Tick < 5 && M().Generating(); ++Tick)
        EXPECT_NO_THROW(M().Timer2Timer(M().Timer2));
    EXPECT_FALSE(M().Generating());
    EXPECT_FALSE(InTick);
    const auto Messages = TakeMessages();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("missing-folder/banner.gif"), String::npos) << Messages[0];
}
