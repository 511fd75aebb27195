#include "ScriptProcess.h"

#include "ScriptChannel.h"

#include "platform/core/ProgramDirectory.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// What the host wrote to its error output last; enough to tell an out-of-memory end.
constexpr size_t KeptErrorOutput = 4096;

bool IsExecutable(const String &Path)
{
    struct stat S;
    return ::stat(Path.c_str(), &S) == 0 && S_ISREG(S.st_mode) && ::access(Path.c_str(), X_OK) == 0;
}

// Hosts that were killed and have not been reaped yet. Ending a host does not wait for the
// system to tear it down (a millisecond or more at the end of every run): its process id waits
// here and is reaped, without waiting, the next time a host is started or ended, so the program
// keeps at most the last host or two unreaped. What is left at exit goes to the system.
class TEndedHosts {
public:
    static TEndedHosts &Instance()
    {
        static TEndedHosts &Hosts = *new TEndedHosts; // hosts may still end while statics go
        return Hosts;
    }

    // Reaps the kept hosts that have ended and Pid (killed) if it has; keeps the rest.
    void Add(pid_t Pid)
    {
        std::lock_guard Guard(FLock);
        std::erase_if(FPids, Reaped);
        if (!Reaped(Pid))
            FPids.push_back(Pid);
    }

    // Reaps the kept hosts that have ended since.
    void Reap()
    {
        std::lock_guard Guard(FLock);
        std::erase_if(FPids, Reaped);
    }

private:
    // Whether Pid is gone: reaped now, or not a child to reap (any more).
    static bool Reaped(pid_t Pid)
    {
        pid_t Done;
        while ((Done = ::waitpid(Pid, nullptr, WNOHANG)) < 0 && errno == EINTR) {
        }
        return Done != 0;
    }

    std::mutex FLock;
    std::vector<pid_t> FPids;
};

// "10 seconds", "1 second", "0.5 seconds".
String LimitText(int Milliseconds)
{
    const String N = Milliseconds % 1000 == 0 ? IntToStr(Milliseconds / 1000) : FloatToStr(Milliseconds / 1000.0);
    return N + (N == "1" ? " second" : " seconds");
}

class TScriptProcess : public TScriptEngine {
public:
    TScriptProcess(const String &Language, TScriptGuard &Guard, uint64_t MemoryLimit);
    ~TScriptProcess() override;

    void AddObject(const String &Name, std::shared_ptr<TScriptObject> Object) override;
    void Start(const String &Text) override;
    void Call(const String &Name) override;
    void Interrupt() override;

private:
    void Spawn(const String &Language, uint64_t MemoryLimit);
    void Send(TMessageWriter &Message);
    std::unique_ptr<TMessageReader> Receive();
    void Wait(short Events);
    void CheckOutside();
    void DrainErrors();
    // Runs one Start or Call in the host: serves its requests until it is done.
    void Run(TMessageWriter &Request, const String &Who);
    void Serve(TMessageReader &Request);
    void Answer(TMessageReader &Request);
    void SendPendingObjects();
    int32_t HandleOf(const std::shared_ptr<TScriptObject> &Object);
    TScriptObject &ObjectOf(int64_t Handle);

    // Ends the host and reports why.
    [[noreturn]] void End(TScriptAbortCause Cause);
    [[noreturn]] void Ended();
    void Kill();

    TScriptGuard &FGuard;
    pid_t FPid = -1;
    int FSocket = -1;
    int FErrors = -1;
    bool FReady = false;
    TScriptGuard::Clock::time_point FSpawned = TScriptGuard::Clock::now();
    bool FRunning = false;
    String FWho;
    std::string FIn;
    String FErrorOutput;
    std::vector<std::pair<String, std::shared_ptr<TScriptObject>>> FPending;
    std::vector<std::shared_ptr<TScriptObject>> FObjects;
    std::map<String, int32_t> FHandles;
};

TScriptProcess::TScriptProcess(const String &Language, TScriptGuard &Guard, uint64_t MemoryLimit) : FGuard(Guard)
{
    Spawn(Language, MemoryLimit);
}

TScriptProcess::~TScriptProcess()
{
    Kill();
}

