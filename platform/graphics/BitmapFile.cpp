// The BMP file format: a 14-byte file header, an information header (the 12-byte core form or the
// 40-byte form and its longer versions), optional colour masks, a colour table and the pixel rows.
// Every number read from the data is checked before it sizes anything.

#include "Bitmap.h"
#include "BitmapPixels.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// ValidateHeader rejects codes above BI_BITFIELDS and ties the rest to bit counts: run-length 8 to
// 8 bits, run-length 4 to 4 bits, masks to 16 and 32 bits.
constexpr uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3;
// Run-length images may declare at most the base plus so many pixels per data byte: 1000 bytes of
// data allow 4194304 + 4096000 = 8290304 pixels.
constexpr int64_t MaxRlePixelsBase = int64_t(1) << 22, MaxRlePixelsPerByte = 4096;
constexpr int FileHeaderSize = 14, CoreHeaderSize = 12, InfoHeaderSize = 40, MaxInfoHeaderSize = 124;

[[noreturn]] void Invalid(const String &Detail)
{
    throw EInvalidGraphic("Invalid bitmap: " + Detail);
}

uint16_t Word(const uint8_t *P) { return uint16_t(P[0] | (P[1] << 8)); }
uint32_t DWord(const uint8_t *P) { return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24; }
void PutWord(uint8_t *P, uint16_t V) { P[0] = uint8_t(V); P[1] = uint8_t(V >> 8); }
void PutDWord(uint8_t *P, uint32_t V) { for (int I = 0; I < 4; ++I) P[I] = uint8_t(V >> (8 * I)); }

std::vector<uint8_t> ReadBytes(TStream &Stream, int64_t Count, const char *What)
{
    // The count is checked against the stream's remainder before the buffer is sized, so a bogus
    // length raises EInvalidGraphic rather than allocating.
    if (Count < 0 || Count > Stream.Remaining())
        Invalid(String(What) + " truncated");
    std::vector<uint8_t> Bytes(static_cast<size_t>(Count));
    Stream.ReadBuffer(Bytes.data(), Count);
    return Bytes;
}

struct TDibHeader {
    int64_t Width = 0;
    int64_t Height = 0; // rows, always positive
    bool TopDown = false;
    int Bits = 0;
    uint32_t Compression = BI_RGB;
    uint32_t SizeImage = 0;
    uint32_t ColorsUsed = 0;
    int HeaderSize = 0;
    uint32_t Masks[3] = {0, 0, 0}; // red, green, blue
};

// H includes the size field, so offsets match the file. The core form stores unsigned 16-bit
// sizes, longer forms signed 32-bit ones; masks are taken from the header only when it is at least
// 52 bytes.
TDibHeader ParseHeader(const std::vector<uint8_t> &H)
{
    TDibHeader D;
    D.HeaderSize = int(H.size());
    int64_t Height;
    if (D.HeaderSize == CoreHeaderSize) {
        D.Width = Word(&H[4]);
        Height = Word(&H[6]);
        D.Bits = Word(&H[10]);
    } else {
        D.Width = int32_t(DWord(&H[4]));
        Height = int32_t(DWord(&H[8]));
        D.Bits = Word(&H[14]);
        D.Compression = DWord(&H[16]);
        D.SizeImage = DWord(&H[20]);
        D.ColorsUsed = DWord(&H[32]);
        if (D.HeaderSize >= 52)
            for (int I = 0; I < 3; ++I)
                D.Masks[I] = DWord(&H[40 + 4 * I]);
    }
    // In 64 bits a stored -2147483648 negates without overflow; ValidateHeader then refuses that
    // many rows.
    D.TopDown = Height < 0;
    D.Height = Height < 0 ? -Height : Height;
    return D;
}

