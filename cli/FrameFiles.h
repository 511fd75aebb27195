// Reading the images of plakora-cli encode through the picture system, in plakora-cli-render.
// Binary pixmaps are read straight into the rows of a bitmap that is kept from frame to frame.
#pragma once

#include "platform/graphics/Bitmap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
