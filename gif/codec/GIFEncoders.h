// Image data encoders: pixel indexes -> variable-length codes -> bits -> data sub-blocks.
//
// Both encoders write the same code-stream format (minimum code size byte, codes packed least
// significant bit first in sub-blocks of at most 255 bytes, zero-length terminator), so any GIF
// decoder reads either. TLZWEncoder compresses with a hashed dictionary; TRLEEncoder sends only
// codes for runs of one value that the decoder's dictionary is sure to hold.
#pragma once

#include "GIFTypes.h"

#include <array>
#include <vector>

#include "platform/core/Streams.h"

// A write-only stream: reading, seeking and plain writing raise "Invalid stream operation".
class TGIFStream : public TStream {
public:
    int64_t Read(void *Buffer, int64_t Count) override;
    int64_t Write(const void *Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;

protected:
    // Byte 0 is reserved for the sub-block length.
    uint8_t FBuffer[256] = {};
    int FBufferCount = 1;
};

// Cuts what it is given into data sub-blocks of 255 bytes (the last one shorter).
class TGIFWriter : public TGIFStream {
public:
    explicit TGIFWriter(TStream &Stream) : FStream(Stream) {}
    // Flushes pending bytes.
    ~TGIFWriter() override;
    int64_t Write(const void *Buffer, int64_t Count) override;
    void PutByte(uint8_t Value)
    {
        FNeedsFlush = true;
        FBuffer[FBufferCount++] = Value;
        if (FBufferCount > 255)
            Flush();
    }
    void Flush();

private:
    TStream &FStream;
    bool FNeedsFlush = false;
};

class TGIFEncoder {
public:
    virtual ~TGIFEncoder() = default;
    // Writes the minimum code size byte, the codes of Width x Height pixels (in interlace order
    // when asked) in sub-blocks, and the terminator. A pixel >= MaxColor raises "Color not in
    // color table".
    void Compress(TStream &Stream, int BitsPerPixel, int MaxColor, const uint8_t *Data, bool Interlaced, int Height,
                  int Width);

protected:
    virtual void Output(int Code);
    virtual void Clear();
    virtual void DoCompress() = 0;
    // Answers whether more pixels follow and moves to the next row when one ends.
    bool BumpPixel()
    {
        if (--FPixelCount > 0)
            return true;
        return FInterlaced && NextRow();
    }
    // Moves to the start of the next row in sending order (top to bottom, or the interlace
    // passes); false after the last one.
    bool NextRow();
    TGIFWriter &Writer() { return *FWriter; }
    // The row the position is in, and the frame's width.
    const uint8_t *RowStart() const { return FPixel; }
    int RowWidth() const { return FWidth; }
    // The pixel at the current position, checked against MaxColor; advances the position.
    int TakePixel()
    {
        const int Pixel = *FPixel++;
        if (Pixel >= FMaxColor)
            throw GIFException(sInvalidColor);
        return Pixel;
    }

