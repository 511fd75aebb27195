// Frames rewritten as the smallest differences: what every frame shows, for how long, stays.
#include "GIFTestUtil.h"

#include "gif/codec/GIFEncoders.h"
#include "gif/codec/GIFFrameDifferences.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace {

constexpr int W = 24, H = 12;

void MakeTable(TGIFDocument &Gif, int Colors)
{
    for (int I = 0; I < Colors; ++I)
        Gif.GlobalColorMap().Add(TGIFColor{uint8_t(I * 9), uint8_t(255 - I * 9), uint8_t(I * 31)});
}

// A frame on the global table at (L, T).
TGIFSubImage *Frame(TGIFDocument &Gif, int L, int T, int FW, int FH, const Bytes &Pixels, TDisposalMethod Disposal,
                    int Transparent, int Delay)
{
    auto *S = new TGIFSubImage(&Gif);
    S->DoSetBounds(L, T, FW, FH);
    std::copy(Pixels.begin(), Pixels.end(), S->Data());
    Gif.Add(S);
    auto *GCE = new TGIFGraphicControlExtension(S);
    S->Extensions().Add(GCE);
    GCE->SetDisposal(Disposal);
    GCE->SetDelay(uint16_t(Delay));
    if (Transparent >= 0) {
        GCE->SetTransparent(true);
        GCE->SetTransparentColorIndex(Transparent);
    }
    return S;
}

// Every hundredth of a second of the animation: the canvas it shows.
std::vector<std::vector<uint32_t>> Timeline(const TGIFDocument &Gif)
{
    const auto Shown = ComposeFrames(Gif);
    std::vector<std::vector<uint32_t>> Out;
    for (int I = 0; I < Gif.Images().Count(); ++I) {
        const TGIFGraphicControlExtension *GCE = Gif.Images().GetImage(I)->GraphicControlExtension();
        for (int K = 0; K < (GCE ? GCE->Delay() : 0); ++K)
            Out.push_back(Shown[size_t(I)]);
    }
    return Out;
}

// Rewrites Gif and checks that it shows the same, in memory and read back by our reader.
void RewriteKeepsWhatShows(TGIFDocument &Gif)
{
    const auto Before = Timeline(Gif);
    ASSERT_TRUE(RewriteAsSmallestDifferences(Gif));
    EXPECT_EQ(Timeline(Gif), Before);
    TLoaded Loaded = LoadGif(SaveGif(Gif));
    ASSERT_EQ(Loaded.Error, "");
    EXPECT_EQ(Timeline(*Loaded.Image), Before);
}

// Frames as encode writes them: the first whole, the others their difference against the first,
// restored afterwards, with the last table entry (unused by the pictures) transparent.
void AddAsDifferencesOverFirst(TGIFDocument &Gif, const std::vector<Bytes> &Pictures, int Transparent)
{
    Frame(Gif, 0, 0, W, H, Pictures[0], dmNone, -1, 2);
    for (size_t I = 1; I < Pictures.size(); ++I) {
        Bytes Pixels = Pictures[I];
        for (size_t P = 0; P < Pixels.size(); ++P)
            if (Pixels[P] == Pictures[0][P])
                Pixels[P] = uint8_t(Transparent);
        Frame(Gif, 0, 0, W, H, Pixels, dmPrevious, Transparent, 2);
    }
}

} // namespace

