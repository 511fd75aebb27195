// Small 24-bit test images for the colour reduction tests.
#pragma once

#include "gif/codec/ColorReductionTypes.h"

#include <initializer_list>
#include <tuple>

struct TTestImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Bits; // blue, green, red per pixel, no padding

    TTestImage(int W, int H) : Width(W), Height(H), Bits(size_t(W) * size_t(H) * 3) {}

    void Set(int X, int Y, uint8_t R, uint8_t G, uint8_t B)
    {
        uint8_t *P = &Bits[(size_t(Y) * size_t(Width) + size_t(X)) * 3];
        P[0] = B;
        P[1] = G;
        P[2] = R;
    }
    void Fill(uint8_t R, uint8_t G, uint8_t B)
    {
        for (int Y = 0; Y < Height; ++Y)
            for (int X = 0; X < Width; ++X)
                Set(X, Y, R, G, B);
    }
    TRGBImageView View() const { return {Width, Height, Bits.data(), std::ptrdiff_t(Width) * 3}; }
};