void TScriptProcess::Spawn(const String &Language, uint64_t MemoryLimit)
{
    TEndedHosts::Instance().Reap();
    const String Path = ScriptHostPath(Language);
    int Pair[2], Err[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Pair) != 0)
        throw EScriptSyntaxError("The script process cannot be started: " + String(std::strerror(errno)), 0);
    if (::pipe2(Err, O_CLOEXEC) != 0) {
        ::close(Pair[0]);
        ::close(Pair[1]);
        throw EScriptSyntaxError("The script process cannot be started: " + String(std::strerror(errno)), 0);
    }
    // The host gets the channel as descriptor 3, its error output as 2, nothing on 0 and 1, and
    // an empty environment; it closes whatever else it finds itself.
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, Pair[1], 3);
    posix_spawn_file_actions_adddup2(&Actions, Err[1], 2);
    posix_spawn_file_actions_addopen(&Actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
    const String Limit = std::to_string(MemoryLimit);
    const char *Argv[] = {Path.c_str(), "--language", Language.c_str(), "--memory-limit", Limit.c_str(), nullptr};
    char *Envp[] = {nullptr};
    const int Result = posix_spawn(&FPid, Path.c_str(), &Actions, nullptr, const_cast<char **>(Argv), Envp);
    posix_spawn_file_actions_destroy(&Actions);
    ::close(Pair[1]);
    ::close(Err[1]);
    FSocket = Pair[0];
    FErrors = Err[0];
    if (Result != 0) {
        FPid = -1;
        throw EScriptSyntaxError("The script process " + Path + " cannot be started: " + std::strerror(Result), 0);
    }
    ::fcntl(FSocket, F_SETFL, O_NONBLOCK);
    ::fcntl(FErrors, F_SETFL, O_NONBLOCK);
}

void TScriptProcess::Kill()
{
    if (FPid > 0) {
        ::kill(FPid, SIGKILL);
        TEndedHosts::Instance().Add(FPid);
        FPid = -1;
    }
    if (FSocket >= 0)
        ::close(FSocket);
    if (FErrors >= 0)
        ::close(FErrors);
    FSocket = FErrors = -1;
}

void TScriptProcess::End(TScriptAbortCause Cause)
{
    Kill();
    switch (Cause) {
    case TScriptAbortCause::TimeLimit:
        throw EScriptAbort(FWho + " ran longer than " + LimitText(FGuard.TimeLimit()) + " and was stopped.", Cause);
    case TScriptAbortCause::OutOfMemory:
        throw EScriptAbort("The script ran out of memory.", Cause);
    case TScriptAbortCause::Crashed:
        throw EScriptAbort("The script crashed.", Cause);
    default:
        throw EScriptAbort("Script stopped", Cause);
    }
}

void TScriptProcess::Interrupt()
{
    if (FPid > 0)
        ::kill(FPid, SIGKILL); // reaped when the call unwinds
}

