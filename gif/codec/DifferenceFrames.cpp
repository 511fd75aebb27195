#include "DifferenceFrames.h"

#include "ColorReduction.h"
#include "GIFExtensions.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

void MakeDifferenceRows(const TRGBImageView &First, const TRGBImageRows &Image, TSameMask &Same)
{
    const int W = Image.Width, H = Image.Height;
    const int W0 = std::min(First.Width, W), H0 = std::min(First.Height, H);
    Same.assign(size_t(W) * size_t(H), 0);
    const uint8_t Key[3] = {GetBValue(KeyColor), GetGValue(KeyColor), GetRValue(KeyColor)};
    // Whole rows often repeat (a banner changes in a few places): they are compared and keyed at
    // once. Inside other rows repeated and new pixels alternate unpredictably, so the pixel loop
    // does not branch on them.
    std::vector<uint8_t> KeyRow(size_t(W0) * 3);
    for (size_t I = 0; I < KeyRow.size(); ++I)
        KeyRow[I] = Key[I % 3];
    for (int Y = 0; Y < H0; ++Y) {
        const uint8_t *A = First.ScanLine(Y);
        uint8_t *B = Image.ScanLine(Y);
        uint8_t *M = Same.data() + size_t(Y) * size_t(W);
        if (std::memcmp(A, B, KeyRow.size()) == 0) {
            std::memcpy(B, KeyRow.data(), KeyRow.size());
            std::memset(M, 1, size_t(W0));
            continue;
        }
        for (int X = 0; X < W0; ++X, A += 3, B += 3) {
            const bool Repeated = ((A[0] ^ B[0]) | (A[1] ^ B[1]) | (A[2] ^ B[2])) == 0;
            M[X] = uint8_t(Repeated);
            B[0] = Repeated ? Key[0] : B[0];
            B[1] = Repeated ? Key[1] : B[1];
            B[2] = Repeated ? Key[2] : B[2];
        }
    }
}