void ValidateHeader(const TDibHeader &D)
{
    if (D.Width <= 0 || D.Height <= 0)
        Invalid("bad dimensions");
    const int B = D.Bits;
    if (B != 1 && B != 4 && B != 8 && B != 16 && B != 24 && B != 32)
        Invalid("unsupported bit count " + std::to_string(B));
    const uint32_t C = D.Compression;
    if (C > BI_BITFIELDS || (C == BI_RLE8 && B != 8) || (C == BI_RLE4 && B != 4) ||
        (C == BI_BITFIELDS && B != 16 && B != 32))
        Invalid("unsupported compression " + std::to_string(C));
    if (D.TopDown && (C == BI_RLE8 || C == BI_RLE4))
        Invalid("compressed bitmaps cannot be top-down");
    // 16-bit pixels decode into a 24-bit bitmap, so both sizes must fit. Width 10000 at 16 bits
    // with 9000 rows decodes to 30000-byte rows, 270000000 bytes, above 268435456, so it is
    // refused.
    const int TargetBits = B == 16 ? 24 : B;
    if (BytesPerScanLine(D.Width, TargetBits) * D.Height > MaxBitmapBytes ||
        BytesPerScanLine(D.Width, B) * D.Height > MaxBitmapBytes)
        Invalid("image too large");
}

// Colour masks of 16- and 32-bit pixels: from the header, after a 40-byte header, or the defaults.
void ReadMasks(TStream &Stream, TDibHeader &D)
{
    // Only a 40-byte header is followed by separate masks. Unmasked 16-bit pixels get five bits
    // per channel, 32-bit ones a byte each.
    if (D.Compression == BI_BITFIELDS && D.HeaderSize == InfoHeaderSize) {
        const auto M = ReadBytes(Stream, 12, "colour masks");
        for (int I = 0; I < 3; ++I)
            D.Masks[I] = DWord(&M[size_t(4 * I)]);
    } else if (D.Compression != BI_BITFIELDS) {
        D.Masks[0] = D.Bits == 16 ? 0x7C00 : 0xFF0000;
        D.Masks[1] = D.Bits == 16 ? 0x03E0 : 0x00FF00;
        D.Masks[2] = D.Bits == 16 ? 0x001F : 0x0000FF;
    }
}

// Colour table entries present: the declared count (all 2^bits when 0), no more than 2^bits and
// no more than fit before the pixel data.
TPalette ReadColorTable(TStream &Stream, const TDibHeader &D, int64_t PixelOffset)
{
    if (D.Bits > 8)
        return {};
    const int EntrySize = D.HeaderSize == CoreHeaderSize ? 3 : 4;
    const int64_t Max = int64_t(1) << D.Bits;
    // ColorsUsed 300 on 8 bits gives 256; pixel data starting 64 bytes after the table with 4-byte
    // entries cuts that to 16.
    int64_t Count = D.ColorsUsed == 0 ? Max : std::min<int64_t>(D.ColorsUsed, Max);
    if (PixelOffset >= 0)
        Count = std::min(Count, std::max<int64_t>(0, (PixelOffset - Stream.Position()) / EntrySize));
    const auto Bytes = ReadBytes(Stream, Count * EntrySize, "colour table");
    TPalette Palette(static_cast<size_t>(Count));
    for (size_t I = 0; I < Palette.size(); ++I) {
        const uint8_t *P = &Bytes[I * size_t(EntrySize)];
        // Stored blue, green, red; the entry becomes red, green, blue, 0.
        Palette[I] = {P[2], P[1], P[0], 0};
    }
    return Palette;
}

TPixelFormat FormatForBits(int Bits)
{
    switch (Bits) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 32: return pf32bit;
    default: return pf24bit;
    }
}

// One channel of a masked pixel scaled to 0..255.
uint8_t MaskedChannel(uint32_t Pixel, uint32_t Mask)
{
    // A zero mask yields 0, which also keeps the shift loop from running forever. With mask 0x7C00
    // the shift is 10 and the top value 31, so 31 scales to 255 and 16 to 131; 64 bits keep the
    // product from overflowing.
    if (Mask == 0)
        return 0;
    int Shift = 0;
    while (((Mask >> Shift) & 1) == 0)
        ++Shift;
    const uint32_t Max = Mask >> Shift;
    return uint8_t(uint64_t((Pixel & Mask) >> Shift) * 255 / Max);
}

bool StandardMasks(const TDibHeader &D)
{
    // These masks already give blue, green, red and a spare byte, so such rows are copied as they
    // are.
    return D.Bits == 32 && D.Masks[0] == 0xFF0000 && D.Masks[1] == 0xFF00 && D.Masks[2] == 0xFF;
}

