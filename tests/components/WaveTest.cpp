// TKvWave and TKvWaveData: the form-stream value "Data", loading, the editors, and the reading of
// wave files. Nothing here plays a sound.
#include "components/KvRegister.h"
#include "components/KvWave.h"

#include "design/DesignEditors.h"
#include "platform/controls/DialogsHandler.h"
#include "platform/core/Filer.h"
#include "platform/controls/Forms.h"
#include "platform/core/ObjectText.h"
#include "platform/core/Streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Appends V low byte first, so 0x01020304 becomes 04 03 02 01, the byte order a RIFF file uses.
void Put32(std::vector<uint8_t> &B, uint32_t V)
{
    for (int I = 0; I < 4; ++I)
        B.push_back(uint8_t(V >> (8 * I)));
}
// Appends the two bytes of V, low byte first, as Put32 does for four.
void Put16(std::vector<uint8_t> &B, uint16_t V)
{
    B.push_back(uint8_t(V));
    B.push_back(uint8_t(V >> 8));
}
// Copies exactly four characters and no terminator, so Tag must hold at least four.
void PutTag(std::vector<uint8_t> &B, const char *Tag)
{
    for (int I = 0; I < 4; ++I)
        B.push_back(uint8_t(Tag[I]));
}

// A RIFF/WAVE file: a format chunk for Bits-bit PCM (Tag 1), then Samples bytes of samples.
std::vector<uint8_t> Wave(int Samples, uint16_t Bits = 16, uint16_t Tag = 1, uint32_t DataSize = 0xFFFFFFFF)
{
    // The header written below is 44 bytes, so the samples start at offset 44, the Offset that
    // FindsTheSamplesOfAPcmFile expects.
    std::vector<uint8_t> B;
    PutTag(B, "RIFF");
    // The RIFF size counts everything after this field: 4 for "WAVE", 8 + 16 for the format chunk
    // and 8 for the data chunk's header make 36, plus the sample bytes.
    Put32(B, 36 + uint32_t(Samples));
    PutTag(B, "WAVE");
    PutTag(B, "fmt ");
    // The format chunk's body is 16 bytes: tag, channels, rate, byte rate, block size and bits,
    // which the next six lines write.
    Put32(B, 16);
    Put16(B, Tag);
    // One channel, at 8000 frames per second on the next line.
    Put16(B, 1);
    Put32(B, 8000);
    // The byte rate is 8000 * Bits / 8, so 16 bits gives 16000.
    Put32(B, 8000 * Bits / 8);
    // Bits / 8 truncates: 12 bits give 1 and 4 bits give 0.
    Put16(B, Bits / 8);
    Put16(B, Bits);
    PutTag(B, "data");
    // The default 0xFFFFFFFF means "as many as follow"; any other value is written as it is, so a
    // test can claim more bytes than the file holds.
    Put32(B, DataSize == 0xFFFFFFFF ? uint32_t(Samples) : DataSize);
    // The bytes run 0, 7, 14, … and wrap at 256, so a byte-for-byte comparison notices a shifted
    // or dropped byte.
    for (int I = 0; I < Samples; ++I)
        B.push_back(uint8_t(I * 7));
    return B;
}

// Passes every component the form owns to Proc, so WriteComponentToStream also writes the
// non-visual TKvWave that a test creates on the form.
class TWaveForm : public TForm {
public:
    using TForm::TForm;
    void GetChildren(const TGetChildProc &Proc, TComponent *Root) override
    {
        for (int I = 0; I < ComponentCount(); ++I)
            Proc(Components(I));
    }
};

