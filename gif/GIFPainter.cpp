/*
 * Plays a document's frames onto a canvas, driven one frame at a time by Step from three entry
 * points: Start and a timer for timed painters, Execute for a blocking loop that sleeps between
 * frames, and PlayTo for stepping on a clock without waiting. Step reads each frame's loop and
 * disposal extensions, paints it directly or composes it in off-screen buffers when some frame
 * clears or restores its area, computes the next delay and then schedules the next step or ends.
 * The TBusy counter held by each entry point lets the document destroy only painters that have
 * finished and are not inside a call. Finish is the single end point that fires OnPaintDone, drops
 * the buffers and tells the document.
 */
#include "GIFPainter.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/MessageLoop.h"
#include "platform/graphics/Timer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <thread>

namespace {

using TClock = std::chrono::steady_clock;

int MillisecondsSince(TClock::time_point Start)
{
    // Truncates to whole milliseconds of the steady clock, so wall-clock changes do not disturb
    // timing.
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - Start).count());
}

// Waits in slices of at most 100 ms, serving the message loop in between.
bool DefaultSleep(int Milliseconds)
{
    // At least 1 ms is waited; 250 ms runs as slices of 100, 100 and 50, each followed by message
    // processing. Answers false once the message loop has terminated.
    for (int Left = std::max(Milliseconds, 1); Left > 0; Left -= 100) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(Left, 100)));
        MessageLoop().ProcessMessages();
        if (MessageLoop().Terminated())
            return false;
    }
    return true;
}

void FillBitmap(TBitmap &Bitmap, const TRect &Area, TColor Color)
{
    TCanvas *Canvas = Bitmap.Canvas();
    Canvas->Brush()->SetColor(Color);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->FillRect(Area);
}

std::unique_ptr<TBitmap> NewBuffer(const TRect &Rect, TColor Color)
{
    auto Buffer = std::make_unique<TBitmap>(Rect.Width(), Rect.Height(), pf24bit);
    FillBitmap(*Buffer, {0, 0, Rect.Width(), Rect.Height()}, Color);
    return Buffer;
}

TDisposalMethod DisposalOf(const TGIFGraphicControlExtension *GCE)
{
    // Values beyond the four known methods leave the frame in place.
    return GCE && GCE->DisposalBits() <= dmPrevious ? GCE->Disposal() : dmNone;
}

// Keeps a painter from being destroyed while one of its operations runs.
class TBusy {
public:
    // Counts nested operations rather than a flag, so an inner call ending does not mark the
    // painter idle.
    explicit TBusy(int &Count) : FCount(Count) { ++FCount; }
    ~TBusy() { --FCount; }
    TBusy(const TBusy &) = delete;
    TBusy &operator=(const TBusy &) = delete;

private:
    int &FCount;
};

} // namespace

int GIFPainterWait(int Delay, int Speed, int Elapsed)
{
    // Speed 0 answers the longest wait the format allows.
    if (Speed <= 0)
        return GIFMaximumDelay * GIFDelayExp;
    // The delay is scaled by GIFDelayExp into milliseconds, the elapsed time is subtracted, and
    // the rest is scaled by 100/Speed: if Delay times GIFDelayExp is 100, Elapsed is 20 and Speed
    // is 200, the wait is 80 × 100 / 200 = 40. A negative result becomes 0.
    const double Wait = double(int64_t(Delay) * GIFDelayExp - Elapsed) * 100.0 / Speed;
    return std::max(0, int(std::lround(Wait)));
}

TColor GIFPaintBackground(TGIFImage &Image)
{
    // An explicit colour wins; without a global table the system window colour is used, otherwise
    // the document's background colour.
    if (Image.DrawBackgroundColor != clNone)
        return Image.DrawBackgroundColor;
    if (Image.GlobalColorMap().Count() == 0)
        return ColorToRGB(clWindow);
    return TColor(Image.BackgroundColor());
}

