#include "GIFEncoders.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

// ---- write-only streams -------------------------------------------------------------------

int64_t TGIFStream::Read(void *, int64_t)
{
    throw Exception(sInvalidStream);
}

int64_t TGIFStream::Write(const void *, int64_t)
{
    throw Exception(sInvalidStream);
}

int64_t TGIFStream::Seek(int64_t, TSeekOrigin)
{
    throw Exception(sInvalidStream);
}

TGIFWriter::~TGIFWriter()
{
    if (!FNeedsFlush)
        return;
    try {
        Flush();
    } catch (...) {
        // Only reached while another error is leaving; that one is reported.
    }
}

int64_t TGIFWriter::Write(const void *Buffer, int64_t Count)
{
    const auto *Bytes = static_cast<const uint8_t *>(Buffer);
    FNeedsFlush = true;
    int64_t Done = 0;
    while (Done < Count) {
        const int64_t N = std::min<int64_t>(256 - FBufferCount, Count - Done);
        std::memcpy(FBuffer + FBufferCount, Bytes + Done, size_t(N));
        FBufferCount += int(N);
        Done += N;
        if (FBufferCount > 255)
            Flush();
    }
    // Bytes left after a flush inside this call still need one.
    FNeedsFlush = FBufferCount > 1;
    return Count;
}

void TGIFWriter::Flush()
{
    if (FBufferCount <= 1) {
        FNeedsFlush = false;
        return;
    }
    FBuffer[0] = uint8_t(FBufferCount - 1);
    FStream.WriteBuffer(FBuffer, FBufferCount);
    FBufferCount = 1;
    FNeedsFlush = false;
}

// ---- common encoder -----------------------------------------------------------------------

void TGIFEncoder::Compress(TStream &Stream, int BitsPerPixel, int MaxColor, const uint8_t *Data, bool Interlaced,
                           int Height, int Width)
{
    FData = Data;
    FPixel = Data;
    FWidth = Width;
    FHeight = Height;
    FInterlaced = Interlaced;
    FMaxColor = MaxColor;
    FInitialCodeSize = std::clamp(BitsPerPixel, 2, 8);
    Stream.WriteByte(uint8_t(FInitialCodeSize));

    FInitialBitsPerCode = FInitialCodeSize + 1;
    FBitsPerCode = FInitialBitsPerCode;
    FMaxCode = (1 << FBitsPerCode) - 1;
    FClearCode = 1 << FInitialCodeSize;
    FEOICode = FClearCode + 1;
    FFirstFreeCode = FClearCode + 2;

    FBitBuffer = 0;
    FBitCount = 0;
    FPixelCount = Interlaced ? int64_t(Width) : int64_t(Width) * Height;
    FRow = 0;
    FPass = 0;

    TGIFWriter Writer(Stream);
    FWriter = &Writer;
    if (Data && Width > 0 && Height > 0)
        DoCompress();
    Output(FEOICode);
    Writer.Flush();
    FWriter = nullptr;
    Stream.WriteByte(0);
}

void TGIFEncoder::Output(int Code)
{
    // Codes are packed least significant bit first through one 32-bit accumulator.
    FBitBuffer = (FBitBuffer & ((1u << FBitCount) - 1)) | (uint32_t(Code) << FBitCount);
    FBitCount += FBitsPerCode;
    while (FBitCount > 7) {
        FWriter->PutByte(uint8_t(FBitBuffer));
        FBitBuffer >>= 8;
        FBitCount -= 8;
    }
    if (Code == FEOICode && FBitCount > 0) {
        FWriter->PutByte(uint8_t(FBitBuffer));
        FBitBuffer = 0;
        FBitCount = 0;
    }
}

void TGIFEncoder::Clear()
{
    FJustCleared = true;
    Output(FClearCode);
}

bool TGIFEncoder::NextRow()
{
    static constexpr int PassStart[4] = {0, 4, 2, 1};
    static constexpr int PassStep[4] = {8, 8, 4, 2};
    FPixelCount = FWidth;
    if (!FInterlaced) {
        if (++FRow >= FHeight)
            return false;
    } else {
        FRow += PassStep[FPass];
        while (FRow >= FHeight && FPass < 3) {
            ++FPass;
            FRow = PassStart[FPass];
        }
        if (FRow >= FHeight)
            return false;
    }
    FPixel = FData + size_t(FRow) * size_t(FWidth);
    return true;
}

// ---- LZW ----------------------------------------------------------------------------------

