// The customizer's crunch step on installer files made by each test, and its window's messages.
#include "tagsmith/Crunch.h"
#include "tagsmith/TagsmithForm.h"

#include "platform/controls/Application.h"
#include "platform/controls/DialogsHandler.h"
#include "slot/SlotRecord.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test gets its own folder, named by process id and test name. SetUp first removes anything
// left there by an earlier run.
class Crunch : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dir = fs::temp_directory_path() / ("tagsmith-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    void TearDown() override
    {
        // Owner rights are restored first because one test makes the folder 0555. Without that,
        // remove_all could not delete the files inside it.
        fs::permissions(Dir, fs::perms::owner_all);
        fs::remove_all(Dir);
    }
    // An installer of Size bytes with the uncustomised record at each of Positions.
    std::string Installer(size_t Size, std::vector<size_t> Positions, const char *Name = "qv")
    {
        // Unlike the slot test, this copies the whole uncustomised record. The 0755 mode lets
        // tests check that crunching keeps it.
        std::string Bytes(Size, 'z');
        const slot::Record R = slot::UncustomisedRecord();
        for (size_t P : Positions)
            std::copy(R.begin(), R.end(), Bytes.begin() + long(P));
        const fs::path Path = Dir / Name;
        std::ofstream(Path, std::ios::binary) << Bytes;
        fs::permissions(Path, fs::perms(0755));
        return Path.string();
    }
    static std::string Read(const std::string &Path)
    {
        std::ifstream In(Path, std::ios::binary);
        return {std::istreambuf_iterator<char>(In), {}};
    }
    TCrunchOutcome Run(const std::string &Path, const std::string &Url = "http://site.example/",
                       const std::string &Text = "Our site\r\n")
    {
        // Lines is cleared on each call, so Lines holds only this run's progress messages.
        Lines.clear();
        return CrunchInstaller(Path, Url, Text, [this](const String &L) { Lines.push_back(L); });
    }
    // Used to show that no temporary file is left beside the installer.
    size_t FilesInDir() const { return size_t(std::distance(fs::directory_iterator(Dir), fs::directory_iterator())); }

    fs::path Dir;
    std::vector<String> Lines;
};

} // namespace

TEST_F(Crunch, WritesTheFirstRecordAndKeepsEverythingElse)
{
    // With records at 1000 and 6000, the URL slot of the first lies at 1000+64 = 1064 and its
    // description at 1064+256 = 1320; the record ends at 3368.
    const std::string Path = Installer(10000, {1000, 6000});
    const std::string Before = Read(Path);
    ASSERT_EQ(Run(Path), TCrunchOutcome::Done);
    EXPECT_EQ(Lines, (std::vector<String>{"Opening file.", "Reading file.", "Writing file.", "All done!"}));
    const std::string After = Read(Path);
    ASSERT_EQ(After.size(), Before.size());
    EXPECT_EQ(After.substr(0, 1064), Before.substr(0, 1064));   // up to and with the marker
    EXPECT_EQ(After.substr(1064, 256), slot::UrlSlot("http://site.example/").data() + std::string(236, '\0'));
    EXPECT_EQ(After.substr(1320, 10), std::string("Our site\r\n"));
    // Everything from the first record's end onward must be unchanged, including the second record
    // at 6000.
    EXPECT_EQ(After.substr(1000 + 2368), Before.substr(1000 + 2368));   // the second marker too
    EXPECT_EQ(fs::status(Path).permissions(), fs::perms(0755));
    EXPECT_EQ(FilesInDir(), 1u);

    // Again, with shorter text: nothing of the old record is left.
    ASSERT_EQ(Run(Path, "http://b.example/", ""), TCrunchOutcome::Done);
    const std::string Again = Read(Path);
    EXPECT_EQ(slot::SlotText(Again.data() + 1064, 256), "http://b.example/");
    // The empty description leaves all 2048 description bytes NUL, so no byte of "Our site\r\n"
    // survives.
    EXPECT_EQ(Again.substr(1320, 2048), std::string(2048, '\0'));
}

TEST_F(Crunch, CutsTheFieldsAt255And2047)
{
    const std::string Path = Installer(3000, {0});
    ASSERT_EQ(Run(Path, std::string(300, 'u'), std::string(3000, 'd')), TCrunchOutcome::Done);
    const std::string After = Read(Path);
    // With the record at 0, the URL slot starts at 64 and the description slot at 320.
    EXPECT_EQ(After.substr(64, 256), std::string(255, 'u') + '\0');
    EXPECT_EQ(After.substr(320, 2048), std::string(2047, 'd') + '\0');
}

TEST_F(Crunch, RefusesFilesWithoutARecordThatFits)
{
    struct Case {
        size_t Size;
        std::vector<size_t> At;
    } Cases[] = {{5000, {}}, {2368, {0}}, {2500, {132}}};   // none; exactly a record; at the very end
    for (const Case &C : Cases) {
        const std::string Path = Installer(C.Size, C.At);
        const std::string Before = Read(Path);
        EXPECT_EQ(Run(Path), TCrunchOutcome::NotAnInstaller) << C.Size;
        EXPECT_EQ(Lines.back(), "Not a Plakora install file.");
        EXPECT_EQ(Read(Path), Before);
    }
    // A missing file stops after two messages, with no read or write step.
    EXPECT_EQ(Run((Dir / "missing").string()), TCrunchOutcome::OpenFailed);
    EXPECT_EQ(Lines, (std::vector<String>{"Opening file.", "File open failed."}));
}

