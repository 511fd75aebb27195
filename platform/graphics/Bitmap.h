// TBitmap: pixels in device-independent layout with an optional palette.
//
// Rows are padded to 4 bytes; ScanLine(0) is the top row. 24-bit pixels are stored as blue, green,
// red; 32-bit pixels as blue, green, red and a fourth byte that is not interpreted. 1- and 4-bit
// rows start at the most significant bits of each byte. The palette formats always carry a palette
// (at most 2^bits entries); the true-colour formats may carry one too, which a later switch to a
// palette format maps onto. Files are read and written in the BMP format.
#pragma once

#include "Graphics.h"

#include <cstdint>
#include <memory>
#include <vector>

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf24bit, pf32bit };
enum TTransparentMode { tmAuto, tmFixed };

// Bits per pixel of a pixel format (pfDevice counts as 24 bits).
int PixelFormatBits(TPixelFormat Format);
// Bytes of one row: ((Width * Bits + 31) and not 31) / 8.
int64_t BytesPerScanLine(int64_t Width, int Bits);

// Largest pixel buffer a bitmap will allocate; bigger sizes raise rather than exhaust memory.
constexpr int64_t MaxBitmapBytes = int64_t(1) << 28;

class TBitmap : public TGraphic {
    PLAKORA_CLASS(TBitmap, TGraphic)
public:
    TBitmap();
    TBitmap(int Width, int Height, TPixelFormat Format = pf24bit);
    ~TBitmap() override;

    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    void SetWidth(int Value) override { SetSize(Value, FHeight); }
    void SetHeight(int Value) override { SetSize(FWidth, Value); }
    // Keeps the pixels of the common top-left area; new pixels are white (or the palette entry
    // closest to white). Raises EInvalidGraphicOperation for negative or too large sizes.
    void SetSize(int Width, int Height);
    bool Empty() const override { return FWidth == 0 || FHeight == 0; }

    // pfDevice answers as pf24bit. Changing the format converts the pixels: towards a palette
    // format each pixel takes the nearest entry of the palette the bitmap carries when that has
    // at most 2^bits entries, else of DefaultPalette(bits); indexes that fit are kept as they are.
    TPixelFormat PixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TPixelFormat Value);
    int BitsPerPixel() const { return PixelFormatBits(FPixelFormat); }
    bool IsPaletteFormat() const { return BitsPerPixel() <= 8; }
    int64_t RowBytes() const { return BytesPerScanLine(FWidth, BitsPerPixel()); }

    // Row memory; EInvalidGraphicOperation "Scan line index out of range" outside 0..Height-1.
    uint8_t *ScanLine(int Row);
    const uint8_t *ScanLine(int Row) const;

    // The colour table. Setting it does not move pixels; on a palette format it is cut to 2^bits
    // entries, and an empty palette there means the default one.
    const TPalette &Palette() const { return FPalette; }
    void SetPalette(const TPalette &Value);

    // One pixel as a colour (palette resolved; indexes past the palette read black), and written
    // from a colour (nearest palette entry on palette formats). Outside the bitmap: Get answers
    // clNone (-1 for system colours is never produced), Set does nothing.
    TColor PixelColor(int X, int Y) const;
    void SetPixelColor(int X, int Y, TColor Color);

    // Monochrome: a 1-bit bitmap. Setting it converts to pf1bit with black and white, clearing it
    // converts to pf24bit.
    bool Monochrome() const { return FPixelFormat == pf1bit; }
    void SetMonochrome(bool Value);

    // With tmAuto the transparent colour is the bottom-left pixel's; setting a colour selects tmFixed.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor Value);
    TTransparentMode TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode Value);

    void Assign(const TGraphic *Source) override;
    // As Assign from Source, but takes Source's pixel buffer rather than copying it; Source is
    // left empty.
    void AssignMoved(TBitmap &Source);
    // Frees the pixels; the pixel format and palette stay.
    void Clear();

    // BMP file format. Loading reads one bitmap from the stream's position and leaves the stream
    // after its pixel data; an empty remainder gives an empty bitmap. Malformed data raises
    // EInvalidGraphic. Saving writes a bottom-up BMP with a 40-byte information header; an empty
    // bitmap writes nothing.
    void LoadFromStream(TStream &Stream) override;
    void SaveToStream(TStream &Stream) override;
    // A packed device-independent bitmap: information header, colour table, pixels (no file header).
    void LoadFromDIB(const void *Data, int64_t Size);
    // In a picture's form-stream data a bitmap is its BMP file preceded by a 32-bit byte count.
    void ReadData(TStream &Stream) override;
    void WriteData(TStream &Stream) override;
    std::vector<uint8_t> SaveToDIB();

    // Marks the pixels changed after direct writes through ScanLine.
    void Modify() { Changed(); }

    // A canvas drawing into this bitmap; it lives as long as the bitmap. Drawing on a palette
    // format maps the drawn colours to their nearest palette entries.
    TCanvas *Canvas();
    // Stretches the bitmap into Rect; with Transparent set, pixels of TransparentColor are left out.
    void Draw(TCanvas &Canvas, const TRect &Rect) override;

private:
    // Installs a zeroed pixel buffer of that geometry and answers the old one; raises (changing
    // nothing) for negative or too large sizes.
    std::vector<uint8_t> Allocate(int Width, int Height, TPixelFormat Format);
    void FillWhite();
    void ConvertPixels(TPixelFormat Target, const TPalette &TargetPalette);
    // Takes Source's size, format, palette and pixels; transparency settings stay.
    void TakePixels(TBitmap &Source);

    int FWidth = 0;
    int FHeight = 0;
    TPixelFormat FPixelFormat = pf24bit;
    TPalette FPalette;
    std::vector<uint8_t> FBits;
    TTransparentMode FTransparentMode = tmAuto;
    TColor FTransparentColor = clDefault;
    std::unique_ptr<TCanvas> FCanvas;
};
