// The document's edge to platform graphics: adding a bitmap (or any graphic that converts to one)
// as a frame. Bitmaps of 1, 4 and 8 bits keep their palette; others go through colour reduction.
#include "GIFBitmap.h"

#include "gif/codec/ColorReduction.h"

#include "platform/graphics/Bitmap.h"

#include <cstring>
#include <memory>
#include <optional>

namespace {

// Packed rows of 1 or 4 bits, most significant pixel first.
void UnpackRow(const uint8_t *Row, int Bits, int Width, uint8_t *Target)
{
    const int PerByte = 8 / Bits;
    const int Mask = (1 << Bits) - 1;
    for (int X = 0; X < Width; ++X) {
        const int Shift = 8 - Bits * (X % PerByte + 1);
        Target[X] = uint8_t((Row[X / PerByte] >> Shift) & Mask);
    }
}

// Colours of 24-bit rows become table entries in order of first appearance; a small ring of
// recently seen colours spares most table searches.
class TColorCache {
public:
    explicit TColorCache(TGIFColorMap &Map) : FMap(Map) {}
    uint8_t IndexOf(TGIFColor Color)
    {
        for (int N = 0, P = FPosition; N < 8 && FEntries[P].Used; ++N, P = (P + 7) % 8)
            if (FEntries[P].Color == Color) {
                FPosition = P;
                return FEntries[P].Index;
            }
        const uint8_t Index = uint8_t(FMap.AddUnique(Color)); // a 257th colour raises
        FPosition = (FPosition + 1) % 8;
        FEntries[FPosition] = TEntry{true, Color, Index};
        return Index;
    }

private:
    struct TEntry {
        bool Used = false;
        TGIFColor Color;
        uint8_t Index = 0;
    };
    TGIFColorMap &FMap;
    TEntry FEntries[8];
    int FPosition = 0;
};

void ConvertRow(const TBitmap &Bitmap, int Y, TColorCache &Cache, uint8_t *Target)
{
    const uint8_t *Row = Bitmap.ScanLine(Y);
    const int Width = Bitmap.Width();
    switch (Bitmap.BitsPerPixel()) {
    case 1:
    case 4:
        UnpackRow(Row, Bitmap.BitsPerPixel(), Width, Target);
        break;
    case 8:
        std::copy(Row, Row + Width, Target);
        break;
    default: // 24 bits: blue, green, red
        for (int X = 0; X < Width; ++X)
            Target[X] = Cache.IndexOf(TGIFColor{Row[3 * X + 2], Row[3 * X + 1], Row[3 * X]});
        break;
    }
}

bool IsPaletteBitmap(const TBitmap &Bitmap)
{
    const int Bits = Bitmap.BitsPerPixel();
    return Bitmap.PixelFormat() != pfDevice && (Bits == 1 || Bits == 4 || Bits == 8);
}

} // namespace

// A transparent bitmap: the local table drops its unused colours, then pixels of the bitmap's
// transparent colour get a new black entry T and the frame a graphic control extension with
// transparent index T. A table still full gets no transparency.
static void ApplyTransparentColor(TGIFSubImage &Frame, const TBitmap &Source)
{
    TGIFColorMap &Map = Frame.ColorMap();
    Map.Optimize();
    if (Map.Count() == 0 || Map.Count() == 256)
        return;
    TBitmap Colors;
    Colors.Assign(&Source);
    Colors.SetPixelFormat(pf24bit);
    const TColor Key = ColorToRGB(Source.TransparentColor());
    const int T = Map.Add(TGIFColor{0, 0, 0});
    bool Marked = false;
    for (int Y = 0; Y < Frame.Height(); ++Y) {
        const uint8_t *Row = Colors.ScanLine(Y);
        uint8_t *Target = Frame.GetScanline(Y);
        for (int X = 0; X < Frame.Width(); ++X)
            if (RGB(Row[3 * X + 2], Row[3 * X + 1], Row[3 * X]) == Key) {
                Target[X] = uint8_t(T);
                Marked = true;
            }
    }
    if (!Marked) {
        Map.Delete(T);
        return;
    }
    auto *GCE = new TGIFGraphicControlExtension(&Frame);
    Frame.Extensions().Add(GCE);
    GCE->SetTransparent(true);
    GCE->SetTransparentColorIndex(T);
}

