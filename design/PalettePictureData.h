// The palette pictures as PNG files compiled into the program; the table itself is written at
// build time from design/palette/ (cmake/PlakoraEmbedFiles.cmake).
#pragma once

#include <cstddef>

struct TPalettePictureData {
    const char *Name;  // the component class, "Arrow" or "Generic"
    const unsigned char *Bytes;
    size_t Size;
};

extern const TPalettePictureData PalettePictureData[];
extern const size_t PalettePictureDataCount;