class WaveData : public ::testing::Test {
protected:
    // The folder name carries the process id and the test's name, so two runs or two tests never
    // share files; the library is registered before any stream is read or editor looked up.
    void SetUp() override
    {
        Folder = fs::temp_directory_path() / ("plakora-wave-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(Folder);
        RegisterComponentLibrary();
    }
    // Deletes the folder together with every file the test wrote.
    void TearDown() override { fs::remove_all(Folder); }
    // Returns the full path, which the tests compare with FileName().
    String Write(const char *Name, const std::vector<uint8_t> &Bytes)
    {
        const fs::path P = Folder / Name;
        std::ofstream(P, std::ios::binary).write(reinterpret_cast<const char *>(Bytes.data()),
                                                 std::streamsize(Bytes.size()));
        return P.string();
    }
    // The form written to a stream and read back into a new form.
    static std::unique_ptr<TWaveForm> RoundTrip(TWaveForm &Form, TMemoryStream &S)
    {
        // The form is written at S's current position, which is 0 for the fresh streams the tests
        // pass, and S is rewound so that the copy reads it from its start.
        WriteComponentToStream(S, &Form);
        S.SetPosition(0);
        // The copy has no owner, and the returned unique_ptr is what frees it.
        auto Copy = std::make_unique<TWaveForm>(nullptr);
        ReadComponentFromStream(S, Copy.get());
        return Copy;
    }
    // Made per test in SetUp and removed in TearDown.
    fs::path Folder;
};

} // namespace

TEST(WaveFile, FindsTheSamplesOfAPcmFile)
{
    const std::vector<uint8_t> B = Wave(100);
    const TWaveSamples W = ParseWave(B.data(), B.size());
    // 44 is the first byte after the header that Wave builds.
    EXPECT_EQ(W.Offset, 44u);
    EXPECT_EQ(W.Size, 100u);
    EXPECT_EQ(W.Format.SampleRate, 8000);
    EXPECT_EQ(W.Format.Channels, 1);
    EXPECT_EQ(W.Format.BitsPerSample, 16);
    // A data chunk claiming more than the file holds is cut to what is there, whole frames only.
    const std::vector<uint8_t> Short = Wave(101, 16, 1, 1000000);
    // 101 sample bytes are present but 1000000 are claimed; one 16-bit channel makes a frame 2
    // bytes, so 101 is cut to 100.
    EXPECT_EQ(ParseWave(Short.data(), Short.size()).Size, 100u);
}

TEST(WaveFile, RejectsDamagedFilesWithAReason)
{
    std::vector<uint8_t> NotRiff = Wave(10);
    std::memcpy(NotRiff.data(), "RIFX", 4);
    std::vector<uint8_t> HugeFormat = Wave(10);
    // Bytes 16 to 19 are the format chunk's size field, right after "RIFF", its size, "WAVE" and
    // "fmt "; this sets it to 0x7FFFFFFF.
    HugeFormat[16] = 0xFF, HugeFormat[17] = 0xFF, HugeFormat[18] = 0xFF, HugeFormat[19] = 0x7F;
    std::vector<uint8_t> NoData = Wave(0);
    // Wave(0) is 44 bytes, and cutting it to 36 drops the data chunk's 8-byte header, leaving only
    // the RIFF header and the format chunk.
    NoData.resize(36);
    std::vector<uint8_t> DataFirst = Wave(4);
    // Offset 12 holds "fmt ", so the first chunk is now a data chunk that comes before any format.
    std::memcpy(DataFirst.data() + 12, "data", 4);
    const struct Case {
        const char *Name;
        std::vector<uint8_t> Bytes;
        const char *Reason;
    } Cases[] = {
        {"empty", {}, "RIFF/WAVE header"},
        {"not riff", NotRiff, "RIFF/WAVE header"},
        {"huge format chunk", HugeFormat, "format chunk"},
        {"no data", NoData, "no sample data"},
        {"samples before format", DataFirst, "before their format"},
        {"compressed", Wave(10, 4, 2), "Unsupported"},
        {"12-bit", Wave(10, 12), "Unsupported"},
    };
    // Each case must throw EInvalidWave with a message that contains Reason; if it throws another
    // type, the exception leaves the loop and fails the test.
    for (const Case &C : Cases) {
        try {
            ParseWave(C.Bytes.data(), C.Bytes.size());
            ADD_FAILURE() << C.Name << " was accepted";
        } catch (const EInvalidWave &E) {
            EXPECT_NE(String(E.what()).find(C.Reason), String::npos) << C.Name << ": " << E.what();
        }
    }
}

