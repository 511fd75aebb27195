// The frame pipeline: frame layout, transparency of repeated pixels, and what a viewer shows.
#include "GIFTestUtil.h"

#include "gif/codec/ColorLookup.h"
#include "gif/FramePipeline.h"

#include <gtest/gtest.h>

namespace {

using TImage = std::vector<TColor>; // W x H colours, rows top to bottom

// Every helper here works on this one 6 by 4 size, with pixels stored row by row at Y * W + X, so
// a frame holds 24 pixels.
constexpr int W = 6, H = 4;

// The pixel format is set before the size, and each pixel is copied from its row-major place in
// the vector.
void ToBitmap(const TImage &Pixels, TBitmap &B)
{
    B.SetPixelFormat(pf24bit);
    B.SetSize(W, H);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            B.SetPixelColor(X, Y, Pixels[size_t(Y * W + X)]);
}

// Red steps by 40 over (I + Seed) % 6, green by 51 over I % 5, and blue is 30 * Seed for the whole
// frame. For example, Seed 1 at I = 0 gives RGB(40, 0, 30). Two different seeds therefore differ
// in blue at every pixel.
TImage Design(int Seed)
{
    TImage Out;
    for (int I = 0; I < W * H; ++I)
        Out.push_back(RGB(uint8_t(40 * ((I + Seed) % 6)), uint8_t(51 * (I % 5)), uint8_t(30 * Seed)));
    return Out;
}

// Runs the pipeline over the designs and answers the finished document.
std::unique_ptr<TGIFImage> Encode(const std::vector<TImage> &Frames, int Period = 250)
{
    // The pipeline only holds a reference to the document, and Finish runs before the document is
    // returned, so the caller gets the completed result.
    auto Gif = std::make_unique<TGIFImage>();
    TFramePipeline Pipeline(*Gif);
    for (const TImage &F : Frames) {
        TBitmap B;
        ToBitmap(F, B);
        Pipeline.AddFrame(B, Period);
    }
    Pipeline.Finish();
    return Gif;
}

// The web colour a viewer shows for a design colour.
TColor WebColor(TColor C)
{
    // Maps a design colour through the Netscape colour lookup, so expected images can be compared
    // with the web-palette colours the pipeline writes.
    TNetscapeColorLookup Lookup;
    uint8_t R, G, B;
    Lookup.Lookup(GetRValue(C), GetGValue(C), GetBValue(C), R, G, B);
    return RGB(R, G, B);
}

// What a viewer shows for frame K: frame 0, with frame K drawn over it.
TImage Composite(TGIFDocument &Gif, int K)
{
    // Only frames 0 and K are drawn, with K drawn last. Each frame is read as a full W by H block
    // at the origin, and colours come from its active colour map. With K = 0, frame 0 is simply
    // drawn twice.
    TImage Out(size_t(W * H));
    for (int Frame : {0, K}) {
        TGIFSubImage *S = Gif.Images().GetImage(Frame);
        // When the frame has no transparency, -1 matches no pixel index, so every pixel is drawn.
        int T = S->Transparent() ? S->GraphicControlExtension()->TransparentColorIndex() : -1;
        for (int I = 0; I < W * H; ++I)
            if (S->Data()[I] != T) {
                TGIFColor C = S->ActiveColorMap().Data()[S->Data()[I]];
                Out[size_t(I)] = RGB(C.Red, C.Green, C.Blue);
            }
    }
    return Out;
}

// Applies WebColor to each pixel in order, giving the image a viewer is expected to show.
TImage Web(const TImage &Design)
{
    TImage Out;
    for (TColor C : Design)
        Out.push_back(WebColor(C));
    return Out;
}

} // namespace

TEST(FramePipeline, OneFrameLoopsForeverAndIsOpaque)
{
    // A period of 1234 is expected to come out as a delay of 123.
    std::unique_ptr<TGIFImage> Gif = Encode({Design(1)}, 1234);
    ASSERT_EQ(Gif->Images().Count(), 1);
    TGIFSubImage *S = Gif->Images().GetImage(0);
    // The loop extension comes first and the graphic control extension second.
    ASSERT_EQ(S->Extensions().Count(), 2);
    auto *Loop = dynamic_cast<TGIFAppExtNSLoop *>(S->Extensions().GetExtension(0));
    ASSERT_TRUE(Loop);
    // A Netscape loop count of 0 means the animation loops forever.
    EXPECT_EQ(Loop->Loops, 0);
    auto *GCE = dynamic_cast<TGIFGraphicControlExtension *>(S->Extensions().GetExtension(1));
    ASSERT_TRUE(GCE);
    EXPECT_FALSE(GCE->Transparent());
    EXPECT_EQ(GCE->Disposal(), dmNoDisposal);
    EXPECT_EQ(GCE->Delay(), 123);
    // No local table is written, so the frame's colours come from the optimized global table.
    EXPECT_EQ(S->ColorMap().Count(), 0);
    EXPECT_TRUE(Gif->GlobalColorMap().Optimized());
    EXPECT_EQ(Gif->Compression, gcLZW);
    EXPECT_EQ(Composite(*Gif, 0), Web(Design(1)));
}

