#include "GIFDecoder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

void TGIFDecoder::Decode(uint8_t *Pixels, int Width, int Height, bool Interlaced)
{
    uint8_t S;
    if (FStream.Read(&S, 1) != 1)
        return;
    // Larger sizes would put the clear code beyond the 4096-entry tables.
    if (S > 11)
        throw GIFException(sBadCodeSize);
    FInitialCodeSize = S;
    FClearCode = 1 << S;
    FEndCode = FClearCode + 1;
    FCodeSize = S + 1;
    FNextSlot = FClearCode + 2;
    FTableLimit = 2 * FClearCode;

    if (Pixels && Width > 0 && Height > 0) {
        if (!Interlaced) {
            const int64_t Count = int64_t(Width) * Height;
            const int64_t Done = ReadLinearPixels(Pixels, Count);
            FPixelsComplete = Done + ReadPixels(Pixels + Done, Count - Done) == Count;
        } else {
            static constexpr int PassStart[4] = {0, 4, 2, 1};
            static constexpr int PassStep[4] = {8, 8, 4, 2};
            bool More = true;
            for (int Pass = 0; Pass < 4 && More; ++Pass)
                for (int Row = PassStart[Pass]; Row < Height && More; Row += PassStep[Pass])
                    More = ReadPixels(Pixels + size_t(Row) * size_t(Width), Width) == Width;
            FPixelsComplete = More;
        }
    }
    // Normally the end code follows the last pixel; whatever the data still holds is skipped, so
    // the stream stands at the next block. A frame that has all its pixels and lacks only its end
    // code is not short of bits.
    if (!FFinished && FStackTop == 0) {
        uint8_t Spare;
        NextString(&Spare, 0);
    }
    SkipToTerminator();
}

void TGIFDecoder::ResetTable()
{
    // Entries are only ever added at FNextSlot, so after the first reset only the slots below it
    // can hold anything.
    const int Used = FTableReset ? std::max(FNextSlot, FClearCode) : TableSize;
    FTableReset = true;
    for (int I = 0; I < FClearCode; ++I) {
        FPrefix[I] = 0;
        FSuffix[I] = uint8_t(I);
        FLength[I] = 1;
    }
    std::fill(FPrefix + FClearCode, FPrefix + Used, 0);
    std::fill(FSuffix + FClearCode, FSuffix + Used, 0);
    std::fill(FLength + FClearCode, FLength + Used, 0);
    FCodeSize = FInitialCodeSize + 1;
    FTableLimit = 2 * FClearCode;
    FNextSlot = FClearCode + 2;
    FStackTop = 0;
}

inline int TGIFDecoder::WriteString(int Code, int Length, uint8_t *Target)
{
    // Lengths are known only for strings whose whole chain is defined, so the walk ends exactly
    // at Target; the bound keeps it there regardless.
    uint8_t *Out = Target + Length;
    int C = Code;
    if (C >= FNextSlot) {
        *--Out = uint8_t(FFirstCode);
        C = FPrevCode;
    }
    while (Out > Target + 1 && C >= FClearCode) {
        *--Out = FSuffix[C];
        C = FPrefix[C];
    }
    FFirstCode = FSuffix[C];
    *--Out = uint8_t(FFirstCode);
    return Length;
}

inline int TGIFDecoder::NextString(uint8_t *Target, int64_t Room)
{
    if (FFinished)
        return -1;
    int Code;
    if (FFreshStart) {
        // A stream that does not begin with a clear code starts as if it did.
        FFreshStart = false;
        Code = FClearCode;
    } else {
        Code = NextCode();
    }
    return TakeCode(Code, Target, Room);
}

