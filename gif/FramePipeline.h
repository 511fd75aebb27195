// The frame pipeline of banner generation: the first image goes into the GIF whole; every later
// image goes in as the pixels in which it differs from the first, on a transparent background,
// and is shown over the first. Used by the designer's Create and by plakora-cli encode.
#pragma once

#include "GIFImage.h"

#include "platform/graphics/Bitmap.h"

#include <memory>
#include <vector>

// The background colour of difference frames (0x00BBGGRR).
constexpr TColor KeyColor = 0x345678;

// Appends Image to Gif with its extensions: a loop extension (repeat forever) on the first frame,
// then a graphic control extension with the delay Period div 10, the disposal and, when
// Transparent, the index of the sub-image's pixel (0, 0) as transparent index. Answers the new
// sub-image.
TGIFSubImage *AddGifFrame(TGIFDocument &Gif, TBitmap &Image, bool Transparent, TDisposalMethod Disposal, int Period);

// Which pixels of a frame repeat the first image: one byte per pixel (1 = same), rows top to bottom.
using TSameMask = std::vector<uint8_t>;

// Turns Image into its difference against First: KeyColor in the area of the first image wherever
// Image repeats it, its own pixels elsewhere; Same tells the repeated pixels. Both bitmaps are
// switched to 24 bits (compared as raw rows).
void MakeDifferenceImage(TBitmap &First, TBitmap &Image, TSameMask &Same);

// Makes the repeated pixels of S transparent with an index that no other pixel of S uses: the
// index of pixel (0, 0) when that pixel repeats the first image and its index shows nowhere else,
// otherwise an unused (or added) table entry.
void MakeRepeatsTransparent(TGIFSubImage &S, const TSameMask &Same);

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
