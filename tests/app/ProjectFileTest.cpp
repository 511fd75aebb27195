// The project file: its exact byte layout, the tolerant reader and the save that never destroys
// the old file.
#include "app/ProjectFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace {

// Builds a byte vector from int literals; each value is narrowed to uint8_t, so callers pass byte
// values 0..255.
std::vector<uint8_t> Bytes(std::initializer_list<int> Values)
{
    return std::vector<uint8_t>(Values.begin(), Values.end());
}

void Append(std::vector<uint8_t> &To, const std::vector<uint8_t> &What)
{
    To.insert(To.end(), What.begin(), What.end());
}

// Encodes V as four little-endian bytes, the order the expected layouts use for every length,
// count, period and size; the cast to uint32_t makes negatives come out as two's complement, so -1
// gives FF FF FF FF.
std::vector<uint8_t> Int32(int32_t V)
{
    const auto U = uint32_t(V);
    return Bytes({int(U & 0xFF), int(U >> 8 & 0xFF), int(U >> 16 & 0xFF), int(U >> 24)});
}

std::vector<uint8_t> Text(const std::string &S)
{
    return std::vector<uint8_t>(S.begin(), S.end());
}

std::unique_ptr<TFrame> MakeFrame(const std::string &State, int32_t Period = 250)
{
    auto Frame = std::make_unique<TFrame>();
    Frame->Stream->WriteBuffer(State.data(), int64_t(State.size()));
    Frame->Period = Period;
    return Frame;
}

// Serialises a project to memory and returns its bytes, so layouts are compared without touching
// the disk.
std::vector<uint8_t> Written(const String &Script, const TProjectFrames &Frames)
{
    TMemoryStream S;
    WriteProject(S, Script, Frames);
    return S.Bytes();
}

// Parses Data with ReadProject and returns its result; Out receives the frames the reader managed
// to read.
TProjectReadResult ReadBytes(const std::vector<uint8_t> &Data, TProject &Out)
{
    TBytesStream S(Data.data(), int64_t(Data.size()));
    return ReadProject(S, Out);
}

// A project of three frames "one", "two", "three" with states of 1, 2 and 3 bytes.
std::vector<uint8_t> ThreeFrames()
{
    auto A = MakeFrame("a", 100), B = MakeFrame("bb", 200), C = MakeFrame("ccc", 300);
    // A script of 3 bytes and names of 3, 3 and 5 bytes; DamagedFiles computes its offsets from
    // exactly these sizes, so changing any of them breaks those cases.
    return Written("x\r\n", {{"one", A.get()}, {"two", B.get()}, {"three", C.get()}});
}

} // namespace

TEST(ProjectFile, OneFrameLayoutIs33PlusStateBytes)
{
    const std::string State = "\xFF\x0A\x00TPF0xyz";
    auto Frame = MakeFrame(State);
    const auto File = Written("", {{"New Frame", Frame.get()}});

    // Magic, script length 0, frame count 1, name length 9 and the name, period 250 (MakeFrame's
    // default), state size and state: the fixed part is 4+4+4+4+9+4+4 = 33 bytes.
    std::vector<uint8_t> Expected = Bytes({0xC9, 0x48, 0x2E, 0x8A});
    Append(Expected, Int32(0));
    Append(Expected, Int32(1));
    Append(Expected, Int32(9));
    Append(Expected, Text("New Frame"));
    Append(Expected, Int32(250));
    Append(Expected, Int32(int32_t(State.size())));
    Append(Expected, Text(State));
    EXPECT_EQ(File.size(), 33 + State.size());
    EXPECT_EQ(File, Expected);
}

