// plakora-cli lint, and the budget and report of render: banners made to break a rule are caught
// with the frames named; a project is checked as the GIF Create writes for the set.
#include "../CliRun.h"

#include "adcheck/ByteBudget.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Project file from the source tree, used both as a lint input and as a render input; the figures
// expected below depend on what it holds.
const String Example = PLAKORA_SOURCE_DIR "/examples/spring-sale-delphiscript.qvf";

class LintCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name make the folder differ between parallel runs of this
        // binary and between tests in one run.
        Folder = std::filesystem::temp_directory_path() /
                 ("plakora-lintcli-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever a run that stopped before TearDown left, so a stale adpresets.ini cannot
        // change the rule sets.
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder / "config" / "plakora");
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    String Path(const char *Name) const { return (Folder / Name).string(); }
    // plakora-cli with the user's configuration in the test's folder.
    TCliRun Run(const String &Arguments) const
    {
        // The assignment in front of the program sets XDG_CONFIG_HOME for this one run, so
        // config/plakora/adpresets.ini is read from the test's folder.
        return RunProgram("XDG_CONFIG_HOME=" + Path("config") + " " + PlakoraCli, Arguments);
    }

    // Frames of Width x Height in the colours given (red, green, blue), each shown Delay ms.
    String Gif(const char *Name, int Width, int Height, const std::vector<uint32_t> &Colors, int Delay, int Plays)
    {
        std::vector<TBudgetFrame> Frames;
        for (const uint32_t C : Colors) {
            TBitmap B(Width, Height, pf24bit);
            for (int Y = 0; Y < Height; ++Y)
                for (int X = 0; X < Width; ++X) {
                    uint8_t *P = B.ScanLine(Y) + X * 3;
                    // The low byte goes to the first byte of each 3-byte pixel; every colour the
                    // tests pass has equal channels, so this order never affects them.
                    P[0] = uint8_t(C), P[1] = uint8_t(C >> 8), P[2] = uint8_t(C >> 16);
                }
            Frames.push_back(CaptureBudgetFrame(B, Delay));
        }
        TGifSettings S;
        // Plays is written into the GIF; lint reports 0 as looping forever, as the forever.gif
        // case expects.
        S.Plays = Plays;
        TMemoryStream Bytes;
        EncodeFrames(Frames, S, Bytes);
        Bytes.SaveToFile(Path(Name));
        return Path(Name);
    }

    std::filesystem::path Folder;
};

bool Has(const TCliRun &R, const String &Text)
{
    return R.Output.find(Text) != String::npos;
}

} // namespace

