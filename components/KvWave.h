// Wave sounds: TKvCustomSound, the sound a shaped button plays, and TKvWave, one wave sound held
// in a TKvWaveData, either the wave file's bytes stored in the form ("embedded") or only the name
// of a wave file on disk. Sounds play in the background, one at a time.
#pragma once

#include "platform/core/Classes.h"
#include "platform/controls/MediaPlayer.h"
#include "platform/core/Properties.h"

#include <cstdint>
#include <vector>

class TStream;

PLAKORA_EXCEPTION(EInvalidWave, Exception);

// Largest wave file taken into a wave data, and the longest file name in its form-stream value.
constexpr int64_t MaxWaveBytes = int64_t(64) << 20;
constexpr int64_t MaxWaveFileName = 4096;

// Where the samples of a RIFF/WAVE file are, and their format.
struct TWaveSamples {
    TPcmFormat Format;
    size_t Offset = 0;
    size_t Size = 0;
};
// Reads the chunks of a wave file: "RIFF" size "WAVE", then "fmt " (PCM or float) and "data";
// chunk sizes are checked against the bytes there are (a short last data chunk is cut to what is
// there). EInvalidWave with the reason for anything else.
TWaveSamples ParseWave(const uint8_t *Data, size_t Size);

class TKvCustomSound : public TComponent {
    PLAKORA_CLASS(TKvCustomSound, TComponent)
public:
    explicit TKvCustomSound(TComponent *AOwner) : TComponent(AOwner) {}
    virtual void Play() {}
    virtual bool Empty() const { return true; }
};

class TKvWaveData : public TPersistent {
    PLAKORA_CLASS(TKvWaveData, TPersistent)
public:
    TKvWaveData() = default;
    ~TKvWaveData() override;

    bool Empty() const { return FEmbedded ? FBytes.empty() : FFileName.empty(); }
    // Releases the bytes (stopping them first if they are playing); name and flag stay.
    void Clear();
    // Takes a copy of the bytes when embedded.
    void SetData(const uint8_t *Data, size_t Size);
    const std::vector<uint8_t> &Bytes() const { return FBytes; }
    bool Embedded() const { return FEmbedded; }
    void SetEmbedded(bool Value) { FEmbedded = Value; }
    String FileName() const { return FFileName; }

    void Assign(TPersistent *Source) override;
    void DefineProperties(TFiler &Filer) override;
    // Clears, then takes the file's name and bytes; a missing file changes nothing else.
    // EInvalidWave for a file larger than MaxWaveBytes.
    virtual void LoadFromFile(const String &Name);
    // The form-stream value "Data": flag, name length and name, byte count and bytes.
    void ReadData(TStream &Stream);
    void WriteData(TStream &Stream) const;
    // Plays in the background: the bytes, or the file by name. Nothing when empty or not a valid
    // wave; false then.
    virtual bool Play() const;

private:
    std::vector<uint8_t> FBytes;
    bool FEmbedded = true;
    String FFileName;
};

class TKvWave : public TKvCustomSound {
    PLAKORA_CLASS(TKvWave, TKvCustomSound)
public:
    explicit TKvWave(TComponent *AOwner);
    ~TKvWave() override;
    TKvWaveData *Wave() const { return FWave.get(); }
    void SetWave(TKvWaveData *Value) { FWave->Assign(Value); }
    void Play() override { FWave->Play(); }
    bool Empty() const override { return FWave->Empty(); }

private:
    std::unique_ptr<TKvWaveData> FWave;
};

// The load dialog of the wave editors: an open-media dialog for wave files starting at Current's
// file, then the question whether the sound is stored in the form. The chosen sound goes into
// Result; false when the user cancelled.
bool ChooseWave(const TKvWaveData &Current, TKvWaveData &Result);
