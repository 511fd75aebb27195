// The sponsor record: handover from the temporary directory, the sponsor files, the page and its
// link. The main-window fixture's folder is both the working and the temporary directory.
#include "MainWindowFixture.h"

#include "app/Sponsor.h"

#include "platform/controls/Shell.h"
#include "richview/RichView.h"
#include "slot/SlotRecord.h"

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Pads Text with zero bytes to the fixed slot Size; a longer Text is cut to Size, and a Text of
// exactly Size has no terminating zero.
std::string Slot(const std::string &Text, size_t Size)
{
    std::string S = Text;
    S.resize(Size, '\0');
    return S;
}

class Sponsor : public MainWindow {
protected:
    // Writes Bytes to Dir/Name, then sets Mode; the default 0600 leaves the file writable only by
    // its owner, which the handover check accepts.
    void Plant(const char *Name, const std::string &Bytes, mode_t Mode = 0600)
    {
        const fs::path P = Dir / Name;
        std::ofstream(P, std::ios::binary) << Bytes;
        ::chmod(P.c_str(), Mode);
    }
    // Plants both handover files, the URL and the description each padded to its slot size.
    void PlantRecord(const std::string &Url, const std::string &Text)
    {
        Plant(slot::UrlHandoverName, Slot(Url, slot::UrlSize));
        Plant(slot::DescriptionHandoverName, Slot(Text, slot::DescriptionSize));
    }
    // Starts the main window again, so its startup picks up whatever handover files are in Dir.
    void RestartWithHandover()
    {
        Shutdown();
        Restart();
    }
    bool PageShown() { return M().PageControl2->ActivePage() == M().SponsorPage; }
    bool Exists(const char *Name) { return fs::exists(Dir / Name); }
};

} // namespace

TEST_F(Sponsor, TakesTheHandoverOverAndShowsThePageAtEveryStart)
{
    PlantRecord("https://sponsor.example/", "Fine banners\r\nfor everyone\r\n");
    RestartWithHandover();
    EXPECT_FALSE(Exists("sps4454.dt1"));
    EXPECT_FALSE(Exists("sps4454.dt2"));
    // The handover files are deleted and the record is written to the sponsor files at full slot
    // sizes, 256 and 2048 bytes.
    EXPECT_EQ(fs::file_size(Dir / "sps.dt1"), 256u);
    EXPECT_EQ(fs::file_size(Dir / "sps.dt2"), 2048u);
    ASSERT_TRUE(PageShown());
    // Four header lines, then each description line prefixed with "$. "; the trailing CRLF adds no
    // empty line.
    EXPECT_EQ(M().RichViewDesign1->Lines(),
              (std::vector<String>{"$c,001 Plakora was downloaded from:", "$r", "$c,004 https://sponsor.example/", "$r",
                                   "$. Fine banners", "$. for everyone"}));
    M().SponsorOkButtonClick(nullptr);
    EXPECT_EQ(M().PageControl2->ActivePage(), M().HowToPage);

    RestartWithHandover();   // no handover files now: the sponsor files are read again
    EXPECT_TRUE(PageShown());
}

TEST_F(Sponsor, AHandoverFileOfTheWrongSizeIsLeftAlone)
{
    PlantRecord("https://old.example/", "Old");
    RestartWithHandover();
    // After a valid first handover, a URL handover of 255 or 257 bytes is neither taken nor
    // deleted, and the URL from the sponsor files stays.
    for (size_t Size : {255u, 257u}) {
        Plant("sps4454.dt1", std::string(Size, 'n'));
        RestartWithHandover();
        EXPECT_TRUE(Exists("sps4454.dt1")) << Size;
        EXPECT_EQ(M().SponsorUrl, "https://old.example/") << Size;
    }
}

TEST_F(Sponsor, AHandoverFileTheUserDoesNotSolelyControlIsIgnored)
{
    PlantRecord("https://planted.example/", "Planted");
    ::chmod((Dir / "sps4454.dt1").c_str(), 0622);   // writable by others
    fs::rename(Dir / "sps4454.dt2", Dir / "real.dt2");
    fs::create_symlink(Dir / "real.dt2", Dir / "sps4454.dt2");
    // A group- and other-writable URL file and a symlinked description file are both left in
    // place, and nothing is recorded.
    RestartWithHandover();
    EXPECT_TRUE(Exists("sps4454.dt1"));
    EXPECT_TRUE(fs::is_symlink(Dir / "sps4454.dt2"));
    EXPECT_FALSE(Exists("sps.dt1"));
    EXPECT_FALSE(Exists("sps.dt2"));
    EXPECT_FALSE(PageShown());

    // Only root can give the file another owner; even with mode 0600, such a file is not taken.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another owner can only be planted as root";
    ::chmod((Dir / "sps4454.dt1").c_str(), 0600);
    ASSERT_EQ(::chown((Dir / "sps4454.dt1").c_str(), 12345, 12345), 0);
    RestartWithHandover();
    EXPECT_TRUE(Exists("sps4454.dt1"));
    EXPECT_FALSE(Exists("sps.dt1"));
}

