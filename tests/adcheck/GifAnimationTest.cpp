// A GIF as the checks see it: frames composed as the painter shows them, delays, and plays from
// the loop extension.
#include "adcheck/ByteBudget.h"
#include "adcheck/FrameCost.h"
#include "adcheck/GifAnimation.h"

#include "gif/GIFImage.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

namespace {

// Red frames with a blue 4 x 4 square at Squares[I] (none when negative).
std::vector<TBudgetFrame> RedWithSquare(const std::vector<int> &Squares)
{
    std::vector<TBudgetFrame> Frames;
    for (const int At : Squares) {
        TBitmap B(20, 10, pf24bit);
        for (int Y = 0; Y < 10; ++Y)
            for (int X = 0; X < 20; ++X) {
                uint8_t *P = B.ScanLine(Y) + X * 3;
                const bool Square = At >= 0 && X >= At && X < At + 4 && Y >= 3 && Y < 7;
                P[0] = Square ? 255 : 0, P[1] = 0, P[2] = Square ? 0 : 255;
            }
        Frames.push_back(CaptureBudgetFrame(B, 300));
    }
    return Frames;
}

const uint8_t *Pixel(const TAdAnimation &A, int Frame, int X, int Y)
{
    return &A.Frames[size_t(Frame)].Rgb[(size_t(Y) * size_t(A.Width) + size_t(X)) * 3];
}

} // namespace

TEST(GifAnimation, ComposesDifferenceFramesOverTheFirst)
{
    TMemoryStream Bytes;
    EncodeFrames(RedWithSquare({-1, 2, 12}), {}, Bytes);
    const TAdAnimation A = ComposeGifBytes(Bytes);
    EXPECT_EQ(A.Width, 20);
    EXPECT_EQ(A.FileBytes, Bytes.Size());
    EXPECT_EQ(A.Plays, 0);
    ASSERT_EQ(A.Frames.size(), 3u);
    EXPECT_EQ(A.Frames[1].Delay, 300);
    const std::vector<uint8_t> Red{255, 0, 0}, Blue{0, 0, 255};
    auto At = [&](int F, int X, int Y) { return std::vector<uint8_t>(Pixel(A, F, X, Y), Pixel(A, F, X, Y) + 3); };
    EXPECT_EQ(At(0, 3, 4), Red);
    EXPECT_EQ(At(1, 3, 4), Blue);
    EXPECT_EQ(At(1, 13, 4), Red);
    // Frame 2 is drawn over the first, not over frame 1: the square of frame 1 is gone.
    EXPECT_EQ(At(2, 3, 4), Red);
    EXPECT_EQ(At(2, 13, 4), Blue);

    const std::vector<TFrameCost> Costs = GifFrameCosts(Bytes);
    ASSERT_EQ(Costs.size(), 3u);
    EXPECT_EQ(Costs[0].ChangedPixels, 200);
    EXPECT_EQ(Costs[1].ChangedPixels, 16);
    EXPECT_EQ(Costs[2].ChangedPixels, 32);
    EXPECT_EQ(Costs[0].Colors, 1);
    EXPECT_EQ(Costs[1].Colors, 1);
}

// Plays as browsers count them: no loop extension once, a loop count of N N + 1 times, 0 forever.
TEST(GifAnimation, PlaysRoundTripThroughTheLoopExtension)
{
    for (const int Plays : {1, 2, 9, 0}) {
        TGifSettings S;
        S.Plays = Plays;
        TMemoryStream Bytes;
        EncodeFrames(RedWithSquare({-1, 2}), S, Bytes);
        TGIFImage Gif;
        Bytes.SetPosition(0);
        Gif.LoadFromStream(Bytes);
        EXPECT_EQ(GifPlays(Gif), Plays);
        EXPECT_EQ(ComposeGifBytes(Bytes).Plays, Plays);
    }
}
