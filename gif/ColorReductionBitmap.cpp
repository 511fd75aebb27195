/*
 * Converts platform bitmaps to and from the raw pixel buffers of colour reduction. TDIBReader
 * switches a bitmap in place to one pixel format and exposes its rows. TDIBWriter keeps its rows
 * in a bottom-up buffer that the first ScanLine or Finish allocates. Finish wraps that buffer in
 * an in-memory BMP file and loads it into the target bitmap. ReduceColors chains the two around
 * ReduceColorBuffer: 24-bit rows go in, 8-bit indexes come out.
 */
#include "ColorReductionBitmap.h"

#include "gif/codec/GIFTypes.h"
#include "gif/codec/Quantize.h"

#include <cstring>
#include <new>

// ---- reader -------------------------------------------------------------------------------

TDIBReader::TDIBReader(TBitmap &Bitmap, TPixelFormat PixelFormat) : FBitmap(Bitmap)
{
    if (PixelFormat == pfDevice)
        throw GIFException(sInvalidPixelFormat);
    // The caller's bitmap itself is converted, and only when its format differs.
    if (FBitmap.PixelFormat() != PixelFormat)
        FBitmap.SetPixelFormat(PixelFormat);
}

TRGBImageView TDIBReader::View() const
{
    if (FBitmap.Empty())
        return {};
    const TBitmap &B = FBitmap;
    // Row 0's address with RowBytes as the step between rows.
    return {B.Width(), B.Height(), B.ScanLine(0), std::ptrdiff_t(B.RowBytes())};
}

// ---- writer -------------------------------------------------------------------------------

TDIBWriter::TDIBWriter(TBitmap &Bitmap, const TPalette &Palette, int Height, int Width, TPixelFormat PixelFormat)
    : FBitmap(Bitmap), FPalette(Palette), FHeight(Height), FWidth(Width)
{
    if (PixelFormat != pf8bit && PixelFormat != pf24bit)
        throw GIFException(sInvalidPixelFormat);
    if (Width <= 0 || Height <= 0)
        throw GIFException(sBadDimension);
    FBits = PixelFormatBits(PixelFormat);
    // The 8-bit colour table has exactly 256 entries, so extra colours are dropped.
    if (FPalette.size() > 256)
        FPalette.resize(256);
}

void TDIBWriter::CreateDIB()
{
    FStride = BytesPerScanLine(FWidth, FBits);
    // FStride is 64-bit, so the product cannot overflow int for large images.
    const int64_t Size = FStride * FHeight;
    try {
        // An oversized image is treated as a failed allocation: both end as EOutOfMemory.
        if (Size > MaxBitmapBytes)
            throw std::bad_alloc();
        FPixels.assign(size_t(Size), 0);
    } catch (const std::bad_alloc &) {
        throw EOutOfMemory(sOutOfMemDIB);
    }
}

uint8_t *TDIBWriter::ScanLine(int Row)
{
    if (FPixels.empty())
        CreateDIB();
    if (Row < 0 || Row >= FHeight)
        throw EInvalidGraphicOperation("Scan line index out of range");
    if (FPixels.empty())
        throw GIFException(sNoDIB);
    // Rows are stored bottom-up. With Height 3, Row 0 lies at offset 2 * FStride and Row 2 at
    // offset 0.
    return FPixels.data() + (FHeight - 1 - Row) * FStride;
}

// Little-endian, low byte first: Value 40 with Bytes 4 gives 0x28 0 0 0.
static void PutLE(std::vector<uint8_t> &Out, uint64_t Value, int Bytes)
{
    for (int I = 0; I < Bytes; ++I)
        Out.push_back(uint8_t(Value >> (8 * I)));
}

// Information header (40 bytes, bottom-up rows, no compression) and, for 8 bits, a colour table of
// 256 entries: the palette's colours, then zeros.
std::vector<uint8_t> TDIBWriter::InfoHeader() const
{
    std::vector<uint8_t> H;
    PutLE(H, 40, 4);
    PutLE(H, uint32_t(FWidth), 4);
    // A positive height marks bottom-up rows in BMP.
    PutLE(H, uint32_t(FHeight), 4);
    PutLE(H, 1, 2);
    PutLE(H, uint32_t(FBits), 2);
    PutLE(H, 0, 4);
    PutLE(H, uint32_t(FStride * FHeight), 4);
    PutLE(H, 0, 8); // resolution
    // Colours used; the last field is the count of important colours, here the palette's size.
    PutLE(H, FBits == 8 ? 256 : 0, 4);
    PutLE(H, FBits == 8 ? uint32_t(FPalette.size()) : 0, 4);
    if (FBits == 8)
        for (size_t I = 0; I < 256; ++I) {
            TPaletteEntry E = I < FPalette.size() ? FPalette[I] : TPaletteEntry{};
            // BMP colour entries are blue, green, red, then a reserved zero.
            H.insert(H.end(), {E.peBlue, E.peGreen, E.peRed, 0});
        }
    return H;
}

void TDIBWriter::Finish()
{
    if (FPixels.empty())
        CreateDIB();
    std::vector<uint8_t> Info = InfoHeader();
    std::vector<uint8_t> File = {'B', 'M'};
    // File size is the 14-byte file header plus the info header (with its table) plus the pixels;
    // the field after the reserved zero is the offset of the pixels.
    PutLE(File, uint32_t(14 + Info.size() + FPixels.size()), 4);
    PutLE(File, 0, 4);
    PutLE(File, uint32_t(14 + Info.size()), 4);
    TMemoryStream Stream;
    Stream.WriteBuffer(File.data(), int64_t(File.size()));
    Stream.WriteBuffer(Info.data(), int64_t(Info.size()));
    Stream.WriteBuffer(FPixels.data(), int64_t(FPixels.size()));
    Stream.SetPosition(0);
    // The bitmap's own loader builds the image from the assembled file.
    FBitmap.LoadFromStream(Stream);
}

// ---- reduction ----------------------------------------------------------------------------

std::unique_ptr<TBitmap> ReduceColors(TBitmap &Bitmap, TColorReduction ColorReduction, TDitherMode DitherMode,
                                      int ReductionBits, const TPalette *CustomPalette)
{
    auto Result = std::make_unique<TBitmap>();
    if (ColorReduction == rmNone) {
        // The copy is converted, not Bitmap.
        Result->Assign(&Bitmap);
        Result->SetPixelFormat(pf24bit);
        return Result;
    }
    TDIBReader Reader(Bitmap, pf24bit);
    TRGBImageView Source = Reader.View();
    TIndexedImage Indexed;
    // A failed reduction returns the still empty Result.
    if (!ReduceColorBuffer(Source, ColorReduction, DitherMode, ReductionBits, CustomPalette, Indexed))
        return Result;
    TDIBWriter Writer(*Result, Indexed.Palette, Indexed.Height, Indexed.Width, pf8bit);
    for (int Y = 0; Y < Indexed.Height; ++Y)
        std::memcpy(Writer.ScanLine(Y), Indexed.Pixels.data() + size_t(Y) * size_t(Indexed.Width), size_t(Indexed.Width));
    Writer.Finish();
    return Result;
}

TPalette CreateOptimizedPaletteFromManyBitmaps(const std::vector<TBitmap *> &Bitmaps, int Colors, int ColorBits,
                                               bool Windows)
{
    std::vector<TRGBImageView> Views;
    for (TBitmap *Bitmap : Bitmaps)
        if (Bitmap)
            Views.push_back(TDIBReader(*Bitmap, pf24bit).View());
    return CreateOptimizedPalette(Views, Colors, ColorBits, Windows);
}
