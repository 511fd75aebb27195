// The rules of the sets: playing time and plays with loops, frame rate, short delays, bytes and
// sizes, motion, and the loop count that fits a set.
#include "adcheck/AdRules.h"

#include <gtest/gtest.h>

namespace {

// Frames of one grey each (a different one per frame unless Still), with these delays.
TAdAnimation Banner(const std::vector<int> &Delays, int Plays, bool Still = false)
{
    TAdAnimation A;
    A.Width = 300;
    A.Height = 250;
    A.Plays = Plays;
    for (size_t I = 0; I < Delays.size(); ++I)
        A.Frames.push_back({Delays[I], std::vector<uint8_t>(300 * 250 * 3, uint8_t(Still ? 0 : I * 40))});
    return A;
}

const TRuleResult &Rule(const TCheckReport &R, const String &Name)
{
    for (const TRuleResult &Result : R.Results)
        if (Result.Rule == Name)
            return Result;
    throw std::runtime_error("no rule " + Name);
}

TAdPreset Google()
{
    TAdPreset P;
    P.Name = "google-ads";
    P.MaxBytes = 153600;
    P.Sizes = {{468, 60}, {300, 250}};
    P.MaxDuration = 30000;
    P.MaxFrameRate = 5;
    return P;
}

} // namespace

// Playing time is plays x one play's delays; forever fails; delays under 20 ms count as 100 ms.
TEST(AdRules, DurationCountsEveryPlay)
{
    struct TCase {
        std::vector<int> Delays;
        int Plays;
        int64_t Total;
        TRuleStatus Status;
    } Cases[] = {
        {{1000, 1000, 1000}, 10, 30000, TRuleStatus::Pass},
        {{1000, 1000, 1010}, 10, 30100, TRuleStatus::Fail},
        {{200, 200, 200}, 0, -1, TRuleStatus::Fail},
        {{10, 0, 2900}, 10, 31000, TRuleStatus::Fail}, // 100 + 100 + 2900 a play
        {{30000}, 1, 30000, TRuleStatus::Pass},
    };
    for (const TCase &C : Cases) {
        const TAdAnimation A = Banner(C.Delays, C.Plays);
        EXPECT_EQ(TotalDuration(A), C.Total);
        EXPECT_EQ(Rule(CheckAnimation(A, Google()), "duration").Status, C.Status) << C.Total;
    }
}

TEST(AdRules, PlaysAreLimitedAndForeverFails)
{
    TAdPreset Iab;
    Iab.MaxPlays = 3;
    EXPECT_EQ(Rule(CheckAnimation(Banner({500, 500}, 3), Iab), "plays").Status, TRuleStatus::Pass);
    EXPECT_EQ(Rule(CheckAnimation(Banner({500, 500}, 4), Iab), "plays").Status, TRuleStatus::Fail);
    EXPECT_EQ(Rule(CheckAnimation(Banner({500, 500}, 0), Iab), "plays").Status, TRuleStatus::Fail);
}

// Five frames a second or slower: every delay at least 200 ms; the quick frames are named.
TEST(AdRules, FrameRateNamesTheQuickFramesAndShortDelaysWarn)
{
    const TCheckReport R = CheckAnimation(Banner({200, 150, 300, 10, 250}, 1), Google());
    const TRuleResult &Rate = Rule(R, "frame-rate");
    EXPECT_EQ(Rate.Status, TRuleStatus::Fail);
    EXPECT_EQ(Rate.Frames, (std::vector<int>{1, 3}));
    EXPECT_EQ(Rate.Measured, "shortest delay 10 ms");
    const TRuleResult &Short = Rule(R, "short-delay");
    EXPECT_EQ(Short.Status, TRuleStatus::Warn);
    EXPECT_EQ(Short.Frames, (std::vector<int>{3}));
    EXPECT_NE(ReportText(R).find("frames 2, 4"), String::npos) << ReportText(R);
    // A warning alone does not fail a set.
    TAdPreset None;
    EXPECT_TRUE(CheckAnimation(Banner({200, 10}, 1), None).Passed());
}

TEST(AdRules, BytesAndSize)
{
    TAdAnimation A = Banner({500}, 1);
    A.FileBytes = 153600;
    EXPECT_TRUE(CheckAnimation(A, Google()).Passed());
    A.FileBytes = 153601;
    EXPECT_EQ(Rule(CheckAnimation(A, Google()), "bytes").Status, TRuleStatus::Fail);
    A.FileBytes = 1000;
    A.Width = 301;
    const TRuleResult &Size = Rule(CheckAnimation(A, Google()), "size");
    EXPECT_EQ(Size.Status, TRuleStatus::Fail);
    EXPECT_EQ(Size.Measured, "301x250");
}

// Motion lasts from the start to the last change of the last play.
TEST(AdRules, MotionEndsWithTheLastChange)
{
    EXPECT_EQ(MotionDuration(Banner({1000, 1000, 1000}, 1)), 2000);
    EXPECT_EQ(MotionDuration(Banner({1000, 1000, 1000}, 3)), 3000 * 2 + 2000);
    EXPECT_EQ(MotionDuration(Banner({1000, 1000, 1000}, 0)), -1);
    EXPECT_EQ(MotionDuration(Banner({1000, 1000}, 0, true)), 0);
    TAdPreset Wcag;
    Wcag.MaxMotion = 5000;
    EXPECT_EQ(Rule(CheckAnimation(Banner({1000, 1000, 1000}, 2), Wcag), "motion").Status, TRuleStatus::Pass);
    const TCheckReport Long = CheckAnimation(Banner({1000, 1000, 1000}, 3), Wcag);
    EXPECT_EQ(Rule(Long, "motion").Status, TRuleStatus::Warn);
    EXPECT_TRUE(Long.Passed());
}

// As many plays as the limits allow, at least one; no limits: forever.
TEST(AdRules, FittingPlaysKeepsPlaysAndDuration)
{
    TAdPreset Iab;
    Iab.MaxDuration = 15000;
    Iab.MaxPlays = 3;
    EXPECT_EQ(FittingPlays(Google(), 3300), 9);
    EXPECT_EQ(FittingPlays(Iab, 3300), 3);
    EXPECT_EQ(FittingPlays(Iab, 6000), 2);
    EXPECT_EQ(FittingPlays(Google(), 40000), 1);
    EXPECT_EQ(FittingPlays(TAdPreset{}, 3300), 0);
}

TEST(AdRules, JsonNamesRulesAndFramesFromOne)
{
    TCheckReport R = CheckAnimation(Banner({200, 150}, 1), Google());
    R.Source = "a \"b\".gif";
    const String Json = ReportJson({R});
    EXPECT_NE(Json.find("\"file\": \"a \\\"b\\\".gif\""), String::npos) << Json;
    EXPECT_NE(Json.find("{\"rule\": \"frame-rate\", \"result\": \"fail\""), String::npos) << Json;
    EXPECT_NE(Json.find("\"frames\": [2]"), String::npos) << Json;
    EXPECT_NE(Json.find("\"passed\": false"), String::npos) << Json;
}
