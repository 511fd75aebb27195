// Frames rewritten as the smallest differences (RewriteAsSmallestDifferences).
//
// The frames are composed as a viewer composes them, on one canvas of global-table indexes. Each
// later frame can be drawn over the canvas the frame before it shows (that frame keeps its
// pixels) or over the canvas that frame was drawn on (that frame is restored afterwards); the one
// whose quick tries come out smaller is taken. A made frame is the rectangle where the canvas
// changes; a pixel inside it that repeats the canvas may be written as the transparent index or
// as its own colour. Several ways are coded and the smallest kept: all in their own colour, all
// transparent, transparent only in runs, and as the LZW coder's dictionary lets strings run on.
#include "GIFFrameDifferences.h"

#include "GIFDocument.h"
#include "GIFEncoders.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

bool Handled(TGIFDocument &Gif)
{
    const TGIFImageList &Images = Gif.Images();
    if (Images.Count() < 2 || Gif.Width() <= 0 || Gif.Height() <= 0 || Gif.GlobalColorMap().Count() == 0)
        return false;
    for (int I = 0; I < Images.Count(); ++I) {
        const TGIFSubImage &S = *Images.GetImage(I);
        if (S.ColorMap().Count() > 0 || S.Interlaced() || S.Empty() ||
            S.DataSize() != int64_t(S.Width()) * S.Height() || S.Disposal() == dmBackground)
            return false;
    }
    const TGIFSubImage &First = *Images.GetImage(0);
    if (First.Left() != 0 || First.Top() != 0 || First.Width() != Gif.Width() || First.Height() != Gif.Height())
        return false;
    const int T = First.TransparentIndex();
    const uint8_t *P = First.Data();
    return T < 0 || std::find(P, P + First.DataSize(), uint8_t(T)) == P + First.DataSize();
}

TGIFGraphicControlExtension &EnsureGCE(TGIFSubImage &S)
{
    if (!S.GraphicControlExtension())
        S.Extensions().Add(new TGIFGraphicControlExtension(&S));
    return *S.GraphicControlExtension();
}

// The frames as they are, composed one after another on a canvas of indexes.
class TComposer {
public:
    TComposer(int Width, int Height) : FWidth(Width), FHeight(Height), FCanvas(size_t(Width) * size_t(Height)) {}

    // Draws S, copies the canvas it shows into Shown and disposes of S.
    void Draw(const TGIFSubImage &S, std::vector<uint8_t> &Shown)
    {
        const bool Restore = S.Disposal() == dmPrevious;
        if (Restore)
            FSaved = FCanvas;
        const int T = S.TransparentIndex();
        const int Right = std::min(FWidth, S.Left() + S.Width()), Bottom = std::min(FHeight, S.Top() + S.Height());
        for (int Y = S.Top(); Y < Bottom; ++Y) {
            const uint8_t *Row = S.GetScanline(Y - S.Top());
            uint8_t *Out = FCanvas.data() + size_t(Y) * size_t(FWidth);
            for (int X = S.Left(); X < Right; ++X)
                if (Row[X - S.Left()] != T)
                    Out[X] = Row[X - S.Left()];
        }
        Shown = FCanvas;
        if (Restore)
            FCanvas.swap(FSaved);
    }

private:
    int FWidth, FHeight;
    std::vector<uint8_t> FCanvas, FSaved;
};

// Chooses, for the pixels that may be either, the transparent index or the pixel's own colour by
// following the LZW coder's dictionary: it clears when the coder clears, so its strings are the
// coder's strings.
class TStringChooser {
public:
    TStringChooser() : FChild(size_t(4096) << 8, 0) {}