TEST_F(WaveData, EmbeddedBytesGoThroughAFormStreamByteForByte)
{
    const std::vector<uint8_t> Bytes = Wave(300);
    const String Name = Write("ding.wav", Bytes);
    TWaveForm Form(nullptr);
    Form.SetName("Form1");
    auto *W = new TKvWave(&Form);
    W->SetName("Ding");
    W->Wave()->LoadFromFile(Name);
    // ASSERT stops here, because the round trip below means nothing if loading did not keep the
    // file's bytes.
    ASSERT_EQ(W->Wave()->Bytes(), Bytes);

    TMemoryStream S;
    auto Copy = RoundTrip(Form, S);
    auto *Read = dynamic_cast<TKvWave *>(Copy->FindComponent("Ding"));
    ASSERT_NE(Read, nullptr);
    EXPECT_TRUE(Read->Wave()->Embedded());
    // The file name travels with the embedded bytes as the full path that Write returned.
    EXPECT_EQ(Read->Wave()->FileName(), Name);
    EXPECT_EQ(Read->Wave()->Bytes(), Bytes);

    // The value itself: flag, name length, name, size, bytes.
    TMemoryStream Value;
    W->Wave()->WriteData(Value);
    // A leading 1 marks the bytes as embedded; the 32-bit lengths that follow are little-endian,
    // as Put32 writes them.
    std::vector<uint8_t> Expected{1};
    Put32(Expected, uint32_t(Name.size()));
    Expected.insert(Expected.end(), Name.begin(), Name.end());
    Put32(Expected, uint32_t(Bytes.size()));
    Expected.insert(Expected.end(), Bytes.begin(), Bytes.end());
    EXPECT_EQ(Value.Bytes(), Expected);
}

TEST_F(WaveData, ANewWaveIsSilentAndWritesNoData)
{
    TWaveForm Form(nullptr);
    Form.SetName("Form1");
    auto *W = new TKvWave(&Form);
    W->SetName("Quiet");
    EXPECT_TRUE(W->Empty());
    TMemoryStream S;
    WriteComponentToStream(S, &Form);
    const std::vector<uint8_t> &B = S.Bytes();
    // "Data" + 4 marks the end of the four letters without the terminator; an empty wave must not
    // write its Data property at all.
    EXPECT_EQ(std::search(B.begin(), B.end(), "Data", "Data" + 4), B.end());
    // Loading an empty file, or a missing one, leaves it silent.
    W->Wave()->LoadFromFile(Write("empty.wav", {}));
    EXPECT_TRUE(W->Empty());
    W->Wave()->LoadFromFile((Folder / "missing.wav").string());
    EXPECT_TRUE(W->Empty());
    // An empty wave has nothing to play, so Play returns false.
    EXPECT_FALSE(W->Wave()->Play());
}

TEST_F(WaveData, AReferencedSoundKeepsOnlyItsName)
{
    const String Name = Write("ref.wav", Wave(50));
    TKvWaveData Loaded;
    Loaded.LoadFromFile(Name);
    TKvWaveData Ref;
    Ref.SetEmbedded(false);
    Loaded.SetEmbedded(false);
    // Both sides are referenced, so Assign carries only the file name and no bytes.
    Ref.Assign(&Loaded);
    EXPECT_TRUE(Ref.Bytes().empty());
    EXPECT_FALSE(Ref.Empty());
    TMemoryStream S;
    Ref.WriteData(S);
    // Flag, name length, name and a trailing 4-byte field, with no sample bytes after it.
    EXPECT_EQ(S.Size(), int64_t(1 + 4 + Name.size() + 4));
    S.SetPosition(0);
    TKvWaveData Back;
    Back.ReadData(S);
    EXPECT_FALSE(Back.Embedded());
    EXPECT_EQ(Back.FileName(), Name);
    // Holding only a name is enough for the wave not to count as empty.
    EXPECT_FALSE(Back.Empty());
}

