// Palettes and colour lookups: each lookup maps a true colour onto an index of its palette and
// tells the palette colour it chose, which the dithering engines need for the error.
#pragma once

#include "ColorReductionTypes.h"

#include <array>

// 216 entries; entry i*36 + j*6 + k is (51*i, 51*j, 51*k).
TPalette WebPalette();
// The classic 256-entry halftone palette: the first ten system colours, the 6x6x6 cube, twenty
// further grays, the last ten system colours.
const TPalette &HalftonePalette();

class TColorLookup {
public:
    virtual ~TColorLookup() = default;
    // How many colours the lookup can produce; 0 means it cannot be used.
    int Colors() const { return FColors; }
    // Answers the palette index for (Red, Green, Blue) and writes the chosen colour to R, G, B.
    virtual uint8_t Lookup(uint8_t Red, uint8_t Green, uint8_t Blue, uint8_t &R, uint8_t &G, uint8_t &B) = 0;

protected:
    explicit TColorLookup(int Colors) : FColors(Colors) {}
    int FColors;
};

// The web palette by arithmetic: each channel goes to the nearest multiple of 51.
class TNetscapeColorLookup final : public TColorLookup {
public:
    TNetscapeColorLookup() : TColorLookup(216) {}
    uint8_t Lookup(uint8_t Red, uint8_t Green, uint8_t Blue, uint8_t &R, uint8_t &G, uint8_t &B) override;
};

// Gray i at index i, by luminance.
class TGrayScaleLookup final : public TColorLookup {
public:
    TGrayScaleLookup() : TColorLookup(256) {}
    uint8_t Lookup(uint8_t Red, uint8_t Green, uint8_t Blue, uint8_t &R, uint8_t &G, uint8_t &B) override;
};

// Black (0) or white (1) by a luminance threshold.
class TMonochromeLookup final : public TColorLookup {
public:
    TMonochromeLookup() : TColorLookup(2) {}
    uint8_t Lookup(uint8_t Red, uint8_t Green, uint8_t Blue, uint8_t &R, uint8_t &G, uint8_t &B) override;
};

// Any palette: the nearest entry by the sum of channel distances, remembered per 5-5-5 colour
// cell, so only the first colour of a cell costs a search. Later colours of the same cell get the
// same answer, which makes results depend on the order of lookups.
class TFastColorLookup final : public TColorLookup {
public:
    explicit TFastColorLookup(const TPalette &Palette);
    uint8_t Lookup(uint8_t Red, uint8_t Green, uint8_t Blue, uint8_t &R, uint8_t &G, uint8_t &B) override;

private:
    static int Key(uint8_t Red, uint8_t Green, uint8_t Blue) { return ((Blue >> 3) << 10) | ((Green >> 3) << 5) | (Red >> 3); }
    int Nearest(int Red, int Green, int Blue) const;

    std::array<TPaletteEntry, 256> FPalette{};
    std::array<int16_t, 32768> FInverse;
};
