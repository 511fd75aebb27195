/*
 * Keeps one budget frame per capture while Create runs, then fits the written GIF's loop count to
 * a rule set and its bytes to MaxBytes. Attach must be called before Create runs, so that Shape
 * finds a capture for every frame of the document. Shape takes each frame's delay from the
 * document and passes the captures, the document's settings and the bytes to FitToBudget.
 */
#include "CreateShaping.h"

#include "Generator.h"

#include "adcheck/AdRules.h"
#include "adcheck/GifAnimation.h"
#include "gif/GIFImage.h"
#include "platform/core/Streams.h"

void TCreateShaping::Attach(TBannerGenerator &Generator)
{
    // The handler set before Attach is kept and still called after each capture, so Attach adds to
    // OnCapture instead of replacing it.
    auto Previous = Generator.OnCapture;
    Generator.OnCapture = [this, Previous](int Index, TBitmap &Image) {
        // Index 0 starts a run, so the previous run's captures are dropped.
        if (Index == 0)
            FFrames.clear();
        if (MaxBytes > 0)
            FFrames.push_back(CaptureBudgetFrame(Image, 0));
        if (Previous)
            Previous(Index, Image);
    };
}

bool TCreateShaping::Shape(TGIFImage &Gif, TMemoryStream &Bytes)
{
    FMessage.clear();
    TGifSettings Base;
    Base.Reduction = Gif.ColorReduction;
    Base.Dither = Gif.DitherMode;
    Base.Bits = Gif.ReductionBits();
    Base.Plays = GifPlays(Gif);
    if (Preset) {
        const int Plays = FittingPlays(*Preset, GifPassDuration(Gif));
        if (Plays != Base.Plays) {
            SetGifPlays(Gif, Plays);
            // The bytes are written again from the document, so the size checked below includes
            // the new loop count.
            Bytes.Clear();
            Gif.SaveToStream(Bytes);
            Base.Plays = Plays;
            FMessage = "plays " + IntToStr(Plays) + (Plays == 1 ? " time" : " times") + " to keep the limits of " +
                       Preset->Name;
        }
    }
    // With MaxBytes 0 nothing is fitted; with 80000 bytes and MaxBytes 100000 the bytes already
    // fit.
    if (MaxBytes <= 0 || Bytes.Size() <= MaxBytes)
        return true;
    // The captures carry no delays: each frame's comes from the document, frame for frame.
    const int Count = Gif.Images().Count();
    if (int(FFrames.size()) != Count) {
        // The budget was set while Create ran: its frames were not kept.
        FMessage = "The byte budget was set while Create ran; press Create again to apply it";
        return false;
    }
    for (int I = 0; I < Count; ++I) {
        const TGIFGraphicControlExtension *GCE = Gif.Images().GetImage(I)->GraphicControlExtension();
        // A GIF delay counts hundredths of a second: 25 gives 250 ms. A frame without a control
        // extension gets 0.
        FFrames[size_t(I)].Period = GCE ? GCE->Delay() * 10 : 0;
    }
    const TBudgetOutcome Outcome = FitToBudget(FFrames, Base, MaxBytes, Bytes);
    FMessage += (FMessage.empty() ? "" : "; ") + BudgetMessage(Outcome, MaxBytes);
    return Outcome.Fits;
}