inline int TGIFDecoder::TakeCode(int Code, uint8_t *Target, int64_t Room)
{
    if (Code < 0)
        return Code;
    if (Code == FClearCode)
        return AfterClear();
    if (Code == FEndCode) {
        FFinished = true;
        return -2;
    }
    // A code at or beyond the next slot stands for the previous string plus its first character.
    const bool Pending = Code >= FNextSlot;
    const int Known = FLength[Pending ? FPrevCode : Code];
    const int Length = Known == 0 ? 0 : Known + (Pending ? 1 : 0);
    int Written;
    if (Code < FClearCode && Room > 0) {
        FFirstCode = FSuffix[Code];
        *Target = uint8_t(FFirstCode);
        Written = 1;
    } else {
        Written = Length > 0 && Length <= Room ? WriteString(Code, Length, Target) : PushString(Code);
    }
    if (FNextSlot < TableSize) {
        FPrefix[FNextSlot] = uint16_t(FPrevCode);
        FSuffix[FNextSlot] = uint8_t(FFirstCode);
        FLength[FNextSlot] = uint16_t(FLength[FPrevCode] == 0 ? 0 : FLength[FPrevCode] + 1);
        ++FNextSlot;
        if (FNextSlot >= FTableLimit && FTableLimit < TableSize) {
            FTableLimit *= 2;
            ++FCodeSize;
        }
    }
    FPrevCode = Code;
    return Written;
}

namespace {

// Copies Length bytes, sizeof(TWord) to twice that, as a word from the start and a word ending at
// the end (they overlap when Length is less than two words).
template <class TWord>
inline void CopyHeadAndTail(uint8_t *Target, const uint8_t *Source, int Length)
{
    TWord Head, Tail;
    std::memcpy(&Head, Source, sizeof Head);
    std::memcpy(&Tail, Source + Length - sizeof Tail, sizeof Tail);
    std::memcpy(Target, &Head, sizeof Head);
    std::memcpy(Target + Length - sizeof Tail, &Tail, sizeof Tail);
}

// Copies Length (at least 1) bytes from Source to Target, which starts at or after Source +
// Length, in a few whole-word moves that write nothing past Target + Length (bytes the data
// does not reach keep their value).
inline void CopyString(uint8_t *Target, const uint8_t *Source, int Length)
{
    if (Length >= 16) {
        // Every block reads bytes before Target, which the blocks written before cannot change;
        // the last block ends exactly at the end of the string.
        uint8_t Block[16];
        for (int Done = 0; Done + 16 < Length; Done += 16) {
            std::memcpy(Block, Source + Done, 16);
            std::memcpy(Target + Done, Block, 16);
        }
        std::memcpy(Block, Source + Length - 16, 16);
        std::memcpy(Target + Length - 16, Block, 16);
    } else if (Length >= 8) {
        CopyHeadAndTail<uint64_t>(Target, Source, Length);
    } else if (Length >= 4) {
        CopyHeadAndTail<uint32_t>(Target, Source, Length);
    } else if (Length >= 2) {
        CopyHeadAndTail<uint16_t>(Target, Source, Length);
    } else {
        *Target = *Source;
    }
}

} // namespace

