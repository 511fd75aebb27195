// plakora-cli gif-info and gif-rewrite, run as the program.
#include "GIFTestUtil.h"

#include "gif/codec/GIFEncoders.h"

#include "tests/CliRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// The file is written under the system temp directory, replacing any earlier one. The unnamed
// stream closes at the end of the statement, so the bytes are on disk before the program reads
// them.
std::string WriteTemp(const std::string &Name, const Bytes &Data)
{
    const std::string Path = (std::filesystem::temp_directory_path() / Name).string();
    std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char *>(Data.data()), long(Data.size()));
    return Path;
}

} // namespace

TEST(GifInfoCli, DescribesHeaderFramesExtensionsAndWarnings)
{
    // Tests are skipped rather than failed when the program has not been built.
    if (!std::filesystem::exists(PlakoraCli))
        GTEST_SKIP() << "plakora-cli not built";
    Bytes F = GifHeader(2, 1, 1, "GIF89a");
    // A loop application extension: one three-byte sub-block, 1 then the 16-bit little-endian
    // count 3, then the terminator; the output reports loops 3.
    Append(F, {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 3, 0, 0});
    // Graphic control packed byte 0x09 is 0000 1001: bits 2 to 4 give disposal 2 and bit 0 is set;
    // the delay bytes 7, 0 give delay 7.
    Append(F, {0x21, 0xF9, 4, 0x09, 7, 0, 1, 0});
    // Flag 0x40 marks the frame interlaced, matching the encoder call below.
    Append(F, ImageDescriptor(0, 0, 2, 1, 0x40));
    TMemoryStream Data;
    const Bytes Pixels{0, 1};
    EncodeImageData(Data, gcLZW, 1, 2, Pixels.data(), true, 1, 2);
    Append(F, Data.Bytes());
    // These extensions follow the image, so they are reported as a second frame entry with no
    // image. Both carry the same two bytes, so they share the Hi fragment.
    Append(F, {0x21, 0xFE, 2, 'h', 'i', 0, 0x21, 0xFF, 11, 'X', 'M', 'P', ' ', 'D', 'a', 't', 'a', 'X', 'M', 'P', 2, 'h',
               'i', 0});
    // The damaged tail yields warnings in the output while the exit status stays 0.
    F.push_back(0x3A); // not a trailer
    const TCliRun R = RunCli("gif-info " + WriteTemp("plakora-gif-info.gif", F));
    EXPECT_EQ(R.Status, 0);
    const std::string Hi = "\"blocks\":[2],\"sha256\":\"8f434346648f6b96df89dda901c5176b10a6d83961dd3c1ac88b59b2dc327aa4\"";
    EXPECT_EQ(R.Output,
              "{\"version\":\"89a\",\"width\":2,\"height\":1,\"background\":0,\"aspect\":0,"
              "\"global_table\":{\"count\":2,\"sha256\":\"69e4feee9a9dde3fea79f57bf1ac68614581c26bc7562a37ffafce61095e7f61\"},"
              "\"loops\":3,\"buffer_size\":null,\"frames\":["
              "{\"extensions\":[{\"type\":\"app\",\"id\":\"NETSCAPE\",\"auth\":\"2.0\",\"loops\":3,\"buffer_size\":null},"
              "{\"type\":\"gce\",\"disposal\":2,\"user_input\":0,\"transparent\":1,\"delay\":7}],"
              "\"image\":{\"left\":0,\"top\":0,\"width\":2,\"height\":1,\"interlaced\":true},\"local_table\":null,"
              "\"pixels\":\"b413f47d13ee2fe6c845b2ee141af81de858df4ec549a58b7970bb96645bc8d2\"},"
              "{\"extensions\":[{\"type\":\"comment\"," + Hi + "},{\"type\":\"app\",\"id\":\"XMP Data\",\"auth\":\"XMP\"," + Hi +
              "}],\"image\":null,\"local_table\":null,\"pixels\":null}],"
              "\"warnings\":[\"Invalid extension introducer\",\"Unknown GIF block type\",\"Invalid Image trailer\"]}\n");
}

TEST(GifInfoCli, ErrorsExitWithTheMessage)
{
    if (!std::filesystem::exists(PlakoraCli))
        GTEST_SKIP() << "plakora-cli not built";
    // Three bytes end before the header does, so the program exits with status 1 and prints the
    // out-of-data message.
    const TCliRun R = RunCli("gif-info " + WriteTemp("plakora-gif-bad.gif", Bytes{'G', 'I', 'F'}));
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Output, std::string(sOutOfData) + "\n");
}

TEST(GifRewriteCli, WritesTheSamePixelsWithEitherEncoder)
{
    if (!std::filesystem::exists(PlakoraCli))
        GTEST_SKIP() << "plakora-cli not built";
    const std::string In = std::string(PLAKORA_TESTDATA) + "/gif-suite/giflib/pic/welcome2.gif";
    const std::string Out = (std::filesystem::temp_directory_path() / "plakora-rewrite.gif").string();
    // The empty option uses the default encoder; the other begins with a space, so it can be
    // appended to the command.
    for (const char *Option : {"", " --rle"}) {
        ASSERT_EQ(RunCli("gif-rewrite " + In + " " + Out + Option).Status, 0) << Option;
        // gif-info includes per-frame pixel digests, so equal reports mean the rewrite kept every
        // frame's pixels.
        const std::string A = RunCli("gif-info " + Out).Output, B = RunCli("gif-info " + In).Output;
        EXPECT_EQ(A, B) << Option;
    }
}
