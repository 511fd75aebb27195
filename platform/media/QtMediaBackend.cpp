// The Qt Multimedia backend of TMediaPlayer and PlayPcm. The media library's link option names
// PlakoraQtMedia, so every program that links the library installs the backend at start-up.
#include "platform/controls/MediaBackend.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QAudioSink>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>

#include <cstring>

namespace {

// Debian's Qt Multimedia decodes through its FFmpeg backend without further packages; its
// GStreamer backend would need plugin packages the setup does not install.
void ChooseBackend()
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

// The one sound playing: the sink and the bytes it reads, released together.
struct TPcmSound {
    QByteArray Samples;
    std::unique_ptr<QBuffer> Buffer;
    std::unique_ptr<QAudioSink> Sink;
};

// 24-bit samples widened to 32 bits, which the sound output takes.
QByteArray Widen24(const uint8_t *Data, size_t Size)
{
    QByteArray Out;
    Out.resize(qsizetype(Size / 3 * 4));
    char *D = Out.data();
    for (size_t I = 0; I + 2 < Size; I += 3, D += 4) {
        D[0] = 0;
        std::memcpy(D + 1, Data + I, 3);
    }
    return Out;
}

class TQtPlayback : public TMediaPlayback {
public:
    ~TQtPlayback() override
    {
        if (FPlayer)
            FPlayer->stop();
        delete FVideo;
        FPlayer.reset();
        FAudio.reset();
    }

    void Load(const String &FileName, QWidget *Parent)
    {
        ChooseBackend();
        FPlayer = std::make_unique<QMediaPlayer>();
        // Without a sound device the player plays silently (the FFmpeg backend cannot render
        // sound into no device).
        if (!QMediaDevices::defaultAudioOutput().isNull()) {
            FAudio = std::make_unique<QAudioOutput>();
            FPlayer->setAudioOutput(FAudio.get());
        }
        FVideo = new QVideoWidget(Parent);
        FVideo->hide();
        FPlayer->setVideoOutput(FVideo);
        FPlayer->setSource(QUrl::fromLocalFile(QString::fromUtf8(FileName.c_str())));
        // Loading runs in the background; wait for it, bounded, as an opening device would.
        QElapsedTimer Clock;
        Clock.start();
        while (Clock.elapsed() < 3000) {
            const QMediaPlayer::MediaStatus S = FPlayer->mediaStatus();
            if (S == QMediaPlayer::LoadedMedia || S == QMediaPlayer::InvalidMedia || S == QMediaPlayer::NoMedia ||
                FPlayer->error() != QMediaPlayer::NoError)
                break;
            QEventLoop Loop;
            QTimer::singleShot(10, &Loop, &QEventLoop::quit);
            Loop.exec();
        }
        if (FPlayer->mediaStatus() != QMediaPlayer::LoadedMedia)
            throw EMCIDeviceError("Cannot play " + FileName);
    }

    void SetVideoParent(QWidget *Parent) override { FVideo->setParent(Parent); }
    bool HasVideoParent() const override { return FVideo->parentWidget(); }
    void PlaceVideo(const TRect &R, bool Shown) override
    {
        if (Shown)
            FVideo->setGeometry(R.Left, R.Top, R.Width(), R.Height());
        FVideo->setVisible(Shown);
    }
    void Play() override { FPlayer->play(); }
    void Pause() override { FPlayer->pause(); }
    void Stop() override { FPlayer->stop(); }
    void Rewind() override { FPlayer->setPosition(0); }
    TMPModes Mode() const override
    {
        switch (FPlayer->playbackState()) {
        case QMediaPlayer::PlayingState: return mpPlaying;
        case QMediaPlayer::PausedState: return mpPaused;
        default: return mpStopped;
        }
    }
    bool HasVideo() const override { return FPlayer->hasVideo(); }
    TRect VideoRect() const override
    {
        const QSize S = FPlayer->metaData().value(QMediaMetaData::Resolution).toSize();
        if (S.isValid())
            return {0, 0, S.width(), S.height()};
        const QSize W = FVideo->sizeHint();
        return {0, 0, W.width(), W.height()};
    }

private:
    std::unique_ptr<QMediaPlayer> FPlayer;
    std::unique_ptr<QAudioOutput> FAudio;
    QVideoWidget *FVideo = nullptr; // a child of the display's widget
};

class TQtMediaBackend : public TMediaBackend {
public:
    bool PlayPcm(const uint8_t *Data, size_t Size, const TPcmFormat &Format) override
    {
        QAudioFormat F;
        F.setSampleRate(Format.SampleRate);
        F.setChannelCount(Format.Channels);
        QByteArray Samples;
        switch (Format.BitsPerSample) {
        case 8: F.setSampleFormat(QAudioFormat::UInt8); break;
        case 16: F.setSampleFormat(QAudioFormat::Int16); break;
        case 24: F.setSampleFormat(QAudioFormat::Int32); Samples = Widen24(Data, Size); break;
        case 32: F.setSampleFormat(Format.Float ? QAudioFormat::Float : QAudioFormat::Int32); break;
        default: return false;
        }
        if (Format.BitsPerSample != 24)
            Samples = QByteArray(reinterpret_cast<const char *>(Data), qsizetype(Size));
        const QAudioDevice Device = QMediaDevices::defaultAudioOutput();
        if (Device.isNull() || !F.isValid())
            return false;
        auto Sound = std::make_unique<TPcmSound>();
        Sound->Samples = std::move(Samples);
        Sound->Buffer = std::make_unique<QBuffer>(&Sound->Samples);
        Sound->Buffer->open(QIODevice::ReadOnly);
        Sound->Sink = std::make_unique<QAudioSink>(Device, F);
        Sound->Sink->start(Sound->Buffer.get());
        FSound = std::move(Sound);
        return true;
    }

    void StopPcm() override
    {
        if (FSound) {
            FSound->Sink->stop();
            FSound.reset();
        }
    }

    std::unique_ptr<TMediaPlayback> Open(const String &FileName, QWidget *Parent) override
    {
        auto Playback = std::make_unique<TQtPlayback>();
        Playback->Load(FileName, Parent);
        return Playback;
    }

private:
    std::unique_ptr<TPcmSound> FSound;
};

TMediaBackend &QtMediaBackend()
{
    static TQtMediaBackend Backend;
    return Backend;
}

} // namespace

extern "C" const bool PlakoraQtMedia = (SetMediaBackend(&QtMediaBackend()), true);
