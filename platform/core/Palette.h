// Palettes: a plain list of up to 256 entries, owned by whoever holds it, and the classic ones.
#pragma once

#include "Colors.h"

#include <cstdint>
#include <vector>

struct TPaletteEntry {
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;
    friend bool operator==(const TPaletteEntry &, const TPaletteEntry &) = default;
};

constexpr int MaxPaletteEntries = 256;
using TPalette = std::vector<TPaletteEntry>;

TPaletteEntry PaletteEntry(TColor Color);           // flags 0; system colours resolved
TColor PaletteColor(const TPaletteEntry &Entry);
// Index of the entry closest to R, G, B (squared distance, first wins on ties); -1 when empty.
int NearestPaletteIndex(const TPalette &Palette, uint8_t R, uint8_t G, uint8_t B);

// Black and white, the 16 colours of the classic VGA palette, and the 20 static colours of a
// classic 256-colour display (ten at each end of its palette).
TPalette MonochromePalette();
TPalette SystemPalette16();
TPalette SystemPalette20();
// The palette a bitmap of Bits (1, 4 or 8) bits per pixel gets when it has none of its own:
// black/white, the VGA 16, or the VGA 16 followed by the 216-colour cube (R, G, B in steps of 51).
TPalette DefaultPalette(int Bits);