TGIFPainter::TGIFPainter(TGIFImage &Image, TCanvas &Canvas, const TRect &Rect, TGIFDrawOptions Options,
                         TCanvas *Origin, const TRect &OriginRect)
    : FImage(&Image), FCanvas(&Canvas), FRect(Rect), FOptions(Options), FOrigin(Origin), FOriginRect(OriginRect),
      FSpeed(Image.AnimationSpeed()), FBackgroundColor(GIFPaintBackground(Image))
{
    // Handlers are copied once; changing the document's events later does not reach this painter.
    OnPaintBegin = Image.OnPaintBegin;
    OnFramePaint = Image.OnFramePaint;
    OnFramePainted = Image.OnFramePainted;
    OnLoopRestart = Image.OnLoopRestart;
    OnPaintDone = Image.OnPaintDone;
    // The buffers copy what the target shows at creation, before any frame is painted.
    CreateBuffers();
}

TGIFPainter::~TGIFPainter() = default;

// Buffers are needed only when some frame clears its area or restores the previous state.
void TGIFPainter::CreateBuffers()
{
    bool UsesBackground = FOptions.Contains(goClearOnLoop);
    bool UsesPrevious = false;
    for (int I = 0; I < FImage->Images().Count(); ++I) {
        const TDisposalMethod D = DisposalOf(FImage->Images().GetImage(I)->GraphicControlExtension());
        UsesBackground |= D == dmBackground;
        UsesPrevious |= D == dmPrevious;
    }
    const TRect Local{0, 0, FRect.Width(), FRect.Height()};
    // The background copy exists only when areas get cleared and frames are transparent, so
    // cleared areas show the original target instead of a flat colour.
    if (UsesBackground && FOptions.Contains(goTransparent)) {
        FBackground = NewBuffer(FRect, FBackgroundColor);
        FBackground->Canvas()->CopyRect(Local, FCanvas, FRect);
    }
    // The backup starts as the target's current contents; frames are composed onto it.
    if (UsesBackground || UsesPrevious) {
        FBackup = NewBuffer(FRect, FBackgroundColor);
        FBackup->Canvas()->CopyRect(Local, FCanvas, FRect);
        FFrameBuffer = NewBuffer(FRect, FBackgroundColor);
    }
}

void TGIFPainter::Start()
{
    TBusy Busy(FBusy);
    // A painter starts once; a finished one never starts again.
    if (FStarted || FFinished)
        return;
    FStarted = true;
    // A paused painter counts as started but paints nothing until Resume schedules it.
    if (FPaused)
        return;
    try {
        Step();
    } catch (...) {
        Stop(); // a painter that failed on its first frame does not play on
        throw;
    }
}

void TGIFPainter::Stop()
{
    FStopped = true;
    Finish();
}

void TGIFPainter::Restart()
{
    FRestart = true;
    // A paused painter plays again too, from its first frame at once.
    FPaused = false;
    // Only a running timed painter is woken now; a blocking one sees FRestart at the top of its
    // Execute loop.
    if (FStarted && !FFinished && Async()) {
        FNextWait = 0;
        ArmTimer(0);
    }
}

void TGIFPainter::Pause()
{
    FPaused = true;
    if (FTimer)
        FTimer->SetEnabled(false);
}

void TGIFPainter::Resume()
{
    if (!FPaused)
        return;
    FPaused = false;
    if (FStarted && !FFinished && Async())
        ScheduleNext();
}

void TGIFPainter::SetActiveImage(int Index)
{
    if (FImage && Index >= 0 && Index < FImage->Images().Count())
        FActiveImage = Index;
}

void TGIFPainter::SetAnimationSpeed(int Value)
{
    Value = std::clamp(Value, 0, 1000);
    if (Value == FSpeed)
        return;
    FSpeed = Value;
    // A painter without a timer plays again from its first frame at the new speed.
    if (!Async()) {
        FRestart = true;
        return;
    }
    // A waiting painter wakes up and paints its next frame now.
    if (FStarted && !FPaused && !FFinished) {
        // The lag and timestamp are reset so an overrun measured at the old speed does not shorten
        // the first wait at the new one.
        FLag = 0;
        FTimestamp = TClock::now();
        FNextWait = 0;
        ArmTimer(0);
    }
}

void TGIFPainter::BeginRun()
{
    FActiveImage = 0;
    DoEvent(OnPaintBegin);
    FFirstFramePainted = false;
    FRestart = false;
    FLoopCount = 1;
    FLoopStart = 0;
    FLoopSeen = false;
    // Execute sleeps only while FDelay is at least 1, so a blocking run waits one delay unit
    // before its first frame; a timed painter paints at once.
    FDelay = Async() ? 0 : 1;
    FTimestamp = TClock::now();
    FLag = 0;
}