TEST_F(WaveData, LyingSizesAreRefusedBeforeAllocating)
{
    const struct Case {
        const char *Name;
        int32_t NameLength, Size;
    } Cases[] = {{"negative name", -1, 0}, {"name past the end", 100000, 0}, {"huge sound", 0, 0x7FFFFFFF},
                 {"negative sound", 0, -5}, {"sound past the end", 0, 1000}};
    // With NameLength 0 the Size field follows it directly, and "abcd" leaves four bytes behind
    // it, so sizes of 1000 and 0x7FFFFFFF both run past the end; a name of 100000 runs past the 8
    // bytes that remain.
    for (const Case &C : Cases) {
        TMemoryStream S;
        const uint8_t Flag = 1;
        S.WriteBuffer(&Flag, 1);
        S.WriteBuffer(&C.NameLength, 4);
        S.WriteBuffer(&C.Size, 4);
        S.WriteBuffer("abcd", 4);
        S.SetPosition(0);
        TKvWaveData D;
        EXPECT_THROW(D.ReadData(S), EReadError) << C.Name;
        // A refused stream must leave the wave empty, with nothing of it half kept.
        EXPECT_TRUE(D.Empty()) << C.Name;
    }
}

TEST_F(WaveData, EditorsShowSilenceAndClearOnEmptyText)
{
    const TPropertyEditor *E = FindPropertyEditor(TKvWaveData::StaticClass());
    ASSERT_NE(E, nullptr);
    const String Name = Write("a.wav", Wave(20));
    TKvWaveData Embedded;
    // An empty wave is shown as "(Silence)" and not as a blank.
    EXPECT_EQ(E->ValueText(&Embedded), "(Silence)");
    Embedded.LoadFromFile(Name);
    EXPECT_EQ(E->ValueText(&Embedded), Name);
    // Empty text clears an embedded sound entirely, bytes and name together.
    E->SetText(&Embedded, "");
    EXPECT_TRUE(Embedded.Empty());
    EXPECT_EQ(E->ValueText(&Embedded), "(Silence)");
    // A referenced sound keeps its file name and still plays the file.
    TKvWaveData Ref;
    Ref.SetEmbedded(false);
    Ref.LoadFromFile(Name);
    E->SetText(&Ref, "");
    EXPECT_EQ(E->ValueText(&Ref), Name);
}

TEST_F(WaveData, DoubleClickRunsTheLoadDialog)
{
    const std::vector<uint8_t> Bytes = Wave(40);
    const String Name = Write("b.wav", Bytes);
    TKvWave W(nullptr);
    TScriptedDialogHandler Dialogs;
    // The scripted handler answers the file dialog with Name and the following message box with
    // IDYES, which keeps the bytes embedded.
    Dialogs.FileAnswers.push_back(Name);
    Dialogs.BoxAnswers.push_back(IDYES);
    ASSERT_TRUE(EditComponent(&W));
    EXPECT_EQ(W.Wave()->Bytes(), Bytes);
    EXPECT_TRUE(W.Wave()->Embedded());
    ASSERT_EQ(Dialogs.FileRequests.size(), 1u);
    EXPECT_EQ(Dialogs.FileRequests[0].Filter, "Wave files (*.wav)|*.wav|All files (*.*)|*.*");
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Caption, "Option");

    // Answering No keeps only the name; the dialog starts in the sound's folder.
    Dialogs.FileAnswers.push_back(Name);
    Dialogs.BoxAnswers.push_back(IDNO);
    ASSERT_TRUE(EditComponent(&W));
    EXPECT_FALSE(W.Wave()->Embedded());
    EXPECT_TRUE(W.Wave()->Bytes().empty());
    // The second dialog starts in the folder of the sound loaded before, with only the file's own
    // name filled in.
    EXPECT_EQ(Dialogs.FileRequests[1].InitialDir, Folder.string());
    EXPECT_EQ(Dialogs.FileRequests[1].FileName, "b.wav");

    // Cancelling changes nothing.
    EXPECT_FALSE(EditComponent(&W));
    EXPECT_EQ(W.Wave()->FileName(), Name);
}
