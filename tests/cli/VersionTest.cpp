// --version and bad options of the programs, run as a user would; none needs a display.
#include "../CliRun.h"
#include "PlakoraVersion.h"

#include <gtest/gtest.h>

namespace {

// Runs Program through the shell with DISPLAY and WAYLAND_DISPLAY removed and stderr merged into
// stdout. A failed popen leaves status -1 and empty output.
TCliRun RunWithoutDisplay(const std::string &Program, const std::string &Arguments)
{
    TCliRun R{-1, ""};
    // Arguments are pasted in unquoted, so the shell splits them: "a.qvf b.qvf" arrives as two
    // arguments.
    FILE *Pipe = popen(("env -u DISPLAY -u WAYLAND_DISPLAY " + Program + " " + Arguments + " 2>&1").c_str(), "r");
    if (!Pipe)
        return R;
    char Buffer[4096];
    size_t N;
    while ((N = fread(Buffer, 1, sizeof Buffer, Pipe)) > 0)
        R.Output.append(Buffer, N);
    // pclose returns a wait status, and WEXITSTATUS takes the exit code from it.
    R.Status = WEXITSTATUS(pclose(Pipe));
    return R;
}

const std::string Plakora = PLAKORA_BINARY_DIR "/app/plakora";

} // namespace

TEST(Version, EachProgramPrintsItsNameAndVersion)
{
    const std::pair<std::string, std::string> Programs[] = {{Plakora, "plakora"}, {PlakoraCli, "plakora-cli"}};
    for (const auto &[Path, Name] : Programs) {
        const TCliRun R = RunWithoutDisplay(Path, "--version");
        EXPECT_EQ(R.Status, 0) << Name;
        // The adjacent literals join into one, so the whole merged output must be exactly name,
        // space, version and newline, with no warnings.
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
