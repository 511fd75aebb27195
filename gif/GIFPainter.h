// The animation painter: plays a document's frames on a canvas with their delays, disposal
// methods and loop count, and reports its progress through five events.
//
// Painters run on the main thread. An asynchronous painter (goAsync) is driven by a timer: each
// tick paints one frame and sets the timer to the wait before the next. A synchronous painter
// plays through inside Execute, waiting between frames while it keeps the message loop served.
// Step paints the next frame at once, so an animation can be played without waiting.
//
// With a backup buffer (a frame restores the background or the previous state) frames are
// composed in buffers of the target rectangle's size and copied to the target; otherwise each
// frame is drawn straight onto it.
#pragma once

#include "GIFImage.h"

#include <chrono>
#include <exception>

class TTimer;

// Milliseconds to wait for a delay of Delay hundredths at Speed percent, less Elapsed
// milliseconds already spent (rounded; never below 0). Speed 0 answers the longest wait, which
// only a synchronous painter uses.
int GIFPainterWait(int Delay, int Speed, int Elapsed);

// The colour a painter clears to: DrawBackgroundColor, else the document's background colour
// when it has a global table, else the window colour.
TColor GIFPaintBackground(TGIFImage &Image);

// How a synchronous painter waits between frames: by default in slices of at most 100 ms with
// the message loop served in between; tests replace it to play without waiting. Answers false to
// stop the painter (the application is terminating).
inline std::function<bool(int Milliseconds)> GIFPainterSleep;

class TGIFPainter {
public:
    // Plays Image on Rect of Canvas. Origin and OriginRect name where the document was asked to
    // draw (the same as Canvas and Rect unless the painter plays on the document's bitmap).
    TGIFPainter(TGIFImage &Image, TCanvas &Canvas, const TRect &Rect, TGIFDrawOptions Options,
                TCanvas *Origin, const TRect &OriginRect);
    ~TGIFPainter();
    TGIFPainter(const TGIFPainter &) = delete;
    TGIFPainter &operator=(const TGIFPainter &) = delete;

    // Asynchronous: paints the first frame now and plays on from the timer.
    void Start();
    // Ends the animation; the painter paints and reports nothing more.
    void Stop();
    // Goes back to the first frame with the next step; a paused painter plays again.
    void Restart();
    // Holds and resumes the timer of an asynchronous painter.
    void Pause();
    void Resume();
    // Synchronous: plays the whole animation, waiting between frames (GIFPainterSleep).
    void Execute();
    // Paints the next frame and, for an asynchronous painter, sets the timer for the one after;
    // answers false when the animation has ended with it.
    bool Step();
    // Plays from the first frame, without waiting and without a timer, to the frame shown Time
    // milliseconds after it: each wait is the one the timer would make (GIFPainterWait with no
    // lag), loop count and disposal apply as in a timed run. The painter then holds that frame.
    void PlayTo(int Time);
    // After PlayTo: when the frame after the one shown would be painted, in milliseconds after
    // the first frame; -1 when the animation stands still from there on.
    int NextChange() const { return FNextChange; }

    TGIFImage *Image() const { return FImage; }
    TCanvas *Canvas() const { return FCanvas; }
    const TRect &Rect() const { return FRect; }
    TCanvas *Origin() const { return FOrigin; }
    const TRect &OriginRect() const { return FOriginRect; }
    TGIFDrawOptions DrawOptions() const { return FOptions; }
    bool Async() const { return FOptions.Contains(goAsync); }
    // The frame being painted (during the events) or painted last; -1 when not painting.
    int ActiveImage() const { return FActiveImage; }
    // Only 0..count-1 are accepted.
    void SetActiveImage(int Index);
    int AnimationSpeed() const { return FSpeed; }
    // Clamped to 0..1000. A change wakes a waiting asynchronous painter (the next frame is painted
    // at once); a synchronous painter restarts. Speed 0 holds an asynchronous painter.
    void SetAnimationSpeed(int Value);
    // Hundredths of a second before the next frame, and the milliseconds the timer waits for it
    // (-1: no wait is set, the painter is held or finished).
    int Delay() const { return FDelay; }
    int NextWait() const { return FNextWait; }
    int LoopCount() const { return FLoopCount; }
    bool Stopped() const { return FStopped; }
    bool Finished() const { return FFinished; }
    bool FirstFramePainted() const { return FFirstFramePainted; }
    // What the timer calls: the next step of an asynchronous painter. An error it raises stops the
    // painter, is kept (Error) and is shown through the application's error display.
    void TimerTick();
    std::exception_ptr Error() const { return FError; }

    TGIFPainterEvent OnPaintBegin;
    TGIFPainterEvent OnFramePaint;
    TGIFPainterEvent OnFramePainted;
    TGIFPainterEvent OnLoopRestart;
    TGIFPainterEvent OnPaintDone;

private:
    friend class TGIFImage;
    void CreateBuffers();
    void BeginRun();
    bool FrameReady() const;
    bool NextPass();
    void ReadFrameExtensions(TGIFSubImage &Frame);
    void DoPaint(TGIFSubImage &Frame);
    void DoPaintFrame(TGIFSubImage &Frame);
    void ClearArea(TBitmap &Bitmap, TGIFSubImage &Frame);
    void NotifyTarget();
    void NextDelay(const TGIFSubImage &Frame);
    void ScheduleNext();
    void ArmTimer(int Milliseconds);
    void Finish();
    void DoEvent(const TGIFPainterEvent &Event);
    void ShowError();
    // Whether one of its operations runs (the document destroys it only when not).
    bool Busy() const { return FBusy > 0; }
    // The document forgets the painter (it is being destroyed, or the painter ends).
    void Detach() { FImage = nullptr; }

    TGIFImage *FImage;
    TCanvas *FCanvas;
    TRect FRect;
    TGIFDrawOptions FOptions;
    TCanvas *FOrigin;
    TRect FOriginRect;
    int FSpeed;
    TColor FBackgroundColor;
    int FActiveImage = -1;
    TDisposalMethod FDisposal = dmNoDisposal;
    std::unique_ptr<TBitmap> FBackup;
    std::unique_ptr<TBitmap> FFrameBuffer;
    std::unique_ptr<TBitmap> FBackground;
    bool FFirstFramePainted = false;
    bool FRestart = true;
    bool FStopped = false;
    bool FFinished = false;
    bool FPaused = false;
    bool FStarted = false;
    bool FClocked = false; // played by PlayTo: no timer
    int FNextChange = -1;
    bool FLoopSeen = false;
    int FLoopCount = 1;
    int FLoopStart = 0;
    int FDelay = 0;
    int FNextWait = -1;
    int FLag = 0;
    int FBusy = 0;
    std::chrono::steady_clock::time_point FTimestamp;
    std::unique_ptr<TTimer> FTimer;
    std::exception_ptr FError;
};
