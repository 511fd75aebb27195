// The options of plakora-cli encode, shared by its two halves: plakora-cli encodes plain images
// (binary pixmaps, 24-bit bitmaps) on its own and hands everything else (other image files,
// --max-bytes) to plakora-cli-render.
#pragma once

#include "gif/codec/ColorReductionTypes.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

class TGIFDocument;
class TMemoryStream;

inline constexpr const char *EncodeUsage =
    "[--delay MS | --delays A,B,...] [--reduction rmNAME] [--dither dmNAME] [--bits 3..8] [--rle] "
    "[--optimize] [--max-bytes N] [--threads N] IMAGE... -o OUT.gif";
inline constexpr const char *EncodeSummary =
    "encode image files as an animated GIF: the first whole, the rest as differences shown over it";

struct TEncodeOptions {
    std::vector<std::string> Images;
    std::string Output;
    int Delay = 250;
    std::vector<int> Delays;
    TColorReduction Reduction = rmNetscape;
    TDitherMode Dither = dmNearest;
    int Bits = 8;
    bool Rle = false;
    bool Optimize = false;
    int64_t MaxBytes = 0;
    // Threads that read, reduce and compress frames; 1 does everything in order on one thread.
    int Threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 64u));

    // How long each image shows, in milliseconds.
    std::vector<int> Periods() const;
};

// Reads the arguments of encode; answers false on wrong usage (a message on stderr for a bad value).
bool ParseEncodeArguments(const std::vector<std::string> &Args, TEncodeOptions &O);

// Gif holds the frames, ready to save: sets the compression, encodes it in Plain and, with
// --optimize, the rewritten frames in Optimized; answers the smaller of the two.
TMemoryStream &EncodeDocument(TGIFDocument &Gif, const TEncodeOptions &O, TMemoryStream &Plain,
                              TMemoryStream &Optimized);