// One banner per rule, each breaking it, and the line that says so.
TEST_F(LintCli, EachBrokenRuleIsCaughtWithItsFrames)
{
    // Adds a user rule set named tiny with a 100-byte cap; the bytes.gif case needs it, so it is
    // written before any lint runs.
    std::ofstream(Path("config/plakora/adpresets.ini")) << "[tiny]\nMaxBytes=100\n";
    const uint32_t Black = 0, White = 0xFFFFFF, Grey = 0x808080;
    // Worked values: size.gif is one pixel wider than 300 x 250; long.gif is 2 frames of 2000 ms,
    // 4 s a play, which 8 plays make 32 s; quick.gif has three 150 ms delays; flash.gif switches
    // between black and white 8 times, reported as 4 flashes.
    struct TCase {
        String File, Preset, Line;
    } Cases[] = {
        {Gif("size.gif", 301, 250, {Grey}, 1000, 1), "google-ads", "FAIL size         301x250"},
        {Gif("forever.gif", 300, 250, {Grey, White}, 1000, 0), "google-ads", "FAIL duration     forever"},
        {Gif("long.gif", 300, 250, {Grey, White}, 2000, 8), "google-ads", "FAIL duration     32 s (8 plays, 4 s a play)"},
        {Gif("quick.gif", 300, 250, {Grey, White, Grey}, 150, 1), "google-ads", "shortest delay 150 ms"},
        {Gif("loops.gif", 300, 250, {Grey, White}, 500, 4), "iab", "FAIL plays        4 plays"},
        {Gif("bytes.gif", 50, 50, {Grey, White}, 500, 1), "tiny", "FAIL bytes"},
        {Gif("flash.gif", 300, 250, {Black, White, Black, White, Black, White, Black, White, Black}, 100, 1), "wcag",
         "FAIL flashes      4 in the worst second"},
    };
    for (const TCase &C : Cases) {
        const TCliRun R = Run("lint " + C.File + " --preset " + C.Preset);
        // Status 1 means a rule failed; the next tests expect 2 for usage errors and 3 when
        // something cannot be checked.
        EXPECT_EQ(R.Status, 1) << R.Output;
        EXPECT_TRUE(Has(R, C.Line)) << R.Output;
        EXPECT_TRUE(Has(R, ": FAILS")) << R.Output;
    }
    // Linted again for the advice line, which names every frame under the 200 ms floor, here all
    // three.
    const TCliRun Quick = Run("lint " + Path("quick.gif") + " --preset google-ads");
    EXPECT_TRUE(Has(Quick, "every delay at least 200 ms; frames 1, 2, 3")) << Quick.Output;
    const TCliRun Flash = Run("lint " + Path("flash.gif") + " --preset wcag --json");
    EXPECT_EQ(Flash.Status, 1);
    EXPECT_TRUE(Has(Flash, "{\"rule\": \"flashes\", \"result\": \"fail\", \"measured\": \"4 in the worst second\"")) << Flash.Output;
    // Frames 2 to 9 are the ones that differ from the frame before them.
    EXPECT_TRUE(Has(Flash, "\"frames\": [2, 3, 4, 5, 6, 7, 8, 9]")) << Flash.Output;
}

// A project is made into the GIF Create writes, with the loop count the set allows.
TEST_F(LintCli, AProjectPassesWithTheLoopCountOfTheSet)
{
    const TCliRun R = Run("lint " + Example + " --preset google-ads --language DelphiScript");
    EXPECT_EQ(R.Status, 0) << R.Output;
    EXPECT_TRUE(Has(R, "google-ads (Google Ads animated image ads): passes")) << R.Output;
    // 9 plays of 3.3 s give 29.7 s; the play count comes from the rule set, and iab gives the same
    // project 3 plays.
    EXPECT_TRUE(Has(R, "29.7 s (9 plays, 3.3 s a play)")) << R.Output;
    const TCliRun Iab = Run("lint " + Example + " --preset iab");
    EXPECT_EQ(Iab.Status, 0) << Iab.Output;
    EXPECT_TRUE(Has(Iab, "3 plays")) << Iab.Output;
}

TEST_F(LintCli, WhatCannotBeCheckedIsSaid)
{
    const String Good = Gif("good.gif", 300, 250, {0x808080}, 1000, 1);
    // Only the six-byte signature, with no image data after it, so decoding fails.
    std::ofstream(Path("broken.gif")) << "GIF89a";
    struct TCase {
        String Arguments;
        int Status;
        String Says;
    } Cases[] = {
        {"lint " + Good, 2, "usage: plakora-cli lint"},
        {"lint --preset google-ads", 2, "usage: plakora-cli lint"},
        {"lint " + Good + " --preset nope", 3, "no ad rule set \"nope\" (there are google-ads, iab, wcag)"},
        {"lint " + Path("broken.gif") + " " + Good + " --preset google-ads", 3, "broken.gif: "},
        {"lint " + Path("missing.gif") + " --preset wcag", 3, "missing.gif: "},
    };
    // Status 2 is a usage error (no file, or no --preset); 3 means an unknown rule set, an
    // unreadable banner or a missing file.
    for (const TCase &C : Cases) {
        const TCliRun R = Run(C.Arguments);
        EXPECT_EQ(R.Status, C.Status) << C.Arguments << "\n" << R.Output;
        EXPECT_TRUE(Has(R, C.Says)) << C.Arguments << "\n" << R.Output;
    }
    // The other banner was still checked.
    EXPECT_TRUE(Has(Run(Cases[3].Arguments), "good.gif: google-ads")) << Cases[3].Arguments;
    // Replaces the config with a misspelt key on its second line; an unknown key fails the run
    // with status 3 rather than being ignored.
    std::ofstream(Path("config/plakora/adpresets.ini")) << "[mine]\nMaxBites=3\n";
    const TCliRun Bad = Run("lint " + Good + " --preset mine");
    EXPECT_EQ(Bad.Status, 3);
    EXPECT_TRUE(Has(Bad, "config/plakora/adpresets.ini:2: unknown key \"MaxBites\"")) << Bad.Output;
}

