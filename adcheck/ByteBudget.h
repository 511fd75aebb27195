// Making a banner fit a byte budget. The frames as captured (before colour reduction and
// differencing) are encoded again with settings that shrink the file, tried in a fixed order,
// each step keeping what the steps before it changed:
//
//   1. the smaller frame format: frames cropped to what changes and merged with their
//      transparency (as encode --optimize; the smaller of that and the plain file is kept);
//   2. dithering off, when the file was dithered (its noise compresses badly);
//   3. fewer colours: one palette for all frames, made for the banner, of 128, 64, 32, then 16
//      colours, without dithering;
//   4. fewer frames: a frame whose pixels differ from the frame kept before it in under 1 %,
//      then under 5 % of the banner is left out and its delay added to that frame.
//
// The first result that fits is written. The same frames and budget always give the same bytes.
#pragma once

#include "gif/codec/ColorReductionTypes.h"
#include "gif/codec/GIFTypes.h"
#include "platform/core/SysUtils.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TBitmap;
class TGIFDocument;
class TMemoryStream;

struct TBudgetFrame {
    std::shared_ptr<const TBitmap> Image; // 24 bits
    int Period = 0;                       // milliseconds
};

// Keeps a copy of Image at 24 bits.
TBudgetFrame CaptureBudgetFrame(const TBitmap &Image, int Period);

struct TGifSettings {
    TColorReduction Reduction = GIFImageDefaultColorReduction;
    TDitherMode Dither = GIFImageDefaultDitherMode;
    int Bits = GIFImageDefaultColorReductionBits;
    bool Rle = false;
    bool Optimize = false;  // also try the smaller frame format and keep the smaller file
    int Colors = 0;         // > 0: one palette of at most this many colours for every frame
    int MergeBelow = 0;     // > 0: merge frames differing in fewer than this many per mille of pixels
    int Plays = 0;          // 0 forever, as Create makes it (see SetGifPlays)
};

// Encodes the frames as the frame pipeline does (the first whole, the others as transparent
// differences against it, one global table) with Settings; the file's bytes go to Out.
void EncodeFrames(const std::vector<TBudgetFrame> &Frames, const TGifSettings &Settings, TMemoryStream &Out);

struct TBudgetStep {
    String Changes; // what differs from the file as made, in words
    TGifSettings Settings;
};
// The steps tried after Base, in order (those that change nothing on Base are left out).
std::vector<TBudgetStep> BudgetSteps(const TGifSettings &Base);

struct TBudgetOutcome {
    bool Fits = false;
    String Changes;          // empty when the file as made fits
    int64_t MadeBytes = 0;   // the file as made
    int64_t WrittenBytes = 0; // what Bytes holds afterwards, when it fits
    int64_t SmallestBytes = 0;
    std::vector<std::pair<int, int64_t>> BiggestFrames; // frame (from 0), bytes, of the file as made
};

// Bytes holds the file as made from Frames with Base; afterwards it holds the first result that
// fits MaxBytes (unchanged when it fits already), and is left as made when nothing fits.
TBudgetOutcome FitToBudget(const std::vector<TBudgetFrame> &Frames, const TGifSettings &Base, int64_t MaxBytes,
                           TMemoryStream &Bytes);
// What FitToBudget did, in a line or two: over the budget and what changed, or why nothing was written.
String BudgetMessage(const TBudgetOutcome &Outcome, int64_t MaxBytes);

// A byte budget given as text (a command-line option, the designer's field): a whole number of
// bytes from 1; 0 when the text is not one.
inline int64_t ParseByteBudget(const std::string &Text)
{
    if (Text.empty() || Text.size() > 12 || Text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoll(Text);
}
