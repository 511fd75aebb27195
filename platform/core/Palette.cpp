/*
 * Builds and searches palettes. FromColors turns colours into entries through PaletteEntry, the
 * fixed palettes are built from it, and DefaultPalette picks one by bit depth. NearestPaletteIndex
 * matches a colour by squared RGB distance.
 */
#include "Palette.h"

#include <climits>

namespace {

TPalette FromColors(std::initializer_list<TColor> Colors)
{
    TPalette Result;
    for (TColor C : Colors)
        Result.push_back(PaletteEntry(C));
    return Result;
}

} // namespace

TPaletteEntry PaletteEntry(TColor Color)
{
    // System colours are resolved to RGB before they are split into channels.
    const TColor C = ColorToRGB(Color);
    return {GetRValue(C), GetGValue(C), GetBValue(C), 0};
}

TColor PaletteColor(const TPaletteEntry &Entry)
{
    return RGB(Entry.peRed, Entry.peGreen, Entry.peBlue);
}

int NearestPaletteIndex(const TPalette &Palette, uint8_t R, uint8_t G, uint8_t B)
{
    int Best = -1;
    int BestDistance = INT_MAX;
    // The search stops at the first exact match. For black and white, (200,200,200) is 9075 from
    // white and 120000 from black, so the answer is 1.
    for (size_t I = 0; I < Palette.size() && BestDistance != 0; ++I) {
        const int DR = Palette[I].peRed - R;
        const int DG = Palette[I].peGreen - G;
        const int DB = Palette[I].peBlue - B;
        // The largest distance, 3 * 255² = 195075, fits easily in an int.
        const int Distance = DR * DR + DG * DG + DB * DB;
        if (Distance < BestDistance) {
            BestDistance = Distance;
            Best = int(I);
        }
    }
    return Best;
}

TPalette MonochromePalette()
{
    return FromColors({clBlack, clWhite});
}

TPalette SystemPalette16()
{
    return FromColors({RGB(0, 0, 0), RGB(128, 0, 0), RGB(0, 128, 0), RGB(128, 128, 0), RGB(0, 0, 128),
                       RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128),
                       RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0), RGB(0, 0, 255), RGB(255, 0, 255),
                       RGB(0, 255, 255), RGB(255, 255, 255)});
}

TPalette SystemPalette20()
{
    return FromColors({RGB(0, 0, 0), RGB(128, 0, 0), RGB(0, 128, 0), RGB(128, 128, 0), RGB(0, 0, 128),
                       RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192), RGB(192, 220, 192),
                       RGB(166, 202, 240), RGB(255, 251, 240), RGB(160, 160, 164), RGB(128, 128, 128),
                       RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0), RGB(0, 0, 255), RGB(255, 0, 255),
                       RGB(0, 255, 255), RGB(255, 255, 255)});
}

TPalette DefaultPalette(int Bits)
{
    // Any Bits other than 1 or 8 gets the 16-colour palette. Bits 8 gives 16 + 216 = 232 entries.
    if (Bits == 1)
        return MonochromePalette();
    TPalette Result = SystemPalette16();
    if (Bits == 8)
        for (int R = 0; R < 6; ++R)
            for (int G = 0; G < 6; ++G)
                for (int B = 0; B < 6; ++B)
                    Result.push_back({uint8_t(R * 51), uint8_t(G * 51), uint8_t(B * 51), 0});
    return Result;
}
