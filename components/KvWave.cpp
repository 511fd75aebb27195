/*
 * Keeps a wave sound either as the file's whole bytes (embedded) or as a file name, streams it,
 * and plays it. LoadFromFile and ReadData fill a TKvWaveData, WriteData writes the layout ReadData
 * reads back, and Play takes the bytes, locates the samples with ParseWave and hands that range to
 * PlayPcm. A non-embedded wave is read from its named file on each play. A file-level pointer
 * records which embedded data is playing, so Clear, and with it SetData, ReadData and the
 * destructor, stops the sound before freeing its bytes.
 */
#include "KvWave.h"

#include "KvMediaDialogs.h"

#include "platform/controls/Application.h"
#include "platform/core/Filer.h"
#include "platform/core/Streams.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

uint32_t Le32(const uint8_t *P)
{
    // Assembling the little-endian bytes by shifting reads the same on any host byte order and
    // needs no alignment.
    return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
}

uint16_t Le16(const uint8_t *P)
{
    return uint16_t(P[0] | P[1] << 8);
}

// The wave data whose bytes are playing, so they are stopped before being released.
const TKvWaveData *PlayingWave = nullptr;

std::vector<uint8_t> ReadWaveFile(const String &Name)
{
    std::error_code Ec;
    // A missing or unreadable size gives an empty vector, which callers treat as nothing to play;
    // only an oversized file throws.
    const auto Size = fs::file_size(fs::path(Name), Ec);
    if (Ec)
        return {};
    if (Size > uint64_t(MaxWaveBytes))
        throw EInvalidWave("The wave file " + Name + " is larger than " + std::to_string(MaxWaveBytes >> 20) + " MB");
    std::vector<uint8_t> Bytes(static_cast<size_t>(Size));
    std::ifstream In(Name, std::ios::binary);
    if (!In.read(reinterpret_cast<char *>(Bytes.data()), std::streamsize(Bytes.size())))
        return {};
    return Bytes;
}

} // namespace

TWaveSamples ParseWave(const uint8_t *Data, size_t Size)
{
    if (Size < 12 || std::memcmp(Data, "RIFF", 4) != 0 || std::memcmp(Data + 8, "WAVE", 4) != 0)
        throw EInvalidWave("Not a wave file: the RIFF/WAVE header is missing");
    TWaveSamples W;
    bool HaveFormat = false;
    size_t Pos = 12;
    while (Pos + 8 <= Size) {
        const uint8_t *Chunk = Data + Pos;
        // Chunks are a 4-byte id, a 4-byte little-endian size and the body; every size is compared
        // with Available before the bytes it claims are touched.
        const uint64_t ChunkSize = Le32(Chunk + 4);
        const size_t Body = Pos + 8;
        const size_t Available = Size - Body;
        if (std::memcmp(Chunk, "fmt ", 4) == 0) {
            // Sixteen bytes cover every field read below, the last at offset 14.
            if (ChunkSize < 16 || ChunkSize > Available)
                throw EInvalidWave("Bad wave file: the format chunk is damaged");
            const uint16_t Tag = Le16(Data + Body);
            W.Format.Channels = Le16(Data + Body + 2);
            W.Format.SampleRate = int(std::min<uint32_t>(Le32(Data + Body + 4), 1u << 20));
            W.Format.BitsPerSample = Le16(Data + Body + 14);
            W.Format.Float = Tag == 3;
            if ((Tag != 1 && Tag != 3 && Tag != 0xFFFE) || W.Format.Channels < 1 || W.Format.Channels > 8 ||
                W.Format.SampleRate < 1000 || (W.Format.Float && W.Format.BitsPerSample != 32) ||
                (W.Format.BitsPerSample != 8 && W.Format.BitsPerSample != 16 && W.Format.BitsPerSample != 24 &&
                 W.Format.BitsPerSample != 32))
                throw EInvalidWave("Unsupported wave format (only PCM and 32-bit float samples play)");
            HaveFormat = true;
        } else if (std::memcmp(Chunk, "data", 4) == 0) {
            if (!HaveFormat)
                throw EInvalidWave("Bad wave file: the samples come before their format");
            W.Offset = Body;
            // A data chunk claiming more than remains is cut: a claim of 1000 with 600 left gives
            // 600.
            W.Size = size_t(std::min<uint64_t>(ChunkSize, Available));
            const size_t Frame = size_t(W.Format.Channels) * size_t(W.Format.BitsPerSample / 8);
            // Rounds down to whole frames, e.g. 2 channels of 16 bits make 4-byte frames and 601
            // bytes become 600; the format checks keep Frame at least 1.
            W.Size -= W.Size % Frame;
            return W;
        }
        if (ChunkSize > Available)
            break;
        // Bodies are padded to an even length: a 7-byte chunk advances 8 + 7 + 1 bytes.
        Pos = Body + size_t(ChunkSize) + (ChunkSize & 1);
    }
    throw EInvalidWave("Bad wave file: no sample data");
}

// ---- TKvWaveData -------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TKvWaveData, P) {}

TKvWaveData::~TKvWaveData()
{
    Clear();
}

void TKvWaveData::Clear()
{
    if (PlayingWave == this) {
        StopPcm();
        PlayingWave = nullptr;
    }
    FBytes.clear();
    FBytes.shrink_to_fit();
}

void TKvWaveData::SetData(const uint8_t *Data, size_t Size)
{
    Clear();
    // A name-only wave keeps no bytes at all.
    if (FEmbedded && Size > 0)
        FBytes.assign(Data, Data + Size);
}

