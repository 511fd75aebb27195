// Colour table optimisation: sorting one table by use (TGIFColorMap::Optimize) and merging all
// tables of a document into one global table of the colours actually used
// (TGIFDocument::OptimizeColorMap).
#include "GIFDocument.h"
#include "ParallelFor.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <numeric>

namespace {

// The sub-images whose pixels refer to Map: its own sub-image for a local table, every sub-image
// whose active table it is for the global one.
std::vector<TGIFSubImage *> ImagesUsing(TGIFColorMap &Map)
{
    std::vector<TGIFSubImage *> Result;
    if (auto *Local = dynamic_cast<TGIFLocalColorMap *>(&Map)) {
        Result.push_back(Local->SubImage());
        return Result;
    }
    auto *Global = dynamic_cast<TGIFGlobalColorMap *>(&Map);
    TGIFDocument *Document = Global ? Global->Header()->Image() : nullptr;
    if (!Document)
        return Result;
    for (int I = 0; I < Document->Images().Count(); ++I) {
        TGIFSubImage *S = Document->Images().GetImage(I);
        if (&S->ActiveColorMap() == &Map)
            Result.push_back(S);
    }
    return Result;
}

struct TUsageCount {
    int64_t Count;
    int Index;
};

std::array<TUsageCount, 256> BuildHistogram(const std::vector<TGIFSubImage *> &Images)
{
    std::array<TUsageCount, 256> Histogram;
    for (int I = 0; I < 256; ++I)
        Histogram[size_t(I)] = {0, I};
    for (TGIFSubImage *S : Images) {
        if (S->Empty())
            continue;
        const uint8_t *P = S->Data();
        for (int64_t I = 0, N = int64_t(S->Width()) * S->Height(); I < N; ++I)
            ++Histogram[P[I]].Count;
    }
    return Histogram;
}

void MapImages(const std::vector<TGIFSubImage *> &Images, const std::array<uint8_t, 256> &Map)
{
    for (TGIFSubImage *S : Images) {
        if (!S->Empty()) {
            uint8_t *P = S->Data();
            for (int64_t I = 0, N = int64_t(S->Width()) * S->Height(); I < N; ++I)
                P[I] = Map[P[I]];
        }
        if (S->Transparent() && S->GraphicControlExtension())
            S->GraphicControlExtension()->SetTransparentColorIndex(Map[S->GraphicControlExtension()->TransparentColorIndex()]);
    }
}

// Sorts Map by decreasing use, remaps the pixels and drops unused colours, unless the order is
// already right.
bool DoOptimize(TGIFColorMap &Map)
{
    int Count = Map.Count();
    if (Count <= 1)
        return false;
    Map.SetOptimized(true);
    std::vector<TGIFSubImage *> Images = ImagesUsing(Map);
    std::array<TUsageCount, 256> Histogram = BuildHistogram(Images);
    std::stable_sort(Histogram.begin(), Histogram.begin() + Count,
                     [](const TUsageCount &A, const TUsageCount &B) { return A.Count > B.Count; });
    bool InOrder = true;
    for (int P = 0; P < Count; ++P)
        InOrder = InOrder && Histogram[size_t(P)].Index == P;
    if (InOrder)
        return true;

    std::array<uint8_t, 256> Remap;
    std::iota(Remap.begin(), Remap.end(), 0);
    for (int P = 0; P < Count; ++P)
        Remap[size_t(Histogram[size_t(P)].Index)] = uint8_t(P);
    MapImages(Images, Remap);

    int NewCount = Count;
    for (int P = 0; P < Count; ++P)
        if (Histogram[size_t(P)].Count == 0) {
            NewCount = P;
            break;
        }
    std::vector<TGIFColor> Colors(static_cast<size_t>(NewCount));
    for (int P = 0; P < NewCount; ++P)
        Colors[size_t(P)] = Map.Data()[Histogram[size_t(P)].Index];
    Map.ImportColorMap(Colors.data(), NewCount);
    Map.SetOptimized(true);
    return true;
}

} // namespace

