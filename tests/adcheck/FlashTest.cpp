// Flash counting on made-up frame sequences: how many flashes the worst second holds, when a
// change is too small, too bright or too small in area to count, red flashes, and loops.
#include "adcheck/AdRules.h"
#include "adcheck/Flash.h"

#include <gtest/gtest.h>

namespace {

struct TRgb {
    uint8_t R, G, B;
};
constexpr TRgb Black{0, 0, 0}, White{255, 255, 255}, Red{255, 0, 0}, Grey127{127, 127, 127};

// A 300 x 250 banner: Area x Area pixels at the top left in Colors[I] on frame I, the rest black.
TAdAnimation Sequence(const std::vector<TRgb> &Colors, int Delay, int Plays = 1, int Area = 300)
{
    TAdAnimation A;
    A.Width = 300;
    A.Height = 250;
    A.Plays = Plays;
    for (const TRgb &C : Colors) {
        TAdFrame F;
        F.Delay = Delay;
        F.Rgb.assign(size_t(A.Width) * A.Height * 3, 0);
        for (int Y = 0; Y < std::min(Area, A.Height); ++Y)
            for (int X = 0; X < std::min(Area, A.Width); ++X) {
                uint8_t *P = &F.Rgb[(size_t(Y) * A.Width + X) * 3];
                P[0] = C.R;
                P[1] = C.G;
                P[2] = C.B;
            }
        A.Frames.push_back(F);
    }
    return A;
}

// Count alternating frames of A and B, starting with A.
std::vector<TRgb> Alternating(TRgb A, TRgb B, int Count)
{
    std::vector<TRgb> Colors;
    for (int I = 0; I < Count; ++I)
        Colors.push_back(I % 2 ? B : A);
    return Colors;
}

} // namespace

TEST(Flash, RelativeLuminanceFollowsTheSrgbFormula)
{
    EXPECT_DOUBLE_EQ(RelativeLuminance(0, 0, 0), 0.0);
    EXPECT_NEAR(RelativeLuminance(255, 255, 255), 1.0, 1e-9);
    EXPECT_NEAR(RelativeLuminance(255, 0, 0), 0.2126, 1e-9);
    EXPECT_NEAR(RelativeLuminance(0, 255, 0), 0.7152, 1e-9);
    EXPECT_NEAR(RelativeLuminance(128, 128, 128), 0.2158605, 1e-6);
    EXPECT_NEAR(RelativeLuminance(10, 10, 10), 10 / 255.0 / 12.92, 1e-9); // the linear part
}

// N flashes = 2N opposing changes; the frames of the worst second are named from the first
// change on.
TEST(Flash, CountsTheFlashesOfTheWorstSecond)
{
    struct TCase {
        int Frames, Delay, Flashes;
        bool Fails;
    } Cases[] = {
        {5, 200, 2, false},  // 4 changes at 200..800 ms
        {7, 150, 3, false},  // 6 changes at 150..900 ms
        {9, 110, 4, true},   // 8 changes at 110..880 ms
        {9, 150, 3, false},  // 8 changes at 150..1200 ms: at most 7 within one second
    };
    TAdPreset Wcag;
    Wcag.Name = "wcag";
    Wcag.MaxFlashes = 3;
    for (const TCase &C : Cases) {
        const TAdAnimation A = Sequence(Alternating(Black, White, C.Frames), C.Delay);
        const TFlashResult R = CountFlashes(A);
        EXPECT_EQ(R.General.Flashes, C.Flashes) << C.Frames << " frames of " << C.Delay << " ms";
        EXPECT_EQ(R.Red.Flashes, 0);
        const TCheckReport Report = CheckAnimation(A, Wcag);
        EXPECT_EQ(Report.Passed(), !C.Fails) << C.Frames << " frames of " << C.Delay << " ms";
        if (C.Fails) {
            const TRuleResult &Flashes = Report.Results[0];
            EXPECT_EQ(Flashes.Rule, "flashes");
            EXPECT_EQ(Flashes.Frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
        }
    }
}

TEST(Flash, ChangesThatDoNotCountAreNoFlashes)
{
    // Under a tenth of the luminance range: grey 0.216 against grey 0.262.
    EXPECT_EQ(CountFlashes(Sequence(Alternating({128, 128, 128}, {140, 140, 140}, 11), 50)).General.Flashes, 0);
    // Both states at 0.80 or brighter: white against light grey (0.83).
    EXPECT_EQ(CountFlashes(Sequence(Alternating(White, {235, 235, 235}, 11), 50)).General.Flashes, 0);
    // Too small: 140 x 140 = 19,600 pixels, under a quarter of the field (21,824).
    EXPECT_EQ(CountFlashes(Sequence(Alternating(Black, White, 11), 50, 1, 140)).General.Flashes, 0);
    // Just large enough: 150 x 150 = 22,500 pixels.
    EXPECT_EQ(CountFlashes(Sequence(Alternating(Black, White, 11), 50, 1, 150)).General.Flashes, 5);
    // Black to grey to white and back is one rise and one fall: a single flash.
    EXPECT_EQ(CountFlashes(Sequence({Black, Grey127, White, Grey127, Black}, 100)).General.Flashes, 1);
}

// Saturated red against a grey of nearly the same luminance flashes red, not generally.
TEST(Flash, RedFlashesAreCountedApart)
{
    ASSERT_LT(std::abs(RelativeLuminance(255, 0, 0) - RelativeLuminance(127, 127, 127)), 0.1);
    TAdPreset Wcag;
    Wcag.MaxFlashes = 3;
    const TAdAnimation A = Sequence(Alternating(Red, Grey127, 9), 110);
    const TFlashResult R = CountFlashes(A);
    EXPECT_EQ(R.General.Flashes, 0);
    EXPECT_EQ(R.Red.Flashes, 4);
    const TCheckReport Report = CheckAnimation(A, Wcag);
    EXPECT_FALSE(Report.Passed());
    EXPECT_EQ(Report.Results[1].Rule, "red-flashes");
    EXPECT_EQ(Report.Results[1].Status, TRuleStatus::Fail);
    EXPECT_EQ(Report.Results[0].Status, TRuleStatus::Pass);
}

// Two frames looping forever flash across the loop: black, white, black... every 100 ms.
TEST(Flash, FollowsALoopAcrossItsStart)
{
    EXPECT_EQ(CountFlashes(Sequence({Black, White}, 100, 1)).General.Flashes, 0);
    EXPECT_EQ(CountFlashes(Sequence({Black, White}, 100, 0)).General.Flashes, 5);
    EXPECT_EQ(CountFlashes(Sequence({Black, White}, 100, 2)).General.Flashes, 1);
}