int64_t TGIFDecoder::ReadLinearPixels(uint8_t *Target, int64_t Count)
{
    // The target is one run of bytes, so the string of every entry is already in it: the previous
    // string followed by the first byte of the one after it. An entry is kept as the place and
    // length of that string, and decoding a code copies it. The tables of the general decoder are
    // kept as well, so that it can take over at any code.
    // Offsets are 32-bit; larger frames take the general path.
    if (Count <= 0 || Count > int64_t(UINT32_MAX) || !FFreshStart)
        return 0;
    uint64_t Bits = FBits;
    int BitCount = FBitCount;
    int CodeSize = 0;
    int NextSlot = 0;
    int TableLimit = 0;
    int Prev = 0;
    int64_t PrevStart = 0;
    int64_t Pos = 0;
    const int ClearCode = FClearCode;
    const int EndCode = FEndCode;

    const auto Save = [&] {
        FBits = Bits;
        FBitCount = BitCount;
        FCodeSize = CodeSize;
        FNextSlot = NextSlot;
        FTableLimit = TableLimit;
        FPrevCode = Prev;
    };
    const auto Load = [&] {
        Bits = FBits;
        BitCount = FBitCount;
        CodeSize = FCodeSize;
        NextSlot = FNextSlot;
        TableLimit = FTableLimit;
        Prev = FPrevCode;
    };
    // A clear code (or the start): the general decoder resets the tables and reads the first
    // code, which it leaves on its stack.
    const auto Restart = [&]() -> bool {
        Save();
        const int First = AfterClear();
        Load();
        if (First < 0)
            return false;
        FStackTop = 0;
        Target[Pos] = uint8_t(FFirstCode);
        PrevStart = Pos++;
        return true;
    };

    FFreshStart = false;
    CodeSize = FCodeSize;
    if (!Restart())
        return Pos;
    while (Pos < Count) {
        // The next code: whole bytes of the sub-block are taken eight at a time where they can be.
        if (BitCount < CodeSize) {
            if (FBlockSize - FBlockPos >= 8) {
                uint64_t Word = 0;
                if constexpr (std::endian::native == std::endian::little) {
                    std::memcpy(&Word, FBlock + FBlockPos, 8);
                } else {
                    for (int I = 7; I >= 0; --I)
                        Word = (Word << 8) | FBlock[FBlockPos + I];
                }
                const int Take = (63 - BitCount) >> 3;
                Bits |= (Word << BitCount) & ((uint64_t(1) << (BitCount + 8 * Take)) - 1);
                FBlockPos += Take;
                BitCount += 8 * Take;
            } else {
                Save();
                const bool Got = Refill();
                Load();
                if (!Got)
                    break;
            }
        }
        const int Code = int(Bits & ((1u << CodeSize) - 1));
        Bits >>= CodeSize;
        BitCount -= CodeSize;

        if (Code == ClearCode) {
            if (!Restart())
                break;
            continue;
        }
        if (Code == EndCode) {
            FFinished = true;
            break;
        }
        const int64_t Room = Count - Pos;
        int Length;
        uint8_t FirstByte;
        if (Code < ClearCode) {
            Length = 1;
            FirstByte = uint8_t(Code);
            Target[Pos] = FirstByte;
        } else if (Code < NextSlot && FLength[Code] != 0 && FLength[Code] <= Room) {
            Length = FLength[Code];
            const uint8_t *Source = Target + FOffset[Code];
            FirstByte = *Source;
            CopyString(Target + Pos, Source, Length);
        } else if (Code == NextSlot && FLength[Prev] + 1 <= Room) {
            // The string being defined: the previous one and its own first byte.
            Length = FLength[Prev] + 1;
            const uint8_t *Source = Target + PrevStart;
            FirstByte = *Source;
            CopyString(Target + Pos, Source, Length - 1);
            Target[Pos + Length - 1] = FirstByte;
        } else {
            // Damage or a string past the end: the general decoder takes this code and the rest.
            Save();
            const int Written = TakeCode(Code, Target + Pos, Room);
            return Pos + std::max(Written, 0);
        }
        FFirstCode = FirstByte;
        if (NextSlot < TableSize) {
            FPrefix[NextSlot] = uint16_t(Prev);
            FSuffix[NextSlot] = FirstByte;
            FLength[NextSlot] = uint16_t(FLength[Prev] + 1);
            FOffset[NextSlot] = uint32_t(PrevStart);
            ++NextSlot;
            if (NextSlot >= TableLimit && TableLimit < TableSize) {
                TableLimit *= 2;
                ++CodeSize;
            }
        }
        Prev = Code;
        PrevStart = Pos;
        Pos += Length;
    }
    Save();
    return Pos;
}

int64_t TGIFDecoder::ReadPixels(uint8_t *Target, int64_t Count)
{
    int64_t Done = 0;
    while (Done < Count) {
        if (FStackTop > 0) {
            // The stack holds the string last character first.
            const int64_t N = std::min<int64_t>(FStackTop, Count - Done);
            for (int64_t I = 0; I < N; ++I)
                Target[Done + I] = FStack[FStackTop - 1 - I];
            FStackTop -= int(N);
            Done += N;
            continue;
        }
        const int N = NextString(Target + Done, Count - Done);
        if (N < 0)
            break;
        Done += N;
    }
    return Done;
}

