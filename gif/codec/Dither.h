// Dithering engines. Each one takes the true colour of every pixel in scan order, adds the error
// spread from pixels already done, asks a colour lookup for the palette entry, and spreads the new
// error to pixels not yet done. All engines scan serpentine: even rows left to right, odd rows
// right to left, with the kernels mirrored.
#pragma once

#include "ColorLookup.h"

#include <memory>
#include <span>

// The plain engine: no error diffusion.
class TDitherEngine {
public:
    TDitherEngine(int Width, TColorLookup &Lookup);
    virtual ~TDitherEngine() = default;
    TDitherEngine(const TDitherEngine &) = delete;
    TDitherEngine &operator=(const TDitherEngine &) = delete;

    // Answers the palette index for the pixel at Column(), writes the chosen colour to R, G, B and
    // moves the column by the direction.
    virtual uint8_t Dither(uint8_t Red, uint8_t Green, uint8_t Blue, uint8_t &R, uint8_t &G, uint8_t &B);
    // Ends a row: reverses the direction and moves the column to the new row's first pixel.
    virtual void NextLine();

    int Column() const { return FColumn; }
    int Direction() const { return FDirection; }
    int Width() const { return FWidth; }

protected:
    TColorLookup &FLookup;
    int FWidth;
    int FDirection = 1;
    int FColumn = 0;
};

// Floyd-Steinberg with one error row per channel and running values for the pixels behind.
class TFloydSteinbergDitherer final : public TDitherEngine {
public:
    TFloydSteinbergDitherer(int Width, TColorLookup &Lookup);
    uint8_t Dither(uint8_t Red, uint8_t Green, uint8_t Blue, uint8_t &R, uint8_t &G, uint8_t &B) override;
    void NextLine() override;
    // Passes over a pixel that is not dithered (a transparent one): the column moves on and the
    // error carried along the row is dropped.
    void Skip();

private:
    struct TChannel {
        std::vector<int32_t> Row; // Width + 2 elements
        int32_t Cur = 0;
        int32_t Below = 0;
        int32_t BelowPrev = 0;
    };
    TChannel FChannels[3];
    int FPos = 0;
};

// One weight of a kernel: Row 0 is the current row; Offset counts in the scan direction.
struct TDitherTap {
    int Row;
    int Offset;
    int Weight;
};

// An error-diffusion kernel over several rows per channel. Pixel x uses element x + Guard of every
// row; errors spread beyond the image's edges land in the Guard elements at both ends, which no
// pixel reads.
class TKernelDitherer : public TDitherEngine {
public:
    uint8_t Dither(uint8_t Red, uint8_t Green, uint8_t Blue, uint8_t &R, uint8_t &G, uint8_t &B) override;
    void NextLine() override;

protected:
    TKernelDitherer(int Width, TColorLookup &Lookup, int Rows, int Guard, int Divisor, std::span<const TDitherTap> Taps);

private:
    int32_t *Row(int Channel, int Index) { return FErrors[Channel].data() + FOrder[Index] * FStride; }

    int FRows;
    int FGuard;
    int FDivisor;
    std::span<const TDitherTap> FTaps;
    int FStride;
    std::vector<int32_t> FErrors[3]; // per channel FRows rows of FStride elements
    std::vector<int> FOrder;         // logical row -> stored row; rotated instead of copied
    int FPos;
};

// The 5x3 kernels share two rows ahead and two guard elements.
class T5by3Ditherer : public TKernelDitherer {
protected:
    T5by3Ditherer(int Width, TColorLookup &Lookup, int Divisor, std::span<const TDitherTap> Taps)
        : TKernelDitherer(Width, Lookup, 3, 2, Divisor, Taps) {}
};

class TStuckiDitherer final : public T5by3Ditherer {
public:
    TStuckiDitherer(int Width, TColorLookup &Lookup);
};

class TSierraDitherer final : public T5by3Ditherer {
public:
    TSierraDitherer(int Width, TColorLookup &Lookup);
};

class TJaJuNiDitherer final : public T5by3Ditherer {
public:
    TJaJuNiDitherer(int Width, TColorLookup &Lookup);
};

class TSteveArcheDitherer final : public TKernelDitherer {
public:
    TSteveArcheDitherer(int Width, TColorLookup &Lookup);
};

class TBurkesDitherer final : public TKernelDitherer {
public:
    TBurkesDitherer(int Width, TColorLookup &Lookup);
};

// The engine for Mode, or none for a value outside TDitherMode.
std::unique_ptr<TDitherEngine> CreateDitherEngine(TDitherMode Mode, int Width, TColorLookup &Lookup);