    // Target: N pixel values; Free: which of them repeat the canvas and may take T instead.
    // Prefer: the value taken where both go on equally far, Own (the pixel's colour) or T.
    void Choose(const uint8_t *Target, const uint8_t *Free, int64_t N, int T, int Bits, bool Own, uint8_t *Out)
    {
        Reset();
        const int ClearCode = 1 << Bits;
        int Next = ClearCode + 2;
        int Prefix = -1;
        for (int64_t I = 0; I < N; ++I) {
            const int A = Target[I];
            const bool Either = Free[I] && A != T;
            int S = A;
            if (Prefix < 0) {
                S = Either ? T : A;
                Prefix = S;
                Out[I] = uint8_t(S);
                continue;
            }
            if (!Either) {
                if (const int C = Child(Prefix, A)) {
                    Prefix = C;
                    Out[I] = uint8_t(A);
                    continue;
                }
            } else {
                const int CT = Child(Prefix, T), CA = Child(Prefix, A);
                if (CT && CA) {
                    // Both strings go on: the one that goes on further wins.
                    const int OwnLength = MatchLength(CA, Target, Free, I + 1, N, T);
                    const int TLength = MatchLength(CT, Target, Free, I + 1, N, T);
                    const bool TakeOwn = OwnLength != TLength ? OwnLength > TLength : Own;
                    Prefix = TakeOwn ? CA : CT;
                    Out[I] = uint8_t(TakeOwn ? A : T);
                    continue;
                }
                if (CT || CA) {
                    Prefix = CT ? CT : CA;
                    Out[I] = uint8_t(CT ? T : A);
                    continue;
                }
                // A new string starts here: with the value whose strings go on further, else with
                // the preferred one.
                const int OwnLength = MatchLength(A, Target, Free, I + 1, N, T);
                const int TLength = MatchLength(T, Target, Free, I + 1, N, T);
                S = OwnLength != TLength ? (OwnLength > TLength ? A : T) : Own ? A : T;
            }
            if (Next > 4094) {
                Reset();
                Next = ClearCode + 2;
            } else {
                Child(Prefix, S) = uint16_t(Next++);
                FAdded.push_back(uint32_t(Prefix) << 8 | uint32_t(S));
            }
            Prefix = S;
            Out[I] = uint8_t(S);
        }
    }

private:
    static constexpr int LookAhead = 32;

    uint16_t &Child(int Code, int Symbol) { return FChild[size_t(Code) << 8 | size_t(Symbol)]; }

    void Reset()
    {
        for (uint32_t Key : FAdded)
            FChild[Key] = 0;
        FAdded.clear();
    }

    // How many pixels from From the dictionary's strings go on after Code (at most LookAhead).
    int MatchLength(int Code, const uint8_t *Target, const uint8_t *Free, int64_t From, int64_t N, int T)
    {
        int Length = 0;
        for (int64_t I = From; I < N && Length < LookAhead; ++I, ++Length) {
            int C = Child(Code, Target[I]);
            if (!C && Free[I])
                C = Child(Code, T);
            if (!C)
                break;
            Code = C;
        }
        return Length;
    }

    std::vector<uint16_t> FChild;
    std::vector<uint32_t> FAdded;
};

int BitsFor(int MaxValue)
{
    int Bits = 2;
    while ((1 << Bits) <= MaxValue)
        ++Bits;
    return Bits;
}

// One way to write a frame: its rectangle, pixels, transparent index (-1: none), code size and the
// last code of the coder's dictionary before it clears, with the size of its image data.
struct TMadeFrame {
    int Left = 0, Top = 0, Width = 1, Height = 1;
    std::vector<uint8_t> Pixels;
    int Transparent = -1;
    int Bits = 2;
    int LastCode = LZWLastCode;
    int64_t Size = 0;
};

// Where the coder clears its full dictionary decides how every later string is cut: clearing a
// few codes earlier or later moves the data's size by a fraction of a percent either way, and
// earlier clears suit large frames whose strings change from one part to the next. These are
// the last codes tried, the usual one first.
constexpr int LastCodesTried[] = {LZWLastCode, 4093, 4092, 4091, 4090, 4089, 4088,
                                  4087,        3990, 3750, 3510, 3030, 2510, 2030};

class TFrameMaker {
public:
    TFrameMaker(int Width, int Height, int Colors) : FWidth(Width), FHeight(Height), FColors(Colors) {}

