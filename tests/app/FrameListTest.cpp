// The frame list driven as a user drives it: Add, Duplicate, Remove, selecting entries, renaming
// them in place, and the period editor.
#include "MainWindowFixture.h"

#include "app/FramePeriod.h"

#include <QLineEdit>
#include <QWidget>

using Names_ = std::vector<String>;

// Adding to an empty list selects the new frame and shows it with a period of 250 ms, which the
// editor writes as seconds with two decimals, "0.25".
TEST_F(MainWindow, AddPutsAnEmptyFrameRightAfterTheSelectionAndKeepsTheOthers)
{
    M().AddFrameButton->Click();
    EXPECT_EQ(Names(), (Names_{"New Frame"}));
    EXPECT_EQ(SelectedIndex(), 0);
    EXPECT_EQ(M().PeriodEdit->Text(), "0.25");
    EXPECT_TRUE(BannerForm->Visible());
    EXPECT_TRUE(M().DuplicateFrameButton->Enabled());
    // Each frame gets a different caption so that later steps can tell which frame's state the
    // banner is showing.
    PutLabel("Mark", "one");
    M().TreeView->Selected()->SetText("One");

    M().AddFrameButton->Click();
    PutLabel("Mark", "two");
    M().TreeView->Selected()->SetText("Two");
    M().AddFrameButton->Click();
    EXPECT_EQ(Names(), (Names_{"One", "Two", "New Frame"}));

    // With frame 2 of 3 selected the new frame becomes frame 3; frame 2 keeps name and content.
    Select(1);
    EXPECT_EQ(LabelCaption("Mark"), "two");
    M().AddFrameButton->Click();
    EXPECT_EQ(Names(), (Names_{"One", "Two", "New Frame", "New Frame"}));
    EXPECT_EQ(SelectedIndex(), 2);
    // The new frame starts empty and has no Mark label, which LabelCaption reports as "-".
    EXPECT_EQ(LabelCaption("Mark"), "-");
    Select(1);
    EXPECT_EQ(LabelCaption("Mark"), "two");
    Select(0);
    EXPECT_EQ(LabelCaption("Mark"), "one");
    EXPECT_FALSE(M().Modified);   // adding alone does not mark the project
}

TEST_F(MainWindow, DuplicateCopiesStateAndPeriodIntoANewSelectedFrameAfterTheOriginal)
{
    M().AddFrameButton->Click();
    PutLabel("Mark", "original");
    M().PeriodEdit->SetText("1.5");
    M().TreeView->Selected()->SetText("Intro");

    M().DuplicateFrameButton->Click();
    EXPECT_EQ(Names(), (Names_{"Intro", "New Frame"}));
    EXPECT_EQ(SelectedIndex(), 1);
    EXPECT_EQ(LabelCaption("Mark"), "original");
    // The copied period text "1.5" seconds is stored as 1500 milliseconds.
    EXPECT_EQ(Frame(1).Period, 1500);
    EXPECT_TRUE(M().Modified);

    // The copy is independent of the original.
    BannerForm->FindComponent("Mark")->SetName("Changed");
    Select(0);
    EXPECT_EQ(LabelCaption("Mark"), "original");
    Select(1);
    EXPECT_EQ(LabelCaption("Changed"), "original");
}

TEST_F(MainWindow, RemoveShowsANeighbourAndTheLastRemovalLeavesTheBannerAsItWas)
{
    M().AddFrameButton->Click();
    PutLabel("Mark", "first");
    M().AddFrameButton->Click();
    PutLabel("Mark", "second");

    // Removing the selected second frame shows the frame before it, so the banner reads "first"
    // again.
    M().RemoveFrameButton->Click();
    EXPECT_EQ(Names(), (Names_{"New Frame"}));
    EXPECT_EQ(SelectedIndex(), 0);
    EXPECT_EQ(LabelCaption("Mark"), "first");
    EXPECT_TRUE(M().Modified);

    M().RemoveFrameButton->Click();
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(LabelCaption("Mark"), "first");   // nothing else was shown
    // With no frame left there is nothing to copy, so Duplicate is disabled.
    EXPECT_FALSE(M().DuplicateFrameButton->Enabled());
    M().AddFrameButton->Click();
    // A frame added after the list was emptied starts empty. It does not inherit the banner
    // content that was left on screen.
    EXPECT_EQ(LabelCaption("Mark"), "-");
}

TEST_F(MainWindow, EntriesAreRenamedInPlace)
{
    M().Show();
    M().AddFrameButton->Click();
    TTreeNode *N = M().TreeView->Selected();
    ASSERT_TRUE(N->EditText());
    // Once the in-place edit starts, the tree's editor is a QLineEdit child of its widget.
    auto *Editor = M().TreeView->Widget()->findChild<QLineEdit *>();
    ASSERT_NE(Editor, nullptr);
    Editor->setText("Opening");
    // The name shown afterwards is the typed text, so this call ends the edit and keeps the text.
    N->EndEdit(false);
    EXPECT_EQ(Names(), (Names_{"Opening"}));
}

