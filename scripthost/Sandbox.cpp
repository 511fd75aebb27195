/*
 * Boxes in the script host process in three calls. LockDownProcess trims descriptors, environment
 * and resource limits and ties the process to its parent. ApplySystemCallFilter then installs a
 * seccomp filter that allows only the listed calls. ReportFaultsFromExhaustedMemory installs
 * handlers on a private stack that tell a fault caused by exhausted address space from an ordinary
 * crash. Every failing step throws through Fail, naming the step and the system's error text.
 */
#include "Sandbox.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const String &What, int Error)
{
    // Error is a positive errno value; std::strerror turns it into the message appended after the
    // step's name.
    throw Exception("The script process cannot box itself in: " + What + ": " + std::strerror(Error));
}

void Limit(int Resource, rlim_t Value, const char *What)
{
    // The soft and hard limits are set to the same value, so the process cannot raise the soft
    // limit again later.
    const rlimit L{Value, Value};
    if (::setrlimit(Resource, &L) != 0)
        Fail(What, errno);
}

// The calls the engines make once they run: memory, time, their own descriptors, signals to
// themselves (abort) and ending. Anything else fails with EPERM.
const int AllowedCalls[] = {
    SCMP_SYS(read), SCMP_SYS(write), SCMP_SYS(readv), SCMP_SYS(writev), SCMP_SYS(close),
    SCMP_SYS(fstat), SCMP_SYS(newfstatat), SCMP_SYS(lseek), SCMP_SYS(poll), SCMP_SYS(ppoll),
    SCMP_SYS(mmap), SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(mprotect), SCMP_SYS(madvise),
    SCMP_SYS(brk), SCMP_SYS(futex), SCMP_SYS(sched_yield), SCMP_SYS(sched_getaffinity),
    SCMP_SYS(clock_gettime), SCMP_SYS(clock_getres), SCMP_SYS(gettimeofday), SCMP_SYS(time),
    SCMP_SYS(times), SCMP_SYS(nanosleep), SCMP_SYS(clock_nanosleep), SCMP_SYS(getrusage),
    SCMP_SYS(getpid), SCMP_SYS(gettid), SCMP_SYS(getppid), SCMP_SYS(getuid), SCMP_SYS(geteuid),
    SCMP_SYS(getgid), SCMP_SYS(getegid), SCMP_SYS(getrandom), SCMP_SYS(getrlimit),
    SCMP_SYS(rt_sigaction), SCMP_SYS(rt_sigprocmask), SCMP_SYS(rt_sigreturn), SCMP_SYS(sigaltstack),
    SCMP_SYS(restart_syscall), SCMP_SYS(exit), SCMP_SYS(exit_group),
};

} // namespace

void LockDownProcess(uint64_t MemoryLimit)
{
    // Descriptors 0 and 1 lead nowhere, 2 is the error output the designer reads, 3 the channel.
    if (::close_range(4, ~0U, 0) != 0)
        Fail("closing descriptors", errno);
    ::clearenv();
    // A limit of 0 means no address-space limit is set.
    if (MemoryLimit > 0)
        Limit(RLIMIT_AS, rlim_t(MemoryLimit), "limiting memory");
    Limit(RLIMIT_CORE, 0, "forbidding core files");
    // The kernel refuses to load a seccomp filter for an unprivileged process unless
    // no-new-privileges is set, so this must come before ApplySystemCallFilter.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        Fail("no new privileges", errno);
    if (::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0)
        Fail("not traceable", errno);
    // A script process never outlives the designer that started it.
    const pid_t Parent = ::getppid();
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0) != 0)
        Fail("ending with the designer", errno);
    // If the parent ended between the first getppid and the prctl, the process was already
    // reparented and the death signal will never come, so it exits at once.
    if (::getppid() != Parent)
        std::_Exit(1);
}

void ApplySystemCallFilter()
{
    // Any call without an allow rule fails with EPERM instead of killing the process.
    scmp_filter_ctx Filter = seccomp_init(SCMP_ACT_ERRNO(EPERM));
    if (!Filter)
        Fail("the system-call filter", ENOMEM);
    // This guard releases the libseccomp context on every way out, including the throw from Fail;
    // the kernel keeps its own copy of a loaded filter.
    struct TFree {
        scmp_filter_ctx F;
        ~TFree() { seccomp_release(F); }
    } Free{Filter};
    int Error = 0;
    // Negative numbers are skipped rather than added. After the first error, no further rules are
    // attempted.
    for (const int Call : AllowedCalls)
        if (Call >= 0 && !Error)
            Error = seccomp_rule_add(Filter, SCMP_ACT_ALLOW, Call, 0);
    // Signals only to itself (abort raises SIGABRT this way).
    const auto Self = scmp_datum_t(::getpid());
    if (!Error)
        Error = seccomp_rule_add(Filter, SCMP_ACT_ALLOW, SCMP_SYS(kill), 1, SCMP_A0(SCMP_CMP_EQ, Self));
    if (!Error)
        Error = seccomp_rule_add(Filter, SCMP_ACT_ALLOW, SCMP_SYS(tgkill), 1, SCMP_A0(SCMP_CMP_EQ, Self));
    // Reading its own limits is harmless; setting them is not allowed.
    if (!Error)
        Error = seccomp_rule_add(Filter, SCMP_ACT_ALLOW, SCMP_SYS(prlimit64), 2, SCMP_A0(SCMP_CMP_EQ, 0),
                                 SCMP_A2(SCMP_CMP_EQ, 0));
    if (!Error)
        Error = seccomp_load(Filter);
    // libseccomp returns negative errno values; negating gives the positive code Fail expects.
    if (Error)
        Fail("the system-call filter", -Error);
}

namespace {

// This is set once before the handlers are installed and only read inside OnFault.
int FaultExit = 0;

// Whether another 64 MiB of address space could be had; only async-signal-safe calls.
void OnFault(int Signal)
{
    // The mapping is only a probe. When RLIMIT_AS leaves no 64 MiB free, the mmap fails and the
    // fault is reported as out of memory.
    void *P = ::mmap(nullptr, size_t(64) << 20, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (P == MAP_FAILED) {
        static const char Message[] = "plakora-script-host: out of memory\n";
        // The length leaves out the array's terminating NUL.
        [[maybe_unused]] const ssize_t N = ::write(2, Message, sizeof Message - 1);
        ::_exit(FaultExit);
    }
    ::signal(Signal, SIG_DFL);
    ::raise(Signal);
}

} // namespace

void ReportFaultsFromExhaustedMemory(int OutOfMemoryExit)
{
    FaultExit = OutOfMemoryExit;
    // The handler runs on this static stack because a fault caused by exhausted memory or stack
    // may leave no room on the normal one.
    static char Stack[64 * 1024];
    stack_t S{};
    S.ss_sp = Stack;
    S.ss_size = sizeof Stack;
    ::sigaltstack(&S, nullptr);
    struct sigaction A{};
    A.sa_handler = OnFault;
    // SA_RESETHAND restores the default action after the first delivery, so a second fault inside
    // the handler ends the process directly.
    A.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (const int Signal : {SIGSEGV, SIGBUS, SIGABRT})
        ::sigaction(Signal, &A, nullptr);
}