bool TGIFColorMap::Optimize()
{
    if (auto *Global = dynamic_cast<TGIFGlobalColorMap *>(this)) {
        TGIFDocument *Document = Global->Header()->Image();
        if (!Document || Document->Images().Count() == 0)
            return false;
    }
    return DoOptimize(*this);
}

// ---- merging every table into one global table -------------------------------------------

namespace {

struct TColorRecord {
    int64_t Count = 0;
    int Index = 0;
    int NewIndex = 256;
    TGIFColor Color;
    TColorRecord *Link = nullptr; // the record this one was merged into
};

// The use of one table's entries by the frames drawn from it. While frames are counted it holds
// a count per entry; Prune then keeps records of the used entries only, so that a document of
// many frames with a table each holds a few records per frame rather than one per entry.
struct THistogram {
    TGIFColorMap *Map = nullptr;
    std::vector<int64_t> Counts;     // per table entry, until Prune
    std::vector<TColorRecord> Kept;  // the used entries, most used first (after Prune)
    std::vector<TGIFSubImage *> Images;

    explicit THistogram(TGIFColorMap &ColorMap) : Map(&ColorMap), Counts(size_t(ColorMap.Count()), 0) {}

    // Keeps records of the used entries, most used first (in table order among equals), and
    // lets the counts go. The records do not move afterwards.
    void Prune()
    {
        Kept.reserve(size_t(std::count_if(Counts.begin(), Counts.end(), [](int64_t C) { return C > 0; })));
        for (size_t I = 0; I < Counts.size(); ++I)
            if (Counts[I] > 0)
                Kept.push_back(TColorRecord{Counts[I], int(I), 256, Map->Data()[I]});
        std::stable_sort(Kept.begin(), Kept.end(), [](const TColorRecord &A, const TColorRecord &B) { return A.Count > B.Count; });
        std::vector<int64_t>().swap(Counts);
    }
};

constexpr uint64_t EveryByte = 0x0101010101010101u;

// The index of the eight pixels at P when they are all one, else -1.
inline int UniformIndex(const uint8_t *P)
{
    uint64_t Word;
    std::memcpy(&Word, P, sizeof Word);
    return Word == (Word & 0xFF) * EveryByte ? int(Word & 0xFF) : -1;
}

int64_t SaturatedSum(int64_t A, int64_t B)
{
    return A > INT64_MAX - B ? INT64_MAX : A + B;
}

// One frame's pixels counted against its histogram's table. Counting touches the pixels and
// nothing else of the document, so frames are counted on several threads at once; what follows
// from the count (warnings, a transparency that shows nothing) is settled on the caller's thread.
struct TFrameCount {
    THistogram *Histogram = nullptr;
    TGIFSubImage *Image = nullptr;
    uint8_t *Pixels = nullptr;
    int64_t PixelCount = 0;
    int Transparent = -1;         // the frame's transparent index, -1 for none
    bool TransparentUsed = false; // some pixel is transparent
    bool Outside = false;         // some pixel was outside the table (and is 0 now)

    TFrameCount(THistogram &H, TGIFSubImage *S) : Histogram(&H), Image(S)
    {
        H.Images.push_back(S);
        TGIFGraphicControlExtension *GCE = S->GraphicControlExtension();
        Transparent = S->Transparent() && GCE ? GCE->TransparentColorIndex() : -1;
        Pixels = S->Data();
        PixelCount = int64_t(S->Width()) * S->Height();
    }

