/*
 * Pixel access within single rows: PixelRowReader turns a pixel into its palette index and colour,
 * and PixelRowWriter stores colours back as true-colour bytes or as the nearest entry of its
 * palette, caching those answers. Both hold their palette by reference, so it must outlive them.
 */
#include "BitmapPixels.h"

#include <cstring>

void CopyPixels(const uint8_t *From, uint8_t *To, int Count, int Bits)
{
    if (Bits >= 8) {
        // Whole bytes copy at once; below 8 bits pixels go one by one, so bits past Count in the
        // last byte stay as they were.
        std::memcpy(To, From, size_t(Count) * size_t(Bits / 8));
        return;
    }
    for (int X = 0; X < Count; ++X)
        PutPixelIndex(To, X, Bits, GetPixelIndex(From, X, Bits));
}

TPixelValue PixelRowReader::Pixel(const uint8_t *Row, int X) const
{
    if (FBits > 8) {
        const uint8_t *P = Row + X * (FBits / 8);
        return {-1, RGB(P[2], P[1], P[0])};
    }
    const int Index = GetPixelIndex(Row, X, FBits);
    const TColor Color = size_t(Index) < FPalette.size() ? PaletteColor(FPalette[size_t(Index)]) : clBlack;
    return {Index, Color};
}

void PixelRowReader::Read(const uint8_t *Row, std::vector<TPixelValue> &Out) const
{
    for (size_t X = 0; X < Out.size(); ++X)
        Out[X] = Pixel(Row, int(X));
}

int PixelRowWriter::Nearest(TColor Rgb)
{
    // Adding 1 keeps black's key from matching an unused slot; the wrapped 32-bit product shifted
    // by 20 leaves 12 bits, one of the 4096 slots.
    const uint32_t Key = uint32_t(Rgb & 0xFFFFFF) + 1;
    const size_t Slot = (Key * 2654435761u) >> 20;
    if (FCacheKeys[Slot] == Key)
        return FCacheIndexes[Slot];
    const int Index = NearestPaletteIndex(FPalette, GetRValue(Rgb), GetGValue(Rgb), GetBValue(Rgb));
    FCacheKeys[Slot] = Key;
    // A negative answer is stored as index 0.
    FCacheIndexes[Slot] = uint8_t(Index < 0 ? 0 : Index);
    return FCacheIndexes[Slot];
}

void PixelRowWriter::PutColor(uint8_t *Row, int X, TColor Rgb)
{
    if (FBits <= 8) {
        PutPixelIndex(Row, X, FBits, Nearest(Rgb));
        return;
    }
    PutTrueColor(Row, X, FBits, Rgb);
}

void PixelRowWriter::Write(const std::vector<TPixelValue> &Pixels, uint8_t *Row, bool KeepIndexes)
{
    for (size_t X = 0; X < Pixels.size(); ++X) {
        const TPixelValue &Pixel = Pixels[X];
        // Indexes beyond this palette, and true-colour pixels with index -1, go by their colour
        // instead.
        if (KeepIndexes && Pixel.Index >= 0 && size_t(Pixel.Index) < FPalette.size())
            PutPixelIndex(Row, int(X), FBits, Pixel.Index);
        else
            PutColor(Row, int(X), Pixel.Color);
    }
}
