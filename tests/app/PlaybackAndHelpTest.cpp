// Preview playback on the tick, the tick's guard and idle branch, the window's resize rule, the
// How To links and the about box.
#include "MainWindowFixture.h"

#include "app/About.h"
#include "app/WebAddresses.h"
#include "platform/controls/Shell.h"
#include "richview/RVHelpTexts.h"
#include "richview/RichView.h"

namespace {

// Ticks until the selection moves on (at most Limit).
int TicksUntilNextFrame(TMainForm &M, int Limit = 100)
{
    // Each tick calls the timer handler directly; the count is returned at the first tick that
    // moves the selection, and -1 when none does within Limit.
    TTreeNode *Start = M.TreeView->Selected();
    for (int I = 1; I <= Limit; ++I) {
        M.Timer2Timer(M.Timer2);
        if (M.TreeView->Selected() != Start)
            return I;
    }
    return -1;
}

// Records the addresses the program would open.
struct TOpened {
    std::vector<String> Urls;
    TOpened()
    {
        // For the object's life, every address is recorded and reported as opened instead of being
        // opened; the destructor clears the opener.
        SetURLOpener([this](const String &Url) {
            Urls.push_back(Url);
            return true;
        });
    }
    ~TOpened() { SetURLOpener({}); }
};

} // namespace

TEST_F(MainWindow, EachFrameStaysItsPeriodRoundedUpToWholeTicksAndPlaybackLoops)
{
    struct Case {
        int32_t Period;
        int Ticks;
    };
    // The counts fit a tick of 55: 250/55 rounds up to 5, 275 is exactly 5 ticks, 276 needs a
    // sixth, and zero and negative periods down to INT32_MIN still stay one tick.
    const Case Cases[] = {{250, 5}, {275, 5}, {276, 6}, {55, 1}, {0, 1}, {-1000, 1}, {INT32_MIN, 1}};
    for (size_t I = 0; I < std::size(Cases); ++I)
        M().AddFrameButton->Click();
    for (size_t I = 0; I < std::size(Cases); ++I)
        Frame(int(I)).Period = Cases[I].Period;
    Select(0);
    M().PlayButton->Click();
    EXPECT_EQ(M().PlayButton->Caption(), "Stop");
    for (size_t I = 0; I < std::size(Cases); ++I) {
        EXPECT_EQ(SelectedIndex(), int(I));
        EXPECT_EQ(TicksUntilNextFrame(M()), Cases[I].Ticks) << Cases[I].Period;
    }
    // After the last frame, playback wraps to the first.
    EXPECT_EQ(SelectedIndex(), 0);   // back to the first
    M().PlayButton->Click();
    EXPECT_EQ(M().PlayButton->Caption(), "Play");
    // Once stopped, 20 ticks move nothing.
    EXPECT_EQ(TicksUntilNextFrame(M(), 20), -1);
}

TEST_F(MainWindow, PlaybackStoresEditsAndSkipsTheGeometrySync)
{
    M().PlayButton->Click();   // nothing selected: nothing happens
    EXPECT_FALSE(M().Playing);
    EXPECT_EQ(M().PlayButton->Caption(), "Play");
    M().AddFrameButton->Click();
    M().AddFrameButton->Click();
    Select(0);
    M().Timer2Timer(M().Timer2);   // idle: records the banner form's place
    const int32_t Left = M().FrameSwitch.Place.Left;
    EXPECT_NE(M().FrameSwitch.Place.Width, 0);
    M().PlayButton->Click();
    PutLabel("Mark", "edited while playing");
    // The form is moved while playing; the recorded place must stay as it was, since playback does
    // not sync the geometry.
    BannerForm->SetLeft(Left + 40);
    // A new frame's period of 250 takes 5 ticks.
    EXPECT_EQ(TicksUntilNextFrame(M()), 5);
    EXPECT_EQ(M().FrameSwitch.Place.Left, Left);
    M().PlayButton->Click();
    // Reselecting frame 0 loads its stored state, so the label shows that the switch stored the
    // edit made during playback.
    Select(0);
    EXPECT_EQ(LabelCaption("Mark"), "edited while playing");
}

