/*
 * Implements the byte streams. TStream builds exact-count reads and writes, little-endian integer
 * encoding and block copying on top of three virtual primitives that each descendant supplies:
 * Read, Write and Seek. TMemoryStream keeps its bytes in a growable vector with its own position.
 * TFileStream wraps a stdio FILE that it opens in the constructor and closes in the destructor.
 * TBytesStream reads over a caller's buffer without owning it. The base Size works by seeking to
 * the end and back, so it needs a stream that can seek.
 */
#include "Streams.h"

#include "SafeFile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unistd.h>

int64_t TStream::Size()
{
    // Remembers the position so that measuring the size leaves it where the caller had it.
    const int64_t Here = Seek(0, soCurrent);
    const int64_t End = Seek(0, soEnd);
    Seek(Here, soBeginning);
    return End;
}

void TStream::SetSize(int64_t)
{
    // The base stream has no size to change; only descendants that override SetSize can resize.
    throw EStreamError("Stream size cannot be changed");
}

void TStream::ReadBuffer(void *Buffer, int64_t Count)
{
    // A zero count succeeds without touching the stream. A negative count, or any short Read (for
    // example 3 bytes when 4 were asked), raises.
    if (Count < 0 || (Count != 0 && Read(Buffer, Count) != Count))
        throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void *Buffer, int64_t Count)
{
    if (Count < 0 || (Count != 0 && Write(Buffer, Count) != Count))
        throw EWriteError("Stream write error");
}

int64_t TStream::CopyFrom(TStream &Source, int64_t Count)
{
    // A count of 0 means the whole source, so the source is rewound first. An empty source gives a
    // zero-length buffer and no passes of the loop.
    if (Count == 0) {
        Source.SetPosition(0);
        Count = Source.Size();
    }
    const int64_t Result = Count;
    // The buffer is capped at 64 KiB. For example, Count 200000 gives a 65536-byte buffer and four
    // passes: three of 65536 bytes and a last one of 3392.
    std::vector<uint8_t> Buffer(size_t(std::min<int64_t>(Count, 64 * 1024)));
    while (Count > 0) {
        const int64_t N = std::min<int64_t>(Count, int64_t(Buffer.size()));
        // A short source raises here, after the chunks before it have already been written.
        Source.ReadBuffer(Buffer.data(), N);
        WriteBuffer(Buffer.data(), N);
        Count -= N;
    }
    return Result;
}

uint8_t TStream::ReadByte()
{
    uint8_t B;
    ReadBuffer(&B, 1);
    return B;
}

uint16_t TStream::ReadWord()
{
    uint8_t B[2];
    ReadBuffer(B, 2);
    // Low byte first: bytes 0x34, 0x12 give 0x1234.
    return uint16_t(B[0] | (B[1] << 8));
}

int32_t TStream::ReadInt32()
{
    uint8_t B[4];
    ReadBuffer(B, 4);
    // The value is assembled unsigned so that no shift reaches the sign bit. Bytes FF FF FF FF
    // become -1 only at the final cast.
    return int32_t(uint32_t(B[0]) | (uint32_t(B[1]) << 8) | (uint32_t(B[2]) << 16) | (uint32_t(B[3]) << 24));
}

void TStream::WriteByte(uint8_t Value)
{
    WriteBuffer(&Value, 1);
}

void TStream::WriteWord(uint16_t Value)
{
    // Low byte first, the order ReadWord expects.
    const uint8_t B[2] = {uint8_t(Value), uint8_t(Value >> 8)};
    WriteBuffer(B, 2);
}

void TStream::WriteInt32(int32_t Value)
{
    const uint32_t V = uint32_t(Value);
    const uint8_t B[4] = {uint8_t(V), uint8_t(V >> 8), uint8_t(V >> 16), uint8_t(V >> 24)};
    WriteBuffer(B, 4);
}

// ---- TMemoryStream

int64_t TMemoryStream::Read(void *Buffer, int64_t Count)
{
    // N is the number of bytes left after the position, at most Count and never below 0. With size
    // 10, position 8 and Count 5, N is 2. A position past the end reads 0.
    const int64_t N = std::clamp<int64_t>(int64_t(FData.size()) - FPosition, 0, std::max<int64_t>(Count, 0));
    if (N > 0)
        std::memcpy(Buffer, FData.data() + FPosition, size_t(N));
    FPosition += N;
    return N;
}

int64_t TMemoryStream::Write(const void *Buffer, int64_t Count)
{
    if (Count <= 0)
        return 0;
    const int64_t End = FPosition + Count;
    // Growing by resize zero-fills any gap left by seeking past the end. An allocation failure
    // raises before anything is copied.
    if (End > int64_t(FData.size()))
        SetSize(End);
    std::memcpy(FData.data() + FPosition, Buffer, size_t(Count));
    FPosition = End;
    return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
    switch (Origin) {
    case soBeginning: FPosition = Offset; break;
    case soCurrent: FPosition += Offset; break;
    case soEnd: FPosition = int64_t(FData.size()) + Offset; break;
    }
    // Positions are clamped at 0 only from below, so a seek past the end stays there until a write
    // fills the gap.
    FPosition = std::max<int64_t>(FPosition, 0);
    return FPosition;
}

