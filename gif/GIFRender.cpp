// A frame's edge to the display: its pixel indexes rendered as a bitmap (optionally dithered to
// the web palette), and the frame drawn scaled, tiled or through its transparency.
#include "gif/codec/ColorLookup.h"
#include "gif/codec/Dither.h"
#include "GIFImage.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

// Index of the web palette entry that stands for transparent pixels in a dithered bitmap.
constexpr int WebTransparentIndex = 216;

// A colour that no entry of Palette but Except has. Of 256 candidates at most 255 are taken.
TPaletteEntry UnusedColor(const TPalette &Palette, int Except)
{
    for (int Blue = 0; Blue < 256; ++Blue) {
        const TPaletteEntry Candidate{1, 254, uint8_t(Blue), 0};
        bool Taken = false;
        for (size_t I = 0; I < Palette.size() && !Taken; ++I)
            Taken = int(I) != Except && Palette[I].peRed == 1 && Palette[I].peGreen == 254 && Palette[I].peBlue == Blue;
        if (!Taken)
            return Candidate;
    }
    return TPaletteEntry{1, 254, 0, 0}; // unreachable with at most 256 entries
}

// The transparent index of a frame, -1 when it has none.
int TransparentIndex(const TGIFSubImage &Frame)
{
    const TGIFGraphicControlExtension *GCE = Frame.GraphicControlExtension();
    return Frame.Transparent() && GCE && GCE->Transparent() ? GCE->TransparentColorIndex() : -1;
}

// Gives entry Index a colour of its own and marks the bitmap transparent with it.
void MarkTransparent(TBitmap &Bitmap, TPalette Palette, int Index)
{
    const TPaletteEntry Key = UnusedColor(Palette, Index);
    Palette[size_t(Index)] = Key;
    Bitmap.SetPalette(Palette);
    Bitmap.SetTransparentColor(PaletteColor(Key));
    Bitmap.SetTransparent(true);
}

// An 8-bit bitmap of the frame's size with Palette (padded to 256 entries with black, so stray
// indexes read black).
void Prepare8Bit(TBitmap &Bitmap, TPalette Palette, int Width, int Height)
{
    Palette.resize(256, TPaletteEntry{});
    Bitmap.SetPixelFormat(pf8bit);
    Bitmap.SetPalette(Palette);
    Bitmap.SetSize(Width, Height);
}

// The part Area (inside the bitmap) of an 8-bit bitmap, with its palette and transparency.
std::unique_ptr<TBitmap> CropBitmap(const TBitmap &Source, const TRect &Area)
{
    auto Part = std::make_unique<TBitmap>();
    Part->SetPixelFormat(pf8bit);
    Part->SetPalette(Source.Palette());
    Part->SetSize(Area.Width(), Area.Height());
    for (int Y = 0; Y < Area.Height(); ++Y)
        std::memcpy(Part->ScanLine(Y), Source.ScanLine(Area.Top + Y) + Area.Left, size_t(Area.Width()));
    if (Source.Transparent()) {
        Part->SetTransparentColor(Source.TransparentColor());
        Part->SetTransparent(true);
    }
    return Part;
}

// A copy of a transparent frame bitmap whose transparent entry shows Color again, for drawing
// without the mask.
std::unique_ptr<TBitmap> Unmasked(const TBitmap &Bitmap, TGIFColor Color)
{
    auto Copy = std::make_unique<TBitmap>();
    Copy->Assign(static_cast<const TGraphic *>(&Bitmap));
    TPalette Palette = Copy->Palette();
    for (TPaletteEntry &E : Palette)
        if (PaletteColor(E) == Bitmap.TransparentColor())
            E = TPaletteEntry{Color.Red, Color.Green, Color.Blue, 0};
    Copy->SetPalette(Palette);
    Copy->SetTransparent(false);
    return Copy;
}

TRect Intersect(const TRect &A, const TRect &B)
{
    return {std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom)};
}

// An index of an 8-bit frame bitmap that can mark pixels to leave out: its transparent entry, or
// one no pixel uses; -1 when every index is in use.
int FreeIndex(const TBitmap &Frame)
{
    if (Frame.Transparent()) {
        const TPalette &Palette = Frame.Palette();
        for (size_t I = 0; I < Palette.size(); ++I)
            if (PaletteColor(Palette[I]) == Frame.TransparentColor())
                return int(I);
    }
    std::array<bool, 256> Used{};
    for (int Y = 0; Y < Frame.Height(); ++Y) {
        const uint8_t *Row = Frame.ScanLine(Y);
        for (int X = 0; X < Frame.Width(); ++X)
            Used[Row[X]] = true;
    }
    const auto Unused = std::find(Used.begin(), Used.end(), false);
    return Unused == Used.end() ? -1 : int(Unused - Used.begin());
}