void TKvWaveData::Assign(TPersistent *Source)
{
    if (!Source) {
        Clear();
        return;
    }
    if (auto *Other = dynamic_cast<TKvWaveData *>(Source)) {
        // Without this return, SetData's Clear would empty Other's bytes before they were copied.
        if (Other == this)
            return;
        FFileName = Other->FFileName;
        // The flag is copied before SetData, which copies bytes only when embedded.
        FEmbedded = Other->FEmbedded;
        SetData(Other->FBytes.data(), Other->FBytes.size());
        return;
    }
    TPersistent::Assign(Source);
}

void TKvWaveData::DefineProperties(TFiler &Filer)
{
    Filer.DefineBinaryProperty(
        "Data", [this](TStream &S) { ReadData(S); }, [this](TStream &S) { WriteData(S); }, !Empty());
}

void TKvWaveData::LoadFromFile(const String &Name)
{
    Clear();
    std::error_code Ec;
    // A path that is not a regular file returns after Clear, keeping the old name and flag.
    if (!fs::is_regular_file(fs::path(Name), Ec))
        return;
    FFileName = Name;
    const std::vector<uint8_t> Bytes = ReadWaveFile(Name);
    SetData(Bytes.data(), Bytes.size());
}

void TKvWaveData::ReadData(TStream &Stream)
{
    Clear();
    uint8_t Flag = 0;
    Stream.ReadBuffer(&Flag, 1);
    int32_t N = 0;
    Stream.ReadBuffer(&N, 4);
    // Lengths are checked before allocating, so a damaged count cannot ask for a huge buffer or
    // read past the stream.
    if (N < 0 || N > MaxWaveFileName || N > Stream.Remaining())
        throw EReadError("Invalid wave data: bad file name length " + std::to_string(N));
    String Name(size_t(N), '\0');
    if (N > 0)
        Stream.ReadBuffer(Name.data(), N);
    int32_t S = 0;
    Stream.ReadBuffer(&S, 4);
    if (S < 0 || S > MaxWaveBytes || S > Stream.Remaining())
        throw EReadError("Invalid wave data: bad sound size " + std::to_string(S));
    std::vector<uint8_t> Bytes(static_cast<size_t>(S));
    if (S > 0)
        Stream.ReadBuffer(Bytes.data(), S);
    // Fields change only after every read succeeded; a throw above leaves the bytes cleared but
    // the name and flag as they were.
    FEmbedded = Flag != 0;
    // The name is kept up to its first zero byte, as a terminated string would read.
    FFileName = Name.substr(0, Name.find('\0'));
    FBytes = std::move(Bytes);
}

void TKvWaveData::WriteData(TStream &Stream) const
{
    const uint8_t Flag = FEmbedded ? 1 : 0;
    Stream.WriteBuffer(&Flag, 1);
    const int32_t N = int32_t(FFileName.size());
    Stream.WriteBuffer(&N, 4);
    if (N > 0)
        Stream.WriteBuffer(FFileName.data(), N);
    const int32_t S = int32_t(FBytes.size());
    Stream.WriteBuffer(&S, 4);
    if (S > 0)
        Stream.WriteBuffer(FBytes.data(), S);
}

bool TKvWaveData::Play() const
{
    if (Empty())
        return false;
    try {
        std::vector<uint8_t> FromFile;
        // For a name-only wave the file is read at each play into FromFile, which the reference
        // then names.
        const std::vector<uint8_t> &Bytes = FEmbedded ? FBytes : (FromFile = ReadWaveFile(FFileName));
        if (Bytes.empty())
            return false;
        const TWaveSamples W = ParseWave(Bytes.data(), Bytes.size());
        if (!PlayPcm(Bytes.data() + W.Offset, W.Size, W.Format))
            return false;
        // Only embedded bytes are recorded; playing by name clears the record, so no later Clear
        // stops that sound.
        PlayingWave = FEmbedded ? this : nullptr;
        return true;
    } catch (const EInvalidWave &) {
        return false;
    }
}

// ---- TKvWave -----------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TKvCustomSound, P) {}

PLAKORA_PUBLISH(TKvWave, P)
{
    P.Object("Wave", &TKvWave::Wave, &TKvWave::SetWave);
}

// FWave exists from construction on, so SetWave copies into it and never replaces it.
TKvWave::TKvWave(TComponent *AOwner) : TKvCustomSound(AOwner), FWave(std::make_unique<TKvWaveData>()) {}

TKvWave::~TKvWave() = default;

// ---- the load dialog ---------------------------------------------------------------------------------

bool ChooseWave(const TKvWaveData &Current, TKvWaveData &Result)
{
    TKvOpenMediaDialog Dialog(Application);
    Dialog.SetFilter("Wave files (*.wav)|*.wav|All files (*.*)|*.*");
    Dialog.SetOptions(Dialog.Options() + ofFileMustExist);
    if (!Current.FileName().empty()) {
        const fs::path Path(Current.FileName());
        Dialog.SetInitialDir(Path.parent_path().string());
        Dialog.SetFileName(Path.filename().string());
    }
    if (!Dialog.Execute())
        return false;
    // LoadFromFile keeps the bytes only if Result is embedded at this point; the answer below then
    // sets the flag.
    Result.LoadFromFile(Dialog.FileName());
    const bool Embed = Application->MessageBox("Do you wand the sond data to be part of the executable ?", "Option",
                                               MB_YESNO) == IDYES;
    Result.SetEmbedded(Embed);
    if (!Embed)
        Result.Clear();
    return true;
}
