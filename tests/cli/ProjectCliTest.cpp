// plakora-cli dump and pack: projects as text and back, byte for byte.
#include "../CliRun.h"

#include "app/ProjectText.h"
#include "platform/core/ObjectText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

// Object text of a form with one label, used as frame state; the doubled quote in 'It''s here'
// stands for one single quote.
const char *BannerText = "object BannerForm: TBannerForm\n"
                         "  Left = 213\n"
                         "  Caption = 'Edit Window'\n"
                         "  object Label1: TLabel\n"
                         "    Left = 8\n"
                         "    Caption = 'It''s here'\n"
                         "  end\n"
                         "end\n";

class ProjectCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        Folder = std::filesystem::temp_directory_path() /
                 ("plakora-projectcli-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder);
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    String Path(const char *Name) const { return (Folder / Name).string(); }

    // Reads the whole file as raw bytes, so round trips are compared exactly.
    static std::vector<uint8_t> FileBytes(const String &Name)
    {
        TMemoryStream S;
        S.LoadFromFile(Name);
        return S.Bytes();
    }
    // Writes Text byte for byte; a String built with an explicit length keeps zero bytes, as
    // cut.qvf needs.
    static void WriteFile(const String &Name, const String &Text)
    {
        TMemoryStream S;
        S.WriteBuffer(Text.data(), int64_t(Text.size()));
        S.SaveToFile(Name);
    }

    std::filesystem::path Folder;
};

void SetState(TFrame &Frame, const std::vector<uint8_t> &Bytes)
{
    Frame.Stream->WriteBuffer(Bytes.data(), int64_t(Bytes.size()));
}

// Turns BannerText into binary component data, with or without a resource header naming
// TBannerForm; the dump shows that name in capitals.
std::vector<uint8_t> FormBytes(bool Resource)
{
    TBytesStream Text(BannerText, int64_t(std::strlen(BannerText)));
    TMemoryStream Out;
    if (Resource)
        ObjectTextToResource(Text, Out, "TBannerForm");
    else
        ObjectTextToBinary(Text, Out);
    return Out.Bytes();
}

} // namespace

// Every kind of state and the awkward script texts survive dump and pack unchanged.
TEST_F(ProjectCli, DumpAndPackGiveTheSameFileBack)
{
    // Five frames cover the state kinds the dump tells apart: resource, bare form, empty,
    // unparseable bytes, and a resource followed by extra bytes.
    TFrame Resource, Bare, Empty, Damaged, Trailing;
    SetState(Resource, FormBytes(true));
    SetState(Bare, FormBytes(false));
    // Dumped as the hex line FF0A0054000102, with 'T' as 0x54.
    SetState(Damaged, {0xFF, 0x0A, 0x00, 'T', 0, 1, 2});
    auto WithTail = FormBytes(true);
    WithTail.push_back(0x42); // bytes after the component stream have no text form
    SetState(Trailing, WithTail);
    // A negative period must survive the round trip; frames whose period is left unset dump with
    // 250.
    Empty.Period = -5;
    Resource.Period = 699;
    // Mixed line ends on purpose: CRLF lines dump as "| " lines, the bare LF and CR make a quoted
    // line with #10 and #13, and the unterminated last line is followed by ~.
    const String Script = "procedure GenerateFrame;\r\n\r\n  x := 'a' + #9;\r\nlone\nfeed\rcr\r\nlast";
    // The TFileStream is a temporary owned by unique_ptr and is destroyed at the end of this
    // statement, before the CLI reads a.qvf.
    WriteProject(*std::make_unique<TFileStream>(Path("a.qvf"), fmCreate), Script,
                 {{"New Frame", &Resource}, {"It's #2\t", &Bare}, {"", &Empty}, {"damaged", &Damaged},
                  {"tail", &Trailing}});

    ASSERT_EQ(RunCli("dump " + Path("a.qvf") + " " + Path("a.txt")).Status, 0);
    const TCliRun Packed = RunCli("pack " + Path("a.txt") + " " + Path("b.qvf"));
    ASSERT_EQ(Packed.Status, 0) << Packed.Output;
    EXPECT_EQ(FileBytes(Path("b.qvf")), FileBytes(Path("a.qvf")));

    // With no output name the dump goes to standard output and must equal a.txt exactly.
    const TCliRun Text = RunCli("dump " + Path("b.qvf"));
    ASSERT_EQ(Text.Status, 0);
    const auto A = FileBytes(Path("a.txt"));
    EXPECT_EQ(Text.Output, std::string(A.begin(), A.end()));
    // The readable parts really are text.
    EXPECT_NE(Text.Output.find("frame 'New Frame' 699 resource 'TBANNERFORM'\n  object BannerForm: TBannerForm\n"),
              std::string::npos) << Text.Output;
    // The tab in the name is written as #9 outside the quotes, and the single quote is doubled.
    EXPECT_NE(Text.Output.find("frame 'It''s #2'#9 250 form\n"), std::string::npos);
    EXPECT_NE(Text.Output.find("frame '' -5 empty\n"), std::string::npos);
    EXPECT_NE(Text.Output.find("frame 'damaged' 250 bytes\n  FF0A0054000102\n"), std::string::npos);
    EXPECT_NE(Text.Output.find("frame 'tail' 250 bytes\n"), std::string::npos);
    EXPECT_NE(Text.Output.find("| procedure GenerateFrame;\n|\n|   x := 'a' + #9;\n'lone'#10'feed'#13'cr'\n| last\n~\nend\n"),
              std::string::npos) << Text.Output;
}