TEST_F(MainWindow, PlaybackStopsAtAFrameThatCannotBeLoaded)
{
    M().AddFrameButton->Click();
    M().AddFrameButton->Click();
    Select(0);
    // Frame 1's state is replaced by bytes that cannot be loaded.
    const int64_t Damaged = DamageFrame(1);
    M().PlayButton->Click();
    // The fifth tick tries frame 1; playback stops with one message, and the damaged bytes are not
    // overwritten by a flush.
    EXPECT_EQ(TicksUntilNextFrame(M()), 5);
    EXPECT_FALSE(M().Playing);
    EXPECT_EQ(M().PlayButton->Caption(), "Play");
    EXPECT_EQ(TakeMessages().size(), 1u);
    EXPECT_EQ(Frame(1).Stream->Size(), Damaged);
}

TEST_F(MainWindow, ANestedTickDoesNothing)
{
    M().AddFrameButton->Click();
    // Simulates a tick already in progress: the guard returns before the idle branch records the
    // place.
    InTick = true;
    M().Timer2Timer(M().Timer2);
    EXPECT_EQ(M().FrameSwitch.Place.Width, 0);
    InTick = false;
    M().Timer2Timer(M().Timer2);
    EXPECT_NE(M().FrameSwitch.Place.Width, 0);
    // A normal tick leaves the guard cleared.
    EXPECT_FALSE(InTick);
}

TEST_F(MainWindow, TheMinimumWidthCentresTheAdPlaces)
{
    // 500 is below the minimum, so the width becomes 603; the four micro buttons then sit 148
    // apart.
    M().SetWidth(500);
    EXPECT_EQ(M().Width(), 603);
    EXPECT_EQ(M().Banner->Left(), 31);
    EXPECT_EQ(M().Button1->Left(), 517);
    EXPECT_EQ(M().MicroButton1->Left(), 35);
    EXPECT_EQ(M().MicroButton2->Left(), 183);
    EXPECT_EQ(M().MicroButton3->Left(), 331);
    EXPECT_EQ(M().MicroButton4->Left(), 479);
}

TEST_F(MainWindow, HowToLinksOpenTheHelpPages)
{
    TOpened Opened;
    const String Site = WebAddresses().HelpSite;
    // 4 and -1 name no jump and open nothing, so exactly four addresses are expected.
    for (int Jump : {int(hjMainPage), int(hjTutorial), int(hjComponents), int(hjTips), 4, -1})
        M().HowToRichViewJump(M().HowToRichView, Jump);
    EXPECT_EQ(Opened.Urls,
              (std::vector<String>{Site, Site + "tutorial.htm", Site + "components.htm", Site + "tips.htm"}));
}

TEST_F(MainWindow, TheAboutBoxArrowsScrollToTheirSectionsAndTheLastLinkOpensTheProductPage)
{
    TOpened Opened;
    TAboutBox Box(&M());
    // A size and a format give the content a laid-out height that can be scrolled.
    Box.RichViewDesign1->SetBounds(0, 0, 457, 257);
    Box.RichViewDesign1->Format();
    Box.RichViewDesign1Jump(Box.RichViewDesign1, ajWhatIs);
    EXPECT_GT(Box.RichViewDesign1->VScrollPos(), 0);
    EXPECT_EQ(Box.RichViewDesign1->VScrollPos(), Box.RichViewDesign1->GetCheckPointY(ajWhatIs));
    Box.RichViewDesign1Jump(Box.RichViewDesign1, ajProductPage);
    EXPECT_EQ(Opened.Urls, std::vector<String>{WebAddresses().ProductPage});
    EXPECT_EQ(Box.Button1->ModalResult(), mrOk);
    EXPECT_TRUE(Box.Button1->Cancel());   // Escape answers it
}

TEST(WebAddresses, TheWebSectionOfTheSettingsReplacesTheDefaults)
{
    TWebAddresses A;
    const String Product = A.ProductPage;
    // Only the web section counts, matched despite spaces and case; keys ignore case, values are
    // trimmed, CRLF ends lines, and lines without "=" are skipped.
    ApplyWebSettings("[Ads]\nHelpSite=https://wrong.example/\n[ web ]\r\n helpsite = https://help.example/x/ \r\n"
                     "Other=1\nnot a line\n",
                     A);
    EXPECT_EQ(A.HelpSite, "https://help.example/x/");
    EXPECT_EQ(A.ProductPage, Product);
}

TEST(WebAddresses, HelpPagesAreJoinedWithExactlyOneSlash)
{
    // Any number of trailing slashes on the site becomes exactly one.
    for (const char *Site : {"https://help.example/x", "https://help.example/x/", "https://help.example/x///"})
        EXPECT_EQ(HelpPage(Site, "tips.htm"), "https://help.example/x/tips.htm") << Site;
}
