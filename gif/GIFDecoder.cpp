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
            ReadPixels(Pixels, int64_t(Width) * Height);
        } else {
            static constexpr int PassStart[4] = {0, 4, 2, 1};
            static constexpr int PassStep[4] = {8, 8, 4, 2};
            bool More = true;
            for (int Pass = 0; Pass < 4 && More; ++Pass)
                for (int Row = PassStart[Pass]; Row < Height && More; Row += PassStep[Pass])
                    More = ReadPixels(Pixels + size_t(Row) * size_t(Width), Width) == Width;
        }
    }
    // Normally the end code follows the last pixel; whatever the data still holds is skipped, so
    // the stream stands at the next block.
    if (!FFinished && FStackTop == 0)
        NextString();
    SkipToTerminator();
}

void TGIFDecoder::ResetTable()
{
    for (int I = 0; I < FClearCode; ++I) {
        FPrefix[I] = 0;
        FSuffix[I] = uint8_t(I);
    }
    std::fill(FPrefix + FClearCode, FPrefix + TableSize, 0);
    std::fill(FSuffix + FClearCode, FSuffix + TableSize, 0);
    FCodeSize = FInitialCodeSize + 1;
    FTableLimit = 2 * FClearCode;
    FNextSlot = FClearCode + 2;
    FStackTop = 0;
}

int64_t TGIFDecoder::ReadPixels(uint8_t *Target, int64_t Count)
{
    int64_t Done = 0;
    while (Done < Count) {
        if (FStackTop == 0 && NextString() < 0)
            break;
        // The stack holds the string last character first.
        const int64_t N = std::min<int64_t>(FStackTop, Count - Done);
        for (int64_t I = 0; I < N; ++I)
            Target[Done + I] = FStack[FStackTop - 1 - I];
        FStackTop -= int(N);
        Done += N;
    }
    return Done;
}

int TGIFDecoder::NextString()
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
    const int Incoming = Code;
    if (Code >= FNextSlot) {
        // The code being defined right now: the previous string plus its own first character.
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
    if (FNextSlot < TableSize) {
        FPrefix[FNextSlot] = uint16_t(FPrevCode);
        FSuffix[FNextSlot] = uint8_t(FFirstCode);
        ++FNextSlot;
        if (FNextSlot >= FTableLimit && FTableLimit < TableSize) {
            FTableLimit *= 2;
            ++FCodeSize;
        }
    }
    FPrevCode = Incoming;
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
    FFirstCode = Code;
    FPrevCode = Code;
    FStack[FStackTop++] = uint8_t(Code);
    return 0;
}

int TGIFDecoder::NextCode()
{
    // A code may span several short sub-blocks: refill until its bits are present.
    while (FBitCount < FCodeSize) {
        if (FBlockPos >= FBlockSize && !ReadBlock())
            return -1;
        FBits |= uint32_t(FBlock[FBlockPos++]) << FBitCount;
        FBitCount += 8;
    }
    const int Code = int(FBits & ((1u << FCodeSize) - 1));
    FBits >>= FCodeSize;
    FBitCount -= FCodeSize;
    return Code;
}

bool TGIFDecoder::ReadBlock()
{
    // After the terminator no bits are left: nothing is read from old buffer bytes.
    if (FTerminatorSeen) {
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
    bool &Reported = Message == sDecodeTooFewBits ? FUnderRunReported : FOutOfDataReported;
    if (Reported)
        return;
    Reported = true;
    if (FWarn)
        FWarn(Message);
}
