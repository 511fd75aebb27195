// Frame-level optimisation of a document: cropping transparent borders, merging repeated pixels
// into transparency, and cleaning up extensions and disposals (TGIFDocument::Optimize).
#include "GIFDocument.h"

#include <algorithm>
#include <vector>

namespace {

struct TBoundsRect {
    int Left, Top, Right, Bottom;
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    bool operator==(const TBoundsRect &) const = default;
};

TBoundsRect BoundsOf(const TGIFSubImage &S)
{
    return {S.Left(), S.Top(), S.Left() + S.Width(), S.Top() + S.Height()};
}

TBoundsRect Intersect(const TBoundsRect &A, const TBoundsRect &B)
{
    return {std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom)};
}

bool HasPixel(const TGIFSubImage &S, int Value)
{
    if (S.Empty())
        return false;
    const uint8_t *P = S.Data();
    return std::find(P, P + int64_t(S.Width()) * S.Height(), uint8_t(Value)) != P + int64_t(S.Width()) * S.Height();
}

bool OnlyPixel(const TGIFSubImage &S, int Value)
{
    const uint8_t *P = S.Data();
    const int64_t N = int64_t(S.Width()) * S.Height();
    return std::find_if(P, P + N, [Value](uint8_t V) { return V != Value; }) == P + N;
}

bool DisposesArea(const TGIFSubImage &S)
{
    return S.Disposal() == dmBackground || S.Disposal() == dmPrevious;
}

} // namespace

// ---- Crop ---------------------------------------------------------------------------------

void TGIFSubImage::Crop()
{
    int T = TransparentIndex();
    if (Empty() || T < 0)
        return;
    const int W = Width(), H = Height();
    const uint8_t *P = Data();
    auto Opaque = [&](int X, int Y) { return P[size_t(Y) * size_t(W) + size_t(X)] != T; };
    int X0 = W, X1 = -1;
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            if (Opaque(X, Y)) {
                X0 = std::min(X0, X);
                X1 = std::max(X1, X);
            }
    if (X1 < 0) {
        Clear();
        return;
    }
    int Y0 = H, Y1 = -1;
    for (int Y = 0; Y < H; ++Y)
        for (int X = X0; X <= X1; ++X)
            if (Opaque(X, Y)) {
                Y0 = std::min(Y0, Y);
                Y1 = std::max(Y1, Y);
            }
    const int NewW = X1 - X0 + 1, NewH = Y1 - Y0 + 1;
    if (NewW == W && NewH == H)
        return;
    std::vector<uint8_t> Pixels(size_t(NewW) * size_t(NewH));
    for (int Y = 0; Y < NewH; ++Y)
        std::copy_n(P + size_t(Y0 + Y) * size_t(W) + size_t(X0), NewW, Pixels.begin() + ptrdiff_t(Y) * NewW);
    DoSetBounds(Left() + X0, Top() + Y0, NewW, NewH);
    std::copy(Pixels.begin(), Pixels.end(), Data());
}

// ---- Merge --------------------------------------------------------------------------------