namespace {

// Stores the eight bytes of Value at Target, least significant first.
inline void StoreLittleEndian64(uint8_t *Target, uint64_t Value)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(Target, &Value, 8);
    } else {
        for (int I = 0; I < 8; ++I)
            Target[I] = uint8_t(Value >> (8 * I));
    }
}

// How many bytes from P on (at most End - P) equal Value, eight at a time.
inline size_t CountRepeats(const uint8_t *P, const uint8_t *End, uint8_t Value)
{
    const uint8_t *Start = P;
    const uint64_t Pattern = uint64_t(Value) * 0x0101010101010101ull;
    while (End - P >= 8) {
        uint64_t Word;
        std::memcpy(&Word, P, 8);
        const uint64_t Differ = Word ^ Pattern;
        if (Differ != 0) {
            if constexpr (std::endian::native == std::endian::little)
                return size_t(P - Start) + size_t(std::countr_zero(Differ) / 8);
            break;
        }
        P += 8;
    }
    while (P < End && *P == Value)
        ++P;
    return size_t(P - Start);
}

// Packs Code (Bits wide) after the AccBits pending bits of Acc, least significant bit first: the
// eight bytes of the accumulator are stored at Chunk + Count and the completed ones kept.
inline void PackCode(uint64_t &Acc, int &AccBits, int Bits, uint8_t *Chunk, int &Count, int Code)
{
    Acc |= uint64_t(Code) << AccBits;
    AccBits += Bits;
    StoreLittleEndian64(Chunk + Count, Acc);
    Count += AccBits >> 3;
    Acc >>= AccBits & ~7;
    AccBits &= 7;
}

} // namespace

TLZWDictionary::TLZWDictionary()
{
    std::memset(FTable, 0xFF, sizeof FTable);
}

void TLZWDictionary::Clear()
{
    if (FFilledCount > int(std::size(FTable)) / 4) {
        std::memset(FTable, 0xFF, sizeof FTable);
    } else {
        for (int I = 0; I < FFilledCount; ++I)
            FTable[FFilled[I]] = Empty;
    }
    FFilledCount = 0;
}

int TLZWEncoder::FlushChunk(int Count)
{
    // Whole sub-blocks go to the writer; the rest moves to the front.
    const int Whole = Count / 255 * 255;
    Writer().Write(FChunk, Whole);
    std::memmove(FChunk, FChunk + Whole, size_t(Count - Whole));
    return Count - Whole;
}

void TLZWEncoder::Output(int Code)
{
    // Only the end code comes this way (from Compress, after DoCompress): it is packed after the
    // codes DoCompress left in the chunk, and everything goes to the writer.
    PackCode(FBits, FBitCount, FBitsPerCode, FChunk, FChunkCount, Code);
    if (FChunkCount >= ChunkSize)
        FChunkCount = FlushChunk(FChunkCount);
    if (Code != FEOICode)
        return;
    if (FBitCount > 0)
        FChunk[FChunkCount++] = uint8_t(FBits);
    FBits = 0;
    FBitCount = 0;
    Writer().Write(FChunk, FChunkCount);
    FChunkCount = 0;
}

