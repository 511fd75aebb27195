// --version and bad options of the programs, run as a user would; none needs a display.
#include "../CliRun.h"
#include "PlakoraVersion.h"

#include <gtest/gtest.h>

namespace {

// Without a display, as from a terminal or a build script.
TCliRun RunWithoutDisplay(const std::string &Program, const std::string &Arguments)
{
    return RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY " + Program, Arguments);
}

const std::string Plakora = PLAKORA_BINARY_DIR "/app/plakora";
const std::string Tagsmith = PLAKORA_BINARY_DIR "/tagsmith/tagsmith";

} // namespace

TEST(Version, EachProgramPrintsItsNameAndVersion)
{
    const std::pair<std::string, std::string> Programs[] = {{Plakora, "plakora"}, {PlakoraCli, "plakora-cli"},
                                                           {Tagsmith, "tagsmith"}};
    for (const auto &[Path, Name] : Programs) {
        const TCliRun R = RunWithoutDisplay(Path, "--version");
        EXPECT_EQ(R.Status, 0) << Name;
        EXPECT_EQ(R.Output, Name + " " PLAKORA_VERSION "\n");
    }
}

TEST(Version, TheDesignerRefusesUnknownOptionsWithoutOpeningAWindow)
{
    const TCliRun Bad = RunWithoutDisplay(Plakora, "--frames x");
    EXPECT_EQ(Bad.Status, 2);
    EXPECT_NE(Bad.Output.find("unknown option \"--frames\""), std::string::npos) << Bad.Output;
    EXPECT_NE(Bad.Output.find("usage: plakora"), std::string::npos);
    const TCliRun Two = RunWithoutDisplay(Plakora, "a.qvf b.qvf");
    EXPECT_EQ(Two.Status, 2);
}

TEST(Version, TagsmithAnswersItsOptionsAndRefusesOthersWithoutAWindow)
{
    const TCliRun Help = RunWithoutDisplay(Tagsmith, "--help");
    EXPECT_EQ(Help.Status, 0);
    EXPECT_EQ(Help.Output.rfind("usage: tagsmith\n", 0), 0u) << Help.Output;
    for (const char *Bad : {"installer.exe", "--version extra", "--frames"}) {
        const TCliRun R = RunWithoutDisplay(Tagsmith, Bad);
        EXPECT_EQ(R.Status, 2) << Bad;
        EXPECT_NE(R.Output.find("usage: tagsmith"), std::string::npos) << Bad;
    }
}
