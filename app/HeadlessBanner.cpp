#include "HeadlessBanner.h"

#include "DesignForm.h"
#include "FramePeriod.h"

#include "platform/controls/Application.h"
#include "platform/core/StringList.h"
#include "platform/controls/DialogsHandler.h"
#include "script/Scripter.h"

THeadlessBanner::THeadlessBanner() : FScripter(std::make_unique<TDCScripter>(nullptr))
{
    FForm = std::make_unique<TBannerForm>(nullptr);
    FFormRef = FForm.get();
    FGenerator = std::make_unique<TBannerGenerator>(*this);
}

THeadlessBanner::~THeadlessBanner()
{
    FGenerator.reset();
    FScripter.reset();
}

TProjectReadResult THeadlessBanner::OpenFile(const String &FileName, String *Error)
{
    TProject Project;
    const TProjectReadResult Result = OpenProjectFile(FileName, Project, Error);
    return OpenRead(Result, std::move(Project), Error);
}

TProjectReadResult THeadlessBanner::OpenRead(TProjectReadResult Result, TProject Project, String *Error)
{
    if (Result == TProjectReadResult::NotProject)
        return Result;
    try {
        OpenProject(std::move(Project));
    } catch (const Exception &E) {
        // The first frame's state cannot be loaded: a read failure, as Open reports it.
        if (Error)
            *Error = String("frame 1: ") + E.what();
        return TProjectReadResult::ReadError;
    }
    return Result;
}

void THeadlessBanner::OpenProject(TProject Project)
{
    FSwitch.Forget();
    FSwitch.Place = {};
    FProject = std::move(Project);
    if (FProject.Frames.empty())
        return;
    FSwitch.Open(*FProject.Frames[0].Frame);
    SelectFrame(0);
}

void THeadlessBanner::SelectFrame(int Index)
{
    if (Index < 0 || Index >= FrameCount())
        return;
    TFrame &Frame = *FProject.Frames[size_t(Index)].Frame;
    if (!StoreShownFrame && FSwitch.Shown() != &Frame)
        FSwitch.Forget();
    FSwitch.Show(Frame);
    // The main window's period editor shows every frame it switches to and writes the value it
    // shows back; the same here, so both make the same delays.
    Frame.Period = PeriodFromText(PeriodText(Frame.Period));
}

int THeadlessBanner::FramePeriod(int Index)
{
    return Index >= 0 && Index < FrameCount() ? FProject.Frames[size_t(Index)].Frame->Period : 0;
}

TForm *THeadlessBanner::Banner()
{
    return FForm.get();
}

void THeadlessBanner::ShowMessage(const String &Text)
{
    Application->MessageBox(Text, "Plakora", MB_OK);
}

bool THeadlessBanner::ChooseGifFile(String &FileName)
{
    if (!GifFileName)
        return false;
    FileName = *GifFileName;
    return true;
}

// The script as the main window's editor gives it back: each line followed by CR LF.
String THeadlessBanner::ScriptText()
{
    TStringList Lines;
    Lines.SetText(FProject.Script);
    return Lines.Text();
}

void THeadlessBanner::ProcessMessages()
{
    if (OnProcessMessages)
        OnProcessMessages();
}

void THeadlessBanner::Generate()
{
    FGenerator->CreateBannerButtonClick();
    while (FGenerator->Generating())
        FGenerator->Step();
}
