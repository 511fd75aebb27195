// A host's process is ended without waiting for it; the program still collects it soon after,
// so running many scripts one after another leaves no trail of ended processes.
#include "script/Scripter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <dirent.h>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <thread>
#include <unistd.h>

namespace {

// The state letter of Pid when it is a child of this process ('Z' once it has ended and waits
// to be collected), else 0.
char ChildState(pid_t Pid)
{
    std::ifstream Stat("/proc/" + std::to_string(Pid) + "/stat");
    std::string Text((std::istreambuf_iterator<char>(Stat)), std::istreambuf_iterator<char>());
    const size_t Name = Text.rfind(')');
    if (Name == std::string::npos)
        return 0;
    std::istringstream Rest(Text.substr(Name + 1));
    char State = 0;
    pid_t Parent = 0;
    Rest >> State >> Parent;
    return Parent == ::getpid() ? State : 0;
}

std::set<pid_t> Children()
{
    std::set<pid_t> Result;
    if (DIR *Proc = ::opendir("/proc")) {
        while (dirent *E = ::readdir(Proc)) {
            const pid_t Pid = pid_t(std::atoi(E->d_name));
            if (Pid > 0 && ChildState(Pid) != 0)
                Result.insert(Pid);
        }
        ::closedir(Proc);
    }
    return Result;
}

// Waits (without a bound that matters) until Pid has ended or is gone.
void AwaitEnd(pid_t Pid)
{
    const auto GiveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (ChildState(Pid) != 0 && ChildState(Pid) != 'Z' && std::chrono::steady_clock::now() < GiveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

// Each run ends its host as a run of Create does; the ended hosts are collected when a later
// host ends or starts, whichever comes first.
TEST(ScriptHostReap, EndedHostsAreCollectedWhenTheNextHostStartsOrEnds)
{
    std::set<pid_t> Ended;
    for (int Run = 0; Run < 3; ++Run) {
        const std::set<pid_t> Before = Children();
        TDCScripter Scripter(nullptr);
        Scripter.SetScript("procedure GenerateFrame;\nbegin\nend;");
        Scripter.CallProcedure("GenerateFrame");
        ASSERT_FALSE(Scripter.Failed()) << Scripter.ErrorMessage();
        std::set<pid_t> Host;
        for (pid_t P : Children())
            if (!Before.count(P))
                Host.insert(P);
        ASSERT_EQ(Host.size(), 1u);
        Scripter.Close();
        AwaitEnd(*Host.begin());
        for (pid_t P : Ended)
            EXPECT_EQ(ChildState(P), 0) << "host " << P << " of an earlier run";
        Ended.insert(*Host.begin());
    }
    TDCScripter Next(nullptr);
    Next.StartHostEarly();
    for (pid_t P : Ended)
        EXPECT_EQ(ChildState(P), 0) << "host " << P;
}
