// Replacing a user's file: complete or not at all, with the old file's permission bits.
#include "platform/graphics/Graphics.h"
#include "platform/core/SafeFile.h"
#include "platform/core/Streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SafeFile : public ::testing::Test {
protected:
    // Each process gets its own folder, named by its pid. The folder is emptied before each test
    // and removed after it, so a file left by an earlier run cannot hide or fake a leftover
    // temporary file.
    void SetUp() override
    {
        Dir = fs::temp_directory_path() / ("plakora-safefile-" + std::to_string(::getpid()));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }

    String Path(const String &Name) const { return (Dir / Name).string(); }
    static void Put(const String &FileName, const String &Bytes) { std::ofstream(FileName, std::ios::binary) << Bytes; }
    static String Get(const String &FileName)
    {
        std::ifstream In(FileName, std::ios::binary);
        return String(std::istreambuf_iterator<char>(In), {});
    }
    static mode_t Mode(const String &FileName)
    {
        struct stat St;
        // Only the permission bits 07777 are kept. A failed stat gives 0, which none of the
        // expected modes equals.
        return ::stat(FileName.c_str(), &St) == 0 ? St.st_mode & 07777 : 0;
    }
    // The names in the folder, so a temporary file left behind shows.
    std::vector<String> Listing() const
    {
        std::vector<String> Names;
        for (const auto &E : fs::directory_iterator(Dir))
            Names.push_back(E.path().filename().string());
        // The names are sorted so the listing can be compared with an expected vector whatever
        // order the directory returns.
        std::sort(Names.begin(), Names.end());
        return Names;
    }

    fs::path Dir;
};

// A picture whose encoder fails after writing part of its data.
class TFailingGraphic : public TGraphic {
public:
    int Width() const override { return 1; }
    int Height() const override { return 1; }
    void SetWidth(int) override {}
    void SetHeight(int) override {}
    bool Empty() const override { return false; }
    void LoadFromStream(TStream &) override {}
    // Six bytes are written before the throw, so a writer that kept partial output would leave a
    // damaged file behind.
    void SaveToStream(TStream &Stream) override
    {
        Stream.WriteBuffer("GIF89a", 6);
        throw EInvalidGraphic("encoder failed");
    }
};

} // namespace

TEST_F(SafeFile, ReplacesTheContentAndKeepsThePermissionBits)
{
    const String Target = Path("banner.gif");
    // The old content is longer than the new. A result of exactly "new" therefore shows the old
    // bytes did not survive past the new ones.
    Put(Target, "old content that is longer");
    for (mode_t Bits : {mode_t(0640), mode_t(0755), mode_t(0600)}) {
        ASSERT_EQ(::chmod(Target.c_str(), Bits), 0);
        SafeReplaceFile(Target, "new", 3);
        EXPECT_EQ(Get(Target), "new");
        EXPECT_EQ(Mode(Target), Bits);
    }
    EXPECT_EQ(Listing(), std::vector<String>{"banner.gif"});

    // A new file gets the bits the process's mask allows.
    const mode_t Mask = ::umask(022);
    // With umask 022, a new file gets 0666 less 022, which is 0644. The old mask is restored at
    // once so later code sees the process mask unchanged.
    SafeReplaceFile(Path("fresh.dat"), "x", 1);
    ::umask(Mask);
    EXPECT_EQ(Mode(Path("fresh.dat")), mode_t(0644));
}

TEST_F(SafeFile, AFailureLeavesTheOldFileAndNoTemporaryFile)
{
    // Ten bytes, including an embedded NUL and a high byte. The explicit length keeps the NUL from
    // ending the string.
    const String Old = String("old\0bytes\xFF", 10);
    const String Target = Path("project.qvf");
    struct Case {
        const char *What;
        std::function<void()> Replace;
    } Cases[] = {
        {"the writer throws midway", [&] {
             SafeReplaceFile(Target, [](TSafeFileWriter &W) {
                 W.Write("partial", 7);
                 throw std::runtime_error("disk gone");
             });
         }},
        {"a stream's picture fails to encode", [&] { TFailingGraphic().SaveToFile(Target); }},
        {"the rename is refused", [&] {
             // A folder where the file is to go cannot be replaced by a file.
             fs::remove(Target);
             // A non-empty folder at the target name makes the final rename fail after the new
             // content has already been written.
             fs::create_directory(Target);
             fs::create_directory(Target + "/inside");
             SafeReplaceFile(Target, "new", 3);
         }},
    };
    for (const Case &C : Cases) {
        // remove_all also clears the folder left by the rename case before the old file is put
        // back.
        fs::remove_all(Target);
        Put(Target, Old);
        EXPECT_ANY_THROW(C.Replace()) << C.What;
        // The rename case leaves a folder rather than a file, so there the check is that the
        // folder and its content survived.
        if (fs::is_regular_file(Target))
            EXPECT_EQ(Get(Target), Old) << C.What;
        else
            EXPECT_TRUE(fs::exists(Target + "/inside")) << C.What;
        // Only the target name may remain: no failed attempt may leave a temporary file.
        EXPECT_EQ(Listing(), std::vector<String>{"project.qvf"}) << C.What;
    }
}

TEST_F(SafeFile, ErrorsNameTheFileAndSayWhichStepFailed)
{
    const String Missing = Path("no/such/folder.gif");
    try {
        SafeReplaceFile(Missing, "x", 1);
        FAIL() << "no error";
    } catch (const EFCreateError &E) {
        // The message must contain the full path of the file.
        EXPECT_NE(String(E.what()).find(Missing), String::npos) << E.what();
    }
    TMemoryStream Data;
    Data.WriteBuffer("x", 1);
    // TMemoryStream::SaveToFile raises the same error type when the folder is missing.
    EXPECT_THROW(Data.SaveToFile(Missing), EFCreateError);
}

TEST_F(SafeFile, ALinkStaysALinkToTheReplacedFile)
{
    const String Real = Path("real.txt"), Link = Path("link.txt");
    Put(Real, "old");
    fs::create_symlink(Real, Link);
    TMemoryStream Data;
    Data.WriteBuffer("new", 3);
    // Saving through a symbolic link writes the file it points to and leaves the link a link. The
    // listing shows no extra file.
    Data.SaveToFile(Link);
    EXPECT_TRUE(fs::is_symlink(Link));
    EXPECT_EQ(Get(Real), "new");
    EXPECT_EQ(Listing(), (std::vector<String>{"link.txt", "real.txt"}));
}
