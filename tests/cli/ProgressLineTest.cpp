// The "frame N of M" line of render and encode: drawn in place on a terminal, absent otherwise.
#include "../CliRun.h"
#include "cli/ProgressLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

TEST(ProgressLine, RedrawsOneLineAndEndsIt)
{
    testing::internal::CaptureStderr();
    {
        TProgressLine P("render", 3, true);
        P.Show(1);
        P.Show(3);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\rrender: frame 1 of 3\033[K\rrender: frame 3 of 3\033[K\n");
}

TEST(ProgressLine, SaysNothingWhenOffOrWithoutFrames)
{
    testing::internal::CaptureStderr();
    {
        TProgressLine Off("encode", 3, false);
        Off.Show(1);
        TProgressLine Empty("encode", 0, true);
        Empty.Show(1);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// render of an example, once with standard error on a pseudo-terminal (through script(1)) and
// once into a pipe.
TEST(ProgressLine, RenderShowsFramesOnATerminalOnly)
{
    const std::string Project = PLAKORA_SOURCE_DIR "/examples/green-garden-javascript.qvf";
    const std::string Gif = (std::filesystem::temp_directory_path() /
                             ("plakora-progress-" + std::to_string(::getpid()) + ".gif")).string();
    const std::string Command = PlakoraCli + " render " + Project + " " + Gif + " --language JavaScript";

    const TCliRun Piped = RunCli("render " + Project + " " + Gif + " --language JavaScript");
    ASSERT_EQ(Piped.Status, 0) << Piped.Output;
    EXPECT_EQ(Piped.Output.find("frame"), std::string::npos) << Piped.Output;

    TCliRun Terminal{-1, ""};
    FILE *Pipe = popen(("script -qec '" + Command + "' /dev/null").c_str(), "r");
    ASSERT_NE(Pipe, nullptr);
    char Buffer[4096];
    size_t N;
    while ((N = fread(Buffer, 1, sizeof Buffer, Pipe)) > 0)
        Terminal.Output.append(Buffer, N);
    Terminal.Status = WEXITSTATUS(pclose(Pipe));
    std::filesystem::remove(Gif);
    EXPECT_EQ(Terminal.Status, 0) << Terminal.Output;
    EXPECT_NE(Terminal.Output.find("\rrender: frame 1 of "), std::string::npos) << Terminal.Output;
    // The last frame is reached and the line is ended.
    const size_t Last = Terminal.Output.rfind("\rrender: frame ");
    ASSERT_NE(Last, std::string::npos);
    const std::string Tail = Terminal.Output.substr(Last + 15);
    const size_t Of = Tail.find(" of ");
    ASSERT_NE(Of, std::string::npos);
    const size_t End = Tail.find('\033');
    EXPECT_EQ(Tail.substr(0, Of), Tail.substr(Of + 4, End - Of - 4)) << Tail;
}