bool TGIFPainter::FrameReady() const
{
    const TGIFImageList &Images = FImage->Images();
    return FActiveImage >= 0 && FActiveImage < Images.Count() && !Images.GetImage(FActiveImage)->Empty();
}

// The end of a pass: answers whether another one follows, and stands on its first frame.
bool TGIFPainter::NextPass()
{
    // A count of -1 stays -1 and loops forever; a count of 1 drops to 0 and ends the run unless
    // goLoopContinously is set. With Loops 2 the first pass leaves 1 and another pass follows.
    if (FLoopCount > 0)
        --FLoopCount;
    const bool Again = FOptions.Contains(goAnimate) && FOptions.Contains(goLoop) &&
                       (FLoopCount != 0 || FOptions.Contains(goLoopContinously));
    if (!Again || FStopped)
        return false;
    // A new pass begins at the frame that carried the loop extension.
    FActiveImage = FLoopStart;
    if (FFirstFramePainted)
        DoEvent(OnLoopRestart);
    return !FStopped && FrameReady();
}

bool TGIFPainter::Step()
{
    TBusy Busy(FBusy);
    if (FFinished)
        return false;
    if (FStopped || !FImage) {
        Finish();
        return false;
    }
    // While the document is being rewritten no frame is read; a timed painter tries again after
    // its delay.
    if (FImage->PaintLocked()) {
        ScheduleNext(); // the model is being rewritten; the frame is painted later
        return true;
    }
    if (FRestart) {
        BeginRun();
        if (FStopped || !FImage) // a handler stopped it or destroyed the document
            return false;
    }
    // Past the last frame, either another pass starts or the painter finishes.
    if (!FrameReady() && !NextPass()) {
        Finish();
        return false;
    }
    DoEvent(OnFramePaint);
    // A handler may have stopped the painter or changed the document (which stops it).
    if (FStopped)
        return false;
    if (!FrameReady()) {
        Finish();
        return false;
    }
    TGIFSubImage &Frame = *FImage->Images().GetImage(FActiveImage);
    ReadFrameExtensions(Frame);
    if (FBackup)
        DoPaintFrame(Frame);
    else
        DoPaint(Frame);
    NextDelay(Frame);
    // If a handler moves the painter to another frame (SetActiveImage), that frame is painted next
    // instead of the following one.
    const int Painted = FActiveImage;
    DoEvent(OnFramePainted);
    if (FActiveImage == Painted)
        ++FActiveImage;
    if (FStopped)
        return false;
    // Without goAnimate only one frame is painted per pass.
    if ((!FOptions.Contains(goAnimate) || !FrameReady()) && !NextPass()) {
        Finish();
        return false;
    }
    ScheduleNext();
    return true;
}

void TGIFPainter::ReadFrameExtensions(TGIFSubImage &Frame)
{
    // Each frame starts with dmNoDisposal, so one without a control extension keeps its pixels.
    FDisposal = dmNoDisposal;
    for (int I = 0; I < Frame.Extensions().Count(); ++I) {
        TGIFExtension *E = Frame.Extensions().GetExtension(I);
        // Only the first loop extension seen in a run counts; BeginRun clears FLoopSeen.
        if (auto *Loop = dynamic_cast<TGIFAppExtNSLoop *>(E); Loop && !FLoopSeen) {
            FLoopSeen = true;
            const bool Forever = Loop->Loops == 0 || FOptions.Contains(goLoopContinously);
            // Looping forever becomes -1 only for a timed painter; a blocking painter takes the
            // extension's count.
            FLoopCount = Forever && Async() ? -1 : Loop->Loops;
            FLoopStart = FActiveImage;
        } else if (auto *GCE = dynamic_cast<TGIFGraphicControlExtension *>(E)) {
            FDisposal = DisposalOf(GCE);
        }
    }
}

void TGIFPainter::NextDelay(const TGIFSubImage &Frame)
{
    // A zero delay falls back to GIFDefaultDelay.
    FDelay = GIFDefaultDelay;
    const TGIFGraphicControlExtension *GCE = Frame.GraphicControlExtension();
    if (GCE && GCE->Delay() != 0) {
        // Delays are raised to GIFMinimumDelay; a blocking painter also caps them at
        // GIFMaximumDelay, bounding each sleep.
        FDelay = std::max<int>(GCE->Delay(), GIFMinimumDelay);
        if (!Async())
            FDelay = std::min(FDelay, GIFMaximumDelay);
    }
}