TEST(SmallestDifferences, GrowingBarIsDrawnOverThePreviousFrame)
{
    // A bar that grows a column per frame over a striped background: against the first frame each
    // difference grows, against the frame before it is one column. One frame repeats.
    std::vector<Bytes> Pictures;
    Bytes Picture(size_t(W) * H);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            Picture[size_t(Y) * W + size_t(X)] = uint8_t((X / 3 + Y) % 4);
    Pictures.push_back(Picture);
    for (int Column = 2; Column < 14; ++Column) {
        for (int Y = 3; Y < 9; ++Y)
            Picture[size_t(Y) * W + size_t(Column)] = 5;
        Pictures.push_back(Picture);
        if (Column == 6)
            Pictures.push_back(Picture);
    }
    TGIFDocument Gif;
    MakeTable(Gif, 8);
    AddAsDifferencesOverFirst(Gif, Pictures, 7);
    const size_t PlainSize = SaveGif(Gif).size();
    RewriteKeepsWhatShows(Gif);
    EXPECT_LT(SaveGif(Gif).size(), PlainSize);
    ASSERT_EQ(Gif.Images().Count(), int(Pictures.size()) - 1); // the repeat went
    for (int I = 1; I < Gif.Images().Count(); ++I) {
        const TGIFSubImage &S = *Gif.Images().GetImage(I);
        EXPECT_EQ(S.Width(), 1) << I;
        EXPECT_EQ(S.Height(), 6) << I;
        EXPECT_EQ(Gif.Images().GetImage(I - 1)->GraphicControlExtension()->Disposal(), dmNoDisposal) << I;
        // The bar's colour, drawn by every later frame, went to the front of the table: each
        // frame is written with the least code size.
        EXPECT_EQ(S.CodeSize(), 2) << I;
    }
    EXPECT_EQ(Gif.Images().GetImage(5)->GraphicControlExtension()->Delay(), 4); // its time and the repeat's
    EXPECT_EQ(Gif.GlobalColorMap().Data()[0], (TGIFColor{45, 210, 155}));
}

TEST(SmallestDifferences, BlinkReturnsToTheCanvasUnderThePreviousFrame)
{
    // A box shown on every other frame: the frame without it is drawn over the first frame's
    // canvas by restoring the frame with the box, or as a plain picture where that is smaller.
    Bytes Plain(size_t(W) * H), Boxed;
    for (size_t P = 0; P < Plain.size(); ++P)
        Plain[P] = uint8_t(P * 7 % 5);
    Boxed = Plain;
    for (int Y = 2; Y < 10; ++Y)
        for (int X = 4; X < 20; ++X)
            Boxed[size_t(Y) * W + size_t(X)] = 6;
    TGIFDocument Gif;
    MakeTable(Gif, 8);
    AddAsDifferencesOverFirst(Gif, {Plain, Boxed, Plain, Boxed, Plain}, 7);
    RewriteKeepsWhatShows(Gif);
    // The frames after a box: a single pixel, the box frame restored beneath it.
    for (int I : {2, 4}) {
        EXPECT_EQ(Gif.Images().GetImage(I)->Width() * Gif.Images().GetImage(I)->Height(), 1) << I;
        EXPECT_EQ(Gif.Images().GetImage(I - 1)->GraphicControlExtension()->Disposal(), dmPrevious) << I;
    }
}

TEST(SmallestDifferences, RandomSequencesShowTheSame)
{
    // Frames of any size and place, opaque or transparent, kept or restored, changing a few pixels
    // or many: after the rewrite every moment of the animation shows the same canvas.
    uint32_t Seed = 12345;
    auto Next = [&Seed](uint32_t Bound) {
        Seed = Seed * 1103515245u + 12345u;
        return (Seed >> 16) % Bound;
    };
    for (int Round = 0; Round < 40; ++Round) {
        TGIFDocument Gif;
        const int Colors = 2 + int(Next(30));
        MakeTable(Gif, Colors);
        Bytes First(size_t(W) * H);
        for (uint8_t &P : First)
            P = uint8_t(Next(3) == 0 ? Next(uint32_t(Colors)) : 1);
        Frame(Gif, 0, 0, W, H, First, dmNone, -1, 1 + int(Next(3)));
        const int Frames = 2 + int(Next(8));
        for (int F = 1; F < Frames; ++F) {
            const int FW = 1 + int(Next(W)), FH = 1 + int(Next(H));
            const int L = int(Next(uint32_t(W - FW + 1))), T = int(Next(uint32_t(H - FH + 1)));
            const int Transparent = Next(2) ? int(Next(uint32_t(Colors))) : -1;
            Bytes Pixels(size_t(FW) * FH);
            const uint8_t Fill = uint8_t(Next(uint32_t(Colors)));
            for (uint8_t &P : Pixels)
                P = Next(4) == 0 ? uint8_t(Next(uint32_t(Colors))) : Fill;
            Frame(Gif, L, T, FW, FH, Pixels, Next(2) ? dmPrevious : dmNone, Transparent, int(Next(3)));
        }
        SCOPED_TRACE(Round);
        RewriteKeepsWhatShows(Gif);
    }
}

