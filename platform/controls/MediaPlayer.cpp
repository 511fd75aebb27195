/*
 * Routes PCM sounds and TMediaPlayer's file playback through an installed TMediaBackend, or falls
 * back to a silent playback when none is installed. TMediaPlayer holds at most one playback,
 * created by Open and freed by Close. Every control call is forwarded to that playback and does
 * nothing while it is absent. The display control and rectangle are pushed to the playback
 * whenever either changes or a file opens.
 */
#include "MediaPlayer.h"

#include "Controls.h"
#include "ControlsQt.h"
#include "MediaBackend.h"

#include <QFile>

namespace {

// A function-local static, so the backend is null until start-up code calls SetMediaBackend.
TMediaBackend *&Backend()
{
    static TMediaBackend *Installed = nullptr;
    return Installed;
}

// The playback of a program without a backend: it keeps the player's mode and plays nothing, so
// a script that opens and plays a file runs the same as where sound can be heard.
class TSilentPlayback : public TMediaPlayback {
public:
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
    TMPModes FMode = mpStopped;
};

// A silent playback of FileName, which must be a file that can be read.
std::unique_ptr<TMediaPlayback> OpenSilent(const String &FileName)
{
    QFile File(QString::fromUtf8(FileName.c_str()));
    // Readability is the only check made, so a readable file of any content gives a stopped silent
    // playback.
    if (!File.open(QIODevice::ReadOnly))
        throw EMCIDeviceError("Cannot play " + FileName);
    return std::make_unique<TSilentPlayback>();
}

} // namespace

void SetMediaBackend(TMediaBackend *Value)
{
    Backend() = Value;
}

bool PlayPcm(const uint8_t *Data, size_t Size, const TPcmFormat &Format)
{
    // Called first so a new sound replaces the one playing; without a backend StopPcm does nothing
    // and false is returned.
    StopPcm();
    if (!Backend())
        return false;
    EnsureGuiApplication();
    return Backend()->PlayPcm(Data, Size, Format);
}

void StopPcm()
{
    if (Backend())
        Backend()->StopPcm();
}

// ---- TMediaPlayer -------------------------------------------------------------------------------

PLAKORA_PUBLISH(TMediaPlayer, P)
{
    P.String("FileName", &TMediaPlayer::FileName, &TMediaPlayer::SetFileName);
}

TMediaPlayer::TMediaPlayer(TComponent *AOwner) : TComponent(AOwner) {}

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
    if (FPlayback) {
        // The playback gets the display's widget only once the display has a native handle;
        // otherwise it gets null.
        FPlayback->SetVideoParent(FDisplay && FDisplay->HandleAllocated() ? FDisplay->ClientWidget() : nullptr);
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
    if (!FPlayback)
        return;
    const bool Shown = FDisplay && HasVideo() && FPlayback->HasVideoParent();
    TRect R = FDisplayRect;
    // An empty rectangle means the whole client area: with a 320 x 240 client, R becomes (0, 0,
    // 320, 240).
    if (Shown && R.IsEmpty())
        R = {0, 0, FDisplay->ClientWidth(), FDisplay->ClientHeight()};
    FPlayback->PlaceVideo(R, Shown);
}

void TMediaPlayer::Open()
{
    // Any earlier playback is stopped and freed first, so if the open below throws, the player
    // stays closed and Mode reports mpNotReady.
    Close();
    if (!Backend()) {
        FPlayback = OpenSilent(FFileName);
        return;
    }
    EnsureGuiApplication();
    FPlayback = Backend()->Open(FFileName, FDisplay && FDisplay->HandleAllocated() ? FDisplay->ClientWidget() : nullptr);
    PlaceVideo();
}

void TMediaPlayer::Close()
{
    if (FPlayback)
        FPlayback->Stop();
    FPlayback.reset();
}

void TMediaPlayer::Play()
{
    if (FPlayback)
        FPlayback->Play();
}

void TMediaPlayer::Pause()
{
    if (FPlayback)
        FPlayback->Pause();
}

void TMediaPlayer::Resume()
{
    // Resume is Play, so it also restarts a stopped playback.
    Play();
}

void TMediaPlayer::Stop()
{
    if (FPlayback)
        FPlayback->Stop();
}

void TMediaPlayer::Rewind()
{
    if (FPlayback)
        FPlayback->Rewind();
}

TMPModes TMediaPlayer::Mode() const
{
    // mpNotReady means nothing is open.
    return FPlayback ? FPlayback->Mode() : mpNotReady;
}

bool TMediaPlayer::HasVideo() const
{
    return FPlayback && FPlayback->HasVideo();
}

bool TMediaPlayer::CanPlay() const
{
    return bool(FPlayback);
}

TRect TMediaPlayer::VideoRect() const
{
    return HasVideo() ? FPlayback->VideoRect() : TRect{};
}