    // Adds the use of every entry to Counts (one per table entry); transparent pixels count for
    // no entry, pixels outside the table become 0 and count for entry 0.
    void Count(int64_t *Counts)
    {
        // Frames are mostly runs of one index (flat areas, the transparent repeats): eight pixels
        // of one index add to a run kept in a register; others go to four rows of counters, so
        // that neighbouring pixels do not wait on one counter.
        std::array<int64_t, 4 * 256> Rows{};
        const uint8_t *P = Pixels;
        int64_t I = 0;
        size_t RunIndex = 0;
        int64_t Run = 0;
        for (; I + 8 <= PixelCount; I += 8) {
            if (const int Index = UniformIndex(P + I); Index >= 0) {
                if (size_t(Index) != RunIndex) {
                    Rows[RunIndex] += Run;
                    RunIndex = size_t(Index);
                    Run = 0;
                }
                Run += 8;
                continue;
            }
            for (int K = 0; K < 8; ++K)
                ++Rows[size_t(K % 4 * 256 + P[I + K])];
        }
        Rows[RunIndex] += Run;
        for (; I < PixelCount; ++I)
            ++Rows[P[I]];
        const int TableCount = int(Histogram->Counts.size());
        int64_t OutsideCount = 0;
        for (int V = 0; V < 256; ++V) {
            const int64_t N = Rows[size_t(V)] + Rows[size_t(256 + V)] + Rows[size_t(512 + V)] + Rows[size_t(768 + V)];
            if (N == 0)
                continue;
            if (V == Transparent)
                TransparentUsed = true;
            else if (V >= TableCount)
                OutsideCount += N;
            else
                Counts[V] = SaturatedSum(Counts[V], N);
        }
        if (OutsideCount == 0)
            return;
        Outside = true;
        if (TableCount > 0)
            Counts[0] = SaturatedSum(Counts[0], OutsideCount);
        for (int64_t J = 0; J < PixelCount; ++J)
            if (Pixels[J] >= TableCount && Pixels[J] != Transparent)
                Pixels[J] = 0;
    }

    // On the caller's thread, frame by frame: warns of pixels outside the table; a transparent
    // frame without transparent pixels loses its transparency.
    void Settle()
    {
        if (Outside)
            Histogram->Map->Warning(gsWarning, sInvalidColor);
        if (Transparent >= 0 && !TransparentUsed) {
            Image->GraphicControlExtension()->SetTransparentColorIndex(0);
            Image->GraphicControlExtension()->SetTransparent(false);
        }
    }
};

class TColorMapOptimizer {
public:
    explicit TColorMapOptimizer(TGIFDocument &Document) : FDocument(Document) {}
    void Execute();

private:
    void Analyse();
    void MergeEqualColors();
    void ChooseNewTable();
    void ReplaceTables();
    void RemapImages();
    // Up to the document's EncodeThreads, a thread for every MergePixelsPerThread pixels.
    int ThreadsFor(int64_t Pixels) const
    {
        return int(std::clamp<int64_t>(Pixels / std::max<int64_t>(FDocument.MergePixelsPerThread, 1), 1,
                                       std::max(FDocument.EncodeThreads, 1)));
    }