TEST(ProjectFile, ScriptLinesAreStoredWithTheirLineBreaks)
{
    auto Frame = MakeFrame("");
    const auto File = Written("a\r\nb\r\n", {{"F", Frame.get()}});
    // The script field follows the 4-byte magic: length 6, then the six bytes with both CRLF pairs
    // kept, ending at byte 14.
    ASSERT_GE(File.size(), 14u);
    EXPECT_EQ(std::vector<uint8_t>(File.begin() + 4, File.begin() + 14),
              (Bytes({6, 0, 0, 0, 'a', '\r', '\n', 'b', '\r', '\n'})));
}

TEST(ProjectFile, ReadsBackWhatWasWritten)
{
    TProject P;
    ASSERT_EQ(ReadBytes(ThreeFrames(), P), TProjectReadResult::Ok);
    EXPECT_EQ(P.Script, "x\r\n");
    ASSERT_EQ(P.Frames.size(), 3u);
    const char *Names[] = {"one", "two", "three"};
    const char *States[] = {"a", "bb", "ccc"};
    for (size_t I = 0; I < 3; ++I) {
        const TFrame &F = *P.Frames[I].Frame;
        EXPECT_EQ(P.Frames[I].Name, Names[I]);
        EXPECT_EQ(F.Period, int32_t(100 * (I + 1)));
        EXPECT_EQ(std::string(F.Stream->Bytes().begin(), F.Stream->Bytes().end()), States[I]);
        // Each frame's stream is left at position 0, so whoever reads the state starts at its
        // first byte.
        EXPECT_EQ(F.Stream->Position(), 0);
    }
}

TEST(ProjectFile, NameEndsAtItsFirstZeroByte)
{
    auto Frame = MakeFrame("");
    TProject P;
    // The name handed to the writer has a zero byte in the middle; on reading, only the part
    // before it is kept.
    ASSERT_EQ(ReadBytes(Written("", {{std::string("ab\0cd", 5), Frame.get()}}), P), TProjectReadResult::Ok);
    EXPECT_EQ(P.Frames.at(0).Name, "ab");
}

