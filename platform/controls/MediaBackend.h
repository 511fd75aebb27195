// What plays sound and video for TMediaPlayer and PlayPcm. The controls library plays nothing
// itself, so a program that never plays (the headless render) does not load the sound and video
// libraries: a program that plays links plakora_platform_media, whose start-up installs the Qt
// Multimedia backend. Without a backend players open readable files and keep their mode but play
// nothing, and PlayPcm returns false: a sound that cannot be heard is not reported as played.
#pragma once

#include "MediaPlayer.h"

#include <memory>

class QWidget;

// One opened file.
class TMediaPlayback {
public:
    virtual ~TMediaPlayback() = default;
    // The widget video is shown on (null: none).
    virtual void SetVideoParent(QWidget *Parent) = 0;
    // Puts the video at Rect of its parent widget and shows it, or hides it.
    virtual void PlaceVideo(const TRect &Rect, bool Shown) = 0;
    virtual bool HasVideoParent() const = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void Rewind() = 0;
    virtual TMPModes Mode() const = 0;
    virtual bool HasVideo() const = 0;
    // (0, 0, width, height) of the video.
    virtual TRect VideoRect() const = 0;
};

class TMediaBackend {
public:
    virtual ~TMediaBackend() = default;
    // As PlayPcm and StopPcm (MediaPlayer.h).
    virtual bool PlayPcm(const uint8_t *Data, size_t Size, const TPcmFormat &Format) = 0;
    virtual void StopPcm() = 0;
    // Opens the file and waits until it is loaded, video on Parent (may be null);
    // EMCIDeviceError when it cannot be played.
    virtual std::unique_ptr<TMediaPlayback> Open(const String &FileName, QWidget *Parent) = 0;
};

// Installs the backend (which lives as long as the program); null removes it.
void SetMediaBackend(TMediaBackend *Backend);
