/*
 * Keeps a banner form and a project outside the main window, and moves frame states in and out of
 * that single form. OpenFile reads a project file, and OpenProject then shows its first frame.
 * SelectFrame first writes the form back into the state of the frame it shows (FCurrent) and then
 * loads the chosen frame, so FCurrent must always name the frame the form holds. The place and
 * size read from the first frame are put back on every select. The generator is built over this
 * object; Generate starts it and steps it until it reports it has stopped, with messages, the GIF
 * file name and message pumping answered here.
 */
#include "HeadlessBanner.h"

#include "app/DesignForm.h"

#include "platform/controls/Application.h"
#include "platform/controls/DialogsHandler.h"
#include "script/Scripter.h"

// The form and scripter have no owner, so these members alone destroy them; the generator receives
// this object so it can call back into it.
THeadlessBanner::THeadlessBanner()
    : FForm(std::make_unique<TBannerForm>(nullptr)), FScripter(std::make_unique<TDCScripter>(nullptr)),
      FGenerator(std::make_unique<TBannerGenerator>(*this))
{
}

THeadlessBanner::~THeadlessBanner()
{
    // Generator and scripter go before the form, which the unique pointer releases after this
    // body, so neither outlives it.
    FGenerator.reset();
    FScripter.reset();
    // The global BannerForm may point at this form; clearing it keeps that global from pointing at
    // a destroyed form.
    if (BannerForm == FForm.get())
        BannerForm = nullptr;
}

TProjectReadResult THeadlessBanner::OpenFile(const String &FileName, String *Error)
{
    TProject Project;
    const TProjectReadResult Result = OpenProjectFile(FileName, Project, Error);
    // A file that is no project leaves the current project untouched; any other result, a read
    // error included, still opens the frames that were read.
    if (Result == TProjectReadResult::NotProject)
        return Result;
    try {
        OpenProject(std::move(Project));
    } catch (const Exception &E) {
        // The first frame's state cannot be loaded: a read failure, as Open reports it.
        if (Error)
            *Error = String("first frame: ") + E.what();
        return TProjectReadResult::ReadError;
    }
    return Result;
}

void THeadlessBanner::OpenProject(TProject Project)
{
    // The old index must not survive, or SelectFrame's Flush would write the form into a frame of
    // the new project.
    FCurrent = -1;
    FProject = std::move(Project);
    ShowFirstFrame();
}

// The first frame's state brings the place and size that every frame is then shown at.
void THeadlessBanner::ShowFirstFrame()
{
    // An empty project shows nothing and leaves the form and the saved geometry as they were.
    if (FProject.Frames.empty())
        return;
    FForm->ClearBanner();
    TMemoryStream &State = *FProject.Frames[0].Frame->Stream;
    // An empty first state keeps the geometry saved from an earlier project.
    if (State.Size() > 0) {
        State.SetPosition(0);
        FForm->LoadBannerState(State);
        FSavedTop = FForm->Top();
        FSavedLeft = FForm->Left();
        FSavedHeight = FForm->Height();
        FSavedWidth = FForm->Width();
    }
    FForm->Show();
    // FCurrent is -1 here, so the select loads frame 0 again without flushing, and then applies
    // the geometry just saved.
    SelectFrame(0);
}

void THeadlessBanner::Flush()
{
    // With nothing shown (-1) or a stale index, there is no frame to write into.
    if (FCurrent < 0 || FCurrent >= FrameCount())
        return;
    TMemoryStream &State = *FProject.Frames[size_t(FCurrent)].Frame->Stream;
    // Clearing first makes the state hold only this save and not the bytes of an older one.
    State.Clear();
    FForm->SaveBannerState(State);
}

void THeadlessBanner::SelectFrame(int Index)
{
    // An out-of-range index is ignored and the shown frame stays current.
    if (Index < 0 || Index >= FrameCount())
        return;
    // Edits made on the shown frame are stored before the form is cleared for the next one.
    Flush();
    FForm->ClearBanner();
    TMemoryStream &State = *FProject.Frames[size_t(Index)].Frame->Stream;
    // An empty state shows the cleared form.
    if (State.Size() > 0) {
        State.SetPosition(0);
        FForm->LoadBannerState(State);
    }
    FCurrent = Index;
    FForm->Show();
    // A zero height or width means no geometry was read from a first frame, so the loaded state
    // keeps its own.
    if (FSavedHeight != 0 && FSavedWidth != 0) {
        FForm->SetTop(FSavedTop);
        FForm->SetLeft(FSavedLeft);
        FForm->SetHeight(FSavedHeight);
        FForm->SetWidth(FSavedWidth);
    }
}

int THeadlessBanner::FramePeriod(int Index)
{
    // An index out of range gives a period of 0.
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
    // With no name set, it returns false and leaves FileName unchanged.
    if (!GifFileName)
        return false;
    FileName = *GifFileName;
    return true;
}

void THeadlessBanner::ProcessMessages()
{
    // Without a handler, pumping does nothing.
    if (OnProcessMessages)
        OnProcessMessages();
}

void THeadlessBanner::Generate()
{
    FGenerator->CreateBannerButtonClick();
    // Runs to completion in this call: each Step advances the generator until Generating turns
    // false.
    while (FGenerator->Generating())
        FGenerator->Step();
}