void TGIFPainter::DoPaint(TGIFSubImage &Frame)
{
    FImage->DrawFrame(Frame, *FCanvas, FRect, FOptions.Contains(goTransparent), FOptions.Contains(goTile));
    FFirstFramePainted = true;
    NotifyTarget();
}

// Composes the frame in the buffers: the backup holds the state the next frame builds on, the
// frame buffer a frame that is shown once and then taken back (dmPrevious).
void TGIFPainter::DoPaintFrame(TGIFSubImage &Frame)
{
    // With goValidateCanvas a canvas that has lost its target stops the painter before anything is
    // drawn.
    if (FOptions.Contains(goValidateCanvas) && !FCanvas->HasTarget()) {
        Stop();
        return;
    }
    const TRect Local{0, 0, FRect.Width(), FRect.Height()};
    TBitmap *Into = FBackup.get();
    // dmPrevious composes on a copy of the backup, so the backup keeps the state from before this
    // frame for the next one.
    if (FDisposal == dmPrevious) {
        FFrameBuffer->Canvas()->CopyRect(Local, FBackup->Canvas(), Local);
        Into = FFrameBuffer.get();
    }
    // goClearOnLoop clears the first frame's area at the start of each pass.
    if (FOptions.Contains(goClearOnLoop) && FActiveImage == 0)
        ClearArea(*Into, Frame);
    FImage->DrawFrame(Frame, *Into->Canvas(), Local, FOptions.Contains(goTransparent), FOptions.Contains(goTile));
    // The composed result is copied onto the target in one go.
    FCanvas->CopyRect(FRect, Into->Canvas(), Local);
    // dmBackground clears the frame's area in the backup only after it was shown, so the next
    // frame builds on the cleared area.
    if (FDisposal == dmBackground)
        ClearArea(*FBackup, Frame);
    FFirstFramePainted = true;
    NotifyTarget();
}

// Restores the frame's area (at every tile position when tiling) to what the target showed
// before painting began (goTransparent), or fills it with the background colour.
void TGIFPainter::ClearArea(TBitmap &Bitmap, TGIFSubImage &Frame)
{
    const TRect Local{0, 0, FRect.Width(), FRect.Height()};
    std::vector<TRect> Areas;
    if (FOptions.Contains(goTile)) {
        // Tiles step by the logical screen size; at least 1 keeps a zero-sized document from
        // looping forever.
        const int StepX = std::max(FImage->Width(), 1);
        const int StepY = std::max(FImage->Height(), 1);
        for (int Y = 0; Y < Local.Bottom; Y += StepY)
            for (int X = 0; X < Local.Right; X += StepX)
                Areas.push_back(Bounds(X + Frame.Left(), Y + Frame.Top(), Frame.Width(), Frame.Height()));
    } else {
        // Untiled, the frame's rectangle is scaled from the logical screen into the target area.
        Areas.push_back(Frame.ScaleRect(Local));
    }
    for (const TRect &Area : Areas) {
        if (FBackground)
            Bitmap.Canvas()->CopyRect(Area, FBackground->Canvas(), Area);
        else
            FillBitmap(Bitmap, Area, FBackgroundColor);
    }
}

// A painter that plays on the document's bitmap tells the document's watchers to draw again.
void TGIFPainter::NotifyTarget()
{
    // A painter drawing straight on the origin canvas is already visible, so only a separate
    // target triggers OnChange.
    if (FImage && FOrigin != FCanvas)
        FImage->OnChange(FImage);
}

void TGIFPainter::ScheduleNext()
{
    // PlayTo steps by itself (FClocked), so no timer is armed for it.
    if (FFinished || FStopped || FPaused || FClocked || !Async())
        return;
    if (FSpeed == 0) {
        FNextWait = -1; // held until the speed changes
        if (FTimer)
            FTimer->SetEnabled(false);
        return;
    }
    // Elapsed is half of the overrun of the last wait: asked for 40 ms and ticked after 60, it is
    // (60 - 40) / 2 = 10, which shortens the next wait.
    const int Elapsed = (MillisecondsSince(FTimestamp) - FLag) / 2;
    FNextWait = GIFPainterWait(FDelay, FSpeed, Elapsed);
    FLag = FNextWait;
    FTimestamp = TClock::now();
    ArmTimer(FNextWait);
}

