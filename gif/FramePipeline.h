// The frame pipeline of banner generation on bitmaps (see codec/DifferenceFrames.h): the first
// image goes into the GIF whole; every later image goes in as the pixels in which it differs from
// the first, on a transparent background, and is shown over the first. Used by the designer's
// Create and by plakora-cli encode for images read through the picture system.
#pragma once

#include "GIFImage.h"
#include "codec/DifferenceFrames.h"

#include "platform/graphics/Bitmap.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Appends Image to Gif with the extensions of AddFrameExtensions (a loop extension on the first
// frame). Answers the new sub-image.
TGIFSubImage *AddGifFrame(TGIFDocument &Gif, TBitmap &Image, bool Transparent, TDisposalMethod Disposal, int Period);

// MakeDifferenceRows on bitmaps: both are switched to 24 bits (compared as raw rows).
void MakeDifferenceImage(TBitmap &First, TBitmap &Image, TSameMask &Same);

class TFramePipeline {
public:
    explicit TFramePipeline(TGIFDocument &Gif) : FGif(Gif) {}

    // Adds the next frame (Period in milliseconds). A later frame's image becomes its difference
    // image; an empty image raises GIFException "Image is empty".
    void AddFrame(TBitmap &Image, int Period);
    // AddFrame for a later frame in two steps: MakeLaterFrame builds the frame without adding it,
    // AppendFrame adds it. Once the first frame is in, MakeLaterFrame may run on several threads
    // at once (each with its own Image): it reads the first image and the document's settings and
    // reserves pixel memory, nothing else of the document, as long as the document's Progress and
    // FrameChanged handlers do not mind being called from those threads.
    std::unique_ptr<TGIFSubImage> MakeLaterFrame(TBitmap &Image, int Period) const;
    void AppendFrame(std::unique_ptr<TGIFSubImage> Frame);
    // Merges the colour tables into one global table and selects LZW: the document is ready to save.
    void Finish();
    int FrameCount() const { return FFrames; }

private:
    TGIFDocument &FGif;
    std::unique_ptr<TBitmap> FFirstImage;
    int FFrames = 0;
};

// A frame pipeline that makes each later frame on a thread of its own, one frame behind the
// caller: while the thread differences and reduces a frame, the caller draws the next one. The
// frames go into the document in order, the same frames as AddFrame makes. Draw each frame into
// NextImage() and hand it to AddFrame; what making a frame raised is raised by the next AddFrame
// or by Finish.
class TBackgroundFrames {
public:
    explicit TBackgroundFrames(TFramePipeline &Pipeline) : FPipeline(Pipeline) {}
    // Waits for the frame in hand, if any, and drops it.
    ~TBackgroundFrames();
    TBackgroundFrames(const TBackgroundFrames &) = delete;
    TBackgroundFrames &operator=(const TBackgroundFrames &) = delete;

    // The image to draw the next frame into: never the one the thread is working on.
    TBitmap &NextImage() { return FImages[FInHand == &FImages[0] ? 1 : 0]; }
    // Adds Image (NextImage's): the first frame at once, a later one on the thread once the frame
    // before it is in. An empty image raises GIFException "Image is empty" at once.
    void AddFrame(TBitmap &Image, int Period);
    // Adds the frame in hand; then the pipeline's Finish.
    void Finish();

private:
    void Run();
    void AppendDone(); // waits for the frame in hand and adds it

    TFramePipeline &FPipeline;
    TBitmap FImages[2];
    TBitmap *FInHand = nullptr; // the image of the frame the thread is making or has made
    int FPeriod = 0;
    std::unique_ptr<TGIFSubImage> FDone;
    std::exception_ptr FFailure;
    bool FWorking = false, FQuit = false;
    std::mutex FLock;
    std::condition_variable FWake;
    std::thread FThread;
};
