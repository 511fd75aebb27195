// plakora-cli: the program's library code without a window.
#include "CliCommand.h"
#include "ProcessMemory.h"

#include "PlakoraVersion.h"

#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

// The list is built on first use, so a command that registers itself while another file's statics
// are initialised finds the list ready, in whatever order the files are initialised.
static std::vector<CliCommand> &Commands()
{
    static std::vector<CliCommand> List;
    return List;
}

const std::vector<CliCommand> &CliCommands()
{
    return Commands();
}

// Always returns true and does not check for duplicate names. FindCommand returns the first
// command registered under a name.
bool RegisterCliCommand(CliCommand Command)
{
    Commands().push_back(std::move(Command));
    return true;
}

// Looks up by exact, case-sensitive name and returns a pointer into the registry.
static const CliCommand *FindCommand(const std::string &Name)
{
    for (const CliCommand &C : Commands())
        if (C.Name == Name)
            return &C;
    return nullptr;
}

// An unregistered name still prints a usage line, just with no arguments after it. Returns 2, the
// wrong-usage status.
int CliUsageError(const std::string &Name)
{
    const CliCommand *C = FindCommand(Name);
    std::cerr << "usage: plakora-cli " << Name << ' ' << (C ? C->Usage : std::string()) << '\n';
    return 2;
}

// With a file name, a failed write prints a message and returns 1. Without one, the bytes go to
// standard output unchanged, and the status is 1 only if the stream has failed.
int WriteCliOutput(const std::string &Name, TMemoryStream &Data, const std::string &OutFile)
{
    if (!OutFile.empty()) {
        try {
            Data.SaveToFile(OutFile);
        } catch (const EStreamError &E) {
            std::cerr << "plakora-cli " << Name << ": " << E.Message() << '\n';
            return 1;
        }
        return 0;
    }
    // Written as raw bytes, so binary data passes through without any formatting.
    std::cout.write(reinterpret_cast<const char *>(Data.Memory()), std::streamsize(Data.Size()));
    std::cout.flush();
    return std::cout ? 0 : 1;
}

static int Help()
{
    // Sorts a copy, so the registry keeps the order FindCommand searches in.
    std::vector<CliCommand> Sorted = Commands();
    std::sort(Sorted.begin(), Sorted.end(), [](const CliCommand &A, const CliCommand &B) { return A.Name < B.Name; });
    std::cout << "usage: plakora-cli COMMAND [ARGUMENTS]\n       plakora-cli --version\n\ncommands:\n";
    for (const CliCommand &C : Sorted)
        std::cout << "  " << C.Name << ' ' << C.Usage << "\n      " << C.Summary << '\n';
    return 0;
}

static int CommandHelp(const CliCommand &C)
{
    std::cout << "usage: plakora-cli " << C.Name << ' ' << C.Usage << "\n\n" << C.Summary << '\n';
    // Adds a final newline only when Details lacks one.
    if (!C.Details.empty())
        std::cout << '\n' << C.Details << (C.Details.back() == '\n' ? "" : "\n");
    return 0;
}

static int UnknownCommand(const std::string &Name)
{
    std::cerr << "plakora-cli: unknown command \"" << Name << "\" (try plakora-cli help)\n";
    return 2;
}

// Ends the process once what it wrote is flushed, without running static destructors: they
// only free what the system frees anyway, and with the toolkit's libraries loaded
// (plakora-cli-render) that took a few milliseconds. Builds that check the program at exit
// (sanitizers) end normally.
[[noreturn]] static void EndProcess(int Code)
{
    // These flushes are needed because _Exit does not flush, and any buffered output would be
    // lost.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    std::exit(Code);
#else
    // _Exit skips atexit handlers and static destructors. Only the path that runs a command ends
    // here; every earlier return from main exits normally.
    std::_Exit(Code);
#endif
}

int main(int argc, char **argv)
{
    KeepHeapForReuse();
    const std::vector<std::string> Args(argv + 1, argv + argc);
    // A bare invocation prints the command list but returns the usage-error status 2.
    if (Args.empty())
        return Help(), 2;
    if (Args[0] == "--version") {
        std::cout << "plakora-cli " PLAKORA_VERSION "\n";
        return 0;
    }
    if (Args[0] == "help" || Args[0] == "--help" || Args[0] == "-h") {
        if (Args.size() < 2)
            return Help();
        const CliCommand *C = FindCommand(Args[1]);
        // A command that handles its own help receives "--help" as its only argument.
        if (C && C->OwnHelp)
            return C->Run({"--help"});
        return C ? CommandHelp(*C) : UnknownCommand(Args[1]);
    }
    const CliCommand *C = FindCommand(Args[0]);
    if (!C)
        return UnknownCommand(Args[0]);
    const std::vector<std::string> CommandArgs(Args.begin() + 1, Args.end());
    // A help flag anywhere among a command's arguments shows its help instead of running it,
    // unless the command handles help itself.
    for (const std::string &A : CommandArgs)
        if ((A == "--help" || A == "-h") && !C->OwnHelp)
            return CommandHelp(*C);
    int Code;
    // Any exception a command lets through is printed without a command prefix and becomes status
    // 1.
    try {
        Code = C->Run(CommandArgs);
    } catch (const Exception &E) {
        std::cerr << E.Message() << '\n';
        Code = 1;
    } catch (const std::exception &E) {
        std::cerr << E.what() << '\n';
        Code = 1;
    }
    EndProcess(Code);
}
