// The designer's command line and the project it opens at start.
#include "MainWindowFixture.h"

#include "app/CommandLine.h"

#include <fstream>

namespace {

// ProjectFile is checked only when Action is Run.
struct TStartCase {
    std::vector<String> Args;
    TStartAction Action;
    String ProjectFile; // for Run only
};

} // namespace

TEST(StartOptions, ReadTheProjectAndTheOptions)
{
    // A "--" ends option reading, so words after it are file names even when they start with a
    // dash; a lone "-" is a file name. "--version" wins over a file named before it. An unknown
    // option, a dashed name before "--", two files or an empty argument are errors.
    const TStartCase Cases[] = {
        {{}, TStartAction::Run, ""},
        {{"banner.qvf"}, TStartAction::Run, "banner.qvf"},
        {{"/home/u/My Banners/a b.qvf"}, TStartAction::Run, "/home/u/My Banners/a b.qvf"},
        {{"--version"}, TStartAction::Version, ""},
        {{"a.qvf", "--version"}, TStartAction::Version, ""},
        {{"--help"}, TStartAction::Help, ""},
        {{"--", "-odd.qvf"}, TStartAction::Run, "-odd.qvf"},
        {{"--", "--version"}, TStartAction::Run, "--version"},
        {{"-"}, TStartAction::Run, "-"},
        {{"--frames"}, TStartAction::Error, ""},
        {{"-odd.qvf"}, TStartAction::Error, ""},
        {{"a.qvf", "b.qvf"}, TStartAction::Error, ""},
        {{""}, TStartAction::Error, ""},
    };
    for (const TStartCase &C : Cases) {
        const TStartOptions O = ParseStartOptions(C.Args);
        const String Shown = C.Args.empty() ? "(none)" : C.Args[0];
        EXPECT_EQ(O.Action, C.Action) << Shown;
        if (C.Action == TStartAction::Run) {
            EXPECT_EQ(O.ProjectFile, C.ProjectFile) << Shown;
        }
        // Error text is present exactly when the action is Error.
        EXPECT_EQ(O.Error.empty(), C.Action != TStartAction::Error) << Shown;
    }
}

TEST_F(MainWindow, AProjectGivenAtStartOpensAsFileOpenWould)
{
    // Opens a shipped example the way File Open would: no message, frames listed, the first one
    // selected and the project not marked modified.
    EXPECT_TRUE(OpenProjectAtStart(PLAKORA_SOURCE_DIR "/examples/green-garden-javascript.qvf"));
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_TRUE(M().Visible());
    EXPECT_FALSE(Names().empty());
    EXPECT_EQ(SelectedIndex(), 0);
    EXPECT_FALSE(M().Modified);
}

TEST_F(MainWindow, AMissingOrForeignFileAtStartShowsTheOpenMessages)
{
    EXPECT_FALSE(OpenProjectAtStart(File("missing.qvf")));
    EXPECT_EQ(TakeMessages(), std::vector<String>{"Error reading file."});
    std::ofstream(File("notes.qvf")) << "just some text, not a project";
    EXPECT_FALSE(OpenProjectAtStart(File("notes.qvf")));
    // A missing file and a file that is not a project get different messages; in both cases no
    // frame is loaded.
    EXPECT_EQ(TakeMessages(), std::vector<String>{"The file you selected is not a Plakora file."});
    EXPECT_TRUE(Names().empty());
}