    TGIFDocument &FDocument;
    std::vector<std::unique_ptr<THistogram>> FHistograms;
    std::vector<TColorRecord *> FRecords;
    std::vector<TGIFColor> FNewTable;
    bool FTransparencyNeeded = false;
    int FNewTransparent = 0;
};

// Counts every frame's pixels against its table, the frames on several threads; the outcome
// does not depend on the number.
void TColorMapOptimizer::Analyse()
{
    TGIFImageList &Images = FDocument.Images();
    std::unique_ptr<THistogram> Global;
    std::vector<std::unique_ptr<THistogram>> Locals;
    std::vector<TFrameCount> Frames;
    Frames.reserve(size_t(Images.Count()));
    // The frames drawn from the global table first, then those with a table of their own: the
    // order warnings come out in.
    if (FDocument.GlobalColorMap().Count() > 0) {
        Global = std::make_unique<THistogram>(FDocument.GlobalColorMap());
        for (int I = 0; I < Images.Count(); ++I) {
            TGIFSubImage *S = Images.GetImage(I);
            if (S->ColorMap().Count() == 0 && !S->Empty())
                Frames.emplace_back(*Global, S);
        }
    }
    for (int I = 0; I < Images.Count(); ++I) {
        TGIFSubImage *S = Images.GetImage(I);
        if (S->ColorMap().Count() == 0 || S->Empty())
            continue;
        Locals.push_back(std::make_unique<THistogram>(S->ColorMap()));
        Frames.emplace_back(*Locals.back(), S);
    }

    // The global table's frames count into a row per thread, added up afterwards.
    int64_t Pixels = 0;
    for (const TFrameCount &F : Frames)
        Pixels += F.PixelCount;
    const int Threads = ThreadsFor(Pixels);
    std::vector<std::array<int64_t, 256>> GlobalRows(Global ? size_t(Threads) : 0);
    ParallelFor(int(Frames.size()), Threads, [&](int I, int Worker) {
        TFrameCount &F = Frames[size_t(I)];
        if (F.Histogram == Global.get()) {
            F.Count(GlobalRows[size_t(Worker)].data());
        } else {
            F.Count(F.Histogram->Counts.data());
            F.Histogram->Prune(); // a table of its own has no other frame
        }
    });
    for (const auto &Row : GlobalRows)
        for (size_t V = 0; V < Global->Counts.size(); ++V)
            Global->Counts[V] = SaturatedSum(Global->Counts[V], Row[V]);

    for (TFrameCount &F : Frames) {
        F.Settle();
        FTransparencyNeeded |= F.TransparentUsed;
    }
    if (Global) {
        Global->Prune();
        if (!Global->Images.empty())
            FHistograms.push_back(std::move(Global));
    }
    for (auto &Local : Locals)
        FHistograms.push_back(std::move(Local));
}

// Equal colours of different tables become one record holding their summed use.
void TColorMapOptimizer::MergeEqualColors()
{
    size_t Count = 0;
    for (auto &H : FHistograms)
        Count += H->Kept.size();
    FRecords.reserve(Count);
    for (auto &H : FHistograms)
        for (TColorRecord &R : H->Kept)
            FRecords.push_back(&R);
    // By colour, brightest value first, in table order among equals: sorted as one key per record
    // (colour, then position), which is quicker than a stable sort through the pointers.
    std::vector<uint64_t> Keys(FRecords.size());
    for (size_t I = 0; I < FRecords.size(); ++I)
        Keys[I] = uint64_t(0xFFFFFFFFu - GIFColorToValue(FRecords[I]->Color)) << 32 | I;
    std::sort(Keys.begin(), Keys.end());
    std::vector<TColorRecord *> ByColor(FRecords.size());
    for (size_t I = 0; I < Keys.size(); ++I)
        ByColor[I] = FRecords[size_t(Keys[I] & 0xFFFFFFFFu)];
    FRecords.swap(ByColor);
    TColorRecord *Survivor = nullptr;
    for (TColorRecord *R : FRecords) {
        if (Survivor && R->Color == Survivor->Color) {
            Survivor->Count += R->Count;
            R->Count = 0;
            R->Link = Survivor;
        } else {
            Survivor = R;
        }
    }
}

// The most used colours get the new table; a colour that did not fit takes the kept colour with
// the nearest red + green + blue sum (the earliest on ties).
void TColorMapOptimizer::ChooseNewTable()
{
    std::stable_sort(FRecords.begin(), FRecords.end(), [](TColorRecord *A, TColorRecord *B) { return A->Count > B->Count; });
    int Limit = FTransparencyNeeded ? 255 : 256;
    int NewCount = 0;
    while (NewCount < int(FRecords.size()) && NewCount < Limit && FRecords[size_t(NewCount)]->Count > 0)
        ++NewCount;
    for (int I = 0; I < NewCount; ++I) {
        FRecords[size_t(I)]->NewIndex = I;
        FNewTable.push_back(FRecords[size_t(I)]->Color);
    }
    auto Sum = [](TGIFColor C) { return int(C.Red) + C.Green + C.Blue; };
    for (size_t I = size_t(NewCount); I < FRecords.size(); ++I) {
        TColorRecord *R = FRecords[I];
        if (R->Count == 0 && R->Link) {
            R->NewIndex = R->Link->NewIndex;
            continue;
        }
        int Best = 766; // any kept colour is nearer than this
        for (int K = 0; K < NewCount; ++K) {
            int Difference = std::abs(Sum(FNewTable[size_t(K)]) - Sum(R->Color));
            if (Difference < Best) {
                Best = Difference;
                R->NewIndex = K;
            }
        }
    }
    if (FTransparencyNeeded) {
        FNewTransparent = int(FNewTable.size());
        FNewTable.push_back(TGIFColor{0, 0, 0});
    }
}

void TColorMapOptimizer::ReplaceTables()
{
    TGIFImageList &Images = FDocument.Images();
    for (int I = 0; I < Images.Count(); ++I)
        Images.GetImage(I)->ColorMap().Clear();
    TGIFColorMap &Global = FDocument.GlobalColorMap();
    Global.ImportColorMap(FNewTable.data(), int(FNewTable.size()));
    Global.SetOptimized(true);
}

// Rewrites every frame's pixels to the new table, the frames on several threads. The frames'
// transparent indices are set here on the caller's thread.
void TColorMapOptimizer::RemapImages()
{
    struct TRemap {
        uint8_t *Pixels;
        int64_t PixelCount;
        std::array<uint8_t, 256> Map; // old index -> new, the transparent index included
    };
    std::vector<TRemap> Frames;
    Frames.reserve(size_t(FDocument.Images().Count()));
    for (auto &H : FHistograms) {
        std::array<uint8_t, 256> Map{};
        for (const TColorRecord &R : H->Kept)
            Map[size_t(R.Index)] = uint8_t(std::min(R.NewIndex, 255));
        for (TGIFSubImage *S : H->Images) {
            Frames.push_back(TRemap{S->Data(), int64_t(S->Width()) * S->Height(), Map});
            if (S->Transparent() && S->GraphicControlExtension() && FTransparencyNeeded) {
                Frames.back().Map[S->GraphicControlExtension()->TransparentColorIndex()] = uint8_t(FNewTransparent);
                S->GraphicControlExtension()->SetTransparentColorIndex(FNewTransparent);
            }
        }
    }
    int64_t Pixels = 0;
    for (const TRemap &F : Frames)
        Pixels += F.PixelCount;
    ParallelFor(int(Frames.size()), ThreadsFor(Pixels), [&](int I, int) {
        // A copy of the map: the pixel stores could otherwise change it, as far as the compiler knows.
        const std::array<uint8_t, 256> Map = Frames[size_t(I)].Map;
        uint8_t *P = Frames[size_t(I)].Pixels;
        const int64_t N = Frames[size_t(I)].PixelCount;
        int64_t J = 0;
        for (; J + 8 <= N; J += 8) {
            if (const int Index = UniformIndex(P + J); Index >= 0) {
                const uint64_t Word = Map[size_t(Index)] * EveryByte;
                std::memcpy(P + J, &Word, sizeof Word);
            } else {
                for (int K = 0; K < 8; ++K)
                    P[J + K] = Map[P[J + K]];
            }
        }
        for (; J < N; ++J)
            P[J] = Map[P[J]];
    });
}

void TColorMapOptimizer::Execute()
{
    Analyse();
    MergeEqualColors();
    ChooseNewTable();
    ReplaceTables();
    RemapImages();
}

} // namespace

void TGIFDocument::OptimizeColorMap()
{
    // Painting stops while tables and pixels are rewritten; frames render afresh afterwards.
    TGIFRewriteLock Lock(*this);
    TColorMapOptimizer Optimizer(*this);
    Optimizer.Execute();
}
