// The ad check around Create in the main window: without rules Create asks nothing more; a rule
// set is checked before the save dialog and a failing check asks whether to save; a budget that
// nothing fits writes nothing; the chart shows the frames of the file written.
#include "MainWindowFixture.h"

#include "app/AdReadiness.h"
#include "app/FrameCostChart.h"
#include "platform/controls/StdCtrls.h"

#include <filesystem>

namespace {

void RunCreate(TMainForm &M)
{
    M.CreateBannerButton->Click();
    for (int I = 0; I < 20 && M.Generating(); ++I)
        M.Timer2Timer(M.Timer2);
}

void Choose(TMainForm &M, const String &Preset, const String &Budget, bool Check = true)
{
    TAdReadiness &A = *M.AdReadiness;
    A.PresetBox->SetItemIndex(A.PresetBox->Items()->IndexOf(Preset));
    A.BudgetEdit->SetText(Budget);
    A.CheckBox->SetChecked(Check);
    A.ControlsChanged(nullptr);
}

} // namespace

TEST_F(MainWindow, CreateWithoutRulesAsksNothingMoreAndChartsItsFrames)
{
    EXPECT_EQ(M().AdReadiness->PresetBox->ItemIndex(), 0);
    EXPECT_TRUE(M().AdReadiness->Chart->Costs().empty());
    M().AddFrameButton->Click();
    M().AddFrameButton->Click();
    PutLabel("Mark", "x");
    Dialogs.FileAnswers.push_back(File("plain.gif"));
    RunCreate(M());
    EXPECT_TRUE(TakeMessages().empty());
    ASSERT_TRUE(std::filesystem::exists(File("plain.gif")));
    const std::vector<TFrameCost> &Costs = M().AdReadiness->Chart->Costs();
    ASSERT_EQ(Costs.size(), 2u);
    EXPECT_GT(Costs[1].ChangedPixels, 0);
    EXPECT_LT(Costs[1].ChangedPixels, Costs[0].ChangedPixels);
}

// The new banner's size is none of the ad sizes: the check fails and names the rule; No writes
// nothing, Yes saves.
TEST_F(MainWindow, AFailingCheckAsksBeforeTheSaveDialog)
{
    M().AddFrameButton->Click();
    M().AddFrameButton->Click();
    Choose(M(), "google-ads", "");
    for (const int Answer : {IDNO, IDYES}) {
        Dialogs.BoxAnswers.push_back(Answer);
        Dialogs.FileAnswers.push_back(File("checked.gif"));
        RunCreate(M());
        const std::vector<String> Messages = TakeMessages();
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_NE(Messages[0].find("google-ads (Google Ads animated image ads): FAILS"), String::npos) << Messages[0];
        EXPECT_NE(Messages[0].find("\nFAIL  size: "), String::npos) << Messages[0];
        EXPECT_NE(Messages[0].find("Save it anyway?"), String::npos);
        EXPECT_EQ(std::filesystem::exists(File("checked.gif")), Answer == IDYES);
    }
    // With the check off the same banner is saved without a question.
    Choose(M(), "google-ads", "", false);
    Dialogs.FileAnswers.push_back(File("unchecked.gif"));
    RunCreate(M());
    EXPECT_TRUE(std::filesystem::exists(File("unchecked.gif")));
    for (const String &M : TakeMessages())
        EXPECT_EQ(M.find("Save it anyway?"), String::npos) << M;
}

TEST_F(MainWindow, ABudgetNothingFitsWritesNothingAndSaysWhy)
{
    M().AddFrameButton->Click();
    M().AddFrameButton->Click();
    PutLabel("Mark", "x");
    Choose(M(), "(none)", "20");
    Dialogs.FileAnswers.push_back(File("tiny.gif"));
    RunCreate(M());
    const std::vector<String> Messages = TakeMessages();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("over the budget of 20 bytes; nothing fits"), String::npos) << Messages[0];
    EXPECT_NE(Messages[0].find("Biggest frames: frame 1 ("), String::npos) << Messages[0];
    EXPECT_TRUE(Dialogs.FileRequests.empty());
    EXPECT_FALSE(std::filesystem::exists(File("tiny.gif")));
}
