// Binary pixmaps ("P6" with samples up to 255), the usual output of frame grabbers and renderers,
// read without the toolkit: plakora-cli encodes them on its own and hands every other image file
// to plakora-cli-render, which reads it through the picture system.
#pragma once

#include "gif/codec/DifferenceFrames.h"

#include <cstdint>
#include <string>
#include <vector>

// The largest pixmap read directly (bytes of pixels); bigger ones go to the picture system.
constexpr int64_t MaxPixmapBytes = int64_t(1) << 28;

// Reads FileName when it is such a pixmap: its pixels as blue, green, red rows without padding
// into Rows, its size into Width and Height. Answers false for any other file (or one that cannot
// be read), leaving Rows unspecified.
bool ReadPixmap(const std::string &FileName, std::vector<uint8_t> &Rows, int &Width, int &Height);

// Whether FileName's extension is Extension (lower case, without the dot), in any case.
bool HasExtension(const std::string &FileName, const char *Extension);

// Reads the frames of plakora-cli encode; the rows answered may be changed by the caller and stay
// valid until the next call, which reuses their memory.
class TPixmapReader {
public:
    // Raises ENotPixmap when FileName is not a pixmap this reader takes.
    TRGBImageRows Load(const std::string &FileName);

private:
    std::vector<uint8_t> FRows;
};

class ENotPixmap : public Exception {
public:
    using Exception::Exception;
};