void TLZWEncoder::DoCompress()
{
    // The whole loop works on locals: the code packer, the code width and the next code live in
    // registers, and stores of packed bytes cannot make the compiler reload them.
    // While the prefix is a run of one value (RunLength copies of RunPixel) and that value comes
    // again, the run table answers instead of the hash. A run string only ever follows a prefix
    // that is a run of the same value, so run strings live in the run table alone; the codes and
    // the output are the same as with hashing everything.
    const int MaxColor = FMaxColor;
    const int ClearCode = FClearCode;
    const int InitialBits = FInitialBitsPerCode;
    const int LastCode = FLastCode > 0 ? std::clamp(FLastCode, ClearCode + 2, LZWLastCode) : LZWLastCode;
    int Bits = FBitsPerCode;
    int MaxCode = FMaxCode;
    int NextCode = ClearCode + 2;
    uint64_t Acc = FBits;
    int AccBits = FBitCount;
    int Count = FChunkCount;
    uint8_t *const Chunk = FChunk;
    TLZWDictionary &Dictionary = FDictionary;

    const auto Put = [&](int Code) {
        PackCode(Acc, AccBits, Bits, Chunk, Count, Code);
        if (Count >= ChunkSize)
            Count = FlushChunk(Count);
    };
    // A code of the data; the width grows once the next code to assign needs another bit.
    const auto Emit = [&](int Code) {
        Put(Code);
        if (MaxCode < NextCode) {
            ++Bits;
            MaxCode = Bits == 12 ? 4096 : (1 << Bits) - 1;
        }
    };
    // The clear code, in the width before it; the dictionary starts again.
    const auto Restart = [&] {
        Put(ClearCode);
        Bits = InitialBits;
        MaxCode = (1 << Bits) - 1;
        Dictionary.Clear();
        for (std::vector<uint16_t> &Run : FRunCodes)
            Run.clear();
        NextCode = ClearCode + 2;
    };
    // Every pixel of a row is checked against the table before the row is encoded.
    const auto CheckRow = [MaxColor](const uint8_t *Row, int Width) {
        if (MaxColor >= 256)
            return;
        int Highest = 0;
        for (int X = 0; X < Width; ++X)
            Highest = std::max<int>(Highest, Row[X]);
        if (Highest >= MaxColor)
            throw GIFException(sInvalidColor);
    };

    Restart();
    const uint8_t *Row = RowStart();
    CheckRow(Row, RowWidth());
    int Prefix = *Row;
    int RunPixel = Prefix;
    size_t RunLength = 1;
    const uint8_t *Pixel = Row + 1;
    for (;;) {
        for (const uint8_t *End = Row + RowWidth(); Pixel < End; ++Pixel) {
            const int Value = *Pixel;
            const uint32_t Key = (uint32_t(Prefix) << 8) | uint32_t(Value);
            uint32_t Slot = 0;
            if (Value == RunPixel) {
                const std::vector<uint16_t> &Run = FRunCodes[size_t(Value)];
                if (RunLength - 1 < Run.size()) {
                    // As many pixels of the run as the run table holds strings for, at once.
                    const size_t Take = std::min(CountRepeats(Pixel, End, uint8_t(Value)), Run.size() - (RunLength - 1));
                    Prefix = Run[RunLength - 1 + Take - 1];
                    RunLength += Take;
                    Pixel += Take - 1;
                    continue;
                }
            } else {
                const int Code = Dictionary.Find(Key, Slot);
                if (Code >= 0) {
                    Prefix = Code;
                    RunPixel = -1;
                    continue;
                }
            }
            Emit(Prefix);
            // The dictionary holds codes up to LastCode (4094 unless told otherwise); instead of
            // assigning the next one the encoder clears.
            if (NextCode > LastCode) {
                Restart();
            } else {
                if (Value == RunPixel)
                    FRunCodes[size_t(Value)].push_back(uint16_t(NextCode));
                else
                    Dictionary.Store(Slot, Key, NextCode);
                ++NextCode;
            }
            Prefix = Value;
            RunPixel = Value;
            RunLength = 1;
        }
        if (!NextRow())
            break;
        Row = RowStart();
        CheckRow(Row, RowWidth());
        Pixel = Row;
    }
    Emit(Prefix);
    FBits = Acc;
    FBitCount = AccBits;
    FChunkCount = Count;
    FBitsPerCode = Bits;
    FMaxCode = MaxCode;
}

// ---- RLE ----------------------------------------------------------------------------------

void TRLEEncoder::PlainOutput(int Code)
{
    FJustCleared = false;
    Output(Code);
    ++FCodesSinceClear;
    if (FCodesSinceClear >= FBumpThreshold) {
        FBumpThreshold += 1 << FBitsPerCode;
        ++FBitsPerCode;
    }
    if (FCodesSinceClear >= FClearThreshold)
        Clear();
}

void TRLEEncoder::Clear()
{
    FBumpThreshold = FInitialBumpThreshold;
    FClearThreshold = FInitialClearThreshold;
    FCodesSinceClear = 0;
    FTableRunLength = 0;
    TGIFEncoder::Clear();
    FBitsPerCode = FInitialBitsPerCode;
}

void TRLEEncoder::ResetLimit()
{
    FClearThreshold = FInitialClearThreshold;
    if (FCodesSinceClear >= FClearThreshold)
        Clear();
}

int TRLEEncoder::TriangleCount(int Count, int Limit) const
{
    // Codes needed to send Count equal pixels from an empty table: runs of 1, 2, 3, ... Limit.
    const int64_t Full = int64_t(Limit) * (Limit + 1) / 2;
    int Cost = 0;
    int64_t Rest = Count;
    while (Rest >= Full) {
        Cost += Limit;
        Rest -= Full;
    }
    if (Rest > 0) {
        // The smallest n with n (n + 1) >= 2 Rest.
        int64_t N = int64_t(std::sqrt(double(2 * Rest)));
        while (N > 0 && (N - 1) * N >= 2 * Rest)
            --N;
        while (N * (N + 1) < 2 * Rest)
            ++N;
        Cost += int(N);
    }
    return Cost;
}