// The host closed the channel: it has ended or is ending. Tells why from how it ended.
void TScriptProcess::Ended()
{
    if (FGuard.StopRequested())
        End(TScriptAbortCause::Stopped);
    int Status = 0;
    pid_t Done = 0;
    for (int Tries = 0; FPid > 0 && Tries < 200 && Done == 0; ++Tries) {
        Done = ::waitpid(FPid, &Status, WNOHANG);
        if (Done == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const bool Exited = FPid > 0 && Done == FPid;
    if (Exited)
        FPid = -1;
    DrainErrors();
    const bool OutOfMemory = Exited && WIFEXITED(Status) && WEXITSTATUS(Status) == ScriptHostOutOfMemoryExit;
    if (OutOfMemory || FErrorOutput.find("Out of memory") != String::npos ||
        FErrorOutput.find("out of memory") != String::npos)
        End(TScriptAbortCause::OutOfMemory);
    End(TScriptAbortCause::Crashed);
}

void TScriptProcess::DrainErrors()
{
    char Buffer[4096];
    ssize_t N;
    while (FErrors >= 0 && (N = ::read(FErrors, Buffer, sizeof Buffer)) > 0) {
        FErrorOutput.append(Buffer, size_t(N));
        if (FErrorOutput.size() > KeptErrorOutput)
            FErrorOutput.erase(0, FErrorOutput.size() - KeptErrorOutput);
    }
}

// Stop and the time limit hold whatever the host is doing. The time limit counts from the
// moment the host is ready (starting it is not the script's time); a host that does not get
// ready within a minute is taken as crashed.
void TScriptProcess::CheckOutside()
{
    FGuard.Poll();
    if (FGuard.StopRequested())
        End(TScriptAbortCause::Stopped);
    const auto Now = TScriptGuard::Clock::now();
    if (!FReady && Now >= FSpawned + std::chrono::minutes(1))
        End(TScriptAbortCause::Crashed);
    if (FReady && FGuard.HasDeadline() && Now >= FGuard.Deadline())
        End(TScriptAbortCause::TimeLimit);
}

// Waits up to 50 ms for the channel; meanwhile keeps the host's error output drained.
void TScriptProcess::Wait(short Events)
{
    int Timeout = 50;
    if (FReady && FGuard.HasDeadline()) {
        const auto Left = std::chrono::ceil<std::chrono::milliseconds>(FGuard.Deadline() - TScriptGuard::Clock::now());
        Timeout = int(std::clamp<int64_t>(Left.count(), 0, 50));
    }
    pollfd Fds[2] = {{FSocket, Events, 0}, {FErrors, POLLIN, 0}};
    ::poll(Fds, 2, Timeout);
    if (Fds[1].revents & POLLIN)
        DrainErrors();
    CheckOutside();
}

void TScriptProcess::Send(TMessageWriter &Message)
{
    const std::string &Bytes = Message.Bytes();
    size_t Done = 0;
    while (Done < Bytes.size()) {
        const ssize_t N = ::send(FSocket, Bytes.data() + Done, Bytes.size() - Done, MSG_NOSIGNAL);
        if (N > 0)
            Done += size_t(N);
        else if (N < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            Wait(POLLOUT);
        else if (N < 0 && errno != EINTR)
            Ended();
    }
}

std::unique_ptr<TMessageReader> TScriptProcess::Receive()
{
    std::unique_ptr<TMessageReader> Message;
    for (;;) {
        try {
            if (TakeScriptMessage(FIn, Message))
                return Message;
        } catch (const EScriptChannelError &) {
            End(TScriptAbortCause::Crashed); // the host is not speaking the protocol
        }
        char Buffer[65536];
        const ssize_t N = ::read(FSocket, Buffer, sizeof Buffer);
        if (N > 0)
            FIn.append(Buffer, size_t(N));
        else if (N == 0)
            Ended();
        else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!AwaitReadableBriefly(FSocket))
                Wait(POLLIN);
        } else if (errno != EINTR)
            Ended();
    }
}

int32_t TScriptProcess::HandleOf(const std::shared_ptr<TScriptObject> &Object)
{
    const String Path = Object->DisplayName();
    if (auto It = FHandles.find(Path); It != FHandles.end())
        return It->second;
    const auto Handle = int32_t(FObjects.size());
    FObjects.push_back(Object);
    FHandles[Path] = Handle;
    return Handle;
}

TScriptObject &TScriptProcess::ObjectOf(int64_t Handle)
{
    if (Handle < 0 || uint64_t(Handle) >= FObjects.size())
        throw EPropertyError("Unknown object");
    return *FObjects[size_t(Handle)];
}

void TScriptProcess::AddObject(const String &Name, std::shared_ptr<TScriptObject> Object)
{
    // The host takes objects only between calls; one made known during a call waits.
    FPending.emplace_back(Name, std::move(Object));
    if (FReady && !FRunning)
        SendPendingObjects();
}

void TScriptProcess::SendPendingObjects()
{
    const TObjectHandleOf Handles = [this](const std::shared_ptr<TScriptObject> &O) { return HandleOf(O); };
    for (auto &[Name, Object] : FPending) {
        TMessageWriter M(TScriptMessage::AddObject);
        M.Text(Name);
        M.Value(TScriptValue(Object), Handles);
        Send(M);
    }
    FPending.clear();
}

void TScriptProcess::Start(const String &Text)
{
    TMessageWriter M(TScriptMessage::Start);
    M.Text(Text);
    Run(M, "The script");
}

void TScriptProcess::Call(const String &Name)
{
    TMessageWriter M(TScriptMessage::Call);
    M.Text(Name);
    Run(M, Name);
}

void TScriptProcess::Run(TMessageWriter &Request, const String &Who)
{
    if (FPid < 0)
        throw EScriptAbort("The script process has ended");
    FWho = Who;
    FRunning = true;
    struct TRunning {
        bool &Flag;
        ~TRunning() { Flag = false; }
    } Running{FRunning};
    if (!FReady) {
        // The host's first word: ready, or why its engine cannot start.
        std::unique_ptr<TMessageReader> Hello = Receive();
        if (Hello->Type() != TScriptMessage::Ready) {
            Serve(*Hello);
            End(TScriptAbortCause::Crashed);
        }
        FReady = true;
        FGuard.RestartClock();
    }
    SendPendingObjects();
    Send(Request);
    for (;;) {
        std::unique_ptr<TMessageReader> Message = Receive();
        if (Message->Type() == TScriptMessage::Done) {
            Serve(*Message);
            return;
        }
        Serve(*Message);
        CheckOutside();
    }
}

// A request on the objects, or the end of the run (which raises what the script raised).
void TScriptProcess::Serve(TMessageReader &M)
{
    try {
        if (M.Type() != TScriptMessage::Done) {
            Answer(M);
            return;
        }
        const auto Outcome = TScriptOutcome(M.Byte());
        const String Text = M.Text();
        const int Line = int(M.Int());
        switch (Outcome) {
        case TScriptOutcome::Ok:
            return;
        case TScriptOutcome::CannotStart:
            Kill();
            throw EScriptSyntaxError(Text, Line);
        case TScriptOutcome::Error:
            throw EScriptError(Text, Line);
        case TScriptOutcome::Stopped:
            Kill();
            throw EScriptAbort(Text);
        }
    } catch (const EScriptChannelError &) {
    }
    End(TScriptAbortCause::Crashed); // a message the host has no business sending
}

void TScriptProcess::Answer(TMessageReader &M)
{
    const TObjectHandleOf Handles = [this](const std::shared_ptr<TScriptObject> &O) { return HandleOf(O); };
    const TObjectOfHandle Objects = [this](int32_t Handle, const String &) {
        ObjectOf(Handle);
        return FObjects[size_t(Handle)];
    };
    TMessageWriter Reply(TScriptMessage::Reply);
    try {
        TScriptObject &Object = ObjectOf(M.Int());
        switch (M.Type()) {
        case TScriptMessage::Get:
            Reply.Value(Object.Get(M.Text()), Handles);
            break;
        case TScriptMessage::Set: {
            const String Name = M.Text();
            Object.Set(Name, M.Value(Objects));
            Reply.Value(TScriptValue(), Handles);
            break;
        }
        case TScriptMessage::Has:
            Reply.Value(TScriptValue(Object.HasMember(M.Text())), Handles);
            break;
        case TScriptMessage::Names: {
            TScriptArray Names;
            for (String &N : Object.MemberNames())
                Names.emplace_back(std::move(N));
            Reply.Value(TScriptValue::Array(std::move(Names)), Handles);
            break;
        }
        case TScriptMessage::Components:
            Reply.Value(TScriptValue::Array(Object.Components()), Handles);
            break;
        case TScriptMessage::Same:
            Reply.Value(TScriptValue(Object.SameObject(ObjectOf(M.Int()))), Handles);
            break;
        default:
            throw EScriptChannelError("Script channel: unexpected message");
        }
    } catch (const EScriptChannelError &) {
        throw;
    } catch (const std::exception &E) {
        Reply = TMessageWriter(TScriptMessage::Failure);
        const bool Property = dynamic_cast<const EPropertyError *>(&E);
        const bool Convert = dynamic_cast<const EConvertError *>(&E);
        Reply.Byte(uint8_t(Property ? TBridgeFailure::Property : Convert ? TBridgeFailure::Convert : TBridgeFailure::Other));
        Reply.Text(E.what());
    }
    Send(Reply);
}

} // namespace

String ScriptHostPath(const String &Language)
{
    const String Name = Language == "JavaScript" ? "plakora-script-host-js"
                        : Language == "PerlScript" ? "plakora-script-host-perl"
                                                   : "plakora-script-host";
    const String Beside = ProgramDirectory() + Name;
#ifdef PLAKORA_SCRIPT_HOST_FROM_BIN
    const String Installed = ProgramDirectory() + PLAKORA_SCRIPT_HOST_FROM_BIN + Name;
    if (!IsExecutable(Beside) && IsExecutable(Installed))
        return Installed;
#endif
#ifdef PLAKORA_SCRIPT_HOST_BUILD_DIR
    if (!IsExecutable(Beside) && IsExecutable(PLAKORA_SCRIPT_HOST_BUILD_DIR + Name))
        return PLAKORA_SCRIPT_HOST_BUILD_DIR + Name;
#endif
    return Beside;
}

std::unique_ptr<TScriptEngine> CreateScriptProcess(const String &Language, TScriptGuard &Guard, uint64_t MemoryLimit)
{
    return std::make_unique<TScriptProcess>(Language, Guard, MemoryLimit);
}
