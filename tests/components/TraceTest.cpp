// The thread unit's trace: indented scope lines appended to the trace file, the file and its
// folders made for the user only, the default place in the user's state folder.
#include "components/KvThreadEditor.h"
#include "components/KvTrace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

// The other tests of this program trace nowhere: never into the home folder of whoever runs them.
[[maybe_unused]] static const bool TraceNowhere = (SetTraceFileName(""), true);

namespace {

class Trace : public testing::Test {
protected:
    void SetUp() override
    {
        Dir = fs::temp_directory_path() / ("plakora-trace-" + std::to_string(::getpid()));
        fs::remove_all(Dir);
        File = Dir / "state" / "plakora" / "trace.txt";
        SetTraceFileName(File.string());
    }
    void TearDown() override
    {
        SetTraceFileName("");
        fs::remove_all(Dir);
    }
    String Text() const
    {
        std::ifstream In(File, std::ios::binary);
        std::stringstream S;
        S << In.rdbuf();
        return S.str();
    }

    fs::path Dir;
    fs::path File;
};

// Sets an environment variable for a scope.
class TEnv {
public:
    TEnv(const char *Name, const char *Value) : FName(Name)
    {
        if (const char *Old = std::getenv(Name))
            FOld = Old;
        Value ? ::setenv(Name, Value, 1) : ::unsetenv(Name);
    }
    ~TEnv() { FOld ? ::setenv(FName, FOld->c_str(), 1) : ::unsetenv(FName); }

private:
    const char *FName;
    std::optional<std::string> FOld;
};

} // namespace

TEST_F(Trace, ScopesAreIndentedByTheirDepthAndAppended)
{
    {
        TLocalInit Unit;
        TMiniTrace Outer("TSynchroMethodsForm::UpdateView");
        {
            TMiniTrace Inner("TSynchroMethodsForm::AddMethodNoDataEntry");
        }
    }
    EXPECT_EQ(Text(), "TLocalInit >>\nTLocalInit <<\n"
                      "TSynchroMethodsForm::UpdateView >>\n"
                      " TSynchroMethodsForm::AddMethodNoDataEntry >>\n"
                      " TSynchroMethodsForm::AddMethodNoDataEntry <<\n"
                      "TSynchroMethodsForm::UpdateView <<\n"
                      "~TLocalInit >>\n~TLocalInit <<\n");
    // Made for the user only.
    EXPECT_EQ(fs::status(File.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(File.parent_path().parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(File).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(Trace, TheUnitsEndDeletesTheEditorWindow)
{
    {
        TLocalInit Unit;
        ShowSynchroMethodsForm(nullptr)->Hide();
    }
    EXPECT_EQ(SynchroMethodsForm(), nullptr);
    const String T = Text();
    EXPECT_NE(T.find("~TLocalInit >>\n deleting .... >>\n  TSynchroMethodsForm::~TSynchroMethodsForm >>\n"),
              String::npos)
        << T;
    EXPECT_NE(T.find("  TSynchroMethodsForm::~TSynchroMethodsForm <<\n deleting .... <<\n~TLocalInit <<\n"), String::npos)
        << T;
}

TEST_F(Trace, AFileThatCannotBeOpenedLosesTheLineOnly)
{
    fs::create_directories(File);  // a folder where the file should be
    EXPECT_NO_THROW(TMiniTrace("TLocalInit"));
    SetTraceFileName("");
    EXPECT_NO_THROW(TMiniTrace("TLocalInit"));
    // A link in the trace file's place is not followed.
    fs::remove_all(File);
    const fs::path Target = Dir / "elsewhere.txt";
    std::ofstream(Target) << "";
    fs::create_symlink(Target, File);
    SetTraceFileName(File.string());
    TMiniTrace("TLocalInit");
    EXPECT_EQ(fs::file_size(Target), 0u);
}

TEST(TraceFile, DefaultsToTheUsersStateFolder)
{
    {
        TEnv State("XDG_STATE_HOME", "/s");
        TEnv Home("HOME", "/home/u");
        EXPECT_EQ(DefaultTraceFileName(), "/s/plakora/trace.txt");
    }
    for (const char *Ignored : {"", "relative/state"}) {
        TEnv State("XDG_STATE_HOME", Ignored);
        TEnv Home("HOME", "/home/u");
        EXPECT_EQ(DefaultTraceFileName(), "/home/u/.local/state/plakora/trace.txt") << Ignored;
    }
    TEnv State("XDG_STATE_HOME", nullptr);
    TEnv Home("HOME", nullptr);
    EXPECT_EQ(DefaultTraceFileName(), "");
}