TEST(FramePipeline, EmptyImagesAreRefused)
{
    TGIFImage Gif;
    TFramePipeline Pipeline(Gif);
    TBitmap Empty;
    // An empty bitmap is refused before anything is added, so neither the pipeline nor the
    // document changes.
    EXPECT_THROW(Pipeline.AddFrame(Empty, 100), GIFException);
    EXPECT_EQ(Pipeline.FrameCount(), 0);
    EXPECT_TRUE(Gif.Empty());
}

TEST(FramePipeline, IdenticalFramesAreFullyTransparent)
{
    std::unique_ptr<TGIFImage> Gif = Encode({Design(1), Design(1), Design(1)});
    ASSERT_EQ(Gif->Images().Count(), 3);
    for (int K = 1; K < 3; ++K) {
        TGIFSubImage *S = Gif->Images().GetImage(K);
        ASSERT_TRUE(S->Transparent());
        EXPECT_EQ(S->GraphicControlExtension()->Disposal(), dmPrevious);
        // Every pixel of a repeated frame is the transparent index. Because disposal restores the
        // previous canvas, frame 0 shows through unchanged.
        EXPECT_EQ(FrameBytes(*S), Bytes(W * H, S->GraphicControlExtension()->TransparentColorIndex()));
    }
    // The transparency entry is the table's extra last entry.
    EXPECT_EQ(Gif->Images().GetImage(1)->GraphicControlExtension()->TransparentColorIndex(),
              Gif->GlobalColorMap().Count() - 1);
}

// One case for the layout test: the pixels that frame 1 changes relative to Design(1).
struct TLayoutCase {
    const char *Name;
    std::vector<std::pair<int, TColor>> Changes; // pixel index, new colour in frame 1
};

TEST(FramePipeline, LaterFramesShowExactlyAsDesigned)
{
    // Several cases give a changed pixel the key colour itself, or place it at pixel (0,0). Each
    // must still show as designed and stay opaque.
    const TColor Key = KeyColor;
    for (const TLayoutCase &Case : std::initializer_list<TLayoutCase>{
             {"a few pixels change", {{7, RGB(255, 255, 255)}, {8, RGB(0, 0, 0)}}},
             {"pixel (0,0) changes", {{0, RGB(255, 0, 0)}, {9, RGB(0, 255, 0)}}},
             {"a pixel in the key colour", {{5, Key}, {6, RGB(0, 0, 255)}}},
             {"pixel (0,0) in the key colour", {{0, Key}}},
             {"a colour sharing the key's web entry", {{3, RGB(100, 50, 50)}}},
         }) {
        TImage Frame1 = Design(1);
        for (auto [Index, Color] : Case.Changes)
            Frame1[size_t(Index)] = Color;
        std::unique_ptr<TGIFImage> Gif = Encode({Design(1), Frame1});
        EXPECT_EQ(Composite(*Gif, 1), Web(Frame1)) << Case.Name;
        TGIFSubImage *S = Gif->Images().GetImage(1);
        int T = S->GraphicControlExtension()->TransparentColorIndex();
        for (int I = 0; I < W * H; ++I) {
            // Changed compares design colours, so a pixel is expected to be opaque exactly when
            // its design colour differs from frame 0.
            bool Changed = Frame1[size_t(I)] != Design(1)[size_t(I)];
            EXPECT_EQ(S->Data()[I] == T, !Changed) << Case.Name << " pixel " << I;
        }
    }
}

// In the usual case the pipeline writes what the generator's plain steps write.
TEST(FramePipeline, UsualCaseMatchesThePlainSteps)
{
    // Two pixels differ from frame 0, and the rest of frame 1 repeats it.
    TImage Frame1 = Design(1);
    Frame1[10] = RGB(255, 255, 255);
    Frame1[11] = RGB(0, 153, 0);
    std::unique_ptr<TGIFImage> Piped = Encode({Design(1), Frame1});

    TGIFImage Plain;
    TBitmap First, Second;
    ToBitmap(Design(1), First);
    ToBitmap(Frame1, Second);
    // This writes the plain steps by hand: an opaque first frame with no disposal, then frame 1
    // with unchanged pixels painted in KeyColor, transparency on, and dmPrevious. The colour map
    // is then optimized and LZW compression is set. The two saved files must match byte for byte.
    AddGifFrame(Plain, First, false, dmNoDisposal, 250);
    TBitmap C;
    ToBitmap(Frame1, C);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            if (First.PixelColor(X, Y) == Second.PixelColor(X, Y))
                C.SetPixelColor(X, Y, KeyColor);
    AddGifFrame(Plain, C, true, dmPrevious, 250);
    Plain.OptimizeColorMap();
    Plain.Compression = gcLZW;
    EXPECT_EQ(SaveGif(*Piped), SaveGif(Plain));
}