TEST_F(Crunch, AFailedWriteLeavesTheInstallerAndNoTemporaryFile)
{
    const std::string Path = Installer(200000, {100});
    const std::string Before = Read(Path);
    // A file size limit below the installer's makes the write fail, whoever runs the test.
    rlimit Old;
    ::getrlimit(RLIMIT_FSIZE, &Old);
    // With SIGXFSZ ignored, writing past RLIMIT_FSIZE makes the write return an error and does not
    // kill the test. The 100000-byte limit is half the installer's 200000 bytes.
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Small = Old;
    Small.rlim_cur = 100000;
    ::setrlimit(RLIMIT_FSIZE, &Small);
    const TCrunchOutcome Outcome = Run(Path);
    ::setrlimit(RLIMIT_FSIZE, &Old);
    // Both the limit and the handler are restored before any check, so later writes by the test
    // are not cut short.
    std::signal(SIGXFSZ, OldHandler);
    EXPECT_EQ(Outcome, TCrunchOutcome::WriteFailed);
    EXPECT_EQ(Lines.back(), "Error writing file.");
    EXPECT_EQ(Read(Path), Before);
    // The installer's bytes are intact and it is still the only file in the folder.
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(Crunch, AReadOnlyFolderIsReportedNotPassedOver)
{
    // The root user bypasses permission checks, so the read-only folder would not stop the write.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    const std::string Path = Installer(5000, {0});
    const std::string Before = Read(Path);
    // Only the folder becomes read-only; the installer itself stays 0755. Even so, the crunch must
    // report WriteFailed and leave the bytes unchanged.
    fs::permissions(Dir, fs::perms(0555));
    EXPECT_EQ(Run(Path), TCrunchOutcome::WriteFailed);
    EXPECT_EQ(Read(Path), Before);
}

TEST_F(Crunch, AFileNamedLikeTheTemporaryFileIsNeitherUsedNorFollowed)
{
    const std::string Path = Installer(5000, {0});
    std::ofstream(Dir / "target") << "keep";
    // The link named lcModTemp.exe points at target. After the run, target still holds "keep" and
    // the link is still a link, so the crunch neither wrote through it nor replaced it.
    fs::create_symlink(Dir / "target", Dir / "lcModTemp.exe");
    ASSERT_EQ(Run(Path), TCrunchOutcome::Done);
    EXPECT_EQ(Read((Dir / "target").string()), "keep");
    EXPECT_TRUE(fs::is_symlink(Dir / "lcModTemp.exe"));
}

TEST_F(Crunch, TheWindowReportsEachOutcome)
{
    // Dialogs collects each message box's text and caption for the checks below.
    TScriptedDialogHandler Dialogs;
    Application->SetTitle("Tagsmith");
    auto *Form = new tagsmith::TMainForm(nullptr);
    Form->CrunchButtonClick(Form->CrunchButton);   // nothing selected
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    // With no file selected, the name is empty, which leaves two spaces in the message. The
    // caption is the title followed by " Error".
    EXPECT_EQ(Dialogs.Boxes[0].Text, "Couldn't open  for reading.");
    EXPECT_EQ(Dialogs.Boxes[0].Caption, "Tagsmith Error");

    Installer(5000, {0}, "qv");
    Installer(5000, {}, "other");
    Form->DirectoryListBox->SetDirectory(Dir.string());
    Form->UrlEdit->SetText("http://mine.example/");
    // The memo's two lines are written to the record as "Line one\r\nLine two\r\n", as the check
    // at the end shows.
    Form->DescriptionMemo->Lines()->Add("Line one");
    Form->DescriptionMemo->Lines()->Add("Line two");
    Form->FileListBox->SetItemIndex(Form->FileListBox->Items()->IndexOf("other"));
    Form->CrunchButtonClick(Form->CrunchButton);
    EXPECT_EQ(Dialogs.Boxes.back().Text, "The selected file is not a Plakora install.");
    // Refusing a file that is not an installer uses the plain title as caption, not the error
    // caption.
    EXPECT_EQ(Dialogs.Boxes.back().Caption, "Tagsmith");

    Form->FileListBox->SetItemIndex(Form->FileListBox->Items()->IndexOf("qv"));
    EXPECT_EQ(Form->FileListBox->FileName(), (Dir / "qv").string());
    Form->CrunchButtonClick(Form->CrunchButton);
    // Success adds no message box, so the count stays at 2. The result shows only as the last
    // progress line.
    EXPECT_EQ(Dialogs.Boxes.size(), 2u);
    EXPECT_EQ(Form->ProgressList->Items()->Strings(Form->ProgressList->Items()->Count() - 1), "All done!");
    const std::string After = Read((Dir / "qv").string());
    EXPECT_EQ(slot::SlotText(After.data() + 320, 2048), "Line one\r\nLine two\r\n");
    // The form was made with no owner, so the test deletes it itself.
    delete Form;
}