TEST_F(ProjectCli, HandWrittenTextPacks)
{
    // Pack accepts CRLF line ends, a # comment line and a blank line inside the object text.
    WriteFile(Path("p.txt"), String("# a banner\r\nscript\r\n| begin\r\nend\r\n\r\nframe 'One' 250 resource 'TBANNERFORM'\r\n") +
                                 "  object BannerForm: TBannerForm\r\n\r\n  end\r\nframe 'Two' 500 empty\r\n");
    const TCliRun R = RunCli("pack " + Path("p.txt") + " " + Path("p.qvf"));
    ASSERT_EQ(R.Status, 0) << R.Output;
    TProject P;
    ASSERT_EQ(OpenProjectFile(Path("p.qvf"), P), TProjectReadResult::Ok);
    EXPECT_EQ(P.Script, "begin\r\n");
    ASSERT_EQ(P.Frames.size(), 2u);
    EXPECT_EQ(P.Frames[0].Name, "One");
    // Resource state starts with 0xFF, so the object text was turned into resource bytes.
    EXPECT_EQ(P.Frames[0].Frame->Stream->Bytes()[0], 0xFF);
    EXPECT_EQ(P.Frames[1].Frame->Period, 500);
    EXPECT_EQ(P.Frames[1].Frame->Stream->Size(), 0);
}

TEST_F(ProjectCli, ErrorsAndExitCodes)
{
    WriteFile(Path("short.qvf"), "\xC9\x48\x2E");
    // The length argument keeps the zero bytes that would otherwise end the literal; frame data is
    // cut off after these 12 bytes.
    WriteFile(Path("cut.qvf"), String("\xC9\x48\x2E\x8A\x00\x00\x00\x00\x02\x00\x00\x00", 12));
    WriteFile(Path("bad.txt"), "script\n| x\nend\nframe 'A' 250 resource 'T'\n  object X: TX\n    Left = \n  end\n");
    WriteFile(Path("noend.txt"), "script\n| x\n");
    // 512 bytes is one over the limit on frame names.
    WriteFile(Path("long.txt"), "frame '" + String(512, 'n') + "' 250 empty\n");
    // Output of every failing pack; it must still read "keep" afterwards, so a failed pack leaves
    // an existing file alone.
    WriteFile(Path("old.qvf"), "keep");
    struct Case {
        String Arguments;
        int Status;
        const char *Says;
    } Cases[] = {
        {"dump " + Path("short.qvf"), 1, "is not a Plakora file"},
        {"dump " + Path("cut.qvf"), 1, "Error reading file. (frame 1:"},
        {"dump " + Path("missing.qvf"), 1, "Error reading file."},
        {"pack " + Path("bad.txt") + " " + Path("old.qvf"), 1, "bad.txt: Line 4: frame state:"},
        {"pack " + Path("noend.txt") + " " + Path("old.qvf"), 1, "has no \"end\""},
        {"pack " + Path("long.txt") + " " + Path("old.qvf"), 1, "Line 1: a frame name is at most 511 bytes"},
        {"pack " + Path("missing.txt") + " " + Path("old.qvf"), 1, "missing.txt"},
        {"dump", 2, "usage: plakora-cli dump"},
        {"pack " + Path("bad.txt"), 2, "usage: plakora-cli pack"},
    };
    for (const Case &C : Cases) {
        const TCliRun R = RunCli(C.Arguments);
        EXPECT_EQ(R.Status, C.Status) << C.Arguments << "\n" << R.Output;
        EXPECT_NE(R.Output.find(C.Says), std::string::npos) << C.Arguments << "\n" << R.Output;
    }
    EXPECT_EQ(FileBytes(Path("old.qvf")), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
}
