/*
 * Stores a bitmap's pixels in one byte vector of rows padded to 4-byte multiples, with a pixel
 * format and a palette for the 1, 4 and 8 bit formats. pfDevice is always stored as pf24bit.
 * Allocate is the only place storage is swapped in. SetSize and ConvertPixels call it and then
 * fill or copy from the old rows it hands back. Pixel reads and writes go through the row readers,
 * row writers and palette lookups of BitmapPixels. Every change that reaches the pixels, palette
 * or transparency ends in Changed().
 */
#include "Bitmap.h"

#include "BitmapPixels.h"
#include "Canvas.h"

#include <algorithm>
#include <cstring>

// Unlisted values also fall through to 24.
int PixelFormatBits(TPixelFormat Format)
{
    switch (Format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf32bit: return 32;
    case pfDevice:
    case pf24bit: break;
    }
    return 24;
}

int64_t BytesPerScanLine(int64_t Width, int Bits)
{
    // Rounds each row up to a multiple of 32 bits. For example, width 10 at 24 bits is 240 bits,
    // rounded to 256, giving 32 bytes; width 10 at 1 bit is rounded to 32 bits, giving 4 bytes.
    return ((Width * Bits + 31) & ~int64_t(31)) / 8;
}

namespace {

TPixelFormat Normalized(TPixelFormat Format)
{
    return Format == pfDevice ? pf24bit : Format;
}

// The palette a bitmap of Bits bits gets from its current one: that one when it fits, else the
// default palette.
TPalette FittedPalette(const TPalette &Current, int Bits)
{
    // Formats above 8 bits keep the current palette unchanged. Palette formats keep it only if it
    // is non-empty and has at most 2^Bits entries, so a 20-entry palette on a 4-bit bitmap gives
    // way to the 16-entry default.
    if (Bits > 8 || (!Current.empty() && Current.size() <= (size_t(1) << Bits)))
        return Current;
    return DefaultPalette(Bits);
}

} // namespace

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int Width, int Height, TPixelFormat Format)
{
    FPixelFormat = Normalized(Format);
    // The format is set before SetSize so that Allocate sizes rows for it. Passing an empty
    // palette gives palette formats their default palette.
    FPalette = FittedPalette({}, BitsPerPixel());
    SetSize(Width, Height);
}

std::vector<uint8_t> TBitmap::Allocate(int Width, int Height, TPixelFormat Format)
{
    // Nothing changes before the checks pass, so a throw leaves the bitmap as it was. The old bits
    // are swapped out and returned for the caller to copy from.
    if (Width < 0 || Height < 0)
        throw EInvalidGraphicOperation("Invalid bitmap size");
    // Computed in 64 bits, so a large width times height is checked against the limit rather than
    // overflowing int.
    const int64_t Bytes = BytesPerScanLine(Width, PixelFormatBits(Format)) * Height;
    if (Bytes > MaxBitmapBytes)
        throw EInvalidGraphicOperation("Bitmap too large");
    std::vector<uint8_t> Bits(static_cast<size_t>(Bytes), 0);
    std::swap(Bits, FBits);
    FWidth = Width;
    FHeight = Height;
    FPixelFormat = Format;
    return Bits;
}