void DecodeMaskedRow(const uint8_t *From, uint8_t *To, const TDibHeader &D, int TargetBits)
{
    const int Step = D.Bits / 8;
    for (int64_t X = 0; X < D.Width; ++X) {
        const uint8_t *P = From + X * Step;
        const uint32_t Pixel = Step == 2 ? Word(P) : DWord(P);
        PutTrueColor(To, int(X), TargetBits,
                     RGB(MaskedChannel(Pixel, D.Masks[0]), MaskedChannel(Pixel, D.Masks[1]),
                         MaskedChannel(Pixel, D.Masks[2])));
    }
}

void DecodeUncompressed(const std::vector<uint8_t> &Data, const TDibHeader &D, TBitmap &Target)
{
    const int64_t Stride = BytesPerScanLine(D.Width, D.Bits);
    // 16-bit rows always go through masks into the 24-bit bitmap; otherwise file and bitmap share
    // the bit count, so Stride equals the row size the copy needs.
    const bool Masked = D.Bits == 16 || (D.Bits == 32 && !StandardMasks(D));
    for (int64_t Row = 0; Row < D.Height; ++Row) {
        const uint8_t *From = Data.data() + Row * Stride;
        // Bottom-up files store the last row first: file row 0 of a 100-row image goes to
        // ScanLine(99).
        uint8_t *To = Target.ScanLine(int(D.TopDown ? Row : D.Height - 1 - Row));
        if (Masked)
            DecodeMaskedRow(From, To, D, Target.BitsPerPixel());
        else
            std::memcpy(To, From, size_t(Stride));
    }
}

// Run-length data of 8- or 4-bit bitmaps: runs, absolute blocks, line and picture ends, and
// position deltas; pixels outside the image are dropped and unset pixels keep index 0.
class TRleDecoder {
public:
    // Data and Target must outlive Run; Target must already be sized, with zeroed rows.
    TRleDecoder(const std::vector<uint8_t> &Data, TBitmap &Target, int Bits)
        : FData(Data), FTarget(Target), FBits(Bits) {}

    void Run()
    {
        while (FY < FTarget.Height()) {
            Need(2);
            // Count above 0 repeats Value; Count 0 is an escape chosen by Value: 0 ends the line,
            // 1 the picture, 2 reads a delta, 3 to 255 start an absolute block of that many
            // pixels.
            const int Count = FData[FPos], Value = FData[FPos + 1];
            FPos += 2;
            if (Count > 0)
                Repeat(Count, Value);
            else if (Value == 0)
                NextLine();
            else if (Value == 1)
                return;
            else if (Value == 2)
                Delta();
            else
                Absolute(Value);
        }
    }

private:
    void Need(size_t Count)
    {
        // FPos never passes the end of FData, so this subtraction cannot wrap.
        if (FData.size() - FPos < Count)
            Invalid("compressed data truncated");
    }
    void Put(int Index)
    {
        // Rows count from the bottom, so FY 0 is the last scan line; pixels outside the image are
        // dropped but still advance FX.
        if (FX < FTarget.Width() && FY < FTarget.Height())
            PutPixelIndex(FTarget.ScanLine(FTarget.Height() - 1 - int(FY)), int(FX), FBits, Index);
        ++FX;
    }
    void Repeat(int Count, int Value)
    {
        for (int I = 0; I < Count; ++I)
            Put(FBits == 8 ? Value : (I & 1) ? Value & 0x0F : Value >> 4);
    }
    void NextLine()
    {
        FX = 0;
        ++FY;
    }
    void Delta()
    {
        Need(2);
        // Both offsets are unsigned bytes, so deltas only move right and to later rows; passing
        // the last row ends Run.
        FX += FData[FPos];
        FY += FData[FPos + 1];
        FPos += 2;
    }
    void Absolute(int Count)
    {
        // Two 4-bit pixels share a byte: 5 pixels take 3 bytes, padded to 4; 3 pixels at 8 bits
        // also advance 4.
        const size_t Bytes = FBits == 8 ? size_t(Count) : size_t(Count + 1) / 2;
        Need(Bytes);
        for (int I = 0; I < Count; ++I) {
            const uint8_t B = FData[FPos + (FBits == 8 ? size_t(I) : size_t(I / 2))];
            Put(FBits == 8 ? B : (I & 1) ? B & 0x0F : B >> 4);
        }
        FPos += (Bytes + 1) & ~size_t(1); // blocks are padded to 16 bits
        // Lets a final block whose padding byte is missing end exactly at the data's end.
        FPos = std::min(FPos, FData.size());
    }