// Damaged files: the reader keeps the frames read in full and never sizes anything from an
// unchecked number.
TEST(ProjectFile, DamagedFiles)
{
    // Good is 68 bytes: Record1 = 15, Record2 = 15+4+3+4+4+1 = 31 and Record3 = 31+4+3+4+4+2 = 48,
    // each record being name length, name, period, state size and state, with the names "one",
    // "two" and "three".
    const auto Good = ThreeFrames();
    // Offsets inside Good: magic 4, script 4+3, count 4, then records.
    const size_t Record1 = 4 + 7 + 4, Record2 = Record1 + 4 + 3 + 4 + 4 + 1, Record3 = Record2 + 4 + 3 + 4 + 4 + 2;
    // Returns a copy of Good with the four bytes at At overwritten by Value in little-endian
    // order; Good itself stays intact for the next case.
    auto Patched = [&](size_t At, int32_t Value) {
        auto B = Good;
        const auto V = Int32(Value);
        std::copy(V.begin(), V.end(), B.begin() + long(At));
        return B;
    };
    // One frame whose name length is 512, followed by 520 'n' bytes, enough for the name plus a
    // period and a state size field.
    auto Name512 = Bytes({0xC9, 0x48, 0x2E, 0x8A, 0, 0, 0, 0, 1, 0, 0, 0});
    Append(Name512, Int32(512));
    Append(Name512, std::vector<uint8_t>(512 + 8, 'n'));
    // The same frame at the largest accepted name length, 511, with period 250 and an empty state;
    // it reads back Ok.
    auto Name511 = Bytes({0xC9, 0x48, 0x2E, 0x8A, 0, 0, 0, 0, 1, 0, 0, 0});
    Append(Name511, Int32(511));
    Append(Name511, std::vector<uint8_t>(511, 'n'));
    Append(Name511, Int32(250));
    Append(Name511, Int32(0));

    // Each case gives the expected result and how many frames the reader had kept in P when it
    // stopped.
    struct Case {
        const char *What;
        std::vector<uint8_t> File;
        TProjectReadResult Result;
        size_t Frames;
    } Cases[] = {
        {"three bytes", Bytes({0xC9, 0x48, 0x2E}), TProjectReadResult::NotProject, 0},
        {"empty", {}, TProjectReadResult::NotProject, 0},
        {"wrong magic", Patched(0, 0x12345678), TProjectReadResult::NotProject, 0},
        {"magic only", Bytes({0xC9, 0x48, 0x2E, 0x8A}), TProjectReadResult::ReadError, 0},
        {"cut inside the third frame", std::vector<uint8_t>(Good.begin(), Good.begin() + long(Record3 + 9)),
         TProjectReadResult::ReadError, 2},
        {"cut inside the third state", std::vector<uint8_t>(Good.begin(), Good.end() - 1),
         TProjectReadResult::ReadError, 2},
        {"name of 512 bytes", Name512, TProjectReadResult::ReadError, 0},
        {"name of 511 bytes", Name511, TProjectReadResult::Ok, 1},
        {"negative name length", Patched(Record2, -1), TProjectReadResult::ReadError, 1},
        {"negative state size", Patched(Record1 + 4 + 3 + 4, -5), TProjectReadResult::ReadError, 0},
        {"state size past the end", Patched(Record3 + 4 + 5 + 4, 0x7FFFFFFF), TProjectReadResult::ReadError, 2},
        {"script length past the end", Patched(4, 0x7FFFFFF0), TProjectReadResult::ReadError, 0},
        {"negative script length", Patched(4, INT32_MIN), TProjectReadResult::ReadError, 0},
        {"frame count larger than the frames", Patched(Record1 - 4, 1000000000), TProjectReadResult::ReadError, 3},
        {"negative frame count", Patched(Record1 - 4, -3), TProjectReadResult::Ok, 0},
    };
    // Traced cases: Record3+9 ends right after the name "three", so frames one and two are kept;
    // Record1-4 is the frame count, and 1000000000 still yields the three real frames before the
    // read fails, while -3 reads as Ok with none; Record3+4+5+4 is frame three's state size, and
    // Record1+4+3+4 is frame one's.
    for (const Case &C : Cases) {
        TProject P;
        EXPECT_EQ(ReadBytes(C.File, P), C.Result) << C.What;
        EXPECT_EQ(P.Frames.size(), C.Frames) << C.What;
    }
}

TEST(ProjectFile, ReadErrorSaysWhere)
{
    const auto Good = ThreeFrames();
    const std::vector<uint8_t> Cut(Good.begin(), Good.end() - 1);
    TBytesStream S(Cut.data(), int64_t(Cut.size()));
    TProject P;
    String Error;
    ASSERT_EQ(ReadProject(S, P, &Error), TProjectReadResult::ReadError);
    // Frames are numbered from 1 in the error text, so a cut in the last of three frames mentions
    // "frame 3".
    EXPECT_NE(Error.find("frame 3"), std::string::npos) << Error;
}

// ---- Saving to disk -------------------------------------------------------------------------------

namespace {

class ProjectFileSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A folder per process and test name keeps concurrent runs apart; removing it first clears
        // anything an earlier crashed run left behind.
        Folder = std::filesystem::temp_directory_path() /
                 ("plakora-save-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder);
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    std::vector<uint8_t> FileBytes(const std::filesystem::path &Path)
    {
        TMemoryStream S;
        S.LoadFromFile(Path.string());
        return S.Bytes();
    }
    // Counts entries in Folder; a count of 1 after a save shows that no temporary file was left
    // next to the target.
    size_t FilesInFolder() { return size_t(std::distance(std::filesystem::directory_iterator(Folder), {})); }

    std::filesystem::path Folder;
};

// Makes writes past Limit bytes fail for as long as it lives, as a full disk would.
class FileSizeLimit {
public:
    // Ignores SIGXFSZ before lowering the soft limit, so a write past Limit fails with an error
    // instead of the signal's default action ending the test process; only rlim_cur changes, the
    // hard limit stays.
    explicit FileSizeLimit(rlim_t Limit)
    {
        OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &Old);
        rlimit New = Old;
        New.rlim_cur = Limit;
        ::setrlimit(RLIMIT_FSIZE, &New);
    }
    // Restores the limit before the handler, so no oversized write can raise SIGXFSZ while the
    // default action is back in force.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &Old);
        std::signal(SIGXFSZ, OldHandler);
    }

