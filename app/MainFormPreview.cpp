// Preview playback on the banner form, the How To page's links and the about box.
#include "MainForm.h"

#include "About.h"
#include "BannerPictures.h"
#include "DesignForm.h"
#include "Frame.h"
#include "FramePeriod.h"
#include "WebAddresses.h"

#include "platform/controls/Application.h"
#include "platform/controls/Shell.h"
#include "richview/RVHelpTexts.h"

// ---- playback ----------------------------------------------------------------------------------------

// Animated pictures on the banner show what Create captures for the frame of Node: the frame
// their timing reaches when that banner frame begins.
static void ShowPicturesForFrame(TTreeView &Tree, TTreeNode *Node)
{
    if (!BannerForm || !Node)
        return;
    std::vector<int> Periods;
    for (TTreeNode *N = Tree.Items()->GetFirstNode(); N && N != Node; N = N->GetNextSibling())
        Periods.push_back(TMainForm::FrameOf(N)->Period);
    ShowBannerPicturesAt(*BannerForm, BannerFrameStart(Periods, int(Periods.size())));
}

void TMainForm::PlayButtonClick(TObject *)
{
    TFrame *Shown = FrameOf(TreeView->Selected());
    if (!Shown)
        return;
    if (Playing) {
        Playing = false;
        PlayButton->SetCaption("Play");
        if (BannerForm)
            ReleaseBannerPictures(*BannerForm);
    } else {
        Playing = true;
        PlayButton->SetCaption("Stop");
        PlayRemaining = Shown->Period;
        ShowPicturesForFrame(*TreeView, TreeView->Selected());
    }
}

void TMainForm::PlaybackStep()
{
    PlayRemaining = SubtractPeriod(PlayRemaining, int32_t(TickInterval));
    if (PlayRemaining > 0)
        return;
    TTreeNode *S = TreeView->Selected();
    if (!S)
        return;   // the next tick tries again
    TTreeNode *Next = S->GetNextSibling();
    if (!Next)
        Next = TreeView->Items()->GetFirstNode();
    PlayRemaining = FrameOf(Next)->Period;
    try {
        ShowFrame(Next);   // the frame switch stores the shown frame and loads the next
        ShowPicturesForFrame(*TreeView, Next);
    } catch (const std::exception &E) {
        // A frame that cannot be stored or shown ends the playback.
        Playing = false;
        PlayButton->SetCaption("Play");
        if (BannerForm)
            ReleaseBannerPictures(*BannerForm);
        Application->HandleException(this, E);
    }
}

// ---- help --------------------------------------------------------------------------------------------

void TMainForm::HowToRichViewJump(TObject *, int Id)
{
    const TWebAddresses &W = WebAddresses();
    switch (Id) {
    case hjMainPage: OpenURL(W.HelpSite); break;
    case hjTutorial: OpenURL(HelpPage(W.HelpSite, "tutorial.htm")); break;
    case hjComponents: OpenURL(HelpPage(W.HelpSite, "components.htm")); break;
    case hjTips: OpenURL(HelpPage(W.HelpSite, "tips.htm")); break;
    default: break;
    }
}

void TMainForm::About1Click(TObject *)
{
    std::unique_ptr<TAboutBox> Box(new TAboutBox(this));
    Box->ShowModal();
}
