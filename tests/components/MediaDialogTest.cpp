// The media dialogs: fitting video into the panel, temporary copies, the 1.5 s selection rule
// (the update timer is stepped by hand, never waited for) and the dialog's round trip.
#include "components/KvMediaDialogs.h"

#include "platform/controls/Buttons.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class MediaDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        Folder = fs::temp_directory_path() / ("plakora-media-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(Folder);
    }
    void TearDown() override { fs::remove_all(Folder); }
    fs::path Folder;
};

} // namespace

TEST(FitMediaRect, KeepsTheVideosProportionsInsideThePanel)
{
    const struct Case {
        const char *Name;
        TRect Media;
        bool Video;
        TRect Fit;
    } Cases[] = {
        {"wide video", {0, 0, 320, 240}, true, {6, 6, 148, 112}},
        {"tall video", {0, 0, 100, 200}, true, {6, 6, 72, 138}},
        {"sound", {0, 0, 0, 0}, false, {6, 6, 148, 138}},
        {"video of no size", {0, 0, 0, 0}, true, {6, 6, 148, 138}},
    };
    for (const Case &C : Cases)
        EXPECT_EQ(FitMediaRect(160, 150, C.Media, C.Video), C.Fit) << C.Name;
}

TEST_F(MediaDialog, TemporaryCopiesAreTheUsersOwnAndSkipNamesInUse)
{
    const String First = MakeTempFileName(".avi", Folder);
    EXPECT_EQ(First, (Folder / "KvMD0.avi").string());
    struct stat St {};
    ASSERT_EQ(::stat(First.c_str(), &St), 0);
    EXPECT_EQ(St.st_mode & 0777, 0600u);
    EXPECT_EQ(MakeTempFileName(".avi", Folder), (Folder / "KvMD1.avi").string());
    // The counter starts at 0 for every extension.
    EXPECT_EQ(MakeTempFileName(".wav", Folder), (Folder / "KvMD0.wav").string());
    // A folder that cannot take files gives no name.
    EXPECT_EQ(MakeTempFileName(".wav", Folder / "missing"), "");
}

TEST_F(MediaDialog, OnlyTheLastOfQuickSelectionsIsTakenUp)
{
    TKvOpenMediaDialog Dialog(nullptr);
    TKvMediaDialogImpl &Impl = *Dialog.Impl();
    Impl.TempFolder = Folder;
    for (const char *Name : {"a.wav", "b.wav", "c.wav"}) {
        Impl.SelectionChanged((Folder / Name).string());
        // Each change re-arms the 1.5 s timer and holds the panel.
        EXPECT_TRUE(Impl.UpdateTimer->Enabled());
        EXPECT_EQ(Impl.UpdateTimer->Interval(), 1500u);
        EXPECT_FALSE(Impl.Ready);
        EXPECT_FALSE(Impl.PreviewButton->Enabled());
        EXPECT_EQ(Impl.CurrentFile, "");
    }
    // The timer fires once, 1.5 s after the last change.
    Impl.UpdateNotify();
    EXPECT_FALSE(Impl.UpdateTimer->Enabled());
    EXPECT_TRUE(Impl.Ready);
    EXPECT_EQ(Impl.CurrentFile, (Folder / "c.wav").string());
    // The file does not exist: nothing to show.
    EXPECT_EQ(Impl.PictureLabel->Caption(), "");
    EXPECT_FALSE(Impl.SoundImage->Visible());
    EXPECT_TRUE(Impl.TempFileName.empty());
    // The sound picture is centred in the paint panel.
    EXPECT_EQ(Impl.SoundImage->Left(), (Impl.PaintPanel->Width() - 32) / 2);
    EXPECT_EQ(Impl.SoundImage->Top(), (Impl.PaintPanel->Height() - 32) / 2);
}

TEST_F(MediaDialog, ShowCheckBoxDrivesAutoShowAndLoop)
{
    TKvSaveMediaDialog Dialog(nullptr);
    EXPECT_TRUE(Dialog.AutoShow());
    EXPECT_TRUE(Dialog.Loop());
    EXPECT_TRUE(Dialog.Options().Contains(ofShareAware));
    EXPECT_EQ(Dialog.Filter(), "All media (*.wav;*.mid;*.avi)|*.wav;*.mid;*.avi|Wave File (*.wav)|*.wav|"
                               "MIDI File (*.mid)|*.mid|Video (*.avi)|*.avi|All files (*.*)|*.*");
    Dialog.SetAutoShow(false);
    EXPECT_FALSE(Dialog.Impl()->LoopCheckBox->Enabled());
    Dialog.SetAutoShow(true);
    EXPECT_TRUE(Dialog.Impl()->LoopCheckBox->Enabled());
    Dialog.SetLoop(false);
    EXPECT_FALSE(Dialog.Loop());
}

TEST_F(MediaDialog, ExecuteShowsThePanelAndLeavesNoCopyBehind)
{
    TKvOpenMediaDialog Dialog(nullptr);
    Dialog.Impl()->TempFolder = Folder;
    Dialog.Impl()->TempFileName = MakeTempFileName(".wav", Folder);
    TScriptedDialogHandler Dialogs;
    Dialogs.FileAnswers.push_back((Folder / "x.wav").string());
    EXPECT_TRUE(Dialog.Execute());
    ASSERT_EQ(Dialogs.FileRequests.size(), 1u);
    // The panel heard of the selection.
    EXPECT_EQ(Dialog.Impl()->SelectedFile, (Folder / "x.wav").string());
    EXPECT_EQ(ActiveFileDialogPreview(), nullptr);
    EXPECT_TRUE(fs::is_empty(Folder));
    EXPECT_TRUE(Dialog.Impl()->TempFileName.empty());

    // The old-style dialog has no room for the panel.
    Dialog.SetOptions(Dialog.Options() + ofOldStyleDialog);
    Dialogs.FileAnswers.push_back((Folder / "y.wav").string());
    Dialog.Execute();
    EXPECT_EQ(Dialog.Impl()->SelectedFile, (Folder / "x.wav").string());
}

TEST_F(MediaDialog, AFolderChangeClosesThePlayerAndRemovesTheCopy)
{
    TKvOpenMediaDialog Dialog(nullptr);
    TKvMediaDialogImpl &Impl = *Dialog.Impl();
    Impl.TempFileName = MakeTempFileName(".avi", Folder);
    Impl.PictureLabel->SetCaption("Sound");
    Impl.SoundImage->SetVisible(true);
    Impl.FolderChanged(Folder.string());
    EXPECT_TRUE(Impl.TempFileName.empty());
    EXPECT_TRUE(fs::is_empty(Folder));
    EXPECT_EQ(Impl.PictureLabel->Caption(), "");
    EXPECT_FALSE(Impl.SoundImage->Visible());
}
