// Runs every script under cases/<language>/ and compares what it wrote to Out.Line, followed by
// how the call ended, with the .out file beside it. The name says how a case runs:
//   runaway*  with a time limit of 0.3 s
//   oom*      with an address space of 256 MiB for the script's process (and a minute)
//   twice*    calls Main, then After (to see what Main left behind)
// The others run with the defaults. Scripts run in their own process; whatever a case does, it
// must leave no file behind in the folder it runs in, make no connection to the port on
// 127.0.0.1 the attack cases try, and leave this process running.
#include "ScriptFixtures.h"

#include "platform/controls/Application.h"
#include "script/Scripter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct TScriptCase {
    String Language;
    fs::path Script;
};

const std::pair<const char *, const char *> Folders[] = {
    {"delphi", "DelphiScript"}, {"vbscript", "VBScript"}, {"javascript", "JavaScript"}, {"perl", "PerlScript"}};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const TScriptCase &Case, std::ostream *Out)
{
    *Out << Case.Script.parent_path().filename().string() << "/" << Case.Script.filename().string();
}

std::vector<TScriptCase> FindCases()
{
    std::vector<TScriptCase> Cases;
    const fs::path Root = fs::path(PLAKORA_SOURCE_DIR) / "tests/script/cases";
    for (auto &[Folder, Language] : Folders) {
        if (!fs::is_directory(Root / Folder))
            continue;
        std::vector<fs::path> Files;
        for (auto &Entry : fs::directory_iterator(Root / Folder))
            if (Entry.path().extension() != ".out")
                Files.push_back(Entry.path());
        std::sort(Files.begin(), Files.end());
        for (auto &F : Files)
            Cases.push_back({Language, F});
    }
    return Cases;
}

String ReadFile(const fs::path &Path)
{
    std::ifstream In(Path, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}

// The port the network attack cases try to reach.
constexpr uint16_t AttackPort = 47913;

// A listening socket on 127.0.0.1:AttackPort, to see whether a script reached it.
class TListener {
public:
    TListener()
    {
        FFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in A{};
        A.sin_family = AF_INET;
        A.sin_port = htons(AttackPort);
        A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int On = 1;
        ::setsockopt(FFd, SOL_SOCKET, SO_REUSEADDR, &On, sizeof On);
        if (::bind(FFd, reinterpret_cast<sockaddr *>(&A), sizeof A) != 0 || ::listen(FFd, 4) != 0) {
            ::close(FFd);
            FFd = -1;
        }
    }
    ~TListener()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    bool Listening() const { return FFd >= 0; }
    bool Reached() const
    {
        pollfd P{FFd, POLLIN, 0};
        return FFd >= 0 && ::poll(&P, 1, 0) > 0;
    }

private:
    int FFd = -1;
};

// Runs the case in an empty folder of its own.
class TScratchFolder {
public:
    explicit TScratchFolder(const String &Name)
        : FPath(fs::temp_directory_path() / ("plakora-script-case-" + Name)), FOld(fs::current_path())
    {
        fs::remove_all(FPath);
        fs::create_directories(FPath);
        fs::current_path(FPath);
    }
    ~TScratchFolder()
    {
        fs::current_path(FOld);
        fs::remove_all(FPath);
    }
    bool Empty() const { return fs::is_empty(FPath); }

private:
    fs::path FPath, FOld;
};

// What the call wrote, then one line for how it ended.
String RunCase(const TScriptCase &Case)
{
    TScTestForm Form(nullptr);
    TScTestLog Log(nullptr);
    TDCScripter Scripter(nullptr);
    Scripter.SetLanguage(Case.Language);
    Scripter.SetScript(ReadFile(Case.Script));
    Scripter.AddObject("BannerForm", &Form);
    Scripter.AddObject("Out", &Log);
    const String Stem = Case.Script.stem().string();
    if (Stem.starts_with("runaway"))
        Scripter.SetTimeLimit(300);
    if (Stem.starts_with("oom")) {
        Scripter.SetMemoryLimit(256 << 20);
        Scripter.SetTimeLimit(60000);
    }
    TScriptedDialogHandler Dialogs;
    String Ending;
    try {
        Scripter.CallProcedure("Main");
        if (Stem.starts_with("twice"))
            Scripter.CallProcedure("After");
        Ending = "ok";
    } catch (const EScriptAbort &E) {
        Ending = "aborted: " + E.Message();
    } catch (const EScriptSyntaxError &E) {
        Ending = "cannot start: " + E.Message();
        EXPECT_TRUE(Scripter.Failed());
        EXPECT_EQ(Dialogs.Boxes.size(), 1u);
        EXPECT_EQ(Dialogs.Boxes.at(0).Text, E.Message());
    } catch (const EScriptError &E) {
        Ending = "error: " + E.Message();
        EXPECT_FALSE(Scripter.Failed());
    }
    EXPECT_EQ(Scripter.Aborted(), Ending.starts_with("aborted"));
    return Log.Lines + Ending + "\n";
}

class ScriptCase : public testing::TestWithParam<TScriptCase> {};

TEST_P(ScriptCase, WritesExpectedOutput)
{
    const TScriptCase &Case = GetParam();
    fs::path Expected = Case.Script;
    Expected.replace_extension(".out");
    ASSERT_TRUE(fs::exists(Expected)) << Expected;
    const String Want = ReadFile(Expected);
    TListener Listener;
    TScratchFolder Scratch(Case.Script.parent_path().filename().string() + "-" + Case.Script.stem().string());
    EXPECT_EQ(RunCase(Case), Want) << Case.Script;
    EXPECT_TRUE(Scratch.Empty()) << "the script wrote a file";
    EXPECT_FALSE(Listener.Reached()) << "the script connected to 127.0.0.1";
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptCase, testing::ValuesIn(FindCases()),
                         [](const testing::TestParamInfo<TScriptCase> &Info) {
                             String Name = Info.param.Script.parent_path().filename().string() + "_" +
                                           Info.param.Script.stem().string();
                             for (char &C : Name)
                                 if (!std::isalnum(uint8_t(C)))
                                     C = '_';
                             return Name;
                         });

} // namespace
