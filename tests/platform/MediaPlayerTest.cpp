// TMediaPlayer with no media backend (the silent player of programs that play nothing) and with
// an installed backend: which files open, the modes the operations lead to, and that closing or a
// failed open leaves the player with nothing open.
#include "platform/controls/MediaBackend.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// A backend that opens any existing file (not a folder) unless told to refuse, and counts what
// it has open.
class TFakeBackend : public TMediaBackend {
public:
    class TPlayback : public TMediaPlayback {
    public:
        explicit TPlayback(TFakeBackend &Owner) : FOwner(Owner) { ++FOwner.Live; }
        ~TPlayback() override { --FOwner.Live; }
        void SetVideoParent(QWidget *) override {}
        void PlaceVideo(const TRect &, bool) override {}
        bool HasVideoParent() const override { return false; }
        void Play() override { FMode = mpPlaying; }
        void Pause() override { FMode = mpPaused; }
        void Stop() override { FMode = mpStopped; }
        void Rewind() override { FMode = mpStopped; }
        TMPModes Mode() const override { return FMode; }
        bool HasVideo() const override { return false; }
        TRect VideoRect() const override { return {}; }

    private:
        TFakeBackend &FOwner;
        TMPModes FMode = mpStopped;
    };

    bool PlayPcm(const uint8_t *, size_t, const TPcmFormat &) override { return true; }
    void StopPcm() override {}
    std::unique_ptr<TMediaPlayback> Open(const String &FileName, QWidget *) override
    {
        Opened.push_back(FileName);
        if (Refuse || !QFileInfo(QString::fromUtf8(FileName.c_str())).isFile())
            throw EMCIDeviceError("Cannot play " + FileName);
        return std::make_unique<TPlayback>(*this);
    }

    bool Refuse = false;
    int Live = 0;
    std::vector<String> Opened;
};

// Installs the backend for one test (null: none) and removes it afterwards.
class TMediaPlayerTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Sound = Dir.filePath("beep.wav").toStdString();
        QFile F(QString::fromStdString(Sound));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("RIFF");
        SetMediaBackend(GetParam() ? &Fake : nullptr);
    }
    void TearDown() override { SetMediaBackend(nullptr); }

    QTemporaryDir Dir;
    String Sound;
    TFakeBackend Fake;
};

TEST_P(TMediaPlayerTest, OpenRefusesMissingFilesAndFolders)
{
    TMediaPlayer Player(nullptr);
    for (const String &Name : {Dir.filePath("none.wav").toStdString(), Dir.path().toStdString(), String()}) {
        Player.SetFileName(Name);
        EXPECT_THROW(Player.Open(), EMCIDeviceError) << Name;
        EXPECT_EQ(Player.Mode(), mpNotReady) << Name;
        EXPECT_FALSE(Player.CanPlay()) << Name;
    }
}

TEST_P(TMediaPlayerTest, OperationsSetTheModeAndCloseReleases)
{
    TMediaPlayer Player(nullptr);
    EXPECT_EQ(Player.Mode(), mpNotReady);
    Player.Play(); // nothing open: nothing happens
    EXPECT_EQ(Player.Mode(), mpNotReady);

    Player.SetFileName(Sound);
    Player.Open();
    EXPECT_EQ(Player.Mode(), mpStopped);
    EXPECT_TRUE(Player.CanPlay());
    EXPECT_FALSE(Player.HasVideo());
    EXPECT_TRUE(Player.VideoRect().IsEmpty());

    const struct {
        void (TMediaPlayer::*Operation)();
        TMPModes Mode;
    } Steps[] = {{&TMediaPlayer::Play, mpPlaying},   {&TMediaPlayer::Pause, mpPaused},
                 {&TMediaPlayer::Resume, mpPlaying}, {&TMediaPlayer::Stop, mpStopped},
                 {&TMediaPlayer::Play, mpPlaying},   {&TMediaPlayer::Rewind, mpStopped}};
    for (size_t I = 0; I < std::size(Steps); ++I) {
        (Player.*Steps[I].Operation)();
        EXPECT_EQ(Player.Mode(), Steps[I].Mode) << "step " << I;
    }

    Player.Play();
    Player.Close();
    EXPECT_EQ(Player.Mode(), mpNotReady);
    EXPECT_FALSE(Player.CanPlay());
    EXPECT_EQ(Fake.Live, 0);
}

INSTANTIATE_TEST_SUITE_P(Backend, TMediaPlayerTest, ::testing::Values(false, true),
                         [](const auto &Info) { return Info.param ? "Fake" : "None"; });

TEST(MediaPlayerBackend, OpenGoesToTheBackendAndAFailedOpenLeavesNothingOpen)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const String Sound = Dir.filePath("beep.wav").toStdString();
    QFile F(QString::fromStdString(Sound));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.close();

    TFakeBackend Fake;
    SetMediaBackend(&Fake);
    {
        TMediaPlayer Player(nullptr);
        Player.SetFileName(Sound);
        Player.Open();
        Player.Play();
        EXPECT_EQ(Fake.Opened, std::vector<String>{Sound});
        EXPECT_EQ(Fake.Live, 1);

        // Opening again closes the file open before, also when the backend then refuses.
        Fake.Refuse = true;
        EXPECT_THROW(Player.Open(), EMCIDeviceError);
        EXPECT_EQ(Fake.Live, 0);
        EXPECT_EQ(Player.Mode(), mpNotReady);
        EXPECT_FALSE(Player.CanPlay());

        Fake.Refuse = false;
        Player.Open();
        EXPECT_EQ(Fake.Live, 1);
    }
    EXPECT_EQ(Fake.Live, 0); // a player being destroyed closes its file
    SetMediaBackend(nullptr);

    // Without a backend sounds are not played, and say so.
    const uint8_t Samples[4] = {};
    EXPECT_FALSE(PlayPcm(Samples, sizeof Samples, {8000, 1, 8, false}));
}

} // namespace
