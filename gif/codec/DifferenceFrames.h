// The banner generator's frames on plain rows: the first image goes into the GIF whole; every later
// image goes in as the pixels in which it differs from the first, on a transparent background, and
// is shown over the first. Rows hold 24-bit pixels as blue, green, red. The designer's Create and
// plakora-cli encode build their frames from these pieces; TFramePipeline (gif/FramePipeline.h)
// puts them together for bitmaps, TDifferenceFrames below for rows read without the toolkit.
#pragma once

#include "ColorReductionTypes.h"
#include "GIFDocument.h"

#include "platform/core/Colors.h"

#include <cstdint>
#include <memory>
#include <vector>

// The background colour of difference frames (0x00BBGGRR).
constexpr TColor KeyColor = 0x345678;

// Which pixels of a frame repeat the first image: one byte per pixel (1 = same), rows top to bottom.
using TSameMask = std::vector<uint8_t>;

// 24-bit rows that may be changed.
struct TRGBImageRows {
    int Width = 0;
    int Height = 0;
    uint8_t *Bits = nullptr;
    std::ptrdiff_t Stride = 0;

    uint8_t *ScanLine(int Row) const { return Bits + Row * Stride; }
    TRGBImageView View() const { return {Width, Height, Bits, Stride}; }
};

// Turns Image into its difference against First: KeyColor in the area of the first image wherever
// Image repeats it, its own pixels elsewhere; Same tells the repeated pixels.
void MakeDifferenceRows(const TRGBImageView &First, const TRGBImageRows &Image, TSameMask &Same);

// Makes the repeated pixels of S transparent with an index that no other pixel of S uses: the
// index of pixel (0, 0) when that pixel repeats the first image and its index shows nowhere else,
// otherwise an unused (or added) table entry.
void MakeRepeatsTransparent(TGIFSubImage &S, const TSameMask &Same);

// Gives S the extensions of a generated frame: a loop extension (repeat forever) when First, then a
// graphic control extension with the delay Period div 10, the disposal and, when Transparent, the
// index of S's pixel (0, 0) as transparent index.
void AddFrameExtensions(TGIFSubImage &S, bool Transparent, TDisposalMethod Disposal, int Period, bool First);

// Makes Rows the pixels and local colour table of Frame: reduced with the document's settings, or
// with rmNone each colour its own table entry in order of first appearance (a 257th colour raises).
// Sides above 65535 raise "Invalid image dimensions".
void AssignFrameRows(TGIFSubImage &Frame, const TRGBImageView &Rows);

// The frames of one animation built from rows.
class TDifferenceFrames {
public:
    explicit TDifferenceFrames(TGIFDocument &Gif) : FGif(Gif) {}

    // Adds the next frame (Period in milliseconds); a later frame's rows become its difference
    // rows. An empty image raises GIFException "Image is empty".
    void AddFrame(const TRGBImageRows &Image, int Period);
    // AddFrame for a later frame in two steps, as TFramePipeline's (the same conditions for
    // running MakeLaterFrame on several threads at once).
    std::unique_ptr<TGIFSubImage> MakeLaterFrame(const TRGBImageRows &Image, int Period) const;
    void AppendFrame(std::unique_ptr<TGIFSubImage> Frame);
    // Merges the colour tables into one global table and selects LZW: the document is ready to save.
    void Finish();

private:
    TGIFDocument &FGif;
    std::vector<uint8_t> FFirst; // the first image's rows, without padding
    TRGBImageView FFirstView;
    int FFrames = 0;
};
