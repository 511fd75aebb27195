// plakora-cli-render loads what rendering needs: the toolkit's widgets, but not the code editor,
// the sound and video libraries or the ad library, which only the designer uses. No program
// searches the folder it is started from for its libraries.
#include "tests/CliRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string RenderProgram = PLAKORA_BINARY_DIR "/cli/plakora-cli-render";
const std::string Designer = PLAKORA_BINARY_DIR "/app/plakora";

std::string LoadedLibraries(const std::string &Program)
{
    return RunProgram("LD_TRACE_LOADED_OBJECTS=1 " + Program, "").Output;
}

// The entries of the program's library search path (RUNPATH or RPATH), as written in it.
std::vector<std::string> SearchPath(const std::string &Program)
{
    const TCliRun Read = RunProgram("readelf -d", Program);
    const std::string &Dynamic = Read.Output;
    std::vector<std::string> Entries;
    // A program that could not be read would pass unseen.
    EXPECT_EQ(Read.Status, 0) << Program << ": " << Dynamic;
    for (const char *Tag : {"(RUNPATH)", "(RPATH)"}) {
        const size_t At = Dynamic.find(Tag);
        if (At == std::string::npos)
            continue;
        const size_t Open = Dynamic.find('[', At), Close = Dynamic.find(']', At);
        if (Open == std::string::npos || Close == std::string::npos || Close < Open)
            continue;
        const std::string Path = Dynamic.substr(Open + 1, Close - Open - 1);
        size_t Start = 0;
        while (true) {
            const size_t Colon = Path.find(':', Start);
            Entries.push_back(Path.substr(Start, Colon - Start));
            if (Colon == std::string::npos)
                break;
            Start = Colon + 1;
        }
    }
    return Entries;
}

} // namespace

TEST(RenderStart, LoadsNoEditorSoundOrAdLibrary)
{
    const std::string Render = LoadedLibraries(RenderProgram);
    ASSERT_NE(Render.find("libQt6Widgets"), std::string::npos) << Render;
    for (const char *Heavy : {"qscintilla", "libQt6Multimedia", "libtsad"})
        EXPECT_EQ(Render.find(Heavy), std::string::npos) << Heavy << " in\n" << Render;
    EXPECT_EQ(Render.find("not found"), std::string::npos) << Render;
    // The designer still edits code, plays sounds and shows ads.
    const std::string Designing = LoadedLibraries(Designer);
    for (const char *Used : {"qscintilla", "libQt6Multimedia.so", "libtsad.so"})
        EXPECT_NE(Designing.find(Used), std::string::npos) << Used << " not in\n" << Designing;
    EXPECT_EQ(Designing.find("not found"), std::string::npos) << Designing;
}

TEST(RenderStart, NoProgramSearchesTheCurrentFolderForLibraries)
{
    for (const std::string &Program : {RenderProgram, Designer, PlakoraCli})
        for (const std::string &Entry : SearchPath(Program))
            EXPECT_TRUE(!Entry.empty() && Entry != "." && Entry.rfind("./", 0) != 0)
                << Program << " searches \"" << Entry << "\"";
}