    const std::vector<uint8_t> &FData;
    TBitmap &FTarget;
    int FBits;
    size_t FPos = 0;
    int64_t FX = 0;
    int64_t FY = 0;
};

// Reads an information header, masks, colour table and pixels from the stream's position. With
// PixelOffset < 0 the pixels follow the colour table; otherwise they start at that position.
std::unique_ptr<TBitmap> ReadDib(TStream &Stream, int64_t PixelOffset)
{
    // The size field decides how many header bytes follow; accepted are 12 or 40 to 124.
    const auto SizeBytes = ReadBytes(Stream, 4, "information header");
    const uint32_t HeaderSize = DWord(SizeBytes.data());
    if (HeaderSize != CoreHeaderSize && (HeaderSize < InfoHeaderSize || HeaderSize > MaxInfoHeaderSize))
        Invalid("unknown information header size " + std::to_string(HeaderSize));
    auto HeaderBytes = SizeBytes;
    const auto Rest = ReadBytes(Stream, HeaderSize - 4, "information header");
    HeaderBytes.insert(HeaderBytes.end(), Rest.begin(), Rest.end());
    TDibHeader D = ParseHeader(HeaderBytes);
    ValidateHeader(D);
    ReadMasks(Stream, D);
    TPalette Palette = ReadColorTable(Stream, D, PixelOffset);
    if (PixelOffset >= 0) {
        // A file's pixel offset may not point back into the headers already read or past the end
        // of the stream.
        if (PixelOffset < Stream.Position() || PixelOffset > Stream.Size())
            Invalid("bad pixel data offset");
        Stream.SetPosition(PixelOffset);
    }
    const bool Rle = D.Compression == BI_RLE8 || D.Compression == BI_RLE4;
    // Run-length data takes the declared image size, or the rest of the stream when that is 0.
    const int64_t DataSize = !Rle ? BytesPerScanLine(D.Width, D.Bits) * D.Height
                             : D.SizeImage != 0 ? int64_t(D.SizeImage) : Stream.Remaining();
    // Run-length data can claim any size in a few bytes; bound the image by what its data
    // could plausibly describe before allocating it.
    if (Rle && D.Width * D.Height > MaxRlePixelsBase + DataSize * MaxRlePixelsPerByte)
        Invalid("image too large for its compressed data");
    const auto Data = ReadBytes(Stream, DataSize, "pixel data");

    // Palette before size, so SetSize's white fill uses this palette; an empty table read for a
    // palette format leaves the default palette.
    auto Result = std::make_unique<TBitmap>(0, 0, FormatForBits(D.Bits));
    if (D.Bits <= 8)
        Result->SetPalette(Palette);
    Result->SetSize(int(D.Width), int(D.Height));
    if (Rle) {
        // SetSize filled the rows white, but the decoder leaves unset pixels at index 0.
        for (int Y = 0; Y < Result->Height(); ++Y)
            std::memset(Result->ScanLine(Y), 0, size_t(Result->RowBytes()));
        TRleDecoder(Data, *Result, D.Bits).Run();
    } else {
        DecodeUncompressed(Data, D, *Result);
    }
    return Result;
}