private:
    rlimit Old{};
    void (*OldHandler)(int);
};

} // namespace

TEST_F(ProjectFileSave, WritesTheLayoutAndReplacesAnOldFile)
{
    const auto Target = Folder / "banner.qvf";
    TMemoryStream Old;
    Old.WriteBuffer("old", 3);
    Old.SaveToFile(Target.string());

    auto Frame = MakeFrame("state", 700);
    // Saving over an existing file replaces it with exactly the bytes WriteProject produces and
    // leaves one file in the folder.
    SaveProjectFile(Target.string(), "s\r\n", {{"F", Frame.get()}});
    EXPECT_EQ(FileBytes(Target), Written("s\r\n", {{"F", Frame.get()}}));
    EXPECT_EQ(FilesInFolder(), 1u);

    TProject P;
    ASSERT_EQ(OpenProjectFile(Target.string(), P), TProjectReadResult::Ok);
    EXPECT_EQ(P.Frames.at(0).Frame->Period, 700);
}

TEST_F(ProjectFileSave, FailedSaveKeepsTheOldFile)
{
    const auto Target = Folder / "banner.qvf";
    auto Small = MakeFrame("old");
    SaveProjectFile(Target.string(), "", {{"Old", Small.get()}});
    const auto Before = FileBytes(Target);

    // 4096 state bytes cannot fit under the 1024-byte limit set below, so the write to disk fails
    // partway.
    auto Big = MakeFrame(std::string(4096, 'x'));
    {
        FileSizeLimit Limit(1024);
        EXPECT_THROW(SaveProjectFile(Target.string(), "", {{"New", Big.get()}}), EWriteError);
    }
    // The target still holds the earlier save byte for byte.
    EXPECT_EQ(FileBytes(Target), Before);
    EXPECT_EQ(FilesInFolder(), 1u) << "the temporary file is removed";
}

TEST_F(ProjectFileSave, NameTooLongToReadBackIsRefusedAndTheOldFileKept)
{
    const auto Target = Folder / "banner.qvf";
    auto Frame = MakeFrame("");
    SaveProjectFile(Target.string(), "", {{std::string(511, 'n'), Frame.get()}});
    const auto Before = FileBytes(Target);
    // 512 is one past the reader's name limit, so the save is refused even though the first frame
    // is fine, and the target keeps the project with the 511-byte name.
    EXPECT_THROW(SaveProjectFile(Target.string(), "", {{"ok", Frame.get()}, {std::string(512, 'n'), Frame.get()}}),
                 EWriteError);
    EXPECT_EQ(FileBytes(Target), Before);
}

TEST_F(ProjectFileSave, FolderThatDoesNotExistCannotBeCreated)
{
    auto Frame = MakeFrame("");
    // The save does not create the missing "no" folder; it throws EFCreateError instead.
    EXPECT_THROW(SaveProjectFile((Folder / "no" / "banner.qvf").string(), "", {{"F", Frame.get()}}), EFCreateError);
}

TEST_F(ProjectFileSave, OpeningAMissingFileIsAReadError)
{
    TProject P;
    String Error;
    // A missing file reports ReadError, not NotProject, and fills in the error text.
    EXPECT_EQ(OpenProjectFile((Folder / "none.qvf").string(), P, &Error), TProjectReadResult::ReadError);
    EXPECT_FALSE(Error.empty());
}