void TBitmap::FillWhite()
{
    if (!IsPaletteFormat()) {
        // True-colour rows get 0xFF over their 3 or 4 byte pixels only.
        const size_t PixelBytes = size_t(FWidth) * size_t(BitsPerPixel() / 8);
        for (int Y = 0; Y < FHeight; ++Y)
            std::memset(ScanLine(Y), 0xFF, PixelBytes); // padding stays 0
        return;
    }
    // Whole bytes get the white index repeated; a last partial byte is set pixel by pixel, so
    // the bits past the row's end stay 0.
    const int White = std::max(0, NearestPaletteIndex(FPalette, 255, 255, 255));
    const int Bits = BitsPerPixel();
    uint8_t Pattern = 0;
    // Repeats the white index in every Bits-wide field: 4-bit index 7 gives 0x77, and 1-bit index
    // 1 gives 0xFF.
    for (int Shift = 0; Shift < 8; Shift += Bits)
        Pattern = uint8_t(Pattern | (White << Shift));
    const int64_t RowBits = int64_t(FWidth) * Bits;
    const size_t WholeBytes = size_t(RowBits / 8);
    // The first pixel not covered by whole bytes. At 1 bit and width 10, one whole byte covers
    // pixels 0 to 7, and pixels 8 and 9 are set one by one.
    const int FirstPartial = int(WholeBytes * 8 / size_t(Bits));
    for (int Y = 0; Y < FHeight; ++Y) {
        uint8_t *Row = ScanLine(Y);
        std::memset(Row, Pattern, WholeBytes);
        for (int X = FirstPartial; X < FWidth; ++X)
            PutPixelIndex(Row, X, Bits, White);
    }
}

void TBitmap::SetSize(int Width, int Height)
{
    // The same size returns without reallocating or calling Changed.
    if (Width == FWidth && Height == FHeight)
        return;
    const int OldWidth = FWidth, OldHeight = FHeight;
    // Read before Allocate overwrites FWidth.
    const int64_t OldRowBytes = RowBytes();
    const std::vector<uint8_t> OldBits = Allocate(Width, Height, FPixelFormat);
    // New rows start white, then the overlap is copied row by row, so growing pads with white and
    // shrinking crops.
    FillWhite();
    const int CommonWidth = std::min(OldWidth, Width);
    for (int Y = 0; Y < std::min(OldHeight, Height); ++Y)
        CopyPixels(OldBits.data() + Y * OldRowBytes, ScanLine(Y), CommonWidth, BitsPerPixel());
    Changed();
}

uint8_t *TBitmap::ScanLine(int Row)
{
    // Delegates to the const overload so both share the range check.
    return const_cast<uint8_t *>(static_cast<const TBitmap *>(this)->ScanLine(Row));
}

const uint8_t *TBitmap::ScanLine(int Row) const
{
    // Any row outside 0..FHeight-1 throws, so an empty bitmap has no scan lines.
    if (Row < 0 || Row >= FHeight)
        throw EInvalidGraphicOperation("Scan line index out of range");
    return FBits.data() + Row * RowBytes();
}

void TBitmap::SetPalette(const TPalette &Value)
{
    // Palette formats take at most 2^bits entries, and an empty palette there is replaced by the
    // default.
    const size_t Limit = IsPaletteFormat() ? size_t(1) << BitsPerPixel() : MaxPaletteEntries;
    FPalette.assign(Value.begin(), Value.begin() + std::min(Value.size(), Limit));
    if (FPalette.empty() && IsPaletteFormat())
        FPalette = DefaultPalette(BitsPerPixel());
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat Value)
{
    // Normalizing first means switching between pfDevice and pf24bit does nothing.
    Value = Normalized(Value);
    if (Value == FPixelFormat)
        return;
    ConvertPixels(Value, FittedPalette(FPalette, PixelFormatBits(Value)));
    Changed();
}

// Each old row is read into per-pixel values with the old palette, then written in the target
// format. SamePalette is true only when both formats use palettes and the palettes are equal.
void TBitmap::ConvertPixels(TPixelFormat Target, const TPalette &TargetPalette)
{
    const TPalette OldPalette = FPalette;
    const int OldBitCount = BitsPerPixel();
    const int64_t OldRowBytes = RowBytes();
    const std::vector<uint8_t> OldBits = Allocate(FWidth, FHeight, Target);
    FPalette = TargetPalette;
    PixelRowReader Reader(OldBitCount, OldPalette);
    PixelRowWriter Writer(BitsPerPixel(), FPalette);
    const bool SamePalette = IsPaletteFormat() && OldBitCount <= 8 && OldPalette == FPalette;
    std::vector<TPixelValue> Row(static_cast<size_t>(FWidth));
    for (int Y = 0; Y < FHeight; ++Y) {
        Reader.Read(OldBits.data() + Y * OldRowBytes, Row);
        Writer.Write(Row, ScanLine(Y), SamePalette);
    }
}

