// The rule sets: the shipped file, a user's file that adds and replaces sets, and the errors of
// a bad file, which name the file and the line.
#include "adcheck/AdPresets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Each test gets its own configuration folder with a "plakora" subfolder, with XDG_CONFIG_HOME
// pointing there, so LoadAdPresets finds the test's user file and no real one.
class AdPresetsFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps test runs in separate processes from sharing a folder.
        Config = std::filesystem::temp_directory_path() / ("plakora-presets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(Config / "plakora");
        const char *Old = std::getenv("XDG_CONFIG_HOME");
        // An unset variable is remembered as the empty string.
        OldConfig = Old ? Old : "";
        ::setenv("XDG_CONFIG_HOME", Config.c_str(), 1);
    }
    void TearDown() override
    {
        // A variable that was set but empty is unset afterwards, because it cannot be told from
        // one that was never set.
        if (OldConfig.empty())
            ::unsetenv("XDG_CONFIG_HOME");
        else
            ::setenv("XDG_CONFIG_HOME", OldConfig.c_str(), 1);
        std::filesystem::remove_all(Config);
    }
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // LoadAdPresets reads it.
    void WriteUserFile(const String &Text) { std::ofstream(Config / "plakora" / "adpresets.ini") << Text; }

    std::filesystem::path Config;
    String OldConfig;
};

} // namespace

TEST_F(AdPresetsFiles, ShippedSetsHoldTheirRules)
{
    const TAdPresets P = LoadAdPresets();
    // The names are listed in sorted order, separated by ", ".
    ASSERT_EQ(AdPresetNames(P), "google-ads, iab, wcag");
    const TAdPreset &G = P.at("google-ads");
    EXPECT_EQ(G.MaxBytes, 153600);
    EXPECT_EQ(G.MaxDuration, 30000);
    EXPECT_EQ(G.MaxFrameRate, 5);
    EXPECT_EQ(G.Sizes.size(), 11u);
    // Of the 11 google-ads sizes, the last is 320 by 50.
    EXPECT_EQ(G.Sizes.back(), (std::pair{320, 50}));
    EXPECT_EQ(P.at("iab").MaxPlays, 3);
    EXPECT_EQ(P.at("iab").MaxDuration, 15000);
    EXPECT_EQ(P.at("wcag").MaxFlashes, 3);
    EXPECT_EQ(P.at("wcag").MaxMotion, 5000);
}

// A user's set of a shipped name replaces it whole; a new name is added.
TEST_F(AdPresetsFiles, UserFileAddsAndReplacesSets)
{
    // The text mixes a comment line, a blank line, and keys with and without spaces around '='.
    WriteUserFile("# mine\n[iab]\nMaxBytes = 40000\n\n[house]\nTitle=Our own\nSizes=468x60\n");
    const TAdPresets P = LoadAdPresets();
    EXPECT_EQ(AdPresetNames(P), "google-ads, house, iab, wcag");
    EXPECT_EQ(P.at("iab").MaxBytes, 40000);
    // iab's shipped MaxPlays of 3 is gone, which shows the user's set replaced the shipped one
    // instead of merging with it.
    EXPECT_FALSE(P.at("iab").MaxPlays);
    EXPECT_EQ(P.at("house").Title, "Our own");
    // Sets the user file does not name keep their shipped values.
    EXPECT_EQ(P.at("google-ads").MaxBytes, 153600);
}

TEST_F(AdPresetsFiles, BadUserFileNamesFileAndLine)
{
    const String File = (Config / "plakora" / "adpresets.ini").string();
    struct TCase {
        String Text, Message;
    } Cases[] = {
        {"[iab]\nMaxBytes=1\nMaxFlahses=3\n", File + ":3: unknown key \"MaxFlahses\""},
        {"MaxBytes=1\n", File + ":1: \"MaxBytes\" before the first [name]"},
        {"[a]\n\nMaxBytes=lots\n", File + ":3: MaxBytes needs a whole number, not \"lots\""},
        {"[a]\nMaxPlays=0\n", File + ":2: MaxPlays is out of range: 0"},
        {"[a]\nSizes=468x60,big\n", File + ":2: Sizes needs WIDTHxHEIGHT items, not \"big\""},
        {"[a\n", File + ":1: a bad set name: [a"},
        {"[a]\njust words\n", File + ":2: a line that is neither [name] nor KEY=VALUE"},
    };
    // Each case overwrites the same user file before loading.
    for (const TCase &C : Cases) {
        WriteUserFile(C.Text);
        try {
            LoadAdPresets();
            // A load that succeeds fails the case, because every text here is malformed.
            ADD_FAILURE() << "accepted: " << C.Text;
        } catch (const EAdPresetError &E) {
            // Only the start of the message is compared, so any text after the expected part is
            // allowed.
            EXPECT_EQ(E.Message().substr(0, C.Message.size()), C.Message);
        }
    }
}
