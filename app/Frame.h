// One animation frame: the banner form's state as the designer wrote it, and its display time.
#pragma once

#include "platform/core/Streams.h"

#include <cstdint>
#include <memory>

class TFrame {
public:
    TFrame() = default;
    TFrame(const TFrame &) = delete;
    TFrame &operator=(const TFrame &) = delete;

    // The frame state: an opaque byte block that only the banner form's designer writes and
    // reads; empty until the frame was shown and stored once.
    const std::unique_ptr<TMemoryStream> Stream = std::make_unique<TMemoryStream>();
    int32_t Period = 250; // display time in milliseconds

    // The state block of the project file: the state's size as a 32-bit little-endian integer,
    // then its bytes.
    void Write(TStream &File) const;
    // Reads a state block written by Write; the state's position is left at its start. A size
    // that is negative or larger than what remains of File raises EReadError before anything is
    // allocated, and so does a short read.
    void Read(TStream &File);
};