TEST_F(MainWindow, ARenamedEntryKeepsANameTheProjectFileCanHold)
{
    M().Show();
    M().AddFrameButton->Click();
    TTreeNode *N = M().TreeView->Selected();
    ASSERT_TRUE(N->EditText());
    auto *Editor = M().TreeView->Widget()->findChild<QLineEdit *>();
    ASSERT_NE(Editor, nullptr);
    // 510 ASCII bytes, then a two-byte character that would straddle the limit.
    Editor->setText(QString(510, QChar('a')) + QString::fromUtf8("\xC3\xA9") + "tail");
    N->EndEdit(false);
    // The name is cut before the two-byte character rather than through it, and nothing after that
    // character is kept.
    EXPECT_EQ(N->Text(), String(510, 'a'));
}

TEST_F(MainWindow, ThePeriodEditorStoresMillisecondsThroughA32BitValue)
{
    struct Case {
        const char *Text;
        int32_t Period;
    };
    // The cases show how text becomes milliseconds. "75" seconds is capped at 60000, and text that
    // is not a number gives 0. "0.7" gives 699 because 0.7 is held as a double slightly below 0.7,
    // and the product with 1000 is truncated. A huge negative value is clamped to INT32_MIN, and
    // an underflowing one gives 0.
    const Case Cases[] = {{"75", 60000}, {"abc", 0}, {"-1", -1000}, {"0.7", 699}, {"0.01", 9},
                          {" 2.5s", 2500}, {"nan", 0}, {"-1e30", INT32_MIN}, {"1e-400", 0}};
    M().AddFrameButton->Click();
    for (const Case &C : Cases) {
        M().PeriodEdit->SetText(C.Text);
        EXPECT_EQ(Frame(0).Period, C.Period) << C.Text;
    }
}

TEST_F(MainWindow, ShowingAFrameReplacesItsPeriodByTheValueReadBackFromTheEditor)
{
    M().AddFrameButton->Click();
    M().AddFrameButton->Click();
    // The period is set directly, without the editor, so the editor still shows the old text until
    // the frame is shown again.
    Frame(0).Period = 1234;
    Select(0);
    // 1234 ms is shown as "1.23" seconds. Reading that text back gives 1230, so the extra 4 ms are
    // lost.
    EXPECT_EQ(M().PeriodEdit->Text(), "1.23");
    EXPECT_EQ(Frame(0).Period, 1230);
}

TEST(FramePeriod, TextShowsSecondsWithTwoDecimals)
{
    EXPECT_EQ(PeriodText(250), "0.25");
    EXPECT_EQ(PeriodText(-1000), "-1.00");
    EXPECT_EQ(PeriodText(60000), "60.00");
}

TEST_F(MainWindow, EditMenuCommandsWorkOnTheDesignersSelectionAndMarkTheProject)
{
    M().AddFrameButton->Click();
    PutLabel("Mark", "x");
    // Putting a label changes neither the project's Modified flag nor the designer's selection, so
    // Copy stays disabled.
    EXPECT_FALSE(M().Copy1->Enabled());
    EXPECT_FALSE(M().Modified);
    BannerForm->DreamDesigner->Select(BannerForm->FindComponent("Mark"));
    EXPECT_TRUE(M().Copy1->Enabled());
    EXPECT_TRUE(M().Delete1->Enabled());
    M().Delete1->Click();
    EXPECT_EQ(LabelCaption("Mark"), "-");
    EXPECT_TRUE(M().Modified);
    EXPECT_TRUE(M().Undo1->Enabled());
    M().Undo1->Click();
    EXPECT_EQ(LabelCaption("Mark"), "x");
}

TEST_F(MainWindow, AFrameStateThatCannotBeLoadedIsReportedAndOverwritesNoFrame)
{
    M().AddFrameButton->Click();
    PutLabel("Mark", "kept");
    M().AddFrameButton->Click();
    // A string with an explicit length is needed because the bytes contain zeros. They do not load
    // as a frame state.
    const std::string Damaged("\xFF\x0A\x00TBANNERFORM\x00garbage", 23);
    TFrame &Bad = Frame(1);
    // Frame 1 is switched away from before its stream is overwritten, so showing another frame
    // does not store the live banner over the damaged bytes.
    Select(0);
    Bad.Stream->Clear();
    Bad.Stream->WriteBuffer(Damaged.data(), int64_t(Damaged.size()));
    Select(1);
    const auto Messages = TakeMessages();
    // Showing the damaged frame gives exactly one message.
    ASSERT_EQ(Messages.size(), 1u);
    Select(0);
    EXPECT_EQ(LabelCaption("Mark"), "kept");
    // The failed load leaves the damaged stream untouched, and frame 0 keeps its own state.
    EXPECT_EQ(Bad.Stream->Size(), int64_t(Damaged.size()));
}