namespace {

// How often each index shows among the pixels that stay visible.
std::vector<int64_t> VisibleUse(TGIFSubImage &S, const TSameMask &Same)
{
    // Repeated pixels are counted in a spare 257th entry instead of being skipped by a branch;
    // eight repeated pixels in a row, the usual case in a difference frame, are skipped at once.
    std::vector<int64_t> Use(257, 0);
    const uint8_t *P = std::as_const(S).Data();
    const uint8_t *M = Same.data();
    const size_t N = Same.size();
    constexpr uint64_t AllSame = 0x0101010101010101ull;
    size_t I = 0;
    for (; I + 8 <= N; I += 8) {
        uint64_t Word;
        std::memcpy(&Word, M + I, 8);
        if (Word == AllSame)
            continue;
        for (size_t J = I; J < I + 8; ++J)
            ++Use[M[J] ? 256 : P[J]];
    }
    for (; I < N; ++I)
        ++Use[M[I] ? 256 : P[I]];
    Use.resize(256);
    return Use;
}

// Frees the least used index of a full table by moving its pixels to the nearest other entry.
int FreeLeastUsedIndex(TGIFSubImage &S, const TSameMask &Same, const std::vector<int64_t> &Use)
{
    TGIFColorMap &Map = S.ActiveColorMap();
    const int Victim = int(std::min_element(Use.begin(), Use.begin() + Map.Count()) - Use.begin());
    const TGIFColor V = Map.Data()[Victim];
    int Nearest = Victim == 0 ? 1 : 0, Best = 1 << 30;
    for (int I = 0; I < Map.Count(); ++I) {
        const TGIFColor C = Map.Data()[I];
        int D = std::abs(C.Red - V.Red) + std::abs(C.Green - V.Green) + std::abs(C.Blue - V.Blue);
        if (I != Victim && D < Best) {
            Best = D;
            Nearest = I;
        }
    }
    uint8_t *P = S.Data();
    for (size_t I = 0; I < Same.size(); ++I)
        if (!Same[I] && P[I] == Victim)
            P[I] = uint8_t(Nearest);
    return Victim;
}

int ChooseTransparentIndex(TGIFSubImage &S, const TSameMask &Same)
{
    const std::vector<int64_t> Use = VisibleUse(S, Same);
    const int Corner = S.Data()[0];
    if (Same[0] && Use[size_t(Corner)] == 0)
        return Corner;
    TGIFColorMap &Map = S.ActiveColorMap();
    for (int I = 0; I < Map.Count(); ++I)
        if (Use[size_t(I)] == 0)
            return I;
    if (Map.Count() < 256)
        return Map.Add(TGIFColor{0, 0, 0});
    return FreeLeastUsedIndex(S, Same, Use);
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

// True-colour rows reduced with the settings of Doc (the defaults without one): the indexes and
// the palette padded with black to 256 entries, as a device-independent bitmap's colour table
// holds them. Raises "Invalid reduction method" when the settings give no result.
TIndexedImage ReduceFrameRows(const TRGBImageView &Rows, const TGIFDocument *Doc)
{
    TIndexedImage Indexed;
    if (!ReduceColorBuffer(Rows, Doc ? Doc->ColorReduction : GIFImageDefaultColorReduction,
                           Doc ? Doc->DitherMode : GIFImageDefaultDitherMode,
                           Doc ? Doc->ReductionBits() : GIFImageDefaultColorReductionBits, nullptr, Indexed))
        throw GIFException(sInvalidReduction);
    Indexed.Palette.resize(256, TPaletteEntry{});
    return Indexed;
}

} // namespace

void MakeRepeatsTransparent(TGIFSubImage &S, const TSameMask &Same)
{
    if (S.Empty() || Same.size() != size_t(S.Width()) * size_t(S.Height()))
        return;
    const int T = ChooseTransparentIndex(S, Same);
    uint8_t *P = S.Data();
    const uint8_t *M = Same.data();
    const uint8_t Index = uint8_t(T);
    for (size_t I = 0, N = Same.size(); I < N; ++I)
        P[I] = M[I] ? Index : P[I];
    TGIFGraphicControlExtension *GCE = S.GraphicControlExtension();
    GCE->SetTransparent(true);
    GCE->SetTransparentColorIndex(T);
}

void AddFrameExtensions(TGIFSubImage &S, bool Transparent, TDisposalMethod Disposal, int Period, bool First)
{
    if (First) {
        auto *Loop = new TGIFAppExtNSLoop(&S);
        Loop->Loops = 0;
        S.Extensions().Add(Loop);
    }
    auto *GCE = new TGIFGraphicControlExtension(&S);
    S.Extensions().Add(GCE); // owned by the list before anything below can raise
    GCE->SetDelay(uint16_t(Period / 10));
    if (Transparent) {
        GCE->SetTransparent(true);
        GCE->SetTransparentColorIndex(S.GetPixel(0, 0));
    }
    GCE->SetDisposal(Disposal);
}

void AssignFrameRows(TGIFSubImage &Frame, const TRGBImageView &Rows)
{
    TGIFDocument *Document = Frame.Image();
    Frame.Clear();
    if (Rows.Width <= 0 || Rows.Height <= 0)
        return;
    // A frame's sides are 16-bit numbers in the file.
    if (Rows.Width > 0xFFFF || Rows.Height > 0xFFFF)
        throw GIFException(sBadDimension);
    Frame.SetBounds(3, Rows.Width);
    Frame.SetBounds(4, Rows.Height);
    // Reduced indexes become the frame's pixels as they are; with rmNone the colours of the rows
    // become the table.
    const bool Reduce = (Document ? Document->ColorReduction : GIFImageDefaultColorReduction) != rmNone;
    std::optional<TIndexedImage> Indexed;
    if (Reduce) {
        Indexed = ReduceFrameRows(Rows, Document);
        Frame.TakeImage(std::move(Indexed->Pixels));
    } else {
        Frame.NewImage();
    }
    if (Document)
        Document->Progress(psStarting, 0, false, sProgressConverting);
    try {
        if (Indexed) {
            Frame.ColorMap().ImportPalette(Indexed->Palette);
        } else {
            TColorCache Cache(Frame.ColorMap());
            for (int Y = 0; Y < Frame.Height(); ++Y) {
                const uint8_t *Row = Rows.ScanLine(Y);
                uint8_t *Target = Frame.GetScanline(Y);
                for (int X = 0; X < Rows.Width; ++X)
                    Target[X] = Cache.IndexOf(TGIFColor{Row[3 * X + 2], Row[3 * X + 1], Row[3 * X]});
                if (Y % 32 == 0 && Document)
                    Document->Progress(psRunning, Y * 100 / Frame.Height(), false, sProgressConverting);
            }
        }
    } catch (...) {
        if (Document)
            Document->Progress(psEnding, 0, false, sProgressConverting);
        throw;
    }
    if (Document)
        Document->Progress(psEnding, 100, false, sProgressConverting);
}

void TDifferenceFrames::AddFrame(const TRGBImageRows &Image, int Period)
{
    if (Image.Width <= 0 || Image.Height <= 0)
        throw GIFException(sEmptyImage);
    if (FFrames > 0) {
        AppendFrame(MakeLaterFrame(Image, Period));
        return;
    }
    const size_t RowBytes = size_t(Image.Width) * 3;
    FFirst.resize(RowBytes * size_t(Image.Height));
    for (int Y = 0; Y < Image.Height; ++Y)
        std::memcpy(FFirst.data() + RowBytes * size_t(Y), Image.ScanLine(Y), RowBytes);
    FFirstView = TRGBImageView{Image.Width, Image.Height, FFirst.data(), std::ptrdiff_t(RowBytes)};
    auto S = std::make_unique<TGIFSubImage>(&FGif);
    AssignFrameRows(*S, FFirstView);
    AddFrameExtensions(*S, false, dmNoDisposal, Period, FGif.Images().Count() == 0);
    AppendFrame(std::move(S));
}

std::unique_ptr<TGIFSubImage> TDifferenceFrames::MakeLaterFrame(const TRGBImageRows &Image, int Period) const
{
    if (Image.Width <= 0 || Image.Height <= 0)
        throw GIFException(sEmptyImage);
    // Kept per thread: a fresh mask per frame costs more in first touches of its memory than the
    // work done with it.
    thread_local TSameMask Same;
    MakeDifferenceRows(FFirstView, Image, Same);
    auto S = std::make_unique<TGIFSubImage>(&FGif);
    AssignFrameRows(*S, Image.View());
    AddFrameExtensions(*S, true, dmPrevious, Period, false);
    MakeRepeatsTransparent(*S, Same);
    return S;
}

void TDifferenceFrames::AppendFrame(std::unique_ptr<TGIFSubImage> Frame)
{
    FGif.Add(Frame.get());
    Frame.release();
    ++FFrames;
}

void TDifferenceFrames::Finish()
{
    FGif.OptimizeColorMap();
    FGif.Compression = gcLZW;
}