void TMemoryStream::SetSize(int64_t NewSize)
{
    if (NewSize < 0)
        throw EStreamError("Invalid stream size");
    try {
        FData.resize(size_t(NewSize));
    } catch (const std::bad_alloc &) {
        throw EOutOfMemory("Out of memory while expanding memory stream");
    }
    // Shrinking pulls the position back to the new end.
    FPosition = std::min(FPosition, NewSize);
}

void TMemoryStream::Reserve(int64_t Capacity)
{
    try {
        FData.reserve(size_t(std::max<int64_t>(Capacity, 0)));
    } catch (const std::exception &) {
        // Only a hint: the stream still grows as it is written.
    }
}

void TMemoryStream::Clear()
{
    FData.clear();
    // Clear also gives back the capacity, not just the contents.
    FData.shrink_to_fit();
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream &Stream)
{
    // The whole source is read from its start and replaces the contents. The position ends at 0.
    Stream.SetPosition(0);
    const int64_t N = Stream.Size();
    SetSize(N);
    FPosition = 0;
    Stream.ReadBuffer(FData.data(), N);
}

void TMemoryStream::SaveToStream(TStream &Stream)
{
    // Writes every byte, whatever this stream's own position is, and leaves that position
    // unchanged.
    Stream.WriteBuffer(FData.data(), int64_t(FData.size()));
}

void TMemoryStream::LoadFromFile(const String &FileName)
{
    // F closes the file when it leaves scope, including when the read raises.
    TFileStream F(FileName, fmOpenRead);
    LoadFromStream(F);
}

// Through a temporary file beside the target (SafeFile.h): a failure leaves the old file as it was.
void TMemoryStream::SaveToFile(const String &FileName)
{
    SafeReplaceFile(FileName, FData.data(), FData.size());
}

// ---- TFileStream

TFileStream::TFileStream(const String &FileName, unsigned Mode) : FFileName(FileName)
{
    if (Mode == fmCreate) {
        // "w+b" creates or truncates the file and opens it for both reading and writing.
        FFile = std::fopen(FileName.c_str(), "w+b");
        if (!FFile)
            throw EFCreateError("Cannot create file \"" + FileName + "\"");
        return;
    }
    // Only the low two bits choose the mode. fmOpenRead gives read-only access; every other value
    // opens with "r+b", which needs an existing file and allows both reading and writing.
    const char *How = (Mode & 3) == fmOpenRead ? "rb" : "r+b";
    FFile = std::fopen(FileName.c_str(), How);
    if (!FFile)
        throw EFOpenError("Cannot open file \"" + FileName + "\"");
}

TFileStream::~TFileStream()
{
    if (FFile)
        std::fclose(FFile);
}

int64_t TFileStream::Read(void *Buffer, int64_t Count)
{
    if (Count <= 0)
        return 0;
    return int64_t(std::fread(Buffer, 1, size_t(Count), FFile));
}

int64_t TFileStream::Write(const void *Buffer, int64_t Count)
{
    if (Count <= 0)
        return 0;
    const size_t N = std::fwrite(Buffer, 1, size_t(Count), FFile);
    // Flush so that a full disk shows up here and not, unseen, at close.
    if (std::fflush(FFile) != 0)
        return 0;
    return int64_t(N);
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
    const int Whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
    // fseeko and ftello take off_t, so offsets are not limited to long. Failure answers -1.
    if (fseeko(FFile, off_t(Offset), Whence) != 0)
        return -1;
    return int64_t(ftello(FFile));
}

void TFileStream::SetSize(int64_t NewSize)
{
    // Buffered writes go out before truncating, so they cannot land past the new end afterwards.
    std::fflush(FFile);
    if (NewSize < 0 || ftruncate(fileno(FFile), off_t(NewSize)) != 0)
        throw EStreamError("Cannot set the size of file \"" + FFileName + "\"");
    // As in the memory stream, a position past the new end is pulled back to it.
    if (Position() > NewSize)
        SetPosition(NewSize);
}

// ---- TBytesStream

int64_t TBytesStream::Read(void *Buffer, int64_t Count)
{
    // The same clamp as TMemoryStream::Read, bounded by FSize.
    const int64_t N = std::clamp<int64_t>(FSize - FPosition, 0, std::max<int64_t>(Count, 0));
    if (N > 0)
        std::memcpy(Buffer, FData + FPosition, size_t(N));
    FPosition += N;
    return N;
}

int64_t TBytesStream::Write(const void *, int64_t)
{
    // The stream is read-only: answering 0 makes any WriteBuffer with a positive count raise
    // EWriteError.
    return 0;
}

int64_t TBytesStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
    switch (Origin) {
    case soBeginning: FPosition = Offset; break;
    case soCurrent: FPosition += Offset; break;
    case soEnd: FPosition = FSize + Offset; break;
    }
    // Clamped only below 0; a position past FSize just reads nothing.
    FPosition = std::max<int64_t>(FPosition, 0);
    return FPosition;
}
