// The colour reduction and dithering choices of the GIF unit, and the plain image buffers the
// colour reduction core works on (no toolkit types: converting to and from TBitmap sits at the
// unit's edge).
#pragma once

#include "platform/core/Palette.h"
#include "platform/core/SysUtils.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The exception class of the GIF unit. An error while reading a stream also tells where it
// happened: the index of the frame being read (-1 before the first frame) and the byte offset
// from the start of the GIF data. Both are -1 for errors that do not come from reading.
class GIFException : public Exception {
public:
    explicit GIFException(const String &Message, int Frame = -1, int64_t Offset = -1)
        : Exception(Message), FFrame(Frame), FOffset(Offset)
    {
    }
    int Frame() const { return FFrame; }
    int64_t Offset() const { return FOffset; }

private:
    int FFrame;
    int64_t FOffset;
};

enum TColorReduction {
    rmNone,
    rmWindows20,
    rmWindows256,
    rmWindowsGray,
    rmMonochrome,
    rmGrayScale,
    rmNetscape,
    rmQuantize,
    rmQuantizeWindows,
    rmPalette,
};

enum TDitherMode {
    dmNearest,
    dmFloydSteinberg,
    dmStucki,
    dmSierra,
    dmJaJuNI,
    dmSteveArche,
    dmBurkes,
};

// Palette flag that keeps an entry from being mapped onto another one of the same colour.
constexpr uint8_t PaletteFlagNoCollapse = 4;

// A 24-bit image: rows top to bottom, each Width pixels of blue, green, red bytes.
struct TRGBImageView {
    int Width = 0;
    int Height = 0;
    const uint8_t *Bits = nullptr;
    std::ptrdiff_t Stride = 0;

    const uint8_t *ScanLine(int Row) const { return Bits + Row * Stride; }
};

// An 8-bit image: Width x Height palette indexes, rows top to bottom, no padding.
struct TIndexedImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;
    TPalette Palette;

    bool Empty() const { return Pixels.empty(); }
};
