// The script host: runs the user's script in the chosen language, with named objects (the
// banner form as "BannerForm") that the script reaches through their published properties. The
// script runs in a process of its own (ScriptProcess.h), started when the script starts.
//
//   TDCScripter Scripter(nullptr);
//   Scripter.AddObject("BannerForm", BannerForm);
//   Scripter.SetScript(Text);
//   try { Scripter.CallProcedure("GenerateFrame"); } catch (const EScriptError &) {}
//   if (Scripter.Failed()) ...  // could not start (a message box said why), or stopped
#pragma once

#include "ScriptEngine.h"
#include "ScriptErrors.h"

#include "platform/core/Classes.h"

#include <chrono>
#include <functional>

class TDCScripter : public TComponent {
    PLAKORA_CLASS(TDCScripter, TComponent)
public:
    explicit TDCScripter(TComponent *AOwner);
    ~TDCScripter() override;

    // "DelphiScript" (the default), "VBScript", "JavaScript" or "PerlScript". Any text is
    // accepted; an unknown language makes the next call fail to start.
    const String &Language() const { return FLanguage; }
    void SetLanguage(const String &Value);
    // The script text; changing it (or the language) restarts the script at the next call.
    const String &Script() const { return FScript; }
    void SetScript(const String &Value);
    // Makes Object known to scripts under Name, replacing an object of that name. The host
    // forgets the object when it is destroyed.
    // Components for which Hidden answers true are not visible to scripts.
    void AddObject(const String &Name, TComponent *Object, std::function<bool(const TComponent *)> Hidden = {});

    // Starts the script if needed (compiles it and runs its global code), then calls the
    // procedure Name with no arguments. Raises EScriptError for an error in the script,
    // EScriptSyntaxError when it cannot start, EScriptAbort when it was stopped.
    void CallProcedure(const String &Name);

    // After a call: whether it failed to start the script or was stopped (then Aborted()). A
    // script that cannot start is also reported in an application message box.
    bool Failed() const { return FFailed; }
    bool Aborted() const { return FAborted; }
    // The last call's error ("Line 3: ..."), and its line (0 when none or unknown).
    const String &ErrorMessage() const { return FErrorMessage; }
    int ErrorLine() const { return FErrorLine; }

    // Stops the running call; safe from any thread.
    void Stop() { FGuard.Stop(); }
    // Milliseconds a call may run before it is stopped (default 10000; 0: no limit).
    int TimeLimit() const { return FGuard.TimeLimit(); }
    void SetTimeLimit(int Milliseconds) { FGuard.SetTimeLimit(Milliseconds); }
    // Bytes of address space the script's process may use (default 2 GiB; 0: no limit); takes
    // effect when the script next starts.
    uint64_t MemoryLimit() const { return FMemoryLimit; }
    void SetMemoryLimit(uint64_t Bytes) { FMemoryLimit = Bytes; }
    // Why the last call was aborted (when Aborted()).
    TScriptAbortCause AbortCause() const { return FAbortCause; }
    // Ends the script's process at once; from inside a running call's poll the call then
    // unwinds as stopped. The next call starts the script afresh.
    void Close();
    // Starts a host process for the current language and memory limit now, so that it gets
    // ready while the caller does other work (a project being read); the next start of the
    // script takes it when language and limit are still the same and it waited under 20 s, else
    // it is ended. Nothing happens when there is a host already or the language is unknown; a
    // host that cannot be started is reported by the start that needs it, as without this.
    void StartHostEarly();
    // Called about every 50 ms while a script runs (to let the user press Stop).
    void SetPoll(std::function<void()> Poll) { FGuard.SetPoll(std::move(Poll)); }

    void Notification(TComponent *AComponent, TOperation Operation) override;

private:
    void Reset();
    void StartEngine();
    void Fail(const EScriptError &Error, bool Show);

    String FLanguage = "DelphiScript";
    String FScript;
    std::vector<std::shared_ptr<TScriptRoot>> FRoots;
    TScriptGuard FGuard;
    std::unique_ptr<TScriptEngine> FEngine;
    // A host started by StartHostEarly that has not run any script yet, and what it was started for.
    std::unique_ptr<TScriptEngine> FEarly;
    String FEarlyLanguage;
    uint64_t FEarlyMemoryLimit = 0;
    std::chrono::steady_clock::time_point FEarlyStarted;
    uint64_t FMemoryLimit = uint64_t(2) << 30;
    TScriptAbortCause FAbortCause = TScriptAbortCause::Stopped;
    bool FRunning = false;
    bool FFailed = false;
    bool FAborted = false;
    String FErrorMessage;
    int FErrorLine = 0;
};
