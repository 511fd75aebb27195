// Create on the main window: the generator (Generator.h) works through the window's frame list,
// banner form, progress bar, Create button, dialogs and script engine.
#include "MainForm.h"

#include "DesignForm.h"
#include "Frame.h"

#include "design/DreamDesigner.h"
#include "platform/controls/Application.h"
#include "script/Scripter.h"

int TMainGeneratorLink::FrameCount()
{
    return F.FrameCount();
}

// Selecting the entry runs the frame switch; nothing happens when its frame is shown already, as
// the banner then holds that frame's live state. A frame that cannot be shown raises.
void TMainGeneratorLink::SelectFrame(int Index)
{
    F.ShowFrame(F.FrameNode(Index));
}

int TMainGeneratorLink::FramePeriod(int Index)
{
    const TFrame *Frame = TMainForm::FrameOf(F.FrameNode(Index));
    return Frame ? Frame->Period : 0;
}

TForm *TMainGeneratorLink::Banner()
{
    return BannerForm;
}

void TMainGeneratorLink::SetDesignerActive(bool Active)
{
    if (BannerForm)
        BannerForm->DreamDesigner->SetActive(Active);
}

void TMainGeneratorLink::SetProgressMax(int Max)
{
    F.ProgressBar->SetMin(0);
    F.ProgressBar->SetMax(Max);
}

int TMainGeneratorLink::ProgressPosition()
{
    return F.ProgressBar->Position();
}

void TMainGeneratorLink::SetProgressPosition(int Position)
{
    F.ProgressBar->SetPosition(Position);
}

void TMainGeneratorLink::SetCreateCaption(const String &Caption)
{
    F.CreateBannerButton->SetCaption(Caption);
}

void TMainGeneratorLink::ShowMessage(const String &Text)
{
    PlakoraMessage(Text);
}

bool TMainGeneratorLink::ChooseGifFile(String &FileName)
{
    if (!F.SaveDialog2->Execute())
        return false;
    FileName = F.SaveDialog2->FileName();
    return true;
}

String TMainGeneratorLink::ScriptText()
{
    return F.ScriptText();
}

TDCScripter &TMainGeneratorLink::Scripter()
{
    return *F.Scripter;
}

void TMainGeneratorLink::ProcessMessages()
{
    Application->ProcessMessages();
}

bool TMainForm::Generating() const
{
    return Generator && Generator->Generating();
}

void TMainForm::CreateBannerButtonClick(TObject *)
{
    Generator->CreateBannerButtonClick();
}