std::vector<uint8_t> InfoHeader(const TBitmap &Bitmap, int TableEntries)
{
    std::vector<uint8_t> H(InfoHeaderSize, 0);
    PutDWord(&H[0], InfoHeaderSize);
    PutDWord(&H[4], uint32_t(Bitmap.Width()));
    PutDWord(&H[8], uint32_t(Bitmap.Height()));
    PutWord(&H[12], 1);
    PutWord(&H[14], uint16_t(Bitmap.BitsPerPixel()));
    PutDWord(&H[20], uint32_t(Bitmap.RowBytes() * Bitmap.Height()));
    // Colours-used is 0 for a full table, else the count: 8 bits with 16 entries writes 16, with
    // 256 entries writes 0.
    const bool FullTable = Bitmap.IsPaletteFormat() && TableEntries == (1 << Bitmap.BitsPerPixel());
    PutDWord(&H[32], FullTable ? 0 : uint32_t(TableEntries));
    return H;
}

// Information header, colour table and bottom-up rows.
std::vector<uint8_t> PackedDib(const TBitmap &Bitmap)
{
    const TPalette &Palette = Bitmap.Palette();
    const int Entries = Bitmap.IsPaletteFormat() ? int(Palette.size()) : 0;
    std::vector<uint8_t> Result = InfoHeader(Bitmap, Entries);
    for (int I = 0; I < Entries; ++I)
        Result.insert(Result.end(), {Palette[size_t(I)].peBlue, Palette[size_t(I)].peGreen, Palette[size_t(I)].peRed, 0});
    for (int Y = Bitmap.Height() - 1; Y >= 0; --Y) {
        const uint8_t *Row = Bitmap.ScanLine(Y);
        Result.insert(Result.end(), Row, Row + Bitmap.RowBytes());
    }
    return Result;
}

} // namespace

void TBitmap::LoadFromStream(TStream &Stream)
{
    const int64_t Start = Stream.Position();
    if (Stream.Remaining() == 0) {
        Clear();
        return;
    }
    const auto FileHeader = ReadBytes(Stream, FileHeaderSize, "file header");
    if (FileHeader[0] != 'B' || FileHeader[1] != 'M')
        Invalid("not a BMP file");
    // The offset counts from where the BMP starts in the stream, not from the stream's beginning;
    // ReadDib checks it.
    const int64_t PixelOffset = Start + DWord(&FileHeader[10]);
    auto Loaded = ReadDib(Stream, PixelOffset);
    // Reached only after a complete decode, so malformed data raises and leaves this bitmap
    // unchanged.
    TakePixels(*Loaded);
}

void TBitmap::LoadFromDIB(const void *Data, int64_t Size)
{
    TBytesStream Stream(Data, Size);
    // A packed DIB has no pixel offset; its pixels follow the colour table.
    auto Loaded = ReadDib(Stream, -1);
    TakePixels(*Loaded);
}

std::vector<uint8_t> TBitmap::SaveToDIB()
{
    return Empty() ? std::vector<uint8_t>() : PackedDib(*this);
}

void TBitmap::SaveToStream(TStream &Stream)
{
    if (Empty())
        return;
    const std::vector<uint8_t> Dib = PackedDib(*this);
    const int Entries = IsPaletteFormat() ? int(FPalette.size()) : 0;
    uint8_t Header[FileHeaderSize] = {'B', 'M'};
    PutDWord(&Header[2], uint32_t(FileHeaderSize + Dib.size()));
    // Past both headers and the table as PackedDib lays them out: 4 bits with 16 entries gives 14
    // + 40 + 64 = 118.
    PutDWord(&Header[10], uint32_t(FileHeaderSize + InfoHeaderSize + 4 * Entries));
    Stream.WriteBuffer(Header, FileHeaderSize);
    Stream.WriteBuffer(Dib.data(), int64_t(Dib.size()));
}

void TBitmap::ReadData(TStream &Stream)
{
    const int32_t Size = Stream.ReadInt32();
    if (Size < 0 || Size > Stream.Remaining())
        Invalid("stored size out of range");
    const auto Bytes = ReadBytes(Stream, Size, "stored bitmap");
    // A stream over just these bytes makes the BMP's offsets relative to its start and leaves the
    // outer stream right after them, however much the decode read.
    TBytesStream Data(Bytes.data(), Size);
    LoadFromStream(Data);
}

void TBitmap::WriteData(TStream &Stream)
{
    TMemoryStream Data;
    SaveToStream(Data);
    Stream.WriteInt32(int32_t(Data.Size()));
    Stream.WriteBuffer(Data.Memory(), Data.Size());
}