TEST_F(Sponsor, ASponsorFileThatCannotBeWrittenLosesTheRecordButTheHandoverIsDeleted)
{
    // A directory in the sponsor file's place stops the write whoever runs the test.
    fs::create_directory(Dir / "sps.dt1");
    fs::create_directory(Dir / "sps.dt2");
    PlantRecord("https://sponsor.example/", "Text");
    RestartWithHandover();
    EXPECT_FALSE(Exists("sps4454.dt1"));
    EXPECT_FALSE(Exists("sps4454.dt2"));
    // The record is not kept in memory either: SponsorUrl is empty and no page is shown.
    EXPECT_EQ(M().SponsorUrl, "");
    EXPECT_FALSE(PageShown());
}

TEST_F(Sponsor, EmptySlotsAndHalfRecordsShowNoPage)
{
    // The uncustomised record's own URL and description slots, cut out at their offsets, count as
    // empty.
    const slot::Record Uncustomised = slot::UncustomisedRecord();
    struct Case {
        std::string Url, Text;
    } Cases[] = {
        {std::string(Uncustomised.data() + slot::UrlOffset, 256),
         std::string(Uncustomised.data() + slot::DescriptionOffset, 2048)},
        {"https://only-url.example/", ""},
        {"", "only text"},
    };
    for (const Case &C : Cases) {
        PlantRecord(C.Url, C.Text);
        RestartWithHandover();
        EXPECT_FALSE(PageShown()) << C.Url;
        // Each case's handover is still deleted, even though nothing is shown.
        EXPECT_FALSE(Exists("sps4454.dt1"));
    }
}

TEST_F(Sponsor, AFullUrlSlotLosesItsLastByte)
{
    PlantRecord(std::string(256, 'h'), "Text");
    RestartWithHandover();
    // A URL with no zero byte in its 256-byte slot keeps only 255 bytes.
    EXPECT_EQ(M().SponsorUrl, std::string(255, 'h'));
}

TEST(SponsorPage, DescriptionLinesSplitAtRunsOfLineBreaks)
{
    struct Case {
        std::string Text;
        std::vector<String> Lines;
    } Cases[] = {
        {"one\r\n\r\ntwo\r\n", {"$. one", "$. two"}},
        {"\r\nafter a break", {"$. ", "$. after a break"}},
        {"single", {"$. single"}},
        {"a\n\rb\r\r\nc", {"$. a", "$. b", "$. c"}},
        {std::string(2045, 'x') + "\r\n" + "cut off", {"$. " + std::string(2045, 'x')}},
    };
    // Runs of CR and LF in any order count as one break; a leading break gives an empty first
    // line, a trailing one none; in the last case the text from byte 2047 on, "cut off", is
    // dropped.
    for (const Case &C : Cases) {
        std::vector<String> Lines = SponsorPageLines("u", C.Text);
        // The first four lines are the header and URL lines, removed so that only the description
        // lines are compared.
        Lines.erase(Lines.begin(), Lines.begin() + 4);
        EXPECT_EQ(Lines, C.Lines) << C.Text.substr(0, 20);
    }
}

TEST_F(Sponsor, TheLinkOpensOnlyWebAddresses)
{
    std::vector<String> Opened;
    // Replaces the URL opener with one that records each request; the previous opener is kept in
    // Old and put back below.
    const TURLOpener Old = SetURLOpener([&](const String &Url) {
        Opened.push_back(Url);
        return true;
    });
    PlantRecord("javascript:alert(1)", "Sneaky");
    RestartWithHandover();
    ASSERT_TRUE(PageShown());   // shown as text
    // A URL that is not a web address is shown on the page, but a jump opens nothing.
    M().RichViewDesign1Jump(M().RichViewDesign1, 0);
    EXPECT_TRUE(Opened.empty());

    PlantRecord("https://sponsor.example/page", "Fine");
    RestartWithHandover();
    M().RichViewDesign1Jump(M().RichViewDesign1, 7);   // any jump number opens the URL
    EXPECT_EQ(Opened, std::vector<String>{"https://sponsor.example/page"});
    SetURLOpener(Old);

    // Only well-formed http and https addresses pass; other schemes, and an http or https prefix
    // without a host, fail.
    for (const char *Url : {"file:///etc/passwd", "mailto:a@b.example", "http://", "https:/x", "ftp://x.example/"})
        EXPECT_FALSE(IsWebAddress(Url)) << Url;
}