    // The smallest frame that turns Base into Target; Quick tries only the repeated pixels all in
    // their own colour and all transparent.
    TMadeFrame Make(const std::vector<uint8_t> &Base, const std::vector<uint8_t> &Target, bool Quick)
    {
        const size_t W = size_t(FWidth);
        auto RowsEqual = [&](int Y) { return std::memcmp(&Base[size_t(Y) * W], &Target[size_t(Y) * W], W) == 0; };
        int Top = 0, Bottom = FHeight;
        while (Top < FHeight && RowsEqual(Top))
            ++Top;
        TMadeFrame Best;
        if (Top == FHeight) {
            // Nothing changes: one opaque pixel of the colour already there.
            Best.Pixels = {Target[0]};
            Best.Bits = BitsFor(Target[0]);
            Best.Size = Encoded(Best);
            return Best;
        }
        while (RowsEqual(Bottom - 1))
            --Bottom;
        int Left = FWidth, Right = 0;
        for (int Y = Top; Y < Bottom; ++Y) {
            const uint8_t *B = &Base[size_t(Y) * W], *P = &Target[size_t(Y) * W];
            for (int X = 0; X < Left; ++X)
                if (B[X] != P[X]) {
                    Left = X;
                    break;
                }
            for (int X = FWidth - 1; X >= Right; --X)
                if (B[X] != P[X]) {
                    Right = X + 1;
                    break;
                }
        }
        const int RW = Right - Left, RH = Bottom - Top;
        const size_t N = size_t(RW) * size_t(RH);
        FTarget.resize(N);
        FFree.resize(N);
        bool Used[256] = {};
        int MaxValue = 0;
        for (int Y = 0; Y < RH; ++Y) {
            const uint8_t *B = &Base[size_t(Top + Y) * W + size_t(Left)], *P = &Target[size_t(Top + Y) * W + size_t(Left)];
            uint8_t *OutT = &FTarget[size_t(Y) * size_t(RW)], *OutF = &FFree[size_t(Y) * size_t(RW)];
            for (int X = 0; X < RW; ++X) {
                OutT[X] = P[X];
                OutF[X] = B[X] == P[X];
                if (!OutF[X])
                    Used[P[X]] = true;
                MaxValue = std::max<int>(MaxValue, P[X]);
            }
        }
        // The transparent index: the lowest entry of the table that no changed pixel shows.
        int T = 0;
        while (T < FColors && Used[T])
            ++T;
        if (T >= FColors)
            T = -1;

        auto Consider = [&](std::vector<uint8_t> &&Pixels) {
            TMadeFrame Made{Left, Top, RW, RH, std::move(Pixels)};
            const uint8_t *P = Made.Pixels.data();
            const bool UsesT = T >= 0 && std::find(P, P + N, uint8_t(T)) != P + N;
            Made.Transparent = UsesT ? T : -1;
            Made.Bits = BitsFor(*std::max_element(P, P + N));
            Made.Size = Encoded(Made);
            if (Best.Pixels.empty() || Made.Size < Best.Size)
                Best = std::move(Made);
        };
        // Every repeated pixel in its own colour.
        Consider(std::vector<uint8_t>(FTarget));
        if (T >= 0) {
            // Every repeated pixel transparent.
            std::vector<uint8_t> Pixels(FTarget);
            for (size_t I = 0; I < N; ++I)
                if (FFree[I])
                    Pixels[I] = uint8_t(T);
            Consider(std::move(Pixels));
            if (Quick)
                return Best;
            // Repeated pixels transparent only in runs of at least Run of them.
            for (size_t Run : {2, 3, 4, 6, 8, 16}) {
                Pixels = FTarget;
                for (size_t I = 0; I < N;) {
                    size_t J = I;
                    while (J < N && FFree[J])
                        ++J;
                    if (J - I >= Run)
                        std::fill(Pixels.begin() + ptrdiff_t(I), Pixels.begin() + ptrdiff_t(J), uint8_t(T));
                    I = J + 1;
                }
                Consider(std::move(Pixels));
            }
            // Each as the coder's strings go on best, where that is even the colour or transparency.
            for (bool Own : {false, true}) {
                Pixels.assign(N, 0);
                FChooser.Choose(FTarget.data(), FFree.data(), int64_t(N), T, BitsFor(std::max(MaxValue, T)), Own,
                                Pixels.data());
                Consider(std::move(Pixels));
            }
        }
        TakeSmallestLastCode(Best);
        return Best;
    }