void TRLEEncoder::FlushFromClear(int Count)
{
    RaiseLimit();
    FTablePixel = FRunPixel;
    int N = 1;
    while (Count > 0) {
        if (N == 1) {
            FTableRunLength = 1;
            PlainOutput(FRunPixel);
            Count -= 1;
        } else if (Count >= N) {
            FTableRunLength = N;
            PlainOutput(FFirstFreeCode + N - 2);
            Count -= N;
        } else {
            ++FTableRunLength;
            PlainOutput(Count == 1 ? FRunPixel : FFirstFreeCode + Count - 2);
            Count = 0;
        }
        N = FCodesSinceClear == 0 ? 1 : N + 1;
    }
    ResetLimit();
}

void TRLEEncoder::FlushClearOrRepeat(int Count)
{
    if (1 + TriangleCount(Count, FMaxCodesPerClear) < Count) {
        Clear();
        FlushFromClear(Count);
        return;
    }
    for (int I = 0; I < Count; ++I)
        PlainOutput(FRunPixel);
}

void TRLEEncoder::FlushWithTable(int Count)
{
    int Reps = Count / FTableRunLength;
    int Left = Count % FTableRunLength;
    int LeftCodes = Left > 0 ? 1 : 0;
    if (FCodesSinceClear + Reps + LeftCodes > FMaxCodesPerClear) {
        Reps = FMaxCodesPerClear - FCodesSinceClear;
        Left = Count - Reps * FTableRunLength;
        LeftCodes = 1 + TriangleCount(Left, FMaxCodesPerClear);
    }
    if (1 + TriangleCount(Count, FMaxCodesPerClear) < Reps + LeftCodes) {
        Clear();
        FlushFromClear(Count);
        return;
    }
    RaiseLimit();
    for (int I = 0; I < Reps; ++I)
        PlainOutput(FFirstFreeCode + FTableRunLength - 2);
    if (Left > 0) {
        if (FJustCleared)
            FlushFromClear(Left);
        else
            PlainOutput(Left == 1 ? FRunPixel : FFirstFreeCode + Left - 2);
    }
    ResetLimit();
}

void TRLEEncoder::FlushRun(int Count)
{
    if (Count == 1)
        PlainOutput(FRunPixel);
    else if (FJustCleared)
        FlushFromClear(Count);
    else if (FTableRunLength > 1 && FTablePixel == FRunPixel)
        FlushWithTable(Count);
    else
        FlushClearOrRepeat(Count);
}

void TRLEEncoder::DoCompress()
{
    FInitialBumpThreshold = FClearCode - 1;
    FInitialClearThreshold = FInitialCodeSize <= 3 ? 9 : FClearCode - 2;
    FMaxCodesPerClear = 4095 - FFirstFreeCode;
    Clear();
    FRunLength = 0;
    FRunPixel = -1;
    bool More = true;
    while (More) {
        const int Pixel = TakePixel();
        if (FRunLength > 0 && Pixel != FRunPixel) {
            FlushRun(FRunLength);
            FRunLength = 0;
        }
        if (Pixel == FRunPixel) {
            ++FRunLength;
        } else {
            FRunPixel = Pixel;
            FRunLength = 1;
        }
        More = BumpPixel();
    }
    FlushRun(FRunLength);
}

void EncodeImageData(TStream &Stream, TGIFCompression Compression, int BitsPerPixel, int MaxColor,
                     const uint8_t *Data, bool Interlaced, int Height, int Width, int LastCode)
{
    if (Compression == gcRLE) {
        TRLEEncoder().Compress(Stream, BitsPerPixel, MaxColor, Data, Interlaced, Height, Width);
        return;
    }
    // Each thread keeps an LZW encoder (some 50 KB with its dictionary) for the next frame: a
    // document of many small frames does not build and fill one per frame. One that raised is
    // not kept, so a kept encoder always starts from the state its last frame ended in.
    thread_local std::unique_ptr<TLZWEncoder> Kept;
    std::unique_ptr<TLZWEncoder> Encoder = Kept ? std::move(Kept) : std::make_unique<TLZWEncoder>();
    Encoder->SetLastCode(LastCode);
    Encoder->Compress(Stream, BitsPerPixel, MaxColor, Data, Interlaced, Height, Width);
    Kept = std::move(Encoder);
}
