// plakora-cli form2text and text2form against the reference bytes of another implementation of
// the classic format (tests/platform/data/AllKinds.*), and their exit codes on bad input.
#include "tests/CliRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The reference files AllKinds.txt and AllKinds.bin live here; the tests compare against them byte
// for byte.
const std::string Data = PLAKORA_SOURCE_DIR "/tests/platform/data/";

std::string ReadFile(const std::string &Path)
{
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
}

// Outputs go to the system temp folder under a fixed prefix and are not removed afterwards.
std::string TempPath(const std::string &Name)
{
    return (std::filesystem::temp_directory_path() / ("plakora-cli-" + Name)).string();
}

} // namespace

TEST(FormCli, TextToBinaryGivesTheReferenceBytesAndBack)
{
    const std::string Bin = TempPath("allkinds.bin");
    // Exit status 0 means success; text2form must reproduce the reference binary exactly, and
    // form2text must give back its text.
    ASSERT_EQ(RunCli("text2form " + Data + "AllKinds.txt " + Bin).Status, 0);
    EXPECT_EQ(ReadFile(Bin), ReadFile(Data + "AllKinds.bin"));

    const std::string Text = TempPath("allkinds.txt");
    ASSERT_EQ(RunCli("form2text " + Data + "AllKinds.bin " + Text).Status, 0);
    EXPECT_EQ(ReadFile(Text), ReadFile(Data + "AllKinds.txt"));
}

TEST(FormCli, ResourceWrappedStreamReadsBackToTheSameText)
{
    const std::string Res = TempPath("allkinds.res");
    ASSERT_EQ(RunCli("text2form " + Data + "AllKinds.txt " + Res + " --resource TBannerForm").Status, 0);
    const std::string Bytes = ReadFile(Res);
    ASSERT_GT(Bytes.size(), 20u);
    // With --resource, the stream starts with three fixed bytes, then the class name in upper case
    // with a closing zero, 12 bytes for TBannerForm.
    EXPECT_EQ(Bytes.substr(0, 3), std::string("\xFF\x0A\x00", 3));
    EXPECT_EQ(Bytes.substr(3, 12), std::string("TBANNERFORM\0", 12));

    // Given no output file, form2text prints the text, which is compared with the reference.
    const TCliRun R = RunCli("form2text " + Res);
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(R.Output, ReadFile(Data + "AllKinds.txt"));
}

TEST(FormCli, ExitCodesForBadInputAndWrongUsage)
{
    const std::string Cut = TempPath("cut.bin");
    const std::string Whole = ReadFile(Data + "AllKinds.bin");
    // Only the first half of the reference binary is kept, so form2text reaches the end partway
    // through.
    std::ofstream(Cut, std::ios::binary) << Whole.substr(0, Whole.size() / 2);

    const TCliRun Truncated = RunCli("form2text " + Cut);
    EXPECT_EQ(Truncated.Status, 1);
    // Status 1 marks bad input, and the message names the file.
    EXPECT_NE(Truncated.Output.find(Cut), std::string::npos) << Truncated.Output;

    const std::string Bad = TempPath("bad.txt");
    // A property with nothing after "=" is a parse error.
    std::ofstream(Bad) << "object A: TA\n  Left = \nend\n";
    EXPECT_EQ(RunCli("text2form " + Bad + " " + TempPath("bad.bin")).Status, 1);

    // A class name the binary form cannot hold is refused and nothing is written.
    const std::string Long = TempPath("long.txt"), LongBin = TempPath("long.bin");
    // "T" plus 244 x's makes a 245-character class name, past the 239 limit.
    std::ofstream(Long) << "object A: TA\n  object B: T" << std::string(244, 'x') << "\n  end\nend\n";
    const TCliRun Refused = RunCli("text2form " + Long + " " + LongBin);
    EXPECT_EQ(Refused.Status, 1);
    EXPECT_NE(Refused.Output.find("Line 2: class name longer than 239 characters"), std::string::npos)
        << Refused.Output;
    // No output file is created when the input is refused.
    EXPECT_FALSE(std::ifstream(LongBin).good());

    // Missing arguments are a usage error with status 2; an input that cannot be read gives 1.
    EXPECT_EQ(RunCli("text2form").Status, 2);
    EXPECT_EQ(RunCli("form2text /nonexistent/file.bin").Status, 1);

    // An output file that cannot be written is a failure that names it.
    const TCliRun Unwritable = RunCli("form2text " + Data + "AllKinds.bin /nonexistent/dir/out.txt");
    EXPECT_EQ(Unwritable.Status, 1);
    EXPECT_NE(Unwritable.Output.find("/nonexistent/dir/out.txt"), std::string::npos) << Unwritable.Output;
}