namespace {

// The transparent index of the first transparent frame on the global table other than S, or -1.
int SharedTransparentIndex(const TGIFSubImage &S)
{
    const TGIFImageList &Images = S.Image()->Images();
    for (int I = 0; I < Images.Count(); ++I) {
        const TGIFSubImage *Other = Images.GetImage(I);
        if (Other != &S && Other->ColorMap().Count() == 0 && Other->TransparentIndex() >= 0)
            return Other->TransparentIndex();
    }
    return -1;
}

// The index this frame uses for "same as before": the transparent index of another transparent
// frame on the global table (Shared() answers the first one's, or -1) when this frame does not
// use that index itself, else a new black entry.
template <typename TShared>
int ChooseMergeIndex(TGIFSubImage &S, const TShared &Shared)
{
    TGIFColorMap &Active = S.ActiveColorMap();
    if (Active.Count() < 1 || Active.Count() > 255)
        return -1;
    if (S.ColorMap().Count() == 0) {
        const int X = Shared();
        if (X >= 0 && !HasPixel(S, X))
            return X;
    }
    return Active.Add(TGIFColor{0, 0, 0});
}

bool SameColor(TGIFSubImage &A, int IndexA, TGIFSubImage &B, int IndexB)
{
    TGIFColorMap &MapA = A.ActiveColorMap();
    TGIFColorMap &MapB = B.ActiveColorMap();
    if (&MapA == &MapB)
        return IndexA == IndexB;
    if (IndexA >= MapA.Count() || IndexB >= MapB.Count())
        return false;
    return MapA.Data()[IndexA] == MapB.Data()[IndexB];
}

// S's pixels that show the same colour as Previous's beneath them become transparent (Merge);
// Shared as for ChooseMergeIndex. Answers whether S became transparent.
template <typename TShared>
bool MergeOver(TGIFSubImage &S, TGIFSubImage *Previous, const TShared &Shared)
{
    if (!Previous || S.Empty() || Previous->Empty() || DisposesArea(*Previous))
        return false;
    TBoundsRect Area = Intersect(BoundsOf(S), BoundsOf(*Previous));
    if (Area.Empty())
        return false;
    const int PreviousT = Previous->TransparentIndex();
    int X = S.TransparentIndex();
    const bool Lazy = X < 0;
    bool Used = false;
    for (int Y = Area.Top; Y < Area.Bottom; ++Y) {
        uint8_t *Row = S.GetScanline(Y - S.Top());
        const uint8_t *Below = Previous->GetScanline(Y - Previous->Top());
        for (int XX = Area.Left; XX < Area.Right; ++XX) {
            uint8_t &Pixel = Row[XX - S.Left()];
            uint8_t Under = Below[XX - Previous->Left()];
            if (Pixel == X || Under == PreviousT || !SameColor(S, Pixel, *Previous, Under))
                continue;
            if (X < 0 && (X = ChooseMergeIndex(S, Shared)) < 0)
                return false;
            Pixel = uint8_t(X);
            Used = true;
        }
    }
    if (!Lazy || !Used)
        return false;
    TGIFGraphicControlExtension *GCE = S.GraphicControlExtension();
    if (!GCE) {
        GCE = new TGIFGraphicControlExtension(&S);
        S.Extensions().Add(GCE);
    }
    GCE->SetTransparent(true);
    GCE->SetTransparentColorIndex(X);
    return true;
}

} // namespace

void TGIFSubImage::Merge(TGIFSubImage *Previous)
{
    MergeOver(*this, Previous, [this] { return SharedTransparentIndex(*this); });
}

// ---- Optimize -----------------------------------------------------------------------------

namespace {

class TDocumentOptimizer {
public:
    explicit TDocumentOptimizer(TGIFDocument &Document) : FDocument(Document), FImages(Document.Images()) {}
    void Run(TGIFOptimizeOptions Options, TColorReduction ColorReduction);

private:
    void Step(bool Changed);
    bool OptimizeColorMaps();
    bool DropUnusedTransparency();
    bool SimplifyDisposals();
    bool MergeFrames();
    bool CropFrames();
    bool DropEmptyFrame(int Index);
    bool CleanupExtensions();
    bool CleanupFrame(TGIFSubImage &S, bool Single, bool First);

