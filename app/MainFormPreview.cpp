// Preview playback on the banner form, the How To page's links and the about box.
#include "MainForm.h"

#include "About.h"
#include "Frame.h"
#include "FramePeriod.h"
#include "WebAddresses.h"

#include "platform/controls/Shell.h"
#include "richview/RVHelpTexts.h"

// ---- playback ----------------------------------------------------------------------------------------

void TMainForm::PlayButtonClick(TObject *)
{
    TFrame *Shown = FrameOf(TreeView->Selected());
    if (!Shown)
        return;
    if (Playing) {
        Playing = false;
        PlayButton->SetCaption("Play");
    } else {
        Playing = true;
        PlayButton->SetCaption("Stop");
        PlayRemaining = Shown->Period;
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
    TreeView->SetSelected(Next);   // the frame switch stores the shown frame and loads the next
}

// ---- help --------------------------------------------------------------------------------------------

void TMainForm::HowToRichViewJump(TObject *, int Id)
{
    const TWebAddresses &W = WebAddresses();
    switch (Id) {
    case hjMainPage: OpenURL(W.HelpSite); break;
    case hjTutorial: OpenURL(W.HelpSite + "tutorial.htm"); break;
    case hjComponents: OpenURL(W.HelpSite + "components.htm"); break;
    case hjTips: OpenURL(W.HelpSite + "tips.htm"); break;
    default: break;
    }
}

void TMainForm::About1Click(TObject *)
{
    std::unique_ptr<TAboutBox> Box(new TAboutBox(this));
    Box->ShowModal();
}
