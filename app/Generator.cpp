#include "Generator.h"

#include "ProjectFile.h"

#include "design/DreamDesigner.h"
#include "gif/FramePipeline.h"
#include "gif/GIFImage.h"
#include "platform/controls/Forms.h"
#include "script/Scripter.h"

#include <algorithm>
#include <climits>
#include <thread>

TBannerGenerator::TBannerGenerator(TGeneratorHost &Host) : FHost(Host) {}

TBannerGenerator::~TBannerGenerator() = default;

void TBannerGenerator::CreateBannerButtonClick()
{
    if (FHost.FrameCount() == 0) {
        FHost.ShowMessage(NoFramesToCreateMessage);
        return;
    }
    if (FGenerating)
        Abort();
    else if (!FInStep) // a stopped step still unwinding its script call lets no new run start
        Start();
}

void TBannerGenerator::Start()
{
    TDCScripter &Scripter = FHost.Scripter();
    // The script sees the banner, not the designer on it (its settings are the user's options).
    Scripter.AddObject("BannerForm", FHost.Banner(),
                       [](const TComponent *C) { return dynamic_cast<const TDreamDesigner *>(C) != nullptr; });
    // Each run starts the script afresh, so the same project always gives the same banner.
    Scripter.SetScript(String());
    Scripter.SetScript(FHost.ScriptText());
    // While a script runs, the queue is still served, so Stop can be pressed.
    Scripter.SetPoll([&Host = FHost] { Host.ProcessMessages(); });
    FGenerating = true;
    ++FRun;
    FOutcome = TGenerateOutcome::Running;
    FFileName.clear();
    FHost.SetProgressMax(FHost.FrameCount());
    FHost.SetProgressPosition(0);
    FHost.SetCreateCaption("Stop");
    FGenerateIndex = -1;
    FFrameStart = 0;
    FPictureNotes.clear();
    FGif = std::make_unique<TGIFImage>();
    // The frames are compressed on every core; the bytes are the same for any number of threads.
    FGif->EncodeThreads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 64u));
    FPipeline = std::make_unique<TFramePipeline>(*FGif);
    FFrames = std::make_unique<TBackgroundFrames>(*FPipeline);
}

// Ends a run: the window back to idle, the document and the captures destroyed.
void TBannerGenerator::CleanUp()
{
    FGenerating = false;
    FHost.SetProgressPosition(0);
    FHost.SetDesignerActive(true);
    FHost.SetCreateCaption("Create");
    if (TForm *Banner = FHost.Banner())
        ReleaseBannerPictures(*Banner);
    FFrames.reset(); // first: its thread may still be making a frame of the document
    FPipeline.reset();
    FGif.reset();
    // The script's process ends with the run. The scripter's poll stays: CleanUp may run inside
    // it (Stop pressed while a script runs), and it needs nothing but the host.
    FHost.Scripter().Close();
}

void TBannerGenerator::Abort()
{
    FHost.Scripter().Stop(); // ends a script call that is running now, if any
    CleanUp();
    FOutcome = TGenerateOutcome::Aborted;
    FHost.ShowMessage(CreationAbortedMessage);
}

void TBannerGenerator::Step()
{
    if (!FGenerating || FInStep)
        return;
    FInStep = true;
    struct TStepFlag {
        bool &Flag;
        ~TStepFlag() { Flag = false; }
    } StepFlag{FInStep};
    const unsigned Run = FRun;
    if (++FGenerateIndex >= FHost.FrameCount()) {
        Finish();
        return;
    }
    try {
        FHost.SetProgressPosition(FHost.ProgressPosition() + 1);
        FHost.SetDesignerActive(false);
        if (!ShowFrame())
            return;
        TForm *Banner = FHost.Banner();
        Banner->SetActiveControl(nullptr); // no focus mark in the image
        Banner->Repaint();
        Banner->SetTag(FGenerateIndex); // the script learns the frame number from Tag
        if (!RunScript(Run))
            return;
        Capture();
    } catch (...) {
        if (FRun == Run && FGenerating) {
            CleanUp();
            FOutcome = TGenerateOutcome::Aborted;
        }
        throw;
    }
    FHost.ProcessMessages();
}

// Shows the frame of this step; one that cannot be stored or loaded ends the run, as the banner
// would not show it.
bool TBannerGenerator::ShowFrame()
{
    try {
        FHost.SelectFrame(FGenerateIndex);
    } catch (const std::exception &E) {
        FHost.ShowMessage("Frame " + std::to_string(FGenerateIndex + 1) + ": " + E.what());
        Abort();
        return false;
    }
    return true;
}

// Calls GenerateFrame; false when the run ended meanwhile (Stop, or a script that cannot run).
bool TBannerGenerator::RunScript(unsigned Run)
{
    TDCScripter &Scripter = FHost.Scripter();
    try {
        Scripter.CallProcedure("GenerateFrame");
    } catch (const Exception &) {
        // An error inside GenerateFrame, or no such procedure: the frame is taken as it is.
    }
    if (FRun != Run || !FGenerating)
        return false; // stopped from inside the call, perhaps even started again
    if (Scripter.Failed()) {
        // Out of time, out of memory or crashed: say so, with the frame, before the abort.
        if (Scripter.Aborted() && Scripter.AbortCause() != TScriptAbortCause::Stopped)
            FHost.ShowMessage("Frame " + IntToStr(FGenerateIndex + 1) + ": " + Scripter.ErrorMessage());
        Abort();
        return false;
    }
    return true;
}

// The banner form's client area exactly as it is drawn: frame 0 whole, later frames as their
// difference against it. Animated pictures show the frame their timing reaches when this banner
// frame begins.
void TBannerGenerator::Capture()
{
    TForm &Banner = *FHost.Banner();
    const int Period = FHost.FramePeriod(FGenerateIndex);
    ShowBannerPicturesAt(Banner, FFrameStart);
    TBitmap &Image = FFrames->NextImage();
    Banner.GetFormImage(Image);
    if (std::vector<String> Names = PicturesChangingWithin(Banner, FFrameStart, Period); !Names.empty())
        FPictureNotes.push_back({FGenerateIndex, std::move(Names)});
    FFrameStart = int(std::min<int64_t>(int64_t(FFrameStart) + std::max(Period, 0), INT_MAX));
    if (OnCapture)
        OnCapture(FGenerateIndex, Image);
    FFrames->AddFrame(Image, Period);
}

void TBannerGenerator::Finish()
{
    FGenerating = false;
    FOutcome = TGenerateOutcome::NotSaved;
    try {
        FFrames->Finish(); // one global colour table, LZW
        if (!FPictureNotes.empty())
            FHost.ShowMessage(PictureNotesText(FPictureNotes));
        TMemoryStream Bytes;
        FGif->SaveToStream(Bytes);
        String Name;
        if ((!OnBeforeSave || OnBeforeSave(*FGif, Bytes)) && FHost.ChooseGifFile(Name)) {
            Bytes.SaveToFile(Name);
            FFileName = Name;
            FOutcome = TGenerateOutcome::Saved;
            if (OnSaved)
                OnSaved(Name, Bytes);
        }
    } catch (...) {
        CleanUp();
        throw;
    }
    CleanUp();
}