    TGIFDocument &FDocument;
    TGIFImageList &FImages;
    int FSteps = 0;
    int FTotal = 1;
};

void TDocumentOptimizer::Step(bool Changed)
{
    ++FSteps;
    if (Changed)
        FDocument.Progress(psRunning, std::min(100, FSteps * 100 / FTotal), false, sProgressOptimizing);
}

bool TDocumentOptimizer::OptimizeColorMaps()
{
    bool Changed = false;
    if (FDocument.GlobalColorMap().Count() > 0)
        Changed |= FDocument.GlobalColorMap().Optimize();
    for (int I = 0; I < FImages.Count(); ++I)
        if (FImages.GetImage(I)->ColorMap().Count() > 0)
            Changed |= FImages.GetImage(I)->ColorMap().Optimize();
    return Changed;
}

bool TDocumentOptimizer::DropUnusedTransparency()
{
    bool Changed = false;
    for (int I = 0; I < FImages.Count(); ++I) {
        TGIFSubImage *S = FImages.GetImage(I);
        int T = S->TransparentIndex();
        if (T >= 0 && !HasPixel(*S, T)) {
            S->GraphicControlExtension()->SetTransparent(false);
            Changed = true;
        }
    }
    return Changed;
}

// A frame's disposal does not matter when the next frame is opaque, covers it whole and is not
// itself restored afterwards: restoring the next frame brings back the canvas as this frame's
// disposal left it, which every later frame is drawn over.
bool TDocumentOptimizer::SimplifyDisposals()
{
    bool Changed = false;
    for (int I = 0; I + 1 < FImages.Count(); ++I) {
        TGIFSubImage *S = FImages.GetImage(I);
        TGIFSubImage *Next = FImages.GetImage(I + 1);
        if (!DisposesArea(*S) || Next->Transparent() || Next->Disposal() == dmPrevious)
            continue;
        TBoundsRect Common = Intersect(BoundsOf(*S), BoundsOf(*Next));
        if (!Common.Empty() && Common == BoundsOf(*S)) {
            S->GraphicControlExtension()->SetDisposal(dmNone);
            Changed = true;
        }
    }
    return Changed;
}

bool TDocumentOptimizer::MergeFrames()
{
    // The frame each one is drawn over: the one before it, passing over frames restored to the
    // canvas beneath them. Found in one pass forward (merging changes no frame's disposal), so a
    // long run of restored frames is not walked again for every frame.
    const int N = FImages.Count();
    std::vector<int> Under(size_t(std::max(N, 1)), 0);
    for (int I = 1, Base = 0; I < N; ++I) {
        Under[size_t(I)] = Base;
        const TGIFGraphicControlExtension *GCE = FImages.GetImage(I)->GraphicControlExtension();
        if (!GCE || GCE->Disposal() != dmPrevious)
            Base = I;
    }
    // The first transparent frame on the global table, kept as merges make frames transparent,
    // rather than searched for by every frame that needs an index for its repeated pixels.
    int First = N;
    for (int I = 0; I < N && First == N; ++I)
        if (FImages.GetImage(I)->ColorMap().Count() == 0 && FImages.GetImage(I)->TransparentIndex() >= 0)
            First = I;
    const auto Shared = [&] { return First < N ? FImages.GetImage(First)->TransparentIndex() : -1; };
    for (int I = N - 1; I >= 1; --I) {
        TGIFSubImage &S = *FImages.GetImage(I);
        if (MergeOver(S, FImages.GetImage(Under[size_t(I)]), Shared) && S.ColorMap().Count() == 0)
            First = std::min(First, I);
    }
    return N > 1;
}

bool TDocumentOptimizer::CropFrames()
{
    bool Changed = false;
    // Frames that go are deleted together at the end; each looks only at the frame before it.
    std::vector<bool> Dropped(size_t(FImages.Count()), false);
    for (int I = FImages.Count() - 1; I >= 0; --I) {
        TGIFSubImage *S = FImages.GetImage(I);
        const int T = S->TransparentIndex();
        if (S->Empty() || T < 0)
            continue;
        Changed = true;
        if (OnlyPixel(*S, T))
            Dropped[size_t(I)] = DropEmptyFrame(I);
        else
            S->Crop();
    }
    FImages.DeleteMarked(Dropped);
    return Changed;
}

// A frame that shows nothing shows the canvas the frame before it left behind; only when that
// frame keeps its pixels can it take the time over and the empty frame go (answers true).
// Otherwise the frame stays as one transparent pixel.
bool TDocumentOptimizer::DropEmptyFrame(int Index)
{
    TGIFSubImage *S = FImages.GetImage(Index);
    const int Delay = S->GraphicControlExtension()->Delay();
    TGIFSubImage *Before = Index > 0 ? FImages.GetImage(Index - 1) : nullptr;
    TGIFGraphicControlExtension *BeforeGCE = Before ? Before->GraphicControlExtension() : nullptr;
    if (BeforeGCE && !DisposesArea(*Before) && BeforeGCE->Delay() + Delay <= 0xFFFF) {
        BeforeGCE->SetDelay(uint16_t(BeforeGCE->Delay() + Delay));
        return true;
    }
    const uint8_t T = uint8_t(S->TransparentIndex());
    S->DoSetBounds(S->Left(), S->Top(), 1, 1);
    S->Data()[0] = T;
    return false;
}

bool TDocumentOptimizer::CleanupFrame(TGIFSubImage &S, bool Single, bool First)
{
    bool Changed = false;
    TGIFExtensionList &List = S.Extensions();
    for (int K = List.Count() - 1; K >= 0; --K) {
        TGIFExtension *E = List.GetExtension(K);
        bool Drop = dynamic_cast<TGIFCommentExtension *>(E) || dynamic_cast<TGIFTextExtension *>(E) ||
                    dynamic_cast<TGIFUnknownAppExtension *>(E) ||
                    (dynamic_cast<TGIFAppExtNSLoop *>(E) && (Single || !First));
        if (auto *GCE = dynamic_cast<TGIFGraphicControlExtension *>(E))
            Drop = (GCE->Delay() == 0 || Single) && !GCE->Transparent() && !GCE->UserInput() &&
                   (GCE->Disposal() == dmNone || GCE->Disposal() == dmNoDisposal || Single);
        if (Drop) {
            List.Delete(K);
            Changed = true;
        }
    }
    return Changed;
}

bool TDocumentOptimizer::CleanupExtensions()
{
    bool Changed = false;
    const bool Single = FImages.Count() == 1;
    std::vector<bool> Dropped(size_t(FImages.Count()), false);
    for (int I = FImages.Count() - 1; I >= 0; --I) {
        TGIFSubImage *S = FImages.GetImage(I);
        Changed |= CleanupFrame(*S, Single, I == 0);
        if (S->Empty() && S->Extensions().Count() == 0) {
            Dropped[size_t(I)] = true;
            Changed = true;
        }
    }
    FImages.DeleteMarked(Dropped);
    return Changed;
}

void TDocumentOptimizer::Run(TGIFOptimizeOptions Options, TColorReduction ColorReduction)
{
    FTotal = std::max(1, 6 * FImages.Count());
    if (Options.Contains(ooColorMap))
        Step(OptimizeColorMaps());
    if (Options.Contains(ooCleanup))
        Step(DropUnusedTransparency() | SimplifyDisposals()); // both run
    if (Options.Contains(ooMerge))
        Step(MergeFrames());
    if (Options.Contains(ooCrop))
        Step(CropFrames());
    if (Options.Contains(ooCleanup))
        Step(CleanupExtensions());
    else if (Options.Contains(ooReduceColors) && ColorReduction == rmPalette)
        throw GIFException(sInvalidReduction);
}

} // namespace

void TGIFDocument::Optimize(TGIFOptimizeOptions Options, TColorReduction ColorReduction, TDitherMode DitherMode,
                         int ReductionBits)
{
    if (Empty())
        return;
    // Painting stops while frames are rewritten; frames render afresh afterwards.
    TGIFRewriteLock Lock(*this);
    Progress(psStarting, 0, false, sProgressOptimizing);
    try {
        TDocumentOptimizer(*this).Run(Options, ColorReduction);
    } catch (...) {
        Progress(psEnding, 0, false, sProgressOptimizing);
        throw;
    }
    Progress(psEnding, 100, false, sProgressOptimizing);
}
