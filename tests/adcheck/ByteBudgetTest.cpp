// The byte budget: a file that fits is left alone; otherwise the steps are tried in order and
// the first that fits is taken; when none fits nothing changes and the biggest frames are named.
#include "adcheck/ByteBudget.h"
#include "adcheck/GifAnimation.h"

#include "gif/GIFImage.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

namespace {

constexpr int W = 120, H = 90;

// A smooth background of many colours with grain, and a square that moves along.
std::vector<TBudgetFrame> MovingSquare(int Count, int Period = 200)
{
    std::vector<TBudgetFrame> Frames;
    uint32_t Seed = 12345;
    TBitmap Background(W, H, pf24bit);
    for (int Y = 0; Y < H; ++Y) {
        uint8_t *Row = Background.ScanLine(Y);
        for (int X = 0; X < W; ++X, Row += 3) {
            Seed = Seed * 1103515245 + 12345;
            const int Grain = int(Seed >> 28);
            Row[0] = uint8_t(X * 2 + Grain);
            Row[1] = uint8_t(Y * 2 + Grain);
            Row[2] = uint8_t((X + Y) + Grain);
        }
    }
    for (int I = 0; I < Count; ++I) {
        TBitmap Frame;
        Frame.Assign(&Background);
        Frame.SetPixelFormat(pf24bit);
        for (int Y = 30; Y < 50; ++Y)
            for (int X = 10 + I * 8; X < 30 + I * 8; ++X) {
                uint8_t *P = Frame.ScanLine(Y) + X * 3;
                P[0] = 255, P[1] = 255, P[2] = 0;
            }
        Frames.push_back(CaptureBudgetFrame(Frame, Period));
    }
    return Frames;
}

std::vector<uint8_t> Bytes(TMemoryStream &S)
{
    return {S.Memory(), S.Memory() + S.Size()};
}

int64_t Encoded(const std::vector<TBudgetFrame> &Frames, const TGifSettings &S)
{
    TMemoryStream Out;
    EncodeFrames(Frames, S, Out);
    return Out.Size();
}

} // namespace

TEST(ByteBudget, NoOneAndTwoSteps)
{
    const std::vector<TBudgetFrame> Frames = MovingSquare(6);
    const TGifSettings Base;
    TMemoryStream Made;
    EncodeFrames(Frames, Base, Made);
    const std::vector<uint8_t> MadeBytes = Bytes(Made);
    const std::vector<TBudgetStep> Steps = BudgetSteps(Base);
    ASSERT_EQ(Steps.size(), 7u);
    ASSERT_EQ(Steps[0].Changes, "the smaller frame format");
    std::vector<int64_t> Sizes;
    for (const TBudgetStep &S : Steps)
        Sizes.push_back(Encoded(Frames, S.Settings));
    ASSERT_LT(Sizes[0], int64_t(MadeBytes.size()));
    // The first step after the frame format that makes the file smaller still.
    size_t Second = 1;
    while (Second < Sizes.size() && Sizes[Second] >= Sizes[0])
        ++Second;
    ASSERT_LT(Second, Sizes.size());

    struct TCase {
        int64_t Budget;
        String Changes;
        int64_t Written;
    } Cases[] = {
        {int64_t(MadeBytes.size()), "", int64_t(MadeBytes.size())},
        {Sizes[0], "the smaller frame format", Sizes[0]},
        {Sizes[0] - 1, Steps[Second].Changes, Sizes[Second]},
    };
    for (const TCase &C : Cases) {
        TMemoryStream Out;
        Out.WriteBuffer(MadeBytes.data(), int64_t(MadeBytes.size()));
        const TBudgetOutcome O = FitToBudget(Frames, Base, C.Budget, Out);
        EXPECT_TRUE(O.Fits) << C.Budget;
        EXPECT_EQ(O.Changes, C.Changes) << C.Budget;
        EXPECT_EQ(Out.Size(), C.Written) << C.Budget;
        EXPECT_LE(Out.Size(), C.Budget);
        // The same frames and budget give the same bytes.
        TMemoryStream Again;
        Again.WriteBuffer(MadeBytes.data(), int64_t(MadeBytes.size()));
        FitToBudget(Frames, Base, C.Budget, Again);
        EXPECT_EQ(Bytes(Again), Bytes(Out));
    }
    EXPECT_NE(Steps[Second].Changes.find("the smaller frame format, "), String::npos);
}

TEST(ByteBudget, NothingFitsLeavesTheBytesAndNamesTheBiggestFrames)
{
    const std::vector<TBudgetFrame> Frames = MovingSquare(4);
    TMemoryStream Out;
    EncodeFrames(Frames, {}, Out);
    const std::vector<uint8_t> Made = Bytes(Out);
    const TBudgetOutcome O = FitToBudget(Frames, {}, 100, Out);
    EXPECT_FALSE(O.Fits);
    EXPECT_EQ(Bytes(Out), Made);
    ASSERT_FALSE(O.BiggestFrames.empty());
    EXPECT_EQ(O.BiggestFrames[0].first, 0); // the first frame is whole
    const String Message = BudgetMessage(O, 100);
    EXPECT_NE(Message.find("nothing was written"), String::npos) << Message;
    EXPECT_NE(Message.find("frame 1 ("), String::npos) << Message;
}

// Frames that differ in a few pixels are merged into the one before, their delays added; a
// shared palette keeps the table to its colours (and the transparent entry).
TEST(ByteBudget, MergedFramesAddTheirDelaysAndColoursShrinkTheTable)
{
    std::vector<TBudgetFrame> Frames = MovingSquare(4, 300);
    Frames.insert(Frames.begin() + 2, Frames[1]); // repeats frame 1 exactly
    Frames[2].Period = 500;
    TGifSettings S;
    S.MergeBelow = 10;
    TMemoryStream Out;
    EncodeFrames(Frames, S, Out);
    TGIFImage Gif;
    Out.SetPosition(0);
    Gif.LoadFromStream(Out);
    ASSERT_EQ(Gif.Images().Count(), 4);
    EXPECT_EQ(Gif.Images().GetImage(1)->GraphicControlExtension()->Delay(), 80);

    S = {};
    S.Colors = 16;
    Out.Clear();
    EncodeFrames(Frames, S, Out);
    TGIFImage Reduced;
    Out.SetPosition(0);
    Reduced.LoadFromStream(Out);
    // 16 colours and the transparent entry: a table of 5 bits, where the web palette needs more.
    EXPECT_EQ(Reduced.GlobalColorMap().Count(), 32);
    EXPECT_GT(Gif.GlobalColorMap().Count(), 32);
    EXPECT_EQ(Reduced.Images().Count(), 5);
}

// A dithered file's first steps: the frame format, then dithering off, then colours.
TEST(ByteBudget, DitheredFilesTurnDitheringOffFirst)
{
    TGifSettings Base;
    Base.Dither = dmFloydSteinberg;
    const std::vector<TBudgetStep> Steps = BudgetSteps(Base);
    ASSERT_EQ(Steps.size(), 8u);
    EXPECT_EQ(Steps[1].Changes, "the smaller frame format, dithering off");
    EXPECT_EQ(Steps[1].Settings.Dither, dmNearest);
    EXPECT_EQ(Steps[2].Changes, "the smaller frame format, dithering off, 128 colours");
    EXPECT_EQ(Steps.back().Changes,
              "the smaller frame format, dithering off, 16 colours, frames differing in under 5 % of their pixels merged");
}
