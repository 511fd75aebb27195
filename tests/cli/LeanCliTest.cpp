// plakora-cli starts lean: it loads no toolkit library at all, and hands render and lint to
// plakora-cli-render, whose usage and help it passes on unchanged.
#include "tests/CliRun.h"

#include <gtest/gtest.h>

namespace {

const std::string RenderProgram = PLAKORA_BINARY_DIR "/cli/plakora-cli-render";

// The shared libraries the dynamic loader maps for Program, one a line ("statically linked" or
// the like for a program that needs none).
std::string LoadedLibraries(const std::string &Program)
{
    return RunProgram("ldd", Program).Output;
}

// The lines of Text that contain Word.
std::string LinesWith(const std::string &Text, const std::string &Word)
{
    std::string Result;
    size_t Start = 0;
    while (Start < Text.size()) {
        size_t End = Text.find('\n', Start);
        if (End == std::string::npos)
            End = Text.size();
        const std::string Line = Text.substr(Start, End - Start);
        if (Line.find(Word) != std::string::npos)
            Result += Line + '\n';
        Start = End + 1;
    }
    return Result;
}

} // namespace

TEST(LeanCli, LoadsNoToolkitEditorQmlOrPerl)
{
    const std::string Libraries = LoadedLibraries(PlakoraCli);
    for (const char *Heavy : {"libQt6", "qscintilla", "libperl"})
        EXPECT_EQ(Libraries.find(Heavy), std::string::npos) << Heavy << " in\n" << Libraries;
    // The render program is where they are.
    EXPECT_NE(LoadedLibraries(RenderProgram).find("libQt6Widgets"), std::string::npos);
}

TEST(LeanCli, HandedOnCommandsAreListedAndHelpedAsTheRenderProgramDoes)
{
    const TCliRun List = RunCli("help");
    const TCliRun Own = RunProgram(RenderProgram, "help");
    ASSERT_EQ(List.Status, 0);
    ASSERT_EQ(Own.Status, 0);
    struct {
        const char *Command, *InDetails;
    } Cases[] = {{"render", "Exit status:"}, {"lint", "adpresets.ini"}, {"encode", "IMAGE..."}};
    for (const auto &C : Cases) {
        const std::string Usage = LinesWith(Own.Output, std::string("  ") + C.Command + ' ');
        ASSERT_FALSE(Usage.empty()) << Own.Output;
        EXPECT_NE(List.Output.find(Usage), std::string::npos) << List.Output;

        const TCliRun Help = RunCli(std::string("help ") + C.Command);
        const TCliRun Flag = RunCli(std::string(C.Command) + " --help");
        EXPECT_EQ(Help.Status, 0) << C.Command;
        EXPECT_EQ(Flag.Status, 0) << C.Command;
        EXPECT_NE(Help.Output.find(C.InDetails), std::string::npos) << Help.Output;
        EXPECT_EQ(Help.Output, Flag.Output) << C.Command;
    }
}
