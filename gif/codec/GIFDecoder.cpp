#include "GIFDecoder.h"

#include <algorithm>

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
            FPixelsComplete = ReadPixels(Pixels, Count) == Count;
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
    for (int I = 0; I < FClearCode; ++I) {
        FPrefix[I] = 0;
        FSuffix[I] = uint8_t(I);
        FLength[I] = 1;
    }
    std::fill(FPrefix + FClearCode, FPrefix + TableSize, 0);
    std::fill(FSuffix + FClearCode, FSuffix + TableSize, 0);
    std::fill(FLength + FClearCode, FLength + TableSize, 0);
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
