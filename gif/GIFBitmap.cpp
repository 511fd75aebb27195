// The document's edge to platform graphics: adding a bitmap (or any graphic that converts to one)
// as a frame. Bitmaps of 1, 4 and 8 bits keep their palette; others go through colour reduction.
#include "GIFBitmap.h"

#include "gif/codec/DifferenceFrames.h"

#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <memory>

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

// A row of a palette bitmap as indexes.
void ConvertRow(const TBitmap &Bitmap, int Y, uint8_t *Target)
{
    const uint8_t *Row = Bitmap.ScanLine(Y);
    const int Width = Bitmap.Width();
    if (Bitmap.BitsPerPixel() == 8)
        std::copy(Row, Row + Width, Target);
    else
        UnpackRow(Row, Bitmap.BitsPerPixel(), Width, Target);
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

void AssignFrameBitmap(TGIFSubImage &Frame, const TBitmap &Source)
{
    TGIFDocument *Document = Frame.Image();
    Frame.Clear();
    if (Source.Empty())
        return;
    if (!IsPaletteBitmap(Source)) {
        // True colour goes through the rows' path: reduced, or with rmNone its colours made the table.
        std::unique_ptr<TBitmap> Converted;
        const TBitmap *Rgb = &Source;
        if (Source.PixelFormat() != pf24bit) {
            Converted = std::make_unique<TBitmap>();
            Converted->Assign(static_cast<const TGraphic *>(&Source));
            Converted->SetPixelFormat(pf24bit);
            Rgb = Converted.get();
        }
        AssignFrameRows(Frame, TRGBImageView{Rgb->Width(), Rgb->Height(), Rgb->ScanLine(0),
                                             std::ptrdiff_t(Rgb->RowBytes())});
        if (Source.Transparent())
            ApplyTransparentColor(Frame, Source);
        return;
    }

    // Palette bitmaps are copied with their palette.
    Frame.SetBounds(3, Source.Width());
    Frame.SetBounds(4, Source.Height());
    Frame.NewImage();
    if (Document)
        Document->Progress(psStarting, 0, false, sProgressConverting);
    try {
        Frame.ColorMap().ImportPalette(Source.Palette());
        for (int Y = 0; Y < Frame.Height(); ++Y) {
            ConvertRow(Source, Y, Frame.GetScanline(Y));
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
