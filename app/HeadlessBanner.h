// Create without a window: a project's frames moved on and off a banner form of its own through
// the frame switch, as the main window's frame list does, with the window's progress, caption,
// designer switch and save dialog as plain members. plakora-cli render runs Create through it,
// and the tests of Create use it.
#pragma once

#include "FrameSwitch.h"
#include "Generator.h"
#include "ProjectFile.h"

#include <functional>
#include <memory>
#include <optional>

class TBannerForm;

class THeadlessBanner : public TGeneratorHost {
public:
    // Makes its own script host and banner form.
    THeadlessBanner();
    ~THeadlessBanner() override;

    // As Open does after its dialog: reads the file, then shows the first frame with the place
    // and size its state holds. On ReadError the frames read in full are shown; a first frame
    // that cannot be loaded is a ReadError too.
    TProjectReadResult OpenFile(const String &FileName, String *Error = nullptr);
    // OpenFile's second half, for a project OpenProjectFile has read (Read is what it answered,
    // Error what it said); a file may be read on another thread while the banner is made.
    TProjectReadResult OpenRead(TProjectReadResult Read, TProject Project, String *Error = nullptr);
    // The same for a project in memory; raises when the first frame cannot be loaded.
    void OpenProject(TProject Project);

    TProject &Project() { return FProject; }
    TBannerForm &Form() { return *FForm; }
    TBannerGenerator &Generator() { return *FGenerator; }
    // Presses Create and runs its steps one after the other, without waiting between them.
    void Generate();

    // Whether moving to another frame stores the state the shown frame leaves the banner form in
    // (the script's changes) back into that frame, as the main window does. A single run whose
    // project is not kept (plakora-cli render) does without: no frame is shown twice in it.
    bool StoreShownFrame = true;
    // What the GIF save dialog answers; nullopt cancels it.
    std::optional<String> GifFileName;
    // Called where the main window would let the application handle its messages.
    std::function<void()> OnProcessMessages;
    // What the window would show.
    int ProgressMax = 0, Progress = 0;
    String CreateCaption = "Create";
    bool DesignerActive = false;

    // TGeneratorHost
    int FrameCount() override { return int(FProject.Frames.size()); }
    void SelectFrame(int Index) override;
    int FramePeriod(int Index) override;
    TForm *Banner() override;
    void SetDesignerActive(bool Active) override { DesignerActive = Active; }
    void SetProgressMax(int Max) override { ProgressMax = Max; }
    int ProgressPosition() override { return Progress; }
    void SetProgressPosition(int Position) override { Progress = Position; }
    void SetCreateCaption(const String &Caption) override { CreateCaption = Caption; }
    void ShowMessage(const String &Text) override;
    bool ChooseGifFile(String &FileName) override;
    String ScriptText() override;
    TDCScripter &Scripter() override { return *FScripter; }
    void ProcessMessages() override;

private:
    std::unique_ptr<TBannerForm> FForm;
    TBannerForm *FFormRef = nullptr; // what the frame switch works on
    TFrameSwitch FSwitch{FFormRef};
    std::unique_ptr<TDCScripter> FScripter;
    std::unique_ptr<TBannerGenerator> FGenerator;
    TProject FProject;
};
