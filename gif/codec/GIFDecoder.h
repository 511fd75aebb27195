// The image data decoder: sub-blocks -> bytes -> bits -> codes -> strings -> pixel rows.
#pragma once

#include "GIFTypes.h"

#include "platform/core/Streams.h"

#include <functional>

class TGIFDecoder {
public:
    // Receives the texts of non-fatal problems ("Premature end of data", "Decoder bit buffer
    // under-run", "Invalid code in image data").
    using TWarn = std::function<void(const char *Message)>;

    TGIFDecoder(TStream &Stream, TWarn Warn) : FStream(Stream), FWarn(std::move(Warn)) {}

    // Reads one frame's image data: the minimum code size byte, the data sub-blocks and their
    // terminator. Decoded indexes go to Pixels (Width x Height bytes, rows in interlace order when
    // asked); pixels the data does not reach keep their value. Afterwards the stream stands after
    // the terminator. Raises GIFException for a code size above 11 and for circular table entries.
    void Decode(uint8_t *Pixels, int Width, int Height, bool Interlaced);

private:
    static constexpr int TableSize = 4096;

    void ResetTable();
    // Decodes from the first code into the contiguous Target of Count pixels while the data is
    // sound: a string is copied from where it was written before. Hands over to ReadPixels at the
    // first code it does not take (damage, or a string longer than the room left); answers the
    // pixels stored.
    int64_t ReadLinearPixels(uint8_t *Target, int64_t Count);
    // Stores up to Count pixels; answers how many were stored (fewer when the data ended).
    int64_t ReadPixels(uint8_t *Target, int64_t Count);
    // Decodes the next code's string: into Target when it fits into Room bytes (answers its length),
    // otherwise onto the stack (answers 0); negative at the end of the data.
    int NextString(uint8_t *Target, int64_t Room);
    // The same for a code already read.
    int TakeCode(int Code, uint8_t *Target, int64_t Room);
    int WriteString(int Code, int Length, uint8_t *Target);
    int PushString(int Code);
    int AfterClear();
    // The next code of FCodeSize bits; -1 when the data has ended.
    int NextCode()
    {
        if (FBitCount < FCodeSize && !Refill())
            return -1;
        const int Code = int(FBits & ((1u << FCodeSize) - 1));
        FBits >>= FCodeSize;
        FBitCount -= FCodeSize;
        return Code;
    }
    bool Refill();
    bool ReadBlock();
    void SkipToTerminator();
    void Warn(const char *Message);

    TStream &FStream;
    TWarn FWarn;

    int FInitialCodeSize = 0;
    int FCodeSize = 0;
    int FClearCode = 0;
    int FEndCode = 0;
    int FNextSlot = 0;
    int FTableLimit = 0;
    int FFirstCode = 0;
    int FPrevCode = 0;
    bool FFreshStart = true;
    bool FTerminatorSeen = false;
    bool FFinished = false;
    bool FPixelsComplete = false;
    unsigned FReported = 0; // the problems reported for this frame

    uint64_t FBits = 0;
    int FBitCount = 0;
    uint8_t FBlock[255];
    int FBlockSize = 0;
    int FBlockPos = 0;

    int FStackTop = 0;
    // Whether the tables past the roots still hold entries of an earlier clear only below FNextSlot.
    bool FTableReset = false;
    uint16_t FPrefix[TableSize];
    uint8_t FSuffix[TableSize];
    // String length of each entry; 0 while its chain is not fully defined.
    uint16_t FLength[TableSize];
    // Where the string of each entry starts in the target (linear decoding only).
    uint32_t FOffset[TableSize];
    uint8_t FStack[2 * TableSize];
};
