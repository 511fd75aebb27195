/*
 * Dithering engines that sit between a row loop and a colour lookup. The base engine only asks the
 * lookup and steps a column whose direction flips every row. Derived engines add the error carried
 * to the current pixel, hand the corrected colour to the base, and spread the difference to the
 * chosen palette colour over pixels ahead and below. Callers call Dither once per pixel in the
 * engine's order and NextLine after every row.
 */
#include "Dither.h"

#include <algorithm>

static int32_t Clamp255(int32_t Value)
{
    return std::clamp(Value, 0, 255);
}

TDitherEngine::TDitherEngine(int Width, TColorLookup &Lookup) : FLookup(Lookup), FWidth(Width)
{
}

uint8_t TDitherEngine::Dither(uint8_t Red, uint8_t Green, uint8_t Blue, uint8_t &R, uint8_t &G, uint8_t &B)
{
    // Derived engines call this with the corrected colour and read the chosen palette colour back
    // from R, G, B.
    uint8_t Index = FLookup.Lookup(Red, Green, Blue, R, G, B);
    FColumn += FDirection;
    return Index;
}

void TDitherEngine::NextLine()
{
    FDirection = -FDirection;
    FColumn = FDirection > 0 ? 0 : FWidth - 1;
}

// --- Floyd-Steinberg

// Pixel x reads and writes element x on left-to-right rows and element x + 2 on right-to-left rows.
TFloydSteinbergDitherer::TFloydSteinbergDitherer(int Width, TColorLookup &Lookup) : TDitherEngine(Width, Lookup)
{
    for (TChannel &C : FChannels)
        C.Row.assign(size_t(Width) + 2, 0);
}

uint8_t TFloydSteinbergDitherer::Dither(uint8_t Red, uint8_t Green, uint8_t Blue, uint8_t &R, uint8_t &G, uint8_t &B)
{
    const int32_t Input[3] = {Red, Green, Blue};
    for (int I = 0; I < 3; ++I) {
        TChannel &C = FChannels[I];
        // Row[FPos] holds the error sent down from the row above and Cur the error carried from
        // the previous pixel, both in sixteenths; one rounded division applies them, e.g. 40 on an
        // input of 100 gives 100 + (40 + 8) / 16 = 103.
        C.Cur = Clamp255(Input[I] + (C.Row[FPos] + C.Cur + 8) / 16);
    }
    uint8_t Index = TDitherEngine::Dither(uint8_t(FChannels[0].Cur), uint8_t(FChannels[1].Cur), uint8_t(FChannels[2].Cur), R, G, B);
    const int32_t Chosen[3] = {R, G, B};
    for (int I = 0; I < 3; ++I) {
        TChannel &C = FChannels[I];
        int32_t E = C.Cur - Chosen[I];
        C.Cur = E;
        // The error goes 7 sixteenths to the next pixel through Cur; below, the 3 lands in Row at
        // once, the 5 one pixel later through BelowPrev and the 1 two pixels later through Below.
        if (E != 0) {
            C.Row[FPos] = C.BelowPrev + 3 * E;
            C.BelowPrev = C.Below + 5 * E;
            C.Below = E;
            C.Cur = 7 * E;
        }
    }
    FPos += FDirection;
    return Index;
}

void TFloydSteinbergDitherer::Skip()
{
    // A skipped pixel takes nothing from its left neighbour and passes nothing on to the right.
    for (TChannel &C : FChannels)
        C.Cur = 0;
    FPos += FDirection;
    FColumn += FDirection;
}

void TFloydSteinbergDitherer::NextLine()
{
    for (TChannel &C : FChannels) {
        C.Row[FPos] = C.BelowPrev;
        C.Cur = C.Below = C.BelowPrev = 0;
    }
    TDitherEngine::NextLine();
    FPos = FDirection > 0 ? 0 : FWidth + 1;
}

// --- Kernels over several rows

TKernelDitherer::TKernelDitherer(int Width, TColorLookup &Lookup, int Rows, int Guard, int Divisor,
                                 std::span<const TDitherTap> Taps)
    : TDitherEngine(Width, Lookup), FRows(Rows), FGuard(Guard), FDivisor(Divisor), FTaps(Taps),
      FStride(Width + 2 * Guard), FOrder(size_t(Rows)), FPos(Guard)
{
    // Each channel keeps Rows error rows of FStride elements; the Guard columns on both sides
    // catch taps that reach past the image edge, e.g. Burkes at width 100 uses 104.
    for (std::vector<int32_t> &Errors : FErrors)
        Errors.assign(size_t(FStride) * size_t(Rows), 0);
    for (int I = 0; I < Rows; ++I)
        FOrder[size_t(I)] = I;
}

