// Plain images read without the toolkit: binary pixmaps ("P6" with samples up to 255), the usual
// output of frame grabbers and renderers, and uncompressed 24-bit bitmaps. plakora-cli encodes
// them on its own and hands every other image file to plakora-cli-render, which reads it through
// the picture system (to the same pixels for these two kinds).
#pragma once

#include "gif/codec/DifferenceFrames.h"

#include <cstdint>
#include <string>
#include <vector>

// The largest plain image read directly (bytes of pixels); bigger ones go to the picture system.
constexpr int64_t MaxPlainImageBytes = int64_t(1) << 28;

// Reads FileName when it is such a pixmap: its pixels as blue, green, red rows without padding
// into Rows, its size into Width and Height. Answers false for any other file (or one that cannot
// be read), leaving Rows unspecified.
bool ReadPixmap(const std::string &FileName, std::vector<uint8_t> &Rows, int &Width, int &Height);

// Reads FileName when it is a bitmap file ("BM") of 24-bit pixels without compression: as
// ReadPixmap.
bool ReadBitmapFile(const std::string &FileName, std::vector<uint8_t> &Rows, int &Width, int &Height);

// Whether FileName's extension is Extension (lower case, without the dot), in any case.
bool HasExtension(const std::string &FileName, const char *Extension);

// Reads the frames of plakora-cli encode; the rows answered may be changed by the caller and stay
// valid until the next call, which reuses their memory.
class TPlainImageReader {
public:
    // Reads a .ppm file as a pixmap and a .bmp file as a bitmap; raises ENotPlainImage for any
    // other file or one of another kind.
    TRGBImageRows Load(const std::string &FileName);

private:
    std::vector<uint8_t> FRows;
};

class ENotPlainImage : public Exception {
public:
    using Exception::Exception;
};
