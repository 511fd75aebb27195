// Colour reduction at the edge of the GIF unit: platform bitmaps in and out, through a
// device-independent bitmap reader and writer.
#pragma once

#include "gif/codec/ColorReduction.h"

#include "platform/graphics/Bitmap.h"

#include <memory>

// Gives access to a bitmap's rows in one device-independent pixel format (GIFException
// "Unsupported PixelFormat" for pfDevice); the bitmap itself is converted.
class TDIBReader {
public:
    TDIBReader(TBitmap &Bitmap, TPixelFormat PixelFormat);
    uint8_t *ScanLine(int Row) { return FBitmap.ScanLine(Row); }
    // The rows as a 24-bit view (empty for an empty bitmap); only for pf24bit readers.
    TRGBImageView View() const;

private:
    TBitmap &FBitmap;
};

// Collects 8- or 24-bit rows (bottom-up in memory) and stores them into the target bitmap as a
// device-independent bitmap with a 256-entry colour table (8 bits), on Finish.
class TDIBWriter {
public:
    // GIFException "Unsupported PixelFormat" for other than pf8bit/pf24bit, "Invalid image
    // dimensions" for a zero width or height.
    TDIBWriter(TBitmap &Bitmap, const TPalette &Palette, int Height, int Width, TPixelFormat PixelFormat);
    // Address of Row (0 = top); EInvalidGraphicOperation outside 0..Height-1, GIFException "Image
    // has no DIB" without pixel memory.
    uint8_t *ScanLine(int Row);
    // Loads the finished pixels into the target bitmap.
    void Finish();

private:
    void CreateDIB();
    std::vector<uint8_t> InfoHeader() const;

    TBitmap &FBitmap;
    TPalette FPalette;
    int FHeight;
    int FWidth;
    int FBits;
    int64_t FStride = 0;
    std::vector<uint8_t> FPixels;
};

// A new bitmap: Bitmap reduced to 8 bits per pixel with the method's palette, dithered by
// DitherMode (with rmNone, a 24-bit copy). Returns an empty bitmap when the method, its palette or
// the dither mode cannot be used. Bitmap itself is converted to 24 bits.
std::unique_ptr<TBitmap> ReduceColors(TBitmap &Bitmap, TColorReduction ColorReduction, TDitherMode DitherMode,
                                      int ReductionBits, const TPalette *CustomPalette);

// One palette by one quantizer over every bitmap of the list, each read as 24 bits; an empty list
// raises GIFException "Invalid bitmap list".
TPalette CreateOptimizedPaletteFromManyBitmaps(const std::vector<TBitmap *> &Bitmaps, int Colors, int ColorBits,
                                               bool Windows);