TEST(FramePipeline, SavedFileReadsBack)
{
    // Frame 1 differs from Design(1) at every pixel, so it is fully opaque. Frame 2 returns to
    // Design(1) over frame 0's canvas.
    TImage Frame1 = Design(2);
    std::unique_ptr<TGIFImage> Gif = Encode({Design(1), Frame1, Design(1)});
    TLoaded Loaded = LoadGif(SaveGif(*Gif));
    ASSERT_EQ(Loaded.Error, "");
    EXPECT_TRUE(Loaded.Warnings.empty());
    ASSERT_EQ(Loaded.Image->Images().Count(), 3);
    EXPECT_EQ(Composite(*Loaded.Image, 1), Web(Frame1));
    EXPECT_EQ(Composite(*Loaded.Image, 2), Web(Design(1)));
}

// Frames made on the pipeline's thread, one behind, are the frames made in order on the caller's.
TEST(BackgroundFrames, WriteTheSameFileAsThePipeline)
{
    // Seeds 1 to 6 give designs 2, 3, 1, 2, 3, 1. Frame 4 then has one pixel changed.
    std::vector<TImage> Frames;
    for (int Seed = 1; Seed <= 6; ++Seed)
        Frames.push_back(Design(Seed % 3 + 1));
    Frames[4][7] = RGB(255, 255, 255);

    TGIFImage Gif;
    TFramePipeline Pipeline(Gif);
    TBackgroundFrames Background(Pipeline);
    std::vector<TBitmap *> Drawn;
    for (const TImage &F : Frames) {
        // The frame is drawn into the bitmap that NextImage returns, then handed over with
        // AddFrame.
        TBitmap &Image = Background.NextImage();
        Drawn.push_back(&Image);
        ToBitmap(F, Image);
        Background.AddFrame(Image, 250);
    }
    Background.Finish();
    // The background path must produce the same bytes as the plain pipeline run in order.
    EXPECT_EQ(SaveGif(Gif), SaveGif(*Encode(Frames)));
    // The image handed over last is never the next one to draw into.
    for (size_t I = 2; I < Drawn.size(); ++I)
        EXPECT_NE(Drawn[I], Drawn[I - 1]) << I;
}

TEST(BackgroundFrames, AnEmptyImageIsRefusedAtOnceAndAFrameInHandIsDropped)
{
    TGIFImage Gif;
    TFramePipeline Pipeline(Gif);
    {
        TBackgroundFrames Background(Pipeline);
        TBitmap Empty;
        // With no frame in hand yet, the empty image is refused immediately.
        EXPECT_THROW(Background.AddFrame(Empty, 100), GIFException);
        for (int Seed : {1, 2}) {
            TBitmap &Image = Background.NextImage();
            ToBitmap(Design(Seed), Image);
            Background.AddFrame(Image, 100);
        }
        TBitmap Empty2;
        EXPECT_THROW(Background.AddFrame(Empty2, 100), GIFException);
    } // the second frame is still in hand: it is dropped, not added
    // Only the first frame reached the pipeline. The second was still in hand when Background was
    // destroyed.
    EXPECT_EQ(Pipeline.FrameCount(), 1);
    EXPECT_EQ(Gif.Images().Count(), 1);
}

TEST(BackgroundFrames, WhatMakingAFrameRaisedIsRaisedByTheNextCall)
{
    // The same failure is checked twice: once raised by Finish, and once by the next AddFrame.
    for (const bool ByFinish : {false, true}) {
        TGIFImage Gif;
        TFramePipeline Pipeline(Gif);
        TBackgroundFrames Background(Pipeline);
        ToBitmap(Design(1), Background.NextImage());
        Background.AddFrame(Background.NextImage(), 100);
        TBitmap &TooWide = Background.NextImage(); // a GIF frame is at most 65535 pixels wide
        TooWide.SetPixelFormat(pf24bit);
        // A frame 65536 pixels wide is one past the GIF limit. Handing it over at the next line
        // does not throw; the error surfaces on the call after.
        TooWide.SetSize(65536, 1);
        Background.AddFrame(TooWide, 100);
        if (ByFinish) {
            EXPECT_THROW(Background.Finish(), GIFException);
        } else {
            ToBitmap(Design(2), Background.NextImage());
            EXPECT_THROW(Background.AddFrame(Background.NextImage(), 100), GIFException);
        }
        // Only the first frame reached the document.
        EXPECT_EQ(Gif.Images().Count(), 1) << ByFinish;
    }
}
