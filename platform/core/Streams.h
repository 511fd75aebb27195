// Byte streams: the abstract TStream, an in-memory stream and a file stream.
//
// Positions and sizes are 64-bit. ReadBuffer and WriteBuffer raise when fewer bytes than asked
// could be moved, so callers that need all of a block never act on a short read.
#pragma once

#include "SysUtils.h"

#include <cstdio>
#include <vector>

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
    virtual ~TStream() = default;

    // Moves up to Count bytes; answers how many were moved.
    virtual int64_t Read(void *Buffer, int64_t Count) = 0;
    virtual int64_t Write(const void *Buffer, int64_t Count) = 0;
    virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;

    int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(int64_t Value) { Seek(Value, soBeginning); }
    virtual int64_t Size();
    virtual void SetSize(int64_t NewSize);
    // Bytes from the position to the end.
    int64_t Remaining() { return Size() - Position(); }

    void ReadBuffer(void *Buffer, int64_t Count);    // EReadError "Stream read error"
    void WriteBuffer(const void *Buffer, int64_t Count); // EWriteError "Stream write error"
    // Copies Count bytes from Source's position (the whole of Source from its start when Count is 0).
    int64_t CopyFrom(TStream &Source, int64_t Count);

    uint8_t ReadByte();
    uint16_t ReadWord();     // little-endian
    int32_t ReadInt32();     // little-endian
    void WriteByte(uint8_t Value);
    void WriteWord(uint16_t Value);
    void WriteInt32(int32_t Value);
};

class TMemoryStream : public TStream {
public:
    int64_t Read(void *Buffer, int64_t Count) override;
    int64_t Write(const void *Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() override { return int64_t(FData.size()); }
    void SetSize(int64_t NewSize) override;

    void Clear();
    // Makes room for Capacity bytes without changing the size: a stream whose final size is
    // known roughly then grows without copying (memory not written to is never touched).
    void Reserve(int64_t Capacity);
    uint8_t *Memory() { return FData.data(); }
    const uint8_t *Memory() const { return FData.data(); }
    const std::vector<uint8_t> &Bytes() const { return FData; }

    void LoadFromStream(TStream &Stream);
    void SaveToStream(TStream &Stream);
    void LoadFromFile(const String &FileName);
    void SaveToFile(const String &FileName);

private:
    std::vector<uint8_t> FData;
    int64_t FPosition = 0;
};

enum : unsigned {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmCreate = 0xFF00,
};

class TFileStream : public TStream {
public:
    // fmCreate creates or truncates (EFCreateError "Cannot create file "name""); the open modes
    // need an existing file (EFOpenError "Cannot open file "name"").
    TFileStream(const String &FileName, unsigned Mode);
    ~TFileStream() override;
    TFileStream(const TFileStream &) = delete;
    TFileStream &operator=(const TFileStream &) = delete;

    int64_t Read(void *Buffer, int64_t Count) override;
    int64_t Write(const void *Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    void SetSize(int64_t NewSize) override;
    const String &FileName() const { return FFileName; }

private:
    String FFileName;
    std::FILE *FFile = nullptr;
};

// A read-only stream over bytes owned by someone else.
class TBytesStream : public TStream {
public:
    TBytesStream(const void *Data, int64_t Size) : FData(static_cast<const uint8_t *>(Data)), FSize(Size) {}
    int64_t Read(void *Buffer, int64_t Count) override;
    int64_t Write(const void *Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() override { return FSize; }

private:
    const uint8_t *FData;
    int64_t FSize;
    int64_t FPosition = 0;
};
