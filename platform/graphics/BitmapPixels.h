// Reading and writing single pixels of device-independent rows, for the platform's own bitmap
// code (format conversion, file codecs, pixel access).
#pragma once

#include "Graphics.h"

#include <array>
#include <cstdint>
#include <vector>

// A pixel as read from a row: its palette index (-1 for true-colour rows) and its colour.
struct TPixelValue {
    int Index = -1;
    TColor Color = clBlack;
};

inline int GetPixelIndex(const uint8_t *Row, int X, int Bits)
{
    switch (Bits) {
    case 1: return (Row[X >> 3] >> (7 - (X & 7))) & 1;
    case 4: return (Row[X >> 1] >> ((X & 1) ? 0 : 4)) & 0x0F;
    default: return Row[X];
    }
}

inline void PutPixelIndex(uint8_t *Row, int X, int Bits, int Index)
{
    switch (Bits) {
    case 1: {
        const uint8_t Mask = uint8_t(0x80 >> (X & 7));
        Row[X >> 3] = uint8_t((Row[X >> 3] & ~Mask) | (Index & 1 ? Mask : 0));
        break;
    }
    case 4: {
        const int Shift = (X & 1) ? 0 : 4;
        Row[X >> 1] = uint8_t((Row[X >> 1] & ~(0x0F << Shift)) | ((Index & 0x0F) << Shift));
        break;
    }
    default: Row[X] = uint8_t(Index);
    }
}

// Writes a colour into a 24- or 32-bit row (the fourth byte of 32-bit pixels becomes 0xFF).
inline void PutTrueColor(uint8_t *Row, int X, int Bits, TColor Rgb)
{
    uint8_t *P = Row + X * (Bits / 8);
    P[0] = GetBValue(Rgb);
    P[1] = GetGValue(Rgb);
    P[2] = GetRValue(Rgb);
    if (Bits == 32)
        P[3] = 0xFF;
}

// Copies Count pixels from the start of one row to the start of another of the same format.
void CopyPixels(const uint8_t *From, uint8_t *To, int Count, int Bits);

class PixelRowReader {
public:
    PixelRowReader(int Bits, const TPalette &Palette) : FBits(Bits), FPalette(Palette) {}
    TPixelValue Pixel(const uint8_t *Row, int X) const;
    void Read(const uint8_t *Row, std::vector<TPixelValue> &Out) const;

private:
    int FBits;
    const TPalette &FPalette;
};

// Writes colours into rows, mapping them to the nearest palette entry on palette formats; the
// answers are cached per colour, so it pays to keep one writer for a whole image.
class PixelRowWriter {
public:
    PixelRowWriter(int Bits, const TPalette &Palette) : FBits(Bits), FPalette(Palette) {}
    void PutColor(uint8_t *Row, int X, TColor Rgb);
    // With KeepIndexes, pixels whose index fits this palette keep it; others go by colour.
    void Write(const std::vector<TPixelValue> &Pixels, uint8_t *Row, bool KeepIndexes);
    int Nearest(TColor Rgb);

private:
    int FBits;
    const TPalette &FPalette;
    // Direct-mapped cache of nearest-entry answers: key colour + 1 (0 = unused), index.
    std::array<uint32_t, 4096> FCacheKeys{};
    std::array<uint8_t, 4096> FCacheIndexes{};
};