TColor TBitmap::PixelColor(int X, int Y) const
{
    if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight)
        return clNone;
    return PixelRowReader(BitsPerPixel(), FPalette).Pixel(ScanLine(Y), X).Color;
}

void TBitmap::SetPixelColor(int X, int Y, TColor Color)
{
    // Out-of-range writes are ignored and do not call Changed.
    if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight)
        return;
    // The colour is resolved to RGB first; palette formats then store the nearest palette index.
    const TColor Rgb = ColorToRGB(Color);
    if (IsPaletteFormat())
        PutPixelIndex(ScanLine(Y), X, BitsPerPixel(),
                      std::max(0, NearestPaletteIndex(FPalette, GetRValue(Rgb), GetGValue(Rgb), GetBValue(Rgb))));
    else
        PutTrueColor(ScanLine(Y), X, BitsPerPixel(), Rgb);
    Changed();
}

void TBitmap::SetMonochrome(bool Value)
{
    if (Value == Monochrome())
        return;
    if (Value)
        ConvertPixels(pf1bit, MonochromePalette());
    else
        ConvertPixels(pf24bit, FPalette);
    Changed();
}

TColor TBitmap::TransparentColor() const
{
    // A fixed colour is answered as RGB. Otherwise the answer is the first pixel of the last row,
    // or clDefault when the bitmap is empty.
    if (FTransparentMode == tmFixed && FTransparentColor != clDefault)
        return ColorToRGB(FTransparentColor);
    if (Empty())
        return clDefault;
    return PixelColor(0, FHeight - 1);
}

void TBitmap::SetTransparentColor(TColor Value)
{
    FTransparentColor = Value;
    // Setting clDefault switches to automatic mode.
    FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode Value)
{
    if (Value == FTransparentMode)
        return;
    if (Value == tmAuto)
        FTransparentColor = clDefault;
    else
        FTransparentColor = TransparentColor();
    FTransparentMode = Value;
    Changed();
}

// Self-assignment does nothing and null clears. Sources that are not TBitmap go to
// TGraphic::Assign.
void TBitmap::Assign(const TGraphic *Source)
{
    if (Source == this)
        return;
    if (Source == nullptr) {
        Clear();
        return;
    }
    const auto *Other = dynamic_cast<const TBitmap *>(Source);
    if (Other == nullptr)
        return TGraphic::Assign(Source);
    FWidth = Other->FWidth;
    FHeight = Other->FHeight;
    FPixelFormat = Other->FPixelFormat;
    FPalette = Other->FPalette;
    FBits = Other->FBits;
    FTransparentMode = Other->FTransparentMode;
    FTransparentColor = Other->FTransparentColor;
    TGraphic::SetTransparent(Other->Transparent());
    Changed();
}

void TBitmap::AssignMoved(TBitmap &Source)
{
    if (&Source == this)
        return;
    FTransparentMode = Source.FTransparentMode;
    FTransparentColor = Source.FTransparentColor;
    TGraphic::SetTransparent(Source.Transparent());
    // Pixels are moved, not copied. Source ends up 0 by 0 without a Changed call.
    TakePixels(Source);
}

void TBitmap::TakePixels(TBitmap &Source)
{
    FWidth = Source.FWidth;
    FHeight = Source.FHeight;
    FPixelFormat = Source.FPixelFormat;
    FPalette = std::move(Source.FPalette);
    FBits = std::move(Source.FBits);
    Source.FWidth = Source.FHeight = 0;
    Changed();
}

// The palette and pixel format are kept.
void TBitmap::Clear()
{
    FBits.clear();
    FWidth = FHeight = 0;
    Changed();
}