// The repetitions of an 8-bit frame bitmap over an area of Size, one per logical screen of
// Step, the frame at Offset in each, put together in one bitmap (so drawing them is one call
// however small the screen); pixels no repetition covers are left out through a free index.
// Null when the frame has no free index.
std::unique_ptr<TBitmap> TileBitmap(const TBitmap &Frame, TPoint Size, TPoint Offset, TPoint Step)
{
    const int Free = FreeIndex(Frame);
    if (Free < 0)
        return nullptr;
    auto Tiles = std::make_unique<TBitmap>();
    Tiles->SetPixelFormat(pf8bit);
    if (Frame.Transparent()) {
        Tiles->SetPalette(Frame.Palette());
        Tiles->SetTransparentColor(Frame.TransparentColor());
        Tiles->SetTransparent(true);
    } else {
        TPalette Palette = Frame.Palette();
        Palette.resize(256, TPaletteEntry{});
        MarkTransparent(*Tiles, Palette, Free);
    }
    Tiles->SetSize(Size.X, Size.Y);
    for (int Y = 0; Y < Size.Y; ++Y)
        std::memset(Tiles->ScanLine(Y), Free, size_t(Size.X));
    const TRect Area{0, 0, Size.X, Size.Y};
    for (int TileY = 0; TileY < Size.Y; TileY += Step.Y)
        for (int TileX = 0; TileX < Size.X; TileX += Step.X) {
            const TRect Place = Bounds(TileX + Offset.X, TileY + Offset.Y, Frame.Width(), Frame.Height());
            const TRect Visible = Intersect(Place, Area);
            for (int Y = Visible.Top; Y < Visible.Bottom; ++Y)
                std::memcpy(Tiles->ScanLine(Y) + Visible.Left, Frame.ScanLine(Y - Place.Top) + (Visible.Left - Place.Left),
                            size_t(std::max(Visible.Width(), 0)));
        }
    return Tiles;
}

} // namespace

TBitmap *TGIFImage::FrameBitmap(const TGIFSubImage &Frame)
{
    if (const auto Found = FFrameBitmaps.find(&Frame); Found != FFrameBitmaps.end())
        return Found->second.get();
    if (Frame.Empty())
        return nullptr;
    auto Bitmap = std::make_unique<TBitmap>();
    Progress(psStarting, 0, false, sProgressRendering);
    try {
        if (DoDither())
            RenderDitheredFrame(Frame, *Bitmap);
        else
            RenderFrame(Frame, *Bitmap);
    } catch (const EAbort &) {
        Progress(psEnding, 0, false, sProgressRendering);
        return nullptr; // the rendering was called off; the frame stays unrendered
    } catch (...) {
        Progress(psEnding, 0, false, sProgressRendering);
        throw;
    }
    Progress(psEnding, 100, false, sProgressRendering);
    return (FFrameBitmaps[&Frame] = std::move(Bitmap)).get();
}

void TGIFImage::RenderFrame(const TGIFSubImage &Frame, TBitmap &Bitmap)
{
    // A frame without any colour table shows in the 16 system colours.
    const TGIFColorMap &Map = Frame.ActiveColorMap();
    const int Width = Frame.Width();
    const int Height = Frame.Height();
    Prepare8Bit(Bitmap, Map.Count() ? Map.ExportPalette() : SystemPalette16(), Width, Height);
    for (int Y = 0; Y < Height; ++Y) {
        std::memcpy(Bitmap.ScanLine(Y), Frame.GetScanline(Y), size_t(Width));
        if (Y % 32 == 0)
            Progress(psRunning, Y * 100 / Height, false, sProgressRendering);
    }
    if (const int T = TransparentIndex(Frame); T >= 0)
        MarkTransparent(Bitmap, Bitmap.Palette(), T);
}

