/*
 * Turns a 24-bit view into palette indexes. A palette is built for the reduction method, a lookup
 * is chosen for that palette, and a dither engine is wrapped around the lookup. One of three row
 * loops then fills a Width x Height index buffer: dithered modes follow the engine's walk, the web
 * palette without dithering uses a table of channel levels, and other undithered modes ask the
 * lookup directly. Any stage that yields nothing makes ReduceColorBuffer answer false.
 */
#include "ColorReduction.h"

#include "Dither.h"
#include "GIFTypes.h"
#include "Quantize.h"

// Every gray carries PaletteFlagNoCollapse, so each listed level stays its own entry.
static std::unique_ptr<TPalette> GrayPalette(std::initializer_list<uint8_t> Grays)
{
    auto Palette = std::make_unique<TPalette>();
    for (uint8_t Gray : Grays)
        Palette->push_back({Gray, Gray, Gray, PaletteFlagNoCollapse});
    return Palette;
}

std::unique_ptr<TPalette> CreateReductionPalette(const TRGBImageView &Source, TColorReduction Reduction,
                                                      int ReductionBits, const TPalette *CustomPalette)
{
    switch (Reduction) {
    case rmWindows20: return std::make_unique<TPalette>(SystemPalette20());
    case rmWindows256: return std::make_unique<TPalette>(HalftonePalette());
    case rmWindowsGray: return GrayPalette({0, 128, 192, 255});
    case rmMonochrome: return GrayPalette({0, 255});
    case rmGrayScale: {
        auto Palette = std::make_unique<TPalette>();
        for (int I = 0; I < 256; ++I)
            Palette->push_back({uint8_t(I), uint8_t(I), uint8_t(I), PaletteFlagNoCollapse});
        return Palette;
    }
    case rmNetscape: return std::make_unique<TPalette>(WebPalette());
    case rmQuantize:
        // Checked before quantizing so that 1 << ReductionBits stays within 2..256 colours; 4
        // bits, for example, asks for 16.
        if (ReductionBits < 1 || ReductionBits > 8)
            throw GIFException(sInvalidBitSize);
        return std::make_unique<TPalette>(CreateOptimizedPalette({Source}, 1 << ReductionBits, 8, false));
    case rmQuantizeWindows: return std::make_unique<TPalette>(CreateOptimizedPalette({Source}, 256, 8, true));
    case rmPalette:
        // A missing custom palette is reported by the caller as false, not as an exception.
        if (!CustomPalette)
            return nullptr;
        return std::make_unique<TPalette>(*CustomPalette);
    case rmNone: break;
    }
    return nullptr;
}

std::unique_ptr<TColorLookup> CreateReductionLookup(TColorReduction Reduction, const TPalette &Palette)
{
    switch (Reduction) {
    case rmMonochrome: return std::make_unique<TMonochromeLookup>();
    case rmGrayScale: return std::make_unique<TGrayScaleLookup>();
    case rmNetscape: return std::make_unique<TNetscapeColorLookup>();
    // Custom and quantized palettes are searched; only the three fixed schemes compute their index
    // by arithmetic.
    default: return std::make_unique<TFastColorLookup>(Palette);
    }
}

// A view with pixels must point at rows of at least Width pixels.
static void CheckView(const TRGBImageView &Source)
{
    if (Source.Width > 0 && Source.Height > 0 && (!Source.Bits || Source.Stride < std::ptrdiff_t(Source.Width) * 3))
        throw GIFException(sInvalidPixelFormat);
}

// Walks each row in the engine's direction; the engine advances the column itself.
static void DitherRows(const TRGBImageView &Source, TDitherEngine &Engine, uint8_t *Pixels)
{
    uint8_t R, G, B;
    for (int Y = 0; Y < Source.Height; ++Y) {
        const uint8_t *Src = Source.ScanLine(Y);
        uint8_t *Dst = Pixels + size_t(Y) * size_t(Source.Width);
        // The loop ends once the engine's column leaves 0..Width-1, which happens after the last
        // pixel in either direction.
        for (int X = Engine.Column(); X >= 0 && X < Source.Width; X = Engine.Column()) {
            const uint8_t *P = Src + 3 * X;
            // The view stores blue, green, red, so P[2] is red.
            Dst[X] = Engine.Dither(P[2], P[1], P[0], R, G, B);
        }
        Engine.NextLine();
    }
}

// Without diffusion each pixel is its own lookup; the rows still alternate direction because a
// remembering lookup answers by the order it is asked in.
static void NearestRows(const TRGBImageView &Source, TColorLookup &Lookup, uint8_t *Pixels)
{
    uint8_t R, G, B;
    for (int Y = 0; Y < Source.Height; ++Y) {
        const uint8_t *Src = Source.ScanLine(Y);
        uint8_t *Dst = Pixels + size_t(Y) * size_t(Source.Width);
        const int Step = Y % 2 == 0 ? 1 : -1;
        for (int X = Step > 0 ? 0 : Source.Width - 1; X >= 0 && X < Source.Width; X += Step)
            Dst[X] = Lookup.Lookup(Src[3 * X + 2], Src[3 * X + 1], Src[3 * X], R, G, B);
    }
}

// The web palette by table: the same answers as TNetscapeColorLookup, in any order.
static void NetscapeRows(const TRGBImageView &Source, uint8_t *Pixels)
{
    uint8_t Level[256];
    for (int V = 0; V < 256; ++V)
        Level[V] = uint8_t((V + 3) / 51);
    for (int Y = 0; Y < Source.Height; ++Y) {
        const uint8_t *Src = Source.ScanLine(Y);
        uint8_t *Dst = Pixels + size_t(Y) * size_t(Source.Width);
        for (int X = 0; X < Source.Width; ++X, Src += 3)
            Dst[X] = uint8_t(Level[Src[2]] * 36 + Level[Src[1]] * 6 + Level[Src[0]]);
    }
}

bool ReduceColorBuffer(const TRGBImageView &Source, TColorReduction Reduction, TDitherMode DitherMode,
                       int ReductionBits, const TPalette *CustomPalette, TIndexedImage &Result)
{
    // Cleared first, so every false answer and every exception leaves Result empty.
    Result = TIndexedImage();
    CheckView(Source);
    std::unique_ptr<TPalette> Palette = CreateReductionPalette(Source, Reduction, ReductionBits, CustomPalette);
    if (!Palette)
        return false;
    std::unique_ptr<TColorLookup> Lookup = CreateReductionLookup(Reduction, *Palette);
    if (Lookup->Colors() == 0)
        return false;
    // dmNearest still needs an engine here; a mode outside TDitherMode gives none and the call
    // answers false.
    std::unique_ptr<TDitherEngine> Engine = CreateDitherEngine(DitherMode, Source.Width, *Lookup);
    if (!Engine)
        return false;
    // Checked only after palette, lookup and engine, so for an empty source an unusable method
    // still answers false and a bad ReductionBits raises its own error.
    if (Source.Width <= 0 || Source.Height <= 0)
        throw GIFException(sBadDimension);

    std::vector<uint8_t> Pixels(size_t(Source.Width) * size_t(Source.Height));
    if (DitherMode != dmNearest)
        DitherRows(Source, *Engine, Pixels.data());
    else if (Reduction == rmNetscape)
        NetscapeRows(Source, Pixels.data());
    else
        NearestRows(Source, *Lookup, Pixels.data());
    Result.Width = Source.Width;
    Result.Height = Source.Height;
    Result.Pixels = std::move(Pixels);
    Result.Palette = std::move(*Palette);
    return true;
}