uint8_t TKernelDitherer::Dither(uint8_t Red, uint8_t Green, uint8_t Blue, uint8_t &R, uint8_t &G, uint8_t &B)
{
    const int32_t Input[3] = {Red, Green, Blue};
    int32_t Adjusted[3];
    for (int I = 0; I < 3; ++I)
        Adjusted[I] = Clamp255(Input[I] + (Row(I, 0)[FPos] + FDivisor / 2) / FDivisor);
    uint8_t Index = TDitherEngine::Dither(uint8_t(Adjusted[0]), uint8_t(Adjusted[1]), uint8_t(Adjusted[2]), R, G, B);
    const int32_t Chosen[3] = {R, G, B};
    for (int I = 0; I < 3; ++I) {
        int32_t E = Adjusted[I] - Chosen[I];
        if (E == 0)
            continue;
        for (const TDitherTap &Tap : FTaps)
            Row(I, Tap.Row)[FPos + Tap.Offset * FDirection] += Tap.Weight * E;
    }
    FPos += FDirection;
    return Index;
}

void TKernelDitherer::NextLine()
{
    for (int I = 0; I < 3; ++I)
        std::fill_n(Row(I, 0), FStride, 0);
    // The cleared row moves from first to last place in FOrder.
    std::rotate(FOrder.begin(), FOrder.begin() + 1, FOrder.end());
    TDitherEngine::NextLine();
    FPos = FDirection > 0 ? FGuard : FWidth + FGuard - 1;
}

// Each table's weights add up to the divisor its engine is built with (Stucki 42, Sierra 32,
// JaJuNi 48, SteveArche 200, Burkes 32), so the whole error is passed on.
static constexpr TDitherTap StuckiTaps[] = {
    {0, 1, 8}, {0, 2, 4},
    {1, -2, 2}, {1, -1, 4}, {1, 0, 8}, {1, 1, 4}, {1, 2, 2},
    {2, -2, 1}, {2, -1, 2}, {2, 0, 4}, {2, 1, 2}, {2, 2, 1},
};
static constexpr TDitherTap SierraTaps[] = {
    {0, 1, 5}, {0, 2, 3},
    {1, -2, 2}, {1, -1, 4}, {1, 0, 5}, {1, 1, 4}, {1, 2, 2},
    {2, -1, 2}, {2, 0, 3}, {2, 1, 2},
};
static constexpr TDitherTap JaJuNiTaps[] = {
    {0, 1, 7}, {0, 2, 5},
    {1, -2, 3}, {1, -1, 5}, {1, 0, 7}, {1, 1, 5}, {1, 2, 3},
    {2, -2, 1}, {2, -1, 3}, {2, 0, 5}, {2, 1, 3}, {2, 2, 1},
};
static constexpr TDitherTap SteveArcheTaps[] = {
    {0, 2, 32},
    {1, -3, 12}, {1, -1, 26}, {1, 1, 30}, {1, 3, 16},
    {2, -2, 12}, {2, 0, 26}, {2, 2, 12},
    {3, -3, 5}, {3, -1, 12}, {3, 1, 12}, {3, 3, 5},
};
static constexpr TDitherTap BurkesTaps[] = {
    {0, 1, 8}, {0, 2, 4},
    {1, -2, 2}, {1, -1, 4}, {1, 0, 8}, {1, 1, 4}, {1, 2, 2},
};

TStuckiDitherer::TStuckiDitherer(int Width, TColorLookup &Lookup) : T5by3Ditherer(Width, Lookup, 42, StuckiTaps) {}
TSierraDitherer::TSierraDitherer(int Width, TColorLookup &Lookup) : T5by3Ditherer(Width, Lookup, 32, SierraTaps) {}
TJaJuNiDitherer::TJaJuNiDitherer(int Width, TColorLookup &Lookup) : T5by3Ditherer(Width, Lookup, 48, JaJuNiTaps) {}
TSteveArcheDitherer::TSteveArcheDitherer(int Width, TColorLookup &Lookup)
    : TKernelDitherer(Width, Lookup, 4, 3, 200, SteveArcheTaps)
{
}
TBurkesDitherer::TBurkesDitherer(int Width, TColorLookup &Lookup) : TKernelDitherer(Width, Lookup, 2, 2, 32, BurkesTaps) {}

std::unique_ptr<TDitherEngine> CreateDitherEngine(TDitherMode Mode, int Width, TColorLookup &Lookup)
{
    switch (Mode) {
    case dmNearest: return std::make_unique<TDitherEngine>(Width, Lookup);
    case dmFloydSteinberg: return std::make_unique<TFloydSteinbergDitherer>(Width, Lookup);
    case dmStucki: return std::make_unique<TStuckiDitherer>(Width, Lookup);
    case dmSierra: return std::make_unique<TSierraDitherer>(Width, Lookup);
    case dmJaJuNI: return std::make_unique<TJaJuNiDitherer>(Width, Lookup);
    case dmSteveArche: return std::make_unique<TSteveArcheDitherer>(Width, Lookup);
    case dmBurkes: return std::make_unique<TBurkesDitherer>(Width, Lookup);
    }
    // Values outside TDitherMode give no engine.
    return nullptr;
}
