#include "MediaPlayer.h"

#include "Controls.h"
#include "ControlsQt.h"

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

std::unique_ptr<TPcmSound> &CurrentSound()
{
    static std::unique_ptr<TPcmSound> Sound;
    return Sound;
}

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

} // namespace

bool PlayPcm(const uint8_t *Data, size_t Size, const TPcmFormat &Format)
{
    StopPcm();
    EnsureGuiApplication();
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
    CurrentSound() = std::move(Sound);
    return true;
}

void StopPcm()
{
    if (auto &Sound = CurrentSound()) {
        Sound->Sink->stop();
        Sound.reset();
    }
}

// ---- TMediaPlayer -------------------------------------------------------------------------------

struct TMediaPlayer::TState {
    std::unique_ptr<QMediaPlayer> Player;
    std::unique_ptr<QAudioOutput> Audio;
    QVideoWidget *Video = nullptr; // a child of the display's widget
};

PLAKORA_PUBLISH(TMediaPlayer, P)
{
    P.String("FileName", &TMediaPlayer::FileName, &TMediaPlayer::SetFileName);
}

TMediaPlayer::TMediaPlayer(TComponent *AOwner) : TComponent(AOwner), FState(std::make_unique<TState>()) {}

TMediaPlayer::~TMediaPlayer()
{
    Close();
}

void TMediaPlayer::Notification(TComponent *AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDisplay)
        SetDisplay(nullptr);
}

void TMediaPlayer::SetDisplay(TWinControl *Value)
{
    if (FDisplay)
        FDisplay->RemoveFreeNotification(this);
    FDisplay = Value;
    if (FDisplay)
        FDisplay->FreeNotification(this);
    if (FState->Video) {
        if (FDisplay && FDisplay->HandleAllocated())
            FState->Video->setParent(FDisplay->ClientWidget());
        else
            FState->Video->setParent(nullptr);
        PlaceVideo();
    }
}

TRect TMediaPlayer::DisplayRect() const
{
    return FDisplayRect;
}

void TMediaPlayer::SetDisplayRect(const TRect &Value)
{
    FDisplayRect = Value;
    PlaceVideo();
}

void TMediaPlayer::PlaceVideo()
{
    QVideoWidget *V = FState->Video;
    if (!V)
        return;
    const bool Shown = FDisplay && HasVideo() && V->parentWidget();
    if (Shown) {
        TRect R = FDisplayRect;
        if (R.IsEmpty())
            R = {0, 0, FDisplay->ClientWidth(), FDisplay->ClientHeight()};
        V->setGeometry(R.Left, R.Top, R.Width(), R.Height());
    }
    V->setVisible(Shown);
}

void TMediaPlayer::Open()
{
    Close();
    EnsureGuiApplication();
    ChooseBackend();
    FState->Player = std::make_unique<QMediaPlayer>();
    // Without a sound device the player plays silently (the FFmpeg backend cannot render sound
    // into no device).
    if (!QMediaDevices::defaultAudioOutput().isNull()) {
        FState->Audio = std::make_unique<QAudioOutput>();
        FState->Player->setAudioOutput(FState->Audio.get());
    }
    FState->Video = new QVideoWidget(FDisplay && FDisplay->HandleAllocated() ? FDisplay->ClientWidget() : nullptr);
    FState->Video->hide();
    FState->Player->setVideoOutput(FState->Video);
    FState->Player->setSource(QUrl::fromLocalFile(QString::fromUtf8(FFileName.c_str())));
    // Loading runs in the background; wait for it, bounded, as an opening device would.
    QElapsedTimer Clock;
    Clock.start();
    while (Clock.elapsed() < 3000) {
        const QMediaPlayer::MediaStatus S = FState->Player->mediaStatus();
        if (S == QMediaPlayer::LoadedMedia || S == QMediaPlayer::InvalidMedia || S == QMediaPlayer::NoMedia ||
            FState->Player->error() != QMediaPlayer::NoError)
            break;
        QEventLoop Loop;
        QTimer::singleShot(10, &Loop, &QEventLoop::quit);
        Loop.exec();
    }
    if (FState->Player->mediaStatus() != QMediaPlayer::LoadedMedia) {
        const String Message = "Cannot play " + FFileName;
        Close();
        throw EMCIDeviceError(Message);
    }
    FOpen = true;
    PlaceVideo();
}

void TMediaPlayer::Close()
{
    FOpen = false;
    if (FState->Player)
        FState->Player->stop();
    delete FState->Video;
    FState->Video = nullptr;
    FState->Player.reset();
    FState->Audio.reset();
}

void TMediaPlayer::Play()
{
    if (FOpen)
        FState->Player->play();
}

void TMediaPlayer::Pause()
{
    if (FOpen)
        FState->Player->pause();
}

void TMediaPlayer::Resume()
{
    Play();
}

void TMediaPlayer::Stop()
{
    if (FOpen)
        FState->Player->stop();
}

void TMediaPlayer::Rewind()
{
    if (FOpen)
        FState->Player->setPosition(0);
}

TMPModes TMediaPlayer::Mode() const
{
    if (!FOpen)
        return mpNotReady;
    switch (FState->Player->playbackState()) {
    case QMediaPlayer::PlayingState: return mpPlaying;
    case QMediaPlayer::PausedState: return mpPaused;
    default: return mpStopped;
    }
}

bool TMediaPlayer::HasVideo() const
{
    return FOpen && FState->Player->hasVideo();
}

bool TMediaPlayer::CanPlay() const
{
    return FOpen;
}

TRect TMediaPlayer::VideoRect() const
{
    if (!HasVideo())
        return {};
    const QSize S = FState->Player->metaData().value(QMediaMetaData::Resolution).toSize();
    if (S.isValid())
        return {0, 0, S.width(), S.height()};
    const QSize W = FState->Video->sizeHint();
    return {0, 0, W.width(), W.height()};
}
