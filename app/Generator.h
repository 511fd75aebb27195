// Create: turns the frame list into an animated GIF, one frame per tick of the main window.
//
// Each step shows the next frame on the banner form through the frame switch, lets the script's
// GenerateFrame change the banner, captures the banner form's client area and adds it to the
// GIF: the first frame whole, every later one as its difference against the first on a
// transparent background. After the last frame the colour tables are merged, the user picks a
// file name and the GIF is written.
#pragma once

#include "BannerPictures.h"

#include "platform/core/SysUtils.h"

#include <functional>
#include <memory>

class TBackgroundFrames;
class TBitmap;
class TDCScripter;
class TForm;
class TFramePipeline;
class TGIFImage;
class TMemoryStream;

// What generation needs of the window that drives it (the main window, or a headless stand-in).
class TGeneratorHost {
public:
    virtual ~TGeneratorHost() = default;

    virtual int FrameCount() = 0;
    // The frame switch to list entry Index: stores the banner form's state into the frame shown
    // before and loads this one (leaving the designer off while generating). Raises when the
    // frame cannot be stored or loaded.
    virtual void SelectFrame(int Index) = 0;
    // The display time of entry Index in milliseconds.
    virtual int FramePeriod(int Index) = 0;
    virtual TForm *Banner() = 0;
    virtual void SetDesignerActive(bool Active) = 0;
    virtual void SetProgressMax(int Max) = 0;
    virtual int ProgressPosition() = 0;
    virtual void SetProgressPosition(int Position) = 0;
    virtual void SetCreateCaption(const String &Caption) = 0; // "Create" or "Stop"
    virtual void ShowMessage(const String &Text) = 0;          // an OK box with the caption "Plakora"
    // The save dialog for the GIF (SaveDialog2); false when the user cancels.
    virtual bool ChooseGifFile(String &FileName) = 0;
    virtual String ScriptText() = 0;
    virtual TDCScripter &Scripter() = 0;
    // Lets the application handle the messages waiting in its queue.
    virtual void ProcessMessages() = 0;
};

inline constexpr const char *NoFramesToCreateMessage = "There are no frames to create.";
inline constexpr const char *CreationAbortedMessage = "GIF creation aborted, no banner was made.";

enum class TGenerateOutcome { None, Running, Saved, NotSaved, Aborted };

class TBannerGenerator {
public:
    explicit TBannerGenerator(TGeneratorHost &Host);
    ~TBannerGenerator();
    TBannerGenerator(const TBannerGenerator &) = delete;
    TBannerGenerator &operator=(const TBannerGenerator &) = delete;

    // The Create button: starts a run, or stops the running one (also from inside a running
    // script, through the scripter's poll).
    void CreateBannerButtonClick();
    // One step; the main window's tick calls it while Generating(). Raises what writing the file
    // (or capturing) raised, after the run has been cleaned up.
    void Step();

    bool Generating() const { return FGenerating; }
    int GenerateIndex() const { return FGenerateIndex; }
    // How the last run ended (Running while one runs).
    TGenerateOutcome Outcome() const { return FOutcome; }
    // The file the last run wrote.
    const String &FileName() const { return FFileName; }
    // The document being built (null when idle).
    TGIFImage *Gif() const { return FGif.get(); }

    // Called with each frame's capture, before it becomes a difference image.
    std::function<void(int Index, TBitmap &Image)> OnCapture;
    // Called with the finished document and the bytes it makes, before the save dialog: may
    // replace the bytes (a byte budget, a loop count) and answers false to write nothing (it has
    // told the user why). Without it the document's bytes are written as they are.
    std::function<bool(TGIFImage &Gif, TMemoryStream &Bytes)> OnBeforeSave;
    // Called once the file is written, with the bytes written.
    std::function<void(const String &FileName, TMemoryStream &Bytes)> OnSaved;
    // The frames of the last run within which an animated picture changes (shown to the user
    // before the GIF is saved).
    const std::vector<TPictureNote> &PictureNotes() const { return FPictureNotes; }

private:
    void Start();
    void Abort();
    void CleanUp();
    bool ShowFrame();
    bool RunScript(unsigned Run);
    void Capture();
    void Finish();

    TGeneratorHost &FHost;
    bool FGenerating = false;
    bool FInStep = false;
    int FGenerateIndex = 0;
    unsigned FRun = 0; // counts runs, so a step interrupted by Stop and a new Create does not go on
    std::unique_ptr<TGIFImage> FGif;
    std::unique_ptr<TFramePipeline> FPipeline;
    std::unique_ptr<TBackgroundFrames> FFrames; // later frames are made on a thread while the next is drawn
    TGenerateOutcome FOutcome = TGenerateOutcome::None;
    String FFileName;
    int FFrameStart = 0; // milliseconds from the first frame to the one being captured
    std::vector<TPictureNote> FPictureNotes;
};
