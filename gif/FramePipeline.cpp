/*
 * Builds the GIF's frames from bitmaps. The first image is copied as 24 bits and added whole. Each
 * later image is differenced against that copy and added as a transparent frame with dmPrevious
 * disposal, its unchanged pixels made transparent. TBackgroundFrames runs MakeLaterFrame on one
 * worker thread. It hands frames over under FLock and FWake with the FWorking flag, and collects
 * each result before the next hand-off, so frames stay in order.
 */
#include "FramePipeline.h"

#include "GIFBitmap.h"

#include <utility>

namespace {

// The frame AddGifFrame adds, not yet in the document; First gives it the loop extension.
std::unique_ptr<TGIFSubImage> MakeGifFrame(TGIFDocument &Gif, TBitmap &Image, bool Transparent,
                                           TDisposalMethod Disposal, int Period, bool First)
{
    auto S = std::make_unique<TGIFSubImage>(&Gif);
    AssignFrameGraphic(*S, Image);
    AddFrameExtensions(*S, Transparent, Disposal, Period, First);
    return S;
}

TRGBImageRows RowsOf(TBitmap &Bitmap)
{
    return {Bitmap.Width(), Bitmap.Height(), Bitmap.ScanLine(0), std::ptrdiff_t(Bitmap.RowBytes())};
}

} // namespace

TGIFSubImage *AddGifFrame(TGIFDocument &Gif, TBitmap &Image, bool Transparent, TDisposalMethod Disposal, int Period)
{
    // The loop extension goes only onto the frame added to an empty document.
    std::unique_ptr<TGIFSubImage> S =
        MakeGifFrame(Gif, Image, Transparent, Disposal, Period, Gif.Images().Count() == 0);
    Gif.Add(S.get());
    // Ownership passes to the document only after Add returns; if Add throws, S still frees the
    // frame.
    return S.release();
}

void MakeDifferenceImage(TBitmap &First, TBitmap &Image, TSameMask &Same)
{
    First.SetPixelFormat(pf24bit);
    // Both bitmaps are switched in place so their rows compare byte for byte.
    Image.SetPixelFormat(pf24bit);
    MakeDifferenceRows(RowsOf(First).View(), RowsOf(Image), Same);
    Image.Modify();
}

void TFramePipeline::AddFrame(TBitmap &Image, int Period)
{
    if (Image.Empty())
        throw GIFException(sEmptyImage);
    if (!FFirstImage) {
        FFirstImage = std::make_unique<TBitmap>();
        // The copy, not Image, becomes the base every later frame is compared with, so the caller
        // may redraw Image afterwards.
        FFirstImage->Assign(&Image);
        FFirstImage->SetPixelFormat(pf24bit);
        AddGifFrame(FGif, *FFirstImage, false, dmNoDisposal, Period);
        ++FFrames;
    } else {
        AppendFrame(MakeLaterFrame(Image, Period));
    }
}

std::unique_ptr<TGIFSubImage> TFramePipeline::MakeLaterFrame(TBitmap &Image, int Period) const
{
    if (Image.Empty())
        throw GIFException(sEmptyImage);
    // Kept per thread: a fresh mask per frame costs more in first touches of its memory than the
    // work done with it.
    thread_local TSameMask Same;
    MakeDifferenceImage(*FFirstImage, Image, Same);
    std::unique_ptr<TGIFSubImage> S = MakeGifFrame(FGif, Image, true, dmPrevious, Period, false);
    // Same, as MakeDifferenceImage just filled it, selects the pixels to make transparent.
    MakeRepeatsTransparent(*S, Same);
    return S;
}

void TFramePipeline::AppendFrame(std::unique_ptr<TGIFSubImage> Frame)
{
    FGif.Add(Frame.get());
    Frame.release();
    ++FFrames;
}

void TFramePipeline::Finish()
{
    FGif.OptimizeColorMap();
    FGif.Compression = gcLZW;
}

TBackgroundFrames::~TBackgroundFrames()
{
    if (!FThread.joinable())
        return;
    {
        std::lock_guard Guard(FLock);
        // Set under the lock so Run's wait sees it. A frame in hand is finished first, and FDone
        // is dropped with the object.
        FQuit = true;
    }
    FWake.notify_all();
    FThread.join();
}

void TBackgroundFrames::AddFrame(TBitmap &Image, int Period)
{
    // FInHand is set from the second frame on, so a failed first frame still leaves the count at 0
    // and is retried here.
    if (FPipeline.FrameCount() == 0 && !FInHand) {
        FPipeline.AddFrame(Image, Period); // the first frame keeps a copy of its image
        return;
    }
    if (Image.Empty())
        throw GIFException(sEmptyImage);
    // Collects the previous frame (or rethrows its failure) before handing over the next, so at
    // most one frame is in hand.
    AppendDone();
    if (!FThread.joinable())
        FThread = std::thread(&TBackgroundFrames::Run, this);
    {
        std::lock_guard Guard(FLock);
        // From here NextImage answers the other buffer.
        FInHand = &Image;
        FPeriod = Period;
        FWorking = true;
    }
    FWake.notify_all();
}

void TBackgroundFrames::Finish()
{
    AppendDone();
    FPipeline.Finish();
}

void TBackgroundFrames::AppendDone()
{
    std::unique_lock Guard(FLock);
    FWake.wait(Guard, [this] { return !FWorking; });
    FInHand = nullptr;
    if (FFailure)
        std::rethrow_exception(std::exchange(FFailure, nullptr));
    if (FDone)
        FPipeline.AppendFrame(std::move(FDone));
}

void TBackgroundFrames::Run()
{
    std::unique_lock Guard(FLock);
    for (;;) {
        FWake.wait(Guard, [this] { return FWorking || FQuit; });
        if (!FWorking)
            return;
        // FInHand and FPeriod are read unlocked; the caller changes them only after seeing
        // FWorking false.
        Guard.unlock();
        std::unique_ptr<TGIFSubImage> Frame;
        std::exception_ptr Failure;
        try {
            Frame = FPipeline.MakeLaterFrame(*FInHand, FPeriod);
        } catch (...) {
            // Carried to the caller's thread, where AppendDone rethrows it.
            Failure = std::current_exception();
        }
        Guard.lock();
        FDone = std::move(Frame);
        FFailure = Failure;
        FWorking = false;
        FWake.notify_all();
    }
}