int TGIFDecoder::PushString(int Code)
{
    if (Code >= FNextSlot) {
        FStack[FStackTop++] = uint8_t(FFirstCode);
        Code = FPrevCode;
    }
    // A valid chain never visits more entries than the table holds.
    int Steps = 0;
    while (Code >= FClearCode) {
        if (++Steps > TableSize || FPrefix[Code] == Code)
            throw GIFException(sDecodeCircular);
        FStack[FStackTop++] = FSuffix[Code];
        Code = FPrefix[Code];
    }
    FFirstCode = FSuffix[Code];
    FStack[FStackTop++] = uint8_t(FFirstCode);
    return 0;
}

int TGIFDecoder::AfterClear()
{
    ResetTable();
    int Code;
    do
        Code = NextCode();
    while (Code == FClearCode);
    if (Code < 0)
        return Code;
    // An end code right after a clear code ends the image; it is no pixel.
    if (Code == FEndCode) {
        FFinished = true;
        return -2;
    }
    // The table holds no string above the end code yet: the data is damaged from here on, and
    // the rest of the frame keeps its fill.
    if (Code > FEndCode) {
        Warn(sDecodeBadCode);
        FFinished = true;
        return -1;
    }
    FFirstCode = Code;
    FPrevCode = Code;
    FStack[FStackTop++] = uint8_t(Code);
    return 0;
}

bool TGIFDecoder::Refill()
{
    // Take as many bytes of the current sub-block as the accumulator holds; a code may span
    // several short sub-blocks, so refill until its bits are present.
    while (FBitCount <= 56 && FBlockPos < FBlockSize) {
        FBits |= uint64_t(FBlock[FBlockPos++]) << FBitCount;
        FBitCount += 8;
    }
    while (FBitCount < FCodeSize) {
        if (FBlockPos >= FBlockSize && !ReadBlock())
            return false;
        FBits |= uint64_t(FBlock[FBlockPos++]) << FBitCount;
        FBitCount += 8;
    }
    return true;
}

bool TGIFDecoder::ReadBlock()
{
    // After the terminator no bits are left: nothing is read from old buffer bytes.
    if (FTerminatorSeen) {
        if (!FPixelsComplete)
            Warn(sDecodeTooFewBits);
        FFinished = true;
        return false;
    }
    uint8_t Size;
    if (FStream.Read(&Size, 1) != 1) {
        Warn(sOutOfData);
        FFinished = true;
        return false;
    }
    if (Size == 0) {
        FTerminatorSeen = true;
        if (!FPixelsComplete)
            Warn(sDecodeTooFewBits);
        FFinished = true;
        return false;
    }
    const int64_t Got = FStream.Read(FBlock, Size);
    if (Got < Size)
        Warn(sOutOfData);
    if (Got <= 0) {
        FFinished = true;
        return false;
    }
    FBlockSize = int(Got);
    FBlockPos = 0;
    return true;
}

void TGIFDecoder::SkipToTerminator()
{
    while (!FTerminatorSeen) {
        uint8_t Size;
        if (FStream.Read(&Size, 1) != 1)
            return;
        if (Size == 0) {
            FTerminatorSeen = true;
            return;
        }
        if (FStream.Read(FBlock, Size) != Size) {
            Warn(sOutOfData);
            return;
        }
    }
}

void TGIFDecoder::Warn(const char *Message)
{
    // Each problem is reported once per frame.
    const unsigned Bit = Message == sDecodeTooFewBits ? 1u : Message == sDecodeBadCode ? 2u : 4u;
    if (FReported & Bit)
        return;
    FReported |= Bit;
    if (FWarn)
        FWarn(Message);
}