// Without a budget, or with one it fits, render writes what Create writes; a small budget changes
// the settings and says how; one nothing fits writes nothing.
TEST_F(LintCli, RenderFitsABudgetOrWritesNothing)
{
    // The 153600-byte budget is roomy enough to change nothing, so roomy.gif must equal plain.gif
    // byte for byte.
    ASSERT_EQ(Run("render " + Example + " " + Path("plain.gif")).Status, 0);
    ASSERT_EQ(Run("render " + Example + " " + Path("roomy.gif") + " --max-bytes 153600").Status, 0);
    TMemoryStream Plain, Roomy;
    Plain.LoadFromFile(Path("plain.gif"));
    Roomy.LoadFromFile(Path("roomy.gif"));
    ASSERT_EQ(Plain.Size(), Roomy.Size());
    EXPECT_TRUE(std::equal(Plain.Memory(), Plain.Memory() + Plain.Size(), Roomy.Memory()));

    // One byte under the plain size forces render to change its settings; it still exits 0 and
    // says what it wrote.
    const int64_t Budget = Plain.Size() - 1;
    const TCliRun Tight = Run("render " + Example + " " + Path("tight.gif") + " --max-bytes " + std::to_string(Budget));
    EXPECT_EQ(Tight.Status, 0) << Tight.Output;
    EXPECT_TRUE(Has(Tight, "is over the budget of " + std::to_string(Budget) + " bytes; wrote ")) << Tight.Output;
    EXPECT_TRUE(Has(Tight, "with the smaller frame format")) << Tight.Output;
    EXPECT_LE(std::filesystem::file_size(Path("tight.gif")), uintmax_t(Budget));

    // Nothing fits 50 bytes: status 1, no file created, and the biggest frames named.
    const TCliRun None = Run("render " + Example + " " + Path("none.gif") + " --max-bytes 50");
    EXPECT_EQ(None.Status, 1) << None.Output;
    EXPECT_TRUE(Has(None, "nothing was written. Biggest frames: frame 1 (")) << None.Output;
    EXPECT_FALSE(std::filesystem::exists(Path("none.gif")));
    EXPECT_EQ(Run("render " + Example + " " + Path("x.gif") + " --max-bytes 0").Status, 2);
}

TEST_F(LintCli, RenderReportsWhatEachFrameCosts)
{
    // Runs without the test's config folder; standard error is discarded so only the report on
    // standard output is counted.
    const TCliRun R = RunProgram(PlakoraCli, "render " + Example + " " + Path("r.gif") + " --report 2>/dev/null");
    ASSERT_EQ(R.Status, 0) << R.Output;
    // rfind from position 0 can match only at the start, so the header must be the very first
    // line.
    EXPECT_EQ(R.Output.rfind("frame      bytes  share  changed pixels  colours\n", 0), 0u) << R.Output;
    EXPECT_EQ(std::count(R.Output.begin(), R.Output.end(), '\n'), 11) << R.Output;
    EXPECT_TRUE(Has(R, "\n    1 ")) << R.Output;
    EXPECT_TRUE(Has(R, "  28080 ")) << R.Output; // the whole first frame: 468 x 60 pixels changed
}
