/*
 * Builds fixed palettes (the 216-colour web cube and a halftone palette) and maps RGB colours to
 * palette indexes: snapping to the cube, to a gray level, to black or white, or to the nearest
 * entry of a given palette. Each Lookup answers the index and writes the chosen colour back
 * through R, G and B.
 */
#include "ColorLookup.h"

#include <cstdlib>

TPalette WebPalette()
{
    TPalette Palette;
    Palette.reserve(216);
    // Entry I*36+J*6+K holds (51I, 51J, 51K), with red varying slowest;
    // TNetscapeColorLookup::Lookup computes the same index.
    for (int I = 0; I < 6; ++I)
        for (int J = 0; J < 6; ++J)
            for (int K = 0; K < 6; ++K)
                Palette.push_back({uint8_t(51 * I), uint8_t(51 * J), uint8_t(51 * K), 0});
    return Palette;
}

// The halftone palette is the twenty static colours around a device-independent set: the 6x6x6
// cube of the web palette and twenty grays that, with the cube's own six, make an evenly spaced
// ramp of 26 steps from black to white.
static TPalette MakeHalftonePalette()
{
    const TPalette System = SystemPalette20();
    TPalette Palette(System.begin(), System.begin() + 10);
    for (const TPaletteEntry &C : WebPalette())
        Palette.push_back(C);
    for (int Step = 1; Step < 25; ++Step)
        if (Step % 5 != 0) {
            // Steps 5, 10, 15 and 20 are skipped because those grays (51, 102, 153, 204) are
            // already in the cube. For example, step 1 gives (510+25)/50 = 10.
            uint8_t Gray = uint8_t((Step * 255 * 2 + 25) / 50); // Step * 255 / 25, rounded
            Palette.push_back({Gray, Gray, Gray, 0});
        }
    Palette.insert(Palette.end(), System.begin() + 10, System.end());
    return Palette;
}

const TPalette &HalftonePalette()
{
    static const TPalette Palette = MakeHalftonePalette();
    return Palette;
}

uint8_t TNetscapeColorLookup::Lookup(uint8_t Red, uint8_t Green, uint8_t Blue, uint8_t &R, uint8_t &G, uint8_t &B)
{
    // A channel within 3 below a cube level snaps up to it; otherwise it truncates down. For
    // example, 48 gives 51/51 = 1, so 51; 47 gives 0; 255 gives 258/51 = 5.
    int RI = (Red + 3) / 51, GI = (Green + 3) / 51, BI = (Blue + 3) / 51;
    R = uint8_t(51 * RI);
    G = uint8_t(51 * GI);
    B = uint8_t(51 * BI);
    return uint8_t(RI * 36 + GI * 6 + BI);
}

uint8_t TGrayScaleLookup::Lookup(uint8_t Red, uint8_t Green, uint8_t Blue, uint8_t &R, uint8_t &G, uint8_t &B)
{
    // The weights sum to 256, so white stays 255.
    uint8_t Y = uint8_t((77 * Red + 150 * Green + 29 * Blue) >> 8);
    R = G = B = Y;
    return Y;
}

uint8_t TMonochromeLookup::Lookup(uint8_t Red, uint8_t Green, uint8_t Blue, uint8_t &R, uint8_t &G, uint8_t &B)
{
    // 32512 is 127*256, so white means a weighted luminance above 127.
    bool White = 77 * Red + 150 * Green + 29 * Blue > 32512;
    R = G = B = White ? 255 : 0;
    return White ? 1 : 0;
}

TFastColorLookup::TFastColorLookup(const TPalette &Palette)
    : TColorLookup(int(Palette.size() > 256 ? 256 : Palette.size()))
{
    // -1 marks an empty cell; when entries share a key, the lowest index keeps it.
    FInverse.fill(-1);
    for (int I = 0; I < FColors; ++I) {
        const TPaletteEntry &C = Palette[I];
        FPalette[I] = C;
        int16_t &Cell = FInverse[Key(C.peRed, C.peGreen, C.peBlue)];
        if (Cell == -1)
            Cell = int16_t(I);
    }
}

// The lowest index wins ties.
int TFastColorLookup::Nearest(int Red, int Green, int Blue) const
{
    // 196608 exceeds any possible distance (at most 765), so entry 0 is chosen when nothing is
    // closer.
    int Best = 0, BestDistance = 196608;
    for (int I = 0; I < FColors; ++I) {
        const TPaletteEntry &C = FPalette[I];
        int Distance = std::abs(C.peRed - Red) + std::abs(C.peGreen - Green) + std::abs(C.peBlue - Blue);
        if (Distance < BestDistance) {
            Best = I;
            BestDistance = Distance;
        }
    }
    return Best;
}

uint8_t TFastColorLookup::Lookup(uint8_t Red, uint8_t Green, uint8_t Blue, uint8_t &R, uint8_t &G, uint8_t &B)
{
    // The nearest index is stored in the cell, so later colours with the same key reuse it without
    // a search.
    int16_t &Cell = FInverse[Key(Red, Green, Blue)];
    if (Cell == -1)
        Cell = int16_t(Nearest(Red, Green, Blue));
    const TPaletteEntry &C = FPalette[Cell];
    R = C.peRed;
    G = C.peGreen;
    B = C.peBlue;
    return uint8_t(Cell);
}