TEST(SmallestDifferences, OtherDocumentsStayAsTheyAre)
{
    Bytes Whole(size_t(W) * H, 1), Small(4, 2);
    struct TCase {
        const char *Name;
        std::function<void(TGIFDocument &)> Make;
    };
    const TCase Cases[] = {
        {"one frame", [&](TGIFDocument &G) { Frame(G, 0, 0, W, H, Whole, dmNone, -1, 1); }},
        {"first frame short of the screen",
         [&](TGIFDocument &G) {
             Frame(G, 0, 0, W, H - 1, Bytes(size_t(W) * (H - 1), 1), dmNone, -1, 1);
             Frame(G, 0, H - 1, 2, 1, Bytes{2, 2}, dmNone, -1, 1);
         }},
        {"transparent pixels in the first frame",
         [&](TGIFDocument &G) {
             Frame(G, 0, 0, W, H, Whole, dmNone, 1, 1);
             Frame(G, 0, 0, 2, 2, Small, dmNone, -1, 1);
         }},
        {"restored to the background",
         [&](TGIFDocument &G) {
             Frame(G, 0, 0, W, H, Whole, dmNone, -1, 1);
             Frame(G, 0, 0, 2, 2, Small, dmBackground, -1, 1);
         }},
        {"a local table",
         [&](TGIFDocument &G) {
             Frame(G, 0, 0, W, H, Whole, dmNone, -1, 1);
             TGIFSubImage *S = Frame(G, 0, 0, 2, 2, Small, dmNone, -1, 1);
             for (int I = 0; I < 4; ++I)
                 S->ColorMap().Add(TGIFColor{uint8_t(I), 2, 3});
         }},
    };
    for (const TCase &C : Cases) {
        TGIFDocument Gif;
        MakeTable(Gif, 4);
        C.Make(Gif);
        const Bytes Before = SaveGif(Gif);
        EXPECT_FALSE(RewriteAsSmallestDifferences(Gif)) << C.Name;
        EXPECT_EQ(SaveGif(Gif), Before) << C.Name;
    }
}

TEST(SmallestDifferences, FullDictionariesAreClearedWhereTheFrameComesOutSmallest)
{
    // Frames of noise in 64 colours, each changing half of the one before: the coder's dictionary
    // fills several times per frame, and where it is cleared moves every later string. The
    // rewrite keeps, per frame, the clear point that codes it smallest; the file written with
    // them is smaller than with the usual one and shows the same.
    constexpr int NW = 160, NH = 100;
    uint32_t Seed = 99;
    auto Next = [&Seed](uint32_t Bound) {
        Seed = Seed * 1103515245u + 12345u;
        return (Seed >> 16) % Bound;
    };
    TGIFDocument Gif;
    MakeTable(Gif, 64);
    Bytes Picture(size_t(NW) * NH);
    for (uint8_t &P : Picture)
        P = uint8_t(Next(64));
    Frame(Gif, 0, 0, NW, NH, Picture, dmNone, -1, 5);
    for (int F = 1; F < 5; ++F) {
        for (uint8_t &P : Picture)
            if (Next(2))
                P = uint8_t(Next(64));
        Frame(Gif, 0, 0, NW, NH, Picture, dmNone, -1, 5);
    }
    RewriteKeepsWhatShows(Gif);
    const size_t Rewritten = SaveGif(Gif).size();
    int Moved = 0;
    for (int I = 0; I < Gif.Images().Count(); ++I) {
        Moved += Gif.Images().GetImage(I)->LastCode() != LZWLastCode;
        Gif.Images().GetImage(I)->SetLastCode(0);
    }
    EXPECT_GT(Moved, 0);
    EXPECT_LT(Rewritten, SaveGif(Gif).size());
}
