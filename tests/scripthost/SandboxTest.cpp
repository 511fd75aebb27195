// The box the script process puts itself in, tried from a child process: once boxed, it can
// compute and use its channel, and nothing else.
#include "scripthost/Sandbox.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <netinet/in.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs Attempt in a boxed child; answers what it returned (0 to 125), or -1 when the child
// did not end normally.
int InBox(const std::function<int()> &Attempt, uint64_t MemoryLimit = 0)
{
    const pid_t Child = ::fork();
    if (Child == 0) {
        // If either lockdown step throws, the child exits with 126, outside the range Attempt may
        // return, so a failed box never passes for a refused call; _exit skips the exit handlers
        // and stdio buffers the child shares with the test process.
        try {
            LockDownProcess(MemoryLimit);
            ApplySystemCallFilter();
        } catch (...) {
            ::_exit(126);
        }
        ::_exit(Attempt());
    }
    // A child killed by a signal gives -1, and that matches no expected value, so each forbidden
    // call must fail with an error and not end the process.
    int Status = 0;
    ::waitpid(Child, &Status, 0);
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

// 0 when the call failed, 1 when it succeeded.
int Succeeded(long Result)
{
    // Only negative results count as failure, so a call returning 0, such as a successful ptrace
    // attach, counts as success.
    return Result >= 0 ? 1 : 0;
}

} // namespace

TEST(SandboxTest, BoxedProcessesComputeButReachNothingOutside)
{
    // The name carries the test process's id, so runs do not collide. The file can exist
    // afterwards only if the box let the create through.
    const String Scratch = (std::filesystem::temp_directory_path() / ("plakora-box-" + std::to_string(::getpid()))).string();
    // The id is taken before any fork, so the kill and ptrace cases aim at a live process outside
    // the box; signal 0 only checks whether it may be signalled.
    const pid_t Parent = ::getpid();
    struct Case {
        const char *What;
        std::function<int()> Attempt;
        int Expected;
    } Cases[] = {
        {"compute and allocate", [] { std::vector<int> V(1 << 20, 7); return V[12345] == 7 ? 1 : 0; }, 1},
        {"read a file", [] { return Succeeded(::open("/etc/hostname", O_RDONLY)); }, 0},
        {"create a file", [&] { return Succeeded(::open(Scratch.c_str(), O_WRONLY | O_CREAT, 0600)); }, 0},
        {"start a process", [] { return Succeeded(::fork()); }, 0},
        {"run a program", [] {
             char *Argv[] = {const_cast<char *>("/bin/true"), nullptr};
             return Succeeded(::execve("/bin/true", Argv, nullptr));
         }, 0},
        {"open a socket", [] { return Succeeded(::socket(AF_INET, SOCK_STREAM, 0)); }, 0},
        {"signal another process", [&] { return Succeeded(::kill(Parent, 0)); }, 0},
        {"trace another process", [&] { return Succeeded(::ptrace(PTRACE_ATTACH, Parent, nullptr, nullptr)); }, 0},
        {"raise its limits", [] {
             // Asks to lift both the soft and the hard address-space limit; a boxed process must
             // not loosen its own limits.
             const rlimit L{RLIM_INFINITY, RLIM_INFINITY};
             return Succeeded(::setrlimit(RLIMIT_AS, &L));
         }, 0},
        {"see an environment", [] { return ::environ == nullptr || ::environ[0] == nullptr ? 0 : 1; }, 0},
    };
    ::setenv("PLAKORA_BOX_TEST", "1", 1);
    // The variable set just above makes sure the test process has an environment, so the last
    // case's 0 shows the box emptied it.
    for (const Case &C : Cases)
        EXPECT_EQ(InBox(C.Attempt), C.Expected) << C.What;
    EXPECT_FALSE(std::filesystem::exists(Scratch));
}

TEST(SandboxTest, AddressSpaceIsLimited)
{
    const auto Allocate = [] {
        // The volatile pointer keeps the 512 MiB request from being optimised away.
        void *volatile P = std::malloc(size_t(512) << 20);
        return P ? 1 : 0;
    };
    // 256 << 20 is 256 MiB, half of the request, so malloc must fail; the next call has no limit
    // and must succeed.
    EXPECT_EQ(InBox(Allocate, 256 << 20), 0);
    EXPECT_EQ(InBox(Allocate), 1);
}

TEST(SandboxTest, OnlyTheChannelAndStandardDescriptorsStayOpen)
{
    const int Extra = ::open("/dev/null", O_RDONLY);
    // At least 4, so it is none of descriptors 0 to 3.
    ASSERT_GE(Extra, 4);
    char Byte;
    EXPECT_EQ(InBox([&] { return Succeeded(::read(Extra, &Byte, 1)); }), 0);
    // A zero-byte read of descriptor 0 returns 0 at once without blocking, so it only shows the
    // descriptor is still open.
    EXPECT_EQ(InBox([&] { return Succeeded(::read(0, &Byte, 0)); }), 1);
    ::close(Extra);
}