void TGIFPainter::ArmTimer(int Milliseconds)
{
    if (!FTimer) {
        // The timer is created on first use and owned by the painter, so it dies with it.
        FTimer = std::make_unique<TTimer>(nullptr);
        FTimer->SetEnabled(false);
        FTimer->SetOnTimer(TNotifyEvent(nullptr, [this](TObject *) { TimerTick(); }));
    }
    FTimer->SetEnabled(false);
    // The interval is at least 1 ms; ArmTimer(0) fires as soon as the message loop allows.
    FTimer->SetInterval(unsigned(std::max(Milliseconds, 1)));
    FTimer->SetEnabled(true);
}

void TGIFPainter::TimerTick()
{
    TBusy Busy(FBusy);
    // The timer stays off during the step; ScheduleNext arms it again only when another frame
    // follows.
    if (FTimer)
        FTimer->SetEnabled(false);
    try {
        Step();
    } catch (...) {
        // The painter ends; the error is kept and shown here, never left to the timer.
        FError = std::current_exception();
        try {
            Stop();
        } catch (...) {
        }
        ShowError();
    }
}

void TGIFPainter::ShowError()
{
    try {
        std::rethrow_exception(FError);
    } catch (const std::exception &E) {
        MessageLoop().HandleException(nullptr, E);
    } catch (...) {
        // A non-standard exception is reported with a general message.
        MessageLoop().HandleException(nullptr, Exception("The animation of a picture failed."));
    }
}

void TGIFPainter::PlayTo(int Time)
{
    TBusy Busy(FBusy);
    // FClocked keeps ScheduleNext from arming the timer while the clock is simulated.
    FClocked = true;
    FStarted = true;
    FNextChange = -1;
    int64_t Clock = 0;
    bool More = Step();
    // Speed 0 holds the first frame, as it holds a timed painter.
    while (More && FSpeed > 0 && !FStopped) {
        // With waits of 100 ms and Time 250, frames are painted at 0, 100 and 200; the next at 300
        // exceeds 250, so FNextChange becomes 300.
        const int64_t Next = Clock + GIFPainterWait(FDelay, FSpeed, 0);
        if (Next > Time) {
            FNextChange = int(std::min<int64_t>(Next, INT32_MAX));
            break;
        }
        Clock = Next;
        More = Step();
    }
}

void TGIFPainter::Execute()
{
    TBusy Busy(FBusy);
    FStarted = true;
    // GIFPainterSleep, when set, replaces the default sleep, which serves the message loop.
    const auto &Sleep = GIFPainterSleep ? GIFPainterSleep : DefaultSleep;
    try {
        while (!FFinished) {
            // A restart waits while the document is being rewritten; Step then reschedules instead
            // of painting.
            if (FRestart && !FStopped && FImage && !FImage->PaintLocked())
                BeginRun();
            if (FDelay >= 1) {
                const int Elapsed = (MillisecondsSince(FTimestamp) - FLag) / 2;
                FNextWait = GIFPainterWait(FDelay, FSpeed, Elapsed);
                FLag = FNextWait;
                FTimestamp = TClock::now();
                // A terminated message loop stops the painter; the next Step finishes it.
                if (!Sleep(std::max(FNextWait, 1)))
                    FStopped = true;
            }
            Step();
        }
    } catch (...) {
        Stop();
        throw;
    }
}

void TGIFPainter::DoEvent(const TGIFPainterEvent &Event)
{
    // Events are never fired once the painter is stopped.
    if (Event && !FStopped)
        Event(this);
}

void TGIFPainter::Finish()
{
    // Finishing twice does nothing, so Stop after a natural end is harmless.
    if (FFinished)
        return;
    FFinished = true;
    FNextWait = -1;
    if (FTimer)
        FTimer->SetEnabled(false);
    // -1 makes FrameReady false from here on.
    FActiveImage = -1;
    DoEvent(OnPaintDone);
    // OnPaintDone above fired only if FStopped was still false, that is when the painter ran out
    // rather than being stopped.
    FStopped = true;
    FBackup.reset();
    FFrameBuffer.reset();
    FBackground.reset();
    // The document is told last, after the buffers are gone, so it may purge this painter once no
    // call is active.
    if (FImage)
        FImage->PainterEnded(this);
}