namespace {

// A true-colour bitmap reduced with the document's settings, straight from its rows: the indexes
// and the palette padded with black to 256 entries, as a device-independent bitmap's colour table
// holds them. Raises "Invalid reduction method" when the settings give no result.
TIndexedImage ReduceBitmap(const TBitmap &Source, const TGIFDocument *Doc)
{
    std::unique_ptr<TBitmap> Converted;
    const TBitmap *Rgb = &Source;
    if (Source.PixelFormat() != pf24bit) {
        Converted = std::make_unique<TBitmap>();
        Converted->Assign(static_cast<const TGraphic *>(&Source));
        Converted->SetPixelFormat(pf24bit);
        Rgb = Converted.get();
    }
    const TRGBImageView View{Rgb->Width(), Rgb->Height(), Rgb->ScanLine(0), std::ptrdiff_t(Rgb->RowBytes())};
    TIndexedImage Indexed;
    if (!ReduceColorBuffer(View, Doc ? Doc->ColorReduction : GIFImageDefaultColorReduction,
                           Doc ? Doc->DitherMode : GIFImageDefaultDitherMode,
                           Doc ? Doc->ReductionBits() : GIFImageDefaultColorReductionBits, nullptr, Indexed))
        throw GIFException(sInvalidReduction);
    Indexed.Palette.resize(256, TPaletteEntry{});
    return Indexed;
}

} // namespace

void AssignFrameBitmap(TGIFSubImage &Frame, const TBitmap &Source)
{
    TGIFDocument *Document = Frame.Image();
    Frame.Clear();
    if (Source.Empty())
        return;
    Frame.SetBounds(3, Source.Width());
    Frame.SetBounds(4, Source.Height());

    // Palette bitmaps are copied; true colour is reduced to indexes, or with rmNone kept as
    // 24-bit rows whose colours become the table.
    const TBitmap *Bitmap = &Source;
    std::unique_ptr<TBitmap> TrueColor;
    std::optional<TIndexedImage> Indexed;
    const TColorReduction Reduction = Document ? Document->ColorReduction : GIFImageDefaultColorReduction;
    if (!IsPaletteBitmap(Source) && Reduction != rmNone) {
        Indexed = ReduceBitmap(Source, Document);
    } else if (!IsPaletteBitmap(Source)) {
        TrueColor = std::make_unique<TBitmap>();
        TrueColor->Assign(static_cast<const TGraphic *>(&Source));
        TrueColor->SetPixelFormat(pf24bit);
        Bitmap = TrueColor.get();
    }

    // Reduced indexes become the frame's pixels as they are.
    if (Indexed)
        Frame.TakeImage(std::move(Indexed->Pixels));
    else
        Frame.NewImage();
    if (Document)
        Document->Progress(psStarting, 0, false, sProgressConverting);
    try {
        if (Indexed)
            Frame.ColorMap().ImportPalette(Indexed->Palette);
        else if (IsPaletteBitmap(*Bitmap))
            Frame.ColorMap().ImportPalette(Bitmap->Palette());
        TColorCache Cache(Frame.ColorMap());
        for (int Y = 0; !Indexed && Y < Frame.Height(); ++Y) {
            ConvertRow(*Bitmap, Y, Cache, Frame.GetScanline(Y));
            if (Y % 32 == 0 && Document)
                Document->Progress(psRunning, Y * 100 / Frame.Height(), false, sProgressConverting);
        }
        if (Source.Transparent())
            ApplyTransparentColor(Frame, Source);
    } catch (...) {
        if (Document)
            Document->Progress(psEnding, 0, false, sProgressConverting);
        throw;
    }
    if (Document)
        Document->Progress(psEnding, 100, false, sProgressConverting);
}

void AssignFrameGraphic(TGIFSubImage &Frame, const TGraphic &Source)
{
    if (const auto *Bitmap = dynamic_cast<const TBitmap *>(&Source)) {
        AssignFrameBitmap(Frame, *Bitmap);
        return;
    }
    // Other graphics convert to a bitmap first (EConvertError when they cannot).
    TBitmap Bitmap;
    Bitmap.Assign(&Source);
    AssignFrameBitmap(Frame, Bitmap);
}

int AddGraphicFrame(TGIFDocument &Document, const TGraphic &Source)
{
    auto SubImage = std::make_unique<TGIFSubImage>(&Document);
    AssignFrameGraphic(*SubImage, Source);
    return Document.Add(SubImage.release());
}
