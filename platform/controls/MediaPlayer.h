// Sound and video: TMediaPlayer, a player of sound and video files showing video on a control,
// and the playing of raw sound samples (the wave sounds of components). Both go through the
// media backend (MediaBackend.h): Qt Multimedia in a program that links plakora_platform_media,
// a silent player elsewhere; without a sound device they play silently.
#pragma once

#include "platform/core/Classes.h"
#include "platform/core/ControlsTypes.h"
#include "platform/core/Properties.h"

#include <cstdint>
#include <memory>

class TWinControl;

PLAKORA_EXCEPTION(EMCIDeviceError, Exception);

// Raw interleaved samples: 8-bit unsigned, 16-, 24- or 32-bit signed, or 32-bit float.
struct TPcmFormat {
    int SampleRate = 0;
    int Channels = 0;
    int BitsPerSample = 0;
    bool Float = false;
};

// Plays a copy of the samples in the background, stopping the sound playing before (one sound at
// a time). False when the format cannot be played or there is no sound output (or no backend).
bool PlayPcm(const uint8_t *Data, size_t Size, const TPcmFormat &Format);
// Stops the sound playing, if any.
void StopPcm();

enum TMPModes { mpNotReady, mpStopped, mpPlaying, mpRecording, mpSeeking, mpPaused, mpOpen };
PLAKORA_ENUM_NAMES(TMPModes, "mpNotReady", "mpStopped", "mpPlaying", "mpRecording", "mpSeeking", "mpPaused", "mpOpen")

class TMediaPlayer : public TComponent {
    PLAKORA_CLASS(TMediaPlayer, TComponent)
public:
    explicit TMediaPlayer(TComponent *AOwner);
    ~TMediaPlayer() override;

    String FileName() const { return FFileName; }
    void SetFileName(const String &Value) { FFileName = Value; }
    // Where video is shown, and the rectangle of it used (client coordinates of Display).
    TWinControl *Display() const { return FDisplay; }
    void SetDisplay(TWinControl *Value);
    TRect DisplayRect() const;
    void SetDisplayRect(const TRect &Value);
    // Operations complete before they return (the player always waits).
    bool Wait() const { return true; }
    void SetWait(bool) {}

    // Opens FileName and waits until it is loaded; EMCIDeviceError when it cannot be played.
    // Without a media backend any readable file opens, stopped, and plays silently.
    void Open();
    void Close();
    void Play();
    void Pause();
    // Continues after Pause.
    void Resume();
    void Stop();
    void Rewind();
    TMPModes Mode() const;
    bool HasVideo() const;
    bool CanPlay() const;
    // (0, 0, width, height) of the open video; empty without one.
    TRect VideoRect() const;

    void Notification(TComponent *AComponent, TOperation Operation) override;

private:
    void PlaceVideo();
    String FFileName;
    TWinControl *FDisplay = nullptr;
    TRect FDisplayRect;
    std::unique_ptr<class TMediaPlayback> FPlayback; // while open
};