// Floyd-Steinberg onto the web palette; transparent pixels take the entry after the web colours
// and pass the engine without error.
void TGIFImage::RenderDitheredFrame(const TGIFSubImage &Frame, TBitmap &Bitmap)
{
    const int Width = Frame.Width();
    const int Height = Frame.Height();
    Prepare8Bit(Bitmap, WebPalette(), Width, Height);
    const TGIFColorMap &Map = Frame.ActiveColorMap();
    const int T = TransparentIndex(Frame);
    TNetscapeColorLookup Lookup;
    TFloydSteinbergDitherer Engine(Width, Lookup);
    for (int Y = 0; Y < Height; ++Y) {
        const uint8_t *Source = Frame.GetScanline(Y);
        uint8_t *Target = Bitmap.ScanLine(Y);
        for (int X = Engine.Column(); X >= 0 && X < Width; X = Engine.Column()) {
            if (Source[X] == T) {
                Target[X] = WebTransparentIndex;
                Engine.Skip();
                continue;
            }
            const TGIFColor C = Source[X] < Map.Count() ? Map.Data()[Source[X]] : TGIFColor{};
            uint8_t R, G, B;
            Target[X] = Engine.Dither(C.Red, C.Green, C.Blue, R, G, B);
        }
        Engine.NextLine();
        if (Y % 32 == 0)
            Progress(psRunning, Y * 100 / Height, false, sProgressRendering);
    }
    if (T >= 0)
        MarkTransparent(Bitmap, Bitmap.Palette(), WebTransparentIndex);
}

bool TGIFImage::FrameHasMask(const TGIFSubImage &Frame)
{
    const TBitmap *Bitmap = TransparentIndex(Frame) >= 0 ? FrameBitmap(Frame) : nullptr;
    return Bitmap && Bitmap->Transparent();
}

TPalette TGIFImage::FramePalette(const TGIFSubImage &Frame)
{
    if (const auto Found = FFrameBitmaps.find(&Frame); Found != FFrameBitmaps.end())
        return Found->second->Palette();
    if (DoDither())
        return WebPalette();
    return Frame.ActiveColorMap().ExportPalette();
}

void TGIFImage::DrawFrame(const TGIFSubImage &Frame, TCanvas &Canvas, const TRect &Rect, bool DoTransparent, bool DoTile)
{
    StretchDrawFrame(Frame, Canvas, DoTile ? Rect : Frame.ScaleRect(Rect), DoTransparent, DoTile);
}

void TGIFImage::StretchDrawFrame(const TGIFSubImage &Frame, TCanvas &Canvas, const TRect &Rect, bool DoTransparent,
                                 bool DoTile)
{
    TBitmap *Bitmap = FrameBitmap(Frame);
    if (!Bitmap || Rect.IsEmpty())
        return;
    std::unique_ptr<TBitmap> Plain;
    if (!DoTransparent && Bitmap->Transparent()) {
        const int T = TransparentIndex(Frame);
        const TGIFColorMap &Map = Frame.ActiveColorMap();
        Plain = Unmasked(*Bitmap, T < Map.Count() ? Map.Data()[T] : TGIFColor{});
        Bitmap = Plain.get();
    }
    if (!DoTile) {
        Canvas.StretchDraw(Rect, Bitmap);
        return;
    }
    // One repetition per logical screen, the frame at its own place in each.
    const int StepX = Width() > 0 ? Width() : Frame.Width();
    const int StepY = Height() > 0 ? Height() : Frame.Height();
    if (const auto Tiles = TileBitmap(*Bitmap, {Rect.Width(), Rect.Height()}, {Frame.Left(), Frame.Top()}, {StepX, StepY})) {
        Canvas.Draw(Rect.Left, Rect.Top, Tiles.get());
        return;
    }
    for (int TileY = Rect.Top; TileY < Rect.Bottom; TileY += StepY)
        for (int TileX = Rect.Left; TileX < Rect.Right; TileX += StepX) {
            const TRect Place = Bounds(TileX + Frame.Left(), TileY + Frame.Top(), Frame.Width(), Frame.Height());
            const TRect Visible = Intersect(Place, Rect);
            if (Visible.IsEmpty())
                continue;
            if (Visible == Place) {
                Canvas.Draw(Place.Left, Place.Top, Bitmap);
                continue;
            }
            const auto Part = CropBitmap(*Bitmap, {Visible.Left - Place.Left, Visible.Top - Place.Top,
                                                   Visible.Right - Place.Left, Visible.Bottom - Place.Top});
            Canvas.Draw(Visible.Left, Visible.Top, Part.get());
        }
}
