// Colour table optimisation, cropping, merging and cleanup of a document.
#include "GIFTestUtil.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TGIFColor Color(int R, int G, int B)
{
    return TGIFColor{uint8_t(R), uint8_t(G), uint8_t(B)};
}

// A frame whose local table lists Colors and whose pixels use colour i Uses[i] times.
TGIFSubImage *FrameUsing(TGIFDocument &Gif, const std::vector<TGIFColor> &Colors, const std::vector<int> &Uses)
{
    Bytes Pixels;
    for (size_t I = 0; I < Uses.size(); ++I)
        Pixels.insert(Pixels.end(), size_t(Uses[I]), uint8_t(I));
    auto *S = new TGIFSubImage(&Gif);
    S->DoSetBounds(0, 0, int(Pixels.size()), 1);
    std::copy(Pixels.begin(), Pixels.end(), S->Data());
    for (TGIFColor C : Colors)
        S->ColorMap().Add(C);
    Gif.Add(S);
    return S;
}

// The colour every pixel shows (the transparent index as -1).
std::vector<int64_t> Shown(TGIFSubImage &S)
{
    std::vector<int64_t> Out;
    int T = S.Transparent() ? S.GraphicControlExtension()->TransparentColorIndex() : -1;
    TGIFColorMap &Map = S.ActiveColorMap();
    for (int64_t I = 0; I < S.DataSize(); ++I)
        Out.push_back(S.Data()[I] == T ? -1 : int64_t(GIFColorToValue(Map.Data()[S.Data()[I]])));
    return Out;
}

TGIFGraphicControlExtension *AddGCE(TGIFSubImage *S, TDisposalMethod Disposal, int Transparent = -1)
{
    auto *GCE = new TGIFGraphicControlExtension(S);
    GCE->SetDisposal(Disposal);
    if (Transparent >= 0) {
        GCE->SetTransparent(true);
        GCE->SetTransparentColorIndex(Transparent);
    }
    S->Extensions().Add(GCE);
    return GCE;
}

} // namespace

TEST(ColorMapOptimize, SortsByUseAndDropsUnusedColours)
{
    TGIFDocument Gif;
    TGIFSubImage *S = FrameUsing(Gif, {Color(1, 0, 0), Color(2, 0, 0), Color(3, 0, 0), Color(4, 0, 0)}, {1, 0, 3, 2});
    AddGCE(S, dmNone, 3);
    std::vector<int64_t> Before = Shown(*S);
    ASSERT_TRUE(S->ColorMap().Optimize());
    EXPECT_TRUE(S->ColorMap().Optimized());
    ASSERT_EQ(S->ColorMap().Count(), 3);
    EXPECT_EQ(S->ColorMap().Data()[0], Color(3, 0, 0));
    EXPECT_EQ(S->ColorMap().Data()[1], Color(4, 0, 0));
    EXPECT_EQ(S->ColorMap().Data()[2], Color(1, 0, 0));
    EXPECT_EQ(S->GraphicControlExtension()->TransparentColorIndex(), 1);
    EXPECT_EQ(Shown(*S), Before);
}

TEST(ColorMapOptimize, TableInOrderStaysButIsMarked)
{
    TGIFDocument Gif;
    TGIFSubImage *S = FrameUsing(Gif, {Color(1, 0, 0), Color(2, 0, 0), Color(3, 0, 0)}, {3, 1, 0});
    EXPECT_TRUE(S->ColorMap().Optimize());
    EXPECT_TRUE(S->ColorMap().Optimized());
    EXPECT_EQ(S->ColorMap().Count(), 3); // the unused entry stays
    TGIFDocument Empty;
    Empty.GlobalColorMap().Add(Color(1, 1, 1));
    Empty.GlobalColorMap().Add(Color(2, 2, 2));
    EXPECT_FALSE(Empty.GlobalColorMap().Optimize()); // a global table needs frames
}