    // S as it is, with the least code size its indexes need and the last code that codes it smallest.
    TMadeFrame AsItIs(const TGIFSubImage &S)
    {
        TMadeFrame Made{S.Left(), S.Top(), S.Width(), S.Height(), std::vector<uint8_t>(S.Data(), S.Data() + S.DataSize())};
        Made.Bits = BitsFor(*std::max_element(Made.Pixels.begin(), Made.Pixels.end()));
        Made.Size = Encoded(Made);
        TakeSmallestLastCode(Made);
        return Made;
    }

    // Codes Made with each of LastCodesTried and keeps the smallest: Made.Size becomes its size
    // with Made.LastCode.
    void TakeSmallestLastCode(TMadeFrame &Made)
    {
        const int FirstFree = (1 << Made.Bits) + 2;
        const int Tried = Made.LastCode;
        for (int Last : LastCodesTried) {
            // A dictionary that never grows past Last codes the same: reaching it takes more than
            // Last - FirstFree + 1 codes of at least Bits + 1 bits each.
            if (Last == Tried || Made.Size * 8 < int64_t(Last - FirstFree + 1) * (Made.Bits + 1))
                continue;
            const int64_t Size = Encoded(Made, Last);
            if (Size < Made.Size) {
                Made.Size = Size;
                Made.LastCode = Last;
            }
        }
    }

private:
    int64_t Encoded(const TMadeFrame &Made) { return Encoded(Made, Made.LastCode); }
    int64_t Encoded(const TMadeFrame &Made, int LastCode)
    {
        FStream.Clear();
        EncodeImageData(FStream, gcLZW, Made.Bits, 1 << Made.Bits, Made.Pixels.data(), false, Made.Height, Made.Width,
                        LastCode);
        return FStream.Size();
    }

    int FWidth, FHeight, FColors;
    std::vector<uint8_t> FTarget, FFree;
    TStringChooser FChooser;
    TMemoryStream FStream;
};

// Orders the global table so that the colours the later frames draw come first (those drawn in
// most frames, then those drawn most): a difference frame that draws only low indexes is written
// with a smaller code size. The first frame, which draws from the whole table, codes the same
// strings with its indexes renamed. What every frame shows stays.
void PutLaterColoursFirst(TGIFDocument &Gif)
{
    TGIFImageList &Images = Gif.Images();
    const int Count = Gif.GlobalColorMap().Count();
    int64_t Frames[256] = {}, Pixels[256] = {};
    for (int I = 1; I < Images.Count(); ++I) {
        const TGIFSubImage &S = *Images.GetImage(I);
        int64_t Here[256] = {};
        for (int64_t P = 0; P < S.DataSize(); ++P)
            ++Here[S.Data()[P]];
        const int T = S.TransparentIndex();
        for (int V = 0; V < 256; ++V)
            if (Here[V] > 0 && V != T) {
                ++Frames[V];
                Pixels[V] += Here[V];
            }
    }
    std::vector<int> Order(size_t(Count), 0);
    for (int V = 0; V < Count; ++V)
        Order[size_t(V)] = V;
    std::stable_sort(Order.begin(), Order.end(), [&](int A, int B) {
        return Frames[A] != Frames[B] ? Frames[A] > Frames[B] : Pixels[A] > Pixels[B];
    });
    uint8_t NewIndex[256];
    for (int V = 0; V < 256; ++V)
        NewIndex[V] = uint8_t(V);
    bool Moved = false;
    std::vector<TGIFColor> Colors(static_cast<size_t>(Count));
    for (int N = 0; N < Count; ++N) {
        NewIndex[Order[size_t(N)]] = uint8_t(N);
        Colors[size_t(N)] = Gif.GlobalColorMap().Data()[Order[size_t(N)]];
        Moved |= Order[size_t(N)] != N;
    }
    if (!Moved)
        return;
    const bool Sorted = Gif.GlobalColorMap().Optimized();
    Gif.GlobalColorMap().ImportColorMap(Colors.data(), Count);
    Gif.GlobalColorMap().SetOptimized(Sorted);
    for (int I = 0; I < Images.Count(); ++I) {
        TGIFSubImage &S = *Images.GetImage(I);
        const int T = S.TransparentIndex();
        uint8_t *P = S.Data();
        for (int64_t K = 0; K < S.DataSize(); ++K)
            P[K] = NewIndex[P[K]];
        if (T >= 0 && T < Count)
            S.GraphicControlExtension()->SetTransparentColorIndex(NewIndex[T]);
    }
}

} // namespace