    int FMaxColor = 0;
    int FInitialCodeSize = 0;
    int FBitsPerCode = 0;
    int FInitialBitsPerCode = 0;
    int FMaxCode = 0;
    int FClearCode = 0;
    int FEOICode = 0;
    int FFirstFreeCode = 0;
    bool FJustCleared = false;

private:
    TGIFWriter *FWriter = nullptr;
    uint32_t FBitBuffer = 0;
    int FBitCount = 0;
    const uint8_t *FData = nullptr;
    const uint8_t *FPixel = nullptr;
    int FWidth = 0;
    int FHeight = 0;
    bool FInterlaced = false;
    int64_t FPixelCount = 0;
    int FRow = 0;
    int FPass = 0;
};

// The LZW dictionary for keys (prefix shl 8) or pixel: 8192 slots of (key shl 12) or code, found
// by a multiplicative hash and linear probing. It never holds more than 4096 - 258 entries, so at
// least half the slots stay empty and misses end after one or two probes. Clearing empties only
// the slots filled since the last clear: a small frame's data does not pay for the whole table.
class TLZWDictionary {
public:
    static constexpr int SizeBits = 13;
    static constexpr uint32_t Mask = (1u << SizeBits) - 1;
    TLZWDictionary();
    void Clear();
    // The code stored for Key, or -1; Slot then names the empty slot where Key belongs.
    int Find(uint32_t Key, uint32_t &Slot) const
    {
        Slot = FirstSlot(Key);
        for (;;) {
            // An empty slot holds the key 0xFFFFF, which no prefix below 4095 forms.
            const uint32_t Entry = FTable[Slot];
            if ((Entry >> 12) == Key)
                return int(Entry & 0xFFF);
            if (Entry == Empty)
                return -1;
            Slot = (Slot + 1) & Mask;
        }
    }
    void Store(uint32_t Slot, uint32_t Key, int Code)
    {
        FTable[Slot] = (Key << 12) | uint32_t(Code & 0xFFF);
        FFilled[FFilledCount++] = uint16_t(Slot);
    }

private:
    static constexpr uint32_t Empty = 0xFFFFFFFFu;
    // Fibonacci hashing: the top bits of the product depend on every bit of the key.
    static uint32_t FirstSlot(uint32_t Key) { return (Key * 0x9E3779B1u) >> (32 - SizeBits); }
    uint32_t FTable[1u << SizeBits];
    // The slots filled since the last clear (at most one per code).
    uint16_t FFilled[4096];
    int FFilledCount = 0;
};

// The last code the LZW dictionary assigns before the encoder clears it, unless told otherwise.
constexpr int LZWLastCode = 4094;

class TLZWEncoder : public TGIFEncoder {
public:
    // The last code the dictionary assigns; instead of the one after it the encoder sends a clear
    // code and starts again. Any value makes a valid stream (decoders follow clear codes wherever
    // they come); it is kept between the first free code and LZWLastCode. 0 or less: LZWLastCode.
    void SetLastCode(int Code) { FLastCode = Code; }

protected:
    void Output(int Code) override;
    void DoCompress() override;

private:
    // Packed codes wait here until whole sub-blocks can be handed to the writer; the slack lets a
    // code be stored as one 64-bit write.
    static constexpr int ChunkSize = 255 * 16;
    // Hands the whole sub-blocks of the first Count bytes to the writer; answers the bytes kept.
    int FlushChunk(int Count);

    uint64_t FBits = 0;
    int FBitCount = 0;
    int FChunkCount = 0;
    int FLastCode = LZWLastCode;
    uint8_t FChunk[ChunkSize + 16];
    TLZWDictionary FDictionary;
    // Codes of the runs p p, p p p, ... of each pixel value p since the last clear, in the order
    // the dictionary gained them: inside a run the next string is found without hashing.
    std::array<std::vector<uint16_t>, 256> FRunCodes;
};

class TRLEEncoder : public TGIFEncoder {
protected:
    void Clear() override;
    void DoCompress() override;

private:
    void PlainOutput(int Code);
    void RaiseLimit() { FClearThreshold = FMaxCodesPerClear; }
    void ResetLimit();
    int TriangleCount(int Count, int Limit) const;
    void FlushFromClear(int Count);
    void FlushClearOrRepeat(int Count);
    void FlushWithTable(int Count);
    void FlushRun(int Count);

    int FMaxCodesPerClear = 0;
    int FInitialBumpThreshold = 0;
    int FInitialClearThreshold = 0;
    int FRunPixel = -1;
    int FRunLength = 0;
    int FTableRunLength = 0;
    int FTablePixel = 0;
    int FCodesSinceClear = 0;
    int FClearThreshold = 0;
    int FBumpThreshold = 0;
};

// Encodes with the encoder of the given kind; LastCode: the LZW dictionary's last code before it is
// cleared (TLZWEncoder::SetLastCode).
void EncodeImageData(TStream &Stream, TGIFCompression Compression, int BitsPerPixel, int MaxColor,
                     const uint8_t *Data, bool Interlaced, int Height, int Width, int LastCode = LZWLastCode);
