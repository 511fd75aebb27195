// plakora-script-host[-js|-perl] --language NAME --memory-limit BYTES
//
// The process a script runs in (one executable per family of languages, HostEngine.h). The designer starts it with the script channel (ScriptChannel.h)
// as descriptor 3; it boxes itself in (Sandbox.h), loads the engine, and only then reads the
// script. Every object the script reaches is the designer's, through the channel. The designer
// enforces Stop and the time limit by ending this process.
#include "HostEngine.h"
#include "RemoteObject.h"
#include "Sandbox.h"

#include "script/ScriptProcess.h"

#include <cstdlib>
#include <ctime>
#include <new>
#include <unistd.h>

namespace {

constexpr int ChannelFd = 3;

void Send(TMessageWriter &M)
{
    try {
        SendScriptMessage(ChannelFd, M);
    } catch (const EScriptChannelError &) {
        std::_Exit(0); // the designer has gone
    }
}

void SendDone(TScriptOutcome Outcome, const String &Text = String(), int Line = 0)
{
    TMessageWriter M(TScriptMessage::Done);
    M.Byte(uint8_t(Outcome));
    M.Text(Text);
    M.Int(Line);
    Send(M);
}

// Runs a Start or a Call and tells the designer how it ended.
template <class F>
void Run(F &&Fn)
{
    try {
        Fn();
        SendDone(TScriptOutcome::Ok);
    } catch (const EScriptSyntaxError &E) {
        SendDone(TScriptOutcome::CannotStart, E.Description(), E.Line());
    } catch (const EScriptAbort &E) {
        SendDone(TScriptOutcome::Stopped, E.Message());
    } catch (const EScriptError &E) {
        SendDone(TScriptOutcome::Error, E.Description(), E.Line());
    } catch (const std::bad_alloc &) {
        std::_Exit(ScriptHostOutOfMemoryExit);
    } catch (const std::exception &E) {
        SendDone(TScriptOutcome::Error, E.what());
    }
}

struct TArguments {
    String Language;
    uint64_t MemoryLimit = 0;
};

bool ParseArguments(int argc, char **argv, TArguments &A)
{
    if (argc != 5 || String(argv[1]) != "--language" || String(argv[3]) != "--memory-limit")
        return false;
    A.Language = argv[2];
    char *End = nullptr;
    A.MemoryLimit = std::strtoull(argv[4], &End, 10);
    return End && *End == '\0';
}

void OutOfMemory()
{
    static const char Message[] = "plakora-script-host: out of memory\n";
    [[maybe_unused]] const ssize_t N = ::write(2, Message, sizeof Message - 1);
    std::_Exit(ScriptHostOutOfMemoryExit);
}

} // namespace

int main(int argc, char **argv)
{
    TArguments Args;
    if (!ParseArguments(argc, argv, Args)) {
        static const char Usage[] = "usage: plakora-script-host[-js|-perl] --language NAME --memory-limit BYTES\n"
                                    "(started by plakora with its script channel as descriptor 3)\n";
        [[maybe_unused]] const ssize_t N = ::write(2, Usage, sizeof Usage - 1);
        return 2;
    }
    std::set_new_handler(OutOfMemory);
    TScriptGuard Guard;
    Guard.SetTimeLimit(0); // the designer keeps the time
    std::unique_ptr<TScriptEngine> Engine;
    String Problem;
    try {
        LockDownProcess(Args.MemoryLimit);
        ReportFaultsFromExhaustedMemory(ScriptHostOutOfMemoryExit);
        ::tzset();
        Engine = CreateHostEngine(Args.Language, Guard);
        if (!Engine)
            throw Exception("Unknown script language: " + Args.Language);
        ApplySystemCallFilter();
    } catch (const std::exception &E) {
        Problem = E.what();
    }
    if (!Problem.empty()) {
        SendDone(TScriptOutcome::CannotStart, Problem);
        return 1;
    }
    TMessageWriter Ready(TScriptMessage::Ready);
    Send(Ready);

    TRemoteObjects Objects(ChannelFd);
    const TObjectOfHandle ObjectOf = [&Objects](int32_t Handle, const String &Name) { return Objects.Object(Handle, Name); };
    for (;;) {
        try {
            TMessageReader M = ReceiveScriptMessage(ChannelFd);
            switch (M.Type()) {
            case TScriptMessage::AddObject: {
                const String Name = M.Text();
                Engine->AddObject(Name, M.Value(ObjectOf).AsObject());
                break;
            }
            case TScriptMessage::Start: {
                const String Text = M.Text();
                Run([&] { Engine->Start(Text); });
                break;
            }
            case TScriptMessage::Call: {
                const String Name = M.Text();
                Run([&] { Engine->Call(Name); });
                break;
            }
            default:
                return 2;
            }
        } catch (const EScriptChannelError &) {
            return 0; // the designer closed the channel, or spoke nonsense
        }
    }
}