TEST(OptimizeColorMap, SharedColoursMergeIntoOneSortedGlobalTable)
{
    TGIFDocument Gif;
    std::vector<TGIFColor> A, B;
    for (int I = 0; I < 10; ++I)
        A.push_back(Color(10 * I, 0, 0));
    for (int I = 4; I < 16; ++I)
        B.push_back(Color(10 * I, 0, 0)); // 40..90 shared
    TGIFSubImage *FA = FrameUsing(Gif, A, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    TGIFSubImage *FB = FrameUsing(Gif, B, {20, 1, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7});
    std::vector<int64_t> BeforeA = Shown(*FA), BeforeB = Shown(*FB);
    Gif.OptimizeColorMap();

    TGIFColorMap &Global = Gif.GlobalColorMap();
    ASSERT_EQ(Global.Count(), 16);
    EXPECT_TRUE(Global.Optimized());
    EXPECT_EQ(FA->ColorMap().Count(), 0);
    EXPECT_EQ(FB->ColorMap().Count(), 0);
    std::map<uint32_t, int> Use;
    for (auto *Before : {&BeforeA, &BeforeB})
        for (int64_t V : *Before)
            ++Use[uint32_t(V)];
    EXPECT_EQ(Global.Data()[0], Color(40, 0, 0)); // 5 + 20 pixels
    for (int I = 1; I < 16; ++I)
        EXPECT_GE(Use[GIFColorToValue(Global.Data()[I - 1])], Use[GIFColorToValue(Global.Data()[I])]) << I;
    EXPECT_EQ(Shown(*FA), BeforeA);
    EXPECT_EQ(Shown(*FB), BeforeB);
}

TEST(OptimizeColorMap, TransparentFramesShareOneExtraBlackEntry)
{
    TGIFDocument Gif;
    FrameUsing(Gif, {Color(0, 0, 0), Color(9, 9, 9)}, {2, 2});
    TGIFSubImage *T1 = FrameUsing(Gif, {Color(9, 9, 9), Color(7, 7, 7)}, {3, 1});
    AddGCE(T1, dmPrevious, 1);
    TGIFSubImage *T2 = FrameUsing(Gif, {Color(5, 5, 5), Color(6, 6, 6)}, {3, 1});
    AddGCE(T2, dmPrevious, 0);
    TGIFSubImage *NoT = FrameUsing(Gif, {Color(9, 9, 9), Color(8, 8, 8)}, {3, 0});
    AddGCE(NoT, dmPrevious, 1); // no pixel uses it
    std::vector<int64_t> Before1 = Shown(*T1), Before2 = Shown(*T2);
    Gif.OptimizeColorMap();

    TGIFColorMap &Global = Gif.GlobalColorMap();
    // Visible: (9,9,9) 8 times, black twice, (6,6,6) once; then the transparency entry.
    ASSERT_EQ(Global.Count(), 4);
    EXPECT_EQ(Global.Data()[0], Color(9, 9, 9));
    EXPECT_EQ(Global.Data()[3], Color(0, 0, 0));
    EXPECT_EQ(T1->GraphicControlExtension()->TransparentColorIndex(), 3);
    EXPECT_EQ(T2->GraphicControlExtension()->TransparentColorIndex(), 3);
    EXPECT_EQ(Shown(*T1), Before1);
    EXPECT_EQ(Shown(*T2), Before2);
    EXPECT_FALSE(NoT->Transparent());
    EXPECT_FALSE(NoT->GraphicControlExtension()->Transparent());
}

TEST(OptimizeColorMap, ColoursBeyond256GoToTheNearestSum)
{
    TGIFDocument Gif;
    std::vector<TGIFColor> A, B;
    std::vector<int> UseA, UseB;
    for (int I = 0; I < 200; ++I) {
        A.push_back(Color(I, 0, 0));
        UseA.push_back(3);
        B.push_back(Color(0, I, 255)); // sums 255..454
        UseB.push_back(I < 56 ? 2 : 1);
    }
    TGIFSubImage *FA = FrameUsing(Gif, A, UseA);
    TGIFSubImage *FB = FrameUsing(Gif, B, UseB);
    std::vector<int64_t> BeforeB = Shown(*FB);
    Gif.OptimizeColorMap();
    TGIFColorMap &Global = Gif.GlobalColorMap();
    ASSERT_EQ(Global.Count(), 256);
    std::vector<int64_t> AfterB = Shown(*FB);
    auto Sum = [](int64_t V) { return int(V & 0xFF) + int((V >> 8) & 0xFF) + int((V >> 16) & 0xFF); };
    int Moved = 0;
    for (size_t I = 0; I < BeforeB.size(); ++I) {
        if (AfterB[I] == BeforeB[I])
            continue;
        ++Moved;
        // Kept colours are B's first 56 (sums 255..310) and A's (sums 0..199): the nearest is 255.
        EXPECT_GT(Sum(BeforeB[I]), 310);
        EXPECT_EQ(AfterB[I], int64_t(GIFColorToValue(Color(0, 55, 255)))) << I;
    }
    EXPECT_EQ(Moved, 144);
    EXPECT_EQ(Shown(*FA).size(), 600u);
}

// The merge counts and rewrites frames on several threads, runs of one index eight at a time: the
// new table is in the order of use, and the document it leaves and the warnings it gives (text,
// sender, order) are the same for any number of threads. The frames mix runs and single pixels.
TEST(OptimizeColorMap, SameDocumentAndWarningsForAnyThreadCount)
{
    struct TOutcome {
        Bytes Saved;
        std::vector<std::pair<int, std::string>> Warnings; // sender (frame, -1 for the global table), text
    };
    auto Run = [](int Threads) {
        TGIFDocument Gif;
        for (int I = 0; I < 6; ++I)
            Gif.GlobalColorMap().Add(Color(I * 40, 0, 200));
        std::vector<TGIFSubImage *> Frames;
        for (int F = 0; F < 12; ++F) {
            // Frames 3, 5 and 7 are drawn from the global table; frames 5 (global) and 8 (local)
            // have pixels beyond their table's end; frames 2 and 9 are transparent, 9 without a
            // transparent pixel.
            auto *S = new TGIFSubImage(&Gif);
            const bool OwnTable = F != 3 && F != 5 && F != 7;
            const int Entries = OwnTable ? 5 + F * 7 % 11 : 6;
            if (OwnTable)
                for (int I = 0; I < Entries; ++I)
                    S->ColorMap().Add(Color(I * 20 + F, 255 - I * 9, F * 13 % 256));
            const int Values = Entries + (F == 5 || F == 8 ? 2 : 0);
            S->DoSetBounds(0, 0, 320, 100);
            uint8_t *P = S->Data();
            for (int Y = 0; Y < 100; ++Y)
                for (int X = 0; X < 320; ++X) {
                    const int V = (X / (F + 1) * 7 + Y * 3 + F) % Values;
                    P[Y * 320 + X] = uint8_t(F == 9 && V == 1 ? 2 : V);
                }
            Gif.Add(S);
            Frames.push_back(S);
        }
        AddGCE(Frames[2], dmNone, 1);
        AddGCE(Frames[9], dmNone, 1);
        std::vector<std::vector<int64_t>> Before(Frames.size());
        for (size_t F = 0; F < Frames.size(); ++F)
            if (F != 5 && F != 8)
                Before[F] = Shown(*Frames[F]);
        TOutcome Out;
        Gif.OnWarning = [&](const void *Sender, TGIFSeverity, const String &Message) {
            int From = -2;
            if (Sender == &Gif.GlobalColorMap())
                From = -1;
            for (size_t F = 0; F < Frames.size(); ++F)
                if (Sender == &Frames[F]->ColorMap())
                    From = int(F);
            Out.Warnings.emplace_back(From, Message);
        };
        Gif.EncodeThreads = Threads;
        Gif.MergePixelsPerThread = 1; // a thread for every frame, small as they are
        Gif.OptimizeColorMap();
        Gif.OnWarning = nullptr;
        for (size_t F = 0; F < Frames.size(); ++F) {
            if (F != 5 && F != 8) {
                EXPECT_TRUE(Shown(*Frames[F]) == Before[F]) << "frame " << F << ", " << Threads << " threads";
            }
        }
        EXPECT_TRUE(Frames[2]->Transparent());
        EXPECT_FALSE(Frames[9]->Transparent());
        // The new table is sorted by use: what the pixels use now.
        std::vector<int64_t> Use(size_t(Gif.GlobalColorMap().Count()), 0);
        for (TGIFSubImage *S : Frames)
            for (int64_t I = 0; I < S->DataSize(); ++I)
                if (!S->Transparent() || S->Data()[I] != S->GraphicControlExtension()->TransparentColorIndex())
                    ++Use[S->Data()[I]];
        for (size_t K = 1; K < Use.size(); ++K)
            EXPECT_GE(Use[K - 1], Use[K]) << "entry " << K << ", " << Threads << " threads";
        Gif.EncodeThreads = 1;
        Out.Saved = SaveGif(Gif);
        return Out;
    };
    const TOutcome One = Run(1);
    const std::vector<std::pair<int, std::string>> Expected = {{-1, sInvalidColor}, {8, sInvalidColor}};
    EXPECT_EQ(One.Warnings, Expected);
    for (int Threads : {2, 5}) {
        const TOutcome Many = Run(Threads);
        EXPECT_EQ(Many.Warnings, One.Warnings) << Threads << " threads";
        EXPECT_TRUE(Many.Saved == One.Saved) << Threads << " threads";
    }
}

TEST(Crop, CutsTransparentBordersOrEmptiesTheFrame)
{
    TGIFDocument Gif;
    TGIFSubImage *S = AddFrame(Gif, 4, 3, {0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0}, 3);
    AddGCE(S, dmNone, 0);
    S->Crop();
    EXPECT_EQ(std::make_tuple(S->Left(), S->Top(), S->Width(), S->Height()), std::make_tuple(1, 1, 2, 1));
    EXPECT_EQ(FrameBytes(*S), (Bytes{1, 2}));

    TGIFSubImage *All = AddFrame(Gif, 2, 2, {0, 0, 0, 0}, 3);
    AddGCE(All, dmNone, 0);
    All->Crop();
    EXPECT_TRUE(All->Empty());
}

TEST(Optimize, CropDeletesEmptyFramesAndKeepsTheirDelay)
{
    TGIFDocument Gif;
    TGIFSubImage *First = AddFrame(Gif, 2, 2, {1, 1, 1, 1}, 3);
    AddGCE(First, dmNone, 0)->SetDelay(10);
    TGIFSubImage *Gone = AddFrame(Gif, 2, 2, {0, 0, 0, 0}, 3);
    AddGCE(Gone, dmNone, 0)->SetDelay(7);
    Gif.Optimize({ooCrop}, rmNone, dmNearest, 8);
    ASSERT_EQ(Gif.Images().Count(), 1);
    EXPECT_EQ(First->GraphicControlExtension()->Delay(), 17);
}

TEST(Merge, RepeatedPixelsBecomeTransparent)
{
    TGIFDocument Gif;
    TGIFSubImage *Previous = AddFrame(Gif, 3, 1, {1, 2, 1}, 3);
    TGIFSubImage *S = AddFrame(Gif, 3, 1, {1, 1, 1}, 3);
    S->Merge(Previous);
    ASSERT_TRUE(S->Transparent());
    EXPECT_EQ(S->ColorMap().Count(), 4); // a new black entry
    EXPECT_EQ(S->GraphicControlExtension()->TransparentColorIndex(), 3);
    EXPECT_EQ(FrameBytes(*S), (Bytes{3, 1, 3}));
}

TEST(Optimize, CleanupKeepsDisposalsThatStillShow)
{
    // The opaque frame after A covers A whole, so A's disposal cannot show; the frame after Cover
    // lies inside Cover, so Cover's disposal still shows around it.
    TGIFDocument Gif;
    TGIFSubImage *A = AddFrame(Gif, 2, 2, {1, 1, 1, 1}, 3);
    AddGCE(A, dmBackground)->SetDelay(5);
    TGIFSubImage *Cover = AddFrame(Gif, 4, 4, Bytes(16, 2), 3);
    AddGCE(Cover, dmBackground)->SetDelay(5);
    TGIFSubImage *Inside = AddFrame(Gif, 2, 2, {1, 2, 1, 2}, 3);
    AddGCE(Inside, dmNone)->SetDelay(5);
    Gif.Optimize({ooCleanup}, rmNone, dmNearest, 8);
    EXPECT_EQ(A->GraphicControlExtension()->Disposal(), dmNone);
    EXPECT_EQ(Cover->GraphicControlExtension()->Disposal(), dmBackground);
}

TEST(Optimize, CleanupDropsExtensionsThatShowNothing)
{
    TGIFDocument Gif;
    TGIFSubImage *First = AddFrame(Gif, 2, 1, {1, 2}, 3);
    auto *Loop = new TGIFAppExtNSLoop(First);
    First->Extensions().Add(Loop);
    First->Extensions().Add(new TGIFCommentExtension(First));
    AddGCE(First, dmNone); // no delay, no transparency: nothing to say
    TGIFSubImage *Second = AddFrame(Gif, 2, 1, {2, 1}, 3);
    Second->Extensions().Add(new TGIFAppExtNSLoop(Second));
    TGIFGraphicControlExtension *Kept = AddGCE(Second, dmNone);
    Kept->SetDelay(5);
    Gif.Optimize({ooCleanup}, rmNone, dmNearest, 8);
    ASSERT_EQ(First->Extensions().Count(), 1);
    EXPECT_EQ(First->Extensions().GetExtension(0), Loop); // the first frame keeps the loop
    ASSERT_EQ(Second->Extensions().Count(), 1);
    EXPECT_EQ(Second->Extensions().GetExtension(0), Kept);
}

TEST(Optimize, MergeLooksPastFramesThatRestoreThePrevious)
{
    // Frame 1 is shown over frame 0 and restored afterwards, so frame 2 is drawn over frame 0.
    TGIFDocument Gif;
    AddFrame(Gif, 3, 1, {1, 1, 1}, 3);
    AddGCE(AddFrame(Gif, 3, 1, {2, 2, 2}, 3), dmPrevious);
    TGIFSubImage *Last = AddFrame(Gif, 3, 1, {1, 2, 1}, 3);
    Gif.Optimize({ooMerge}, rmNone, dmNearest, 8);
    ASSERT_TRUE(Last->Transparent());
    int T = Last->GraphicControlExtension()->TransparentColorIndex();
    EXPECT_EQ(FrameBytes(*Last), (Bytes{uint8_t(T), 2, uint8_t(T)}));
}

namespace {

// A frame on the document's global table (grey entries 0..3) with its disposal and transparent
// index (-1: opaque).
TGIFSubImage *GlobalFrame(TGIFDocument &Gif, const Bytes &Pixels, TDisposalMethod Disposal, int Transparent)
{
    auto *S = new TGIFSubImage(&Gif);
    S->DoSetBounds(0, 0, int(Pixels.size()), 1);
    std::copy(Pixels.begin(), Pixels.end(), S->Data());
    Gif.Add(S);
    AddGCE(S, Disposal, Transparent)->SetDelay(10);
    return S;
}

} // namespace

TEST(Optimize, EveryFrameShowsWhatItShowedBefore)
{
    // The frame sequence difference frames make: a whole first frame, then frames drawn over it
    // and restored afterwards. Frame 2 repeats nothing of frame 0, so it loses its transparency
    // and covers frame 1 whole; frame 1 must still be restored, since frame 2 is restored to the
    // canvas frame 1 leaves behind and frame 3 is drawn over that. Frame 4 shows nothing over
    // the restored canvas and cannot hand its time to frame 3, which is restored.
    TGIFDocument Gif;
    for (int I = 0; I < 4; ++I)
        Gif.GlobalColorMap().Add(Color(I * 80, I * 80, I * 80));
    GlobalFrame(Gif, {1, 1, 1, 1}, dmNoDisposal, -1);
    GlobalFrame(Gif, {2, 0, 0, 2}, dmPrevious, 0);
    GlobalFrame(Gif, {2, 3, 2, 3}, dmPrevious, 0);
    GlobalFrame(Gif, {0, 3, 0, 0}, dmPrevious, 0);
    GlobalFrame(Gif, {0, 0, 0, 0}, dmPrevious, 0);
    const auto Before = ComposeFrames(Gif);
    Gif.Optimize({ooCrop, ooMerge, ooCleanup}, rmNone, dmNearest, 8);
    EXPECT_EQ(ComposeFrames(Gif), Before);
    TLoaded Loaded = LoadGif(SaveGif(Gif));
    ASSERT_EQ(Loaded.Error, "");
    EXPECT_EQ(ComposeFrames(*Loaded.Image), Before);
}

TEST(Optimize, FramesMergedTransparentShareOneNewEntry)
{
    // Neither later frame is transparent, and both repeat pixels of the frame beneath. The last
    // one is merged first and gets a new black entry for its repeated pixels; the one before it
    // takes the same index rather than another new entry.
    TGIFDocument Gif;
    for (int I = 0; I < 4; ++I)
        Gif.GlobalColorMap().Add(Color(I * 80, I * 80, I * 80));
    GlobalFrame(Gif, {1, 1, 1}, dmNone, -1);
    TGIFSubImage *Second = GlobalFrame(Gif, {1, 2, 2}, dmNone, -1);
    TGIFSubImage *Third = GlobalFrame(Gif, {1, 2, 3}, dmNone, -1);
    const auto Before = ComposeFrames(Gif);
    Gif.Optimize({ooMerge}, rmNone, dmNearest, 8);
    EXPECT_EQ(Gif.GlobalColorMap().Count(), 5);
    EXPECT_EQ(Third->TransparentIndex(), 4);
    EXPECT_EQ(Second->TransparentIndex(), 4);
    EXPECT_EQ(FrameBytes(*Third), (Bytes{4, 4, 3}));
    EXPECT_EQ(FrameBytes(*Second), (Bytes{4, 2, 2}));
    EXPECT_EQ(ComposeFrames(Gif), Before);
}
