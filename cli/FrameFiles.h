// Reading the images of plakora-cli encode. Binary pixmaps with 8-bit samples, the usual output
// of frame grabbers and renderers, are read straight into the rows of a bitmap that is kept from
// frame to frame; every other file goes through the picture system.
#pragma once

#include "gif/FramePipeline.h"
#include "platform/graphics/Bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

#include <memory>

class TFrameReader {
public:
    // Loads FileName (any format the picture system knows, by the file's extension; a GIF gives
    // its first frame on its logical screen). The bitmap answered may be changed by the caller and
    // stays valid until the next call; pixmaps reuse its memory. Raises EFOpenError when the file
    // cannot be opened and EInvalidGraphic ("Cannot read image ...") when it is not a readable,
    // non-empty image.
    TBitmap &Load(const std::string &FileName);

private:
    std::unique_ptr<TBitmap> FBitmap;
    // Whether FBitmap came from a pixmap: plain 24-bit rows, nothing else set.
    bool FPlain = false;
    std::vector<uint8_t> FBuffer;
};

class TProgressLine;

// Adds the images of Files (shown Periods[I] milliseconds each) to Pipeline in order. With
// Threads above 1 the later images are read and turned into frames on that many threads at once
// and added in order afterwards; the frames are the same as with one thread. Progress counts the
// frames as they are done. Raises the error of the first image that fails.
void AddFrameFiles(TFramePipeline &Pipeline, const std::vector<std::string> &Files, const std::vector<int> &Periods,
                   int Threads, TProgressLine &Progress);