bool RewriteAsSmallestDifferences(TGIFDocument &Gif)
{
    if (!Handled(Gif))
        return false;
    TGIFRewriteLock Lock(Gif);
    PutLaterColoursFirst(Gif);
    TGIFImageList &Images = Gif.Images();
    const int W = Gif.Width(), H = Gif.Height();
    TComposer Composer(W, H);
    TFrameMaker Maker(W, H, Gif.GlobalColorMap().Count());
    {
        TGIFSubImage &First = *Images.GetImage(0);
        const TMadeFrame Whole = Maker.AsItIs(First);
        First.SetCodeSize(Whole.Bits);
        First.SetLastCode(Whole.LastCode);
    }
    // Prev: what the last kept frame shows. Key: the canvas it was drawn on (none for the first).
    std::vector<uint8_t> Prev, Key, Shown;
    Composer.Draw(*Images.GetImage(0), Prev);
    bool HaveKey = false;
    int LastKept = 0;
    std::vector<bool> Dropped(size_t(Images.Count()), false);
    for (int I = 1; I < Images.Count(); ++I) {
        TGIFSubImage &S = *Images.GetImage(I);
        TGIFSubImage &Last = *Images.GetImage(LastKept);
        Composer.Draw(S, Shown);
        const TGIFGraphicControlExtension *GCE = S.GraphicControlExtension();
        const int Delay = GCE ? GCE->Delay() : 0;
        const int LastDelay = Last.GraphicControlExtension() ? Last.GraphicControlExtension()->Delay() : 0;
        if (Shown == Prev && S.Extensions().Count() == (GCE ? 1 : 0) && !(GCE && GCE->UserInput()) &&
            !(Last.GraphicControlExtension() && Last.GraphicControlExtension()->UserInput()) &&
            LastDelay + Delay <= 0xFFFF) {
            // The frame repeats the one before it, which shows on for the frame's time as well.
            if (Delay > 0)
                EnsureGCE(Last).SetDelay(uint16_t(LastDelay + Delay));
            Dropped[size_t(I)] = true;
            continue;
        }
        // The base is chosen on the quick tries; the chosen one is then made with every try.
        bool OverKey = false;
        if (HaveKey)
            OverKey = Maker.Make(Key, Shown, true).Size < Maker.Make(Prev, Shown, true).Size;
        TMadeFrame Made = Maker.Make(OverKey ? Key : Prev, Shown, false);
        // A kept frame says so ("do not dispose") rather than leaving the method unspecified: some
        // decoders carry an earlier frame's "restore previous" over to frames that specify none.
        EnsureGCE(Last).SetDisposal(OverKey ? dmPrevious : dmNoDisposal);
        if (!OverKey) {
            Key.swap(Prev);
            HaveKey = true;
        }
        Prev.swap(Shown);

        S.FreeImage();
        S.DoSetBounds(Made.Left, Made.Top, Made.Width, Made.Height);
        S.TakeImage(std::move(Made.Pixels));
        TGIFGraphicControlExtension &Control = EnsureGCE(S);
        Control.SetTransparent(Made.Transparent >= 0);
        if (Made.Transparent >= 0)
            Control.SetTransparentColorIndex(Made.Transparent);
        S.SetCodeSize(Made.Bits);
        S.SetLastCode(Made.LastCode);
        LastKept = I;
    }
    Images.DeleteMarked(Dropped);
    return true;
}
