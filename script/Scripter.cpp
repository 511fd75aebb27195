/*
 * Keeps a script's language, its text and its named objects, and starts a script process only when
 * a call needs one. That process serves later calls until the language or the script changes, a
 * call is aborted, or Close ends it. Each named object sits in a shared root, so the wrappers
 * handed to the engine see an object that AddObject replaces or that Notification clears.
 * CallProcedure marks the component as running for the length of the call, and Reset and Close
 * check that mark.
 */
#include "Scripter.h"

#include "ScriptProcess.h"

#include "platform/controls/Application.h"
#include "platform/core/Properties.h"

PLAKORA_PUBLISH(TDCScripter, P)
{
    P.String("Language", &TDCScripter::Language, &TDCScripter::SetLanguage);
}

TDCScripter::TDCScripter(TComponent *AOwner) : TComponent(AOwner) {}

TDCScripter::~TDCScripter()
{
    // The host is ended first, before the remaining members and the TComponent base are destroyed.
    FEngine.reset();
}

void TDCScripter::SetLanguage(const String &Value)
{
    if (Value != FLanguage) {
        FLanguage = Value;
        Reset();
    }
}

void TDCScripter::SetScript(const String &Value)
{
    if (Value != FScript) {
        FScript = Value;
        Reset();
    }
}

// Dropping FEngine ends its host process; the next CallProcedure starts a new one for the current
// language and script.
void TDCScripter::Reset()
{
    if (FRunning)
        throw EScriptError("The script cannot be changed while it runs", 0);
    FEngine.reset();
}

void TDCScripter::AddObject(const String &Name, TComponent *Object, std::function<bool(const TComponent *)> Hidden)
{
    std::shared_ptr<TScriptRoot> Root;
    // Names match case-insensitively, and an existing root is reused, so wrappers the engine
    // already holds see the new object.
    for (auto &R : FRoots)
        if (SameText(R->Name, Name))
            Root = R;
    if (!Root) {
        Root = std::make_shared<TScriptRoot>();
        Root->Name = Name;
        FRoots.push_back(Root);
    }
    Root->Object = Object;
    Root->Hidden = std::move(Hidden);
    if (Object)
        Object->FreeNotification(this);
    // A running engine learns of the object now; otherwise StartEngine registers every root when
    // it starts.
    if (FEngine)
        FEngine->AddObject(Name, std::make_shared<TComponentScriptObject>(Root));
}

void TDCScripter::Notification(TComponent *AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove)
        for (auto &R : FRoots)
            if (R->Object == AComponent)
                R->Object = nullptr;
}

namespace {

// A host waiting longer than this is not taken: the host counts a minute from its start for
// getting ready, and one that waited that long would be taken as crashed.
constexpr auto EarlyHostKept = std::chrono::seconds(20);

const String *KnownLanguage(const String &Language)
{
    const auto &Languages = ScriptLanguages();
    const auto Known = std::find_if(Languages.begin(), Languages.end(), [&](const String &L) { return SameText(L, Language); });
    // The pointer refers to the list's own spelling, so "vbscript" and "VBScript" choose the same
    // host and compare equal when an early host is matched.
    return Known == Languages.end() ? nullptr : &*Known;
}

} // namespace

void TDCScripter::StartHostEarly()
{
    if (FEngine || FEarly)
        return;
    const String *Known = KnownLanguage(FLanguage);
    if (!Known)
        return;
    try {
        FEarly = CreateScriptProcess(*Known, FGuard, FMemoryLimit);
        FEarlyLanguage = *Known;
        FEarlyMemoryLimit = FMemoryLimit;
        FEarlyStarted = std::chrono::steady_clock::now();
    } catch (const EScriptError &) {
        FEarly.reset(); // the start that needs a host reports why there is none
    }
}

void TDCScripter::StartEngine()
{
    const String *Known = KnownLanguage(FLanguage);
    if (!Known)
        throw EScriptSyntaxError("Unknown script language: " + FLanguage, 0);
    // Moving FEarly into a local means an early host is used at most once: one that does not match
    // is destroyed when this function returns, even if the new start throws.
    std::unique_ptr<TScriptEngine> Early = std::move(FEarly);
    if (Early && FEarlyLanguage == *Known && FEarlyMemoryLimit == FMemoryLimit
        && std::chrono::steady_clock::now() - FEarlyStarted < EarlyHostKept)
        FEngine = std::move(Early);
    else
        FEngine = CreateScriptProcess(*Known, FGuard, FMemoryLimit);
    // Every root is registered before Start, so the script's global code can already reach the
    // objects.
    for (auto &R : FRoots)
        FEngine->AddObject(R->Name, std::make_shared<TComponentScriptObject>(R));
    try {
        FEngine->Start(FScript);
    } catch (const EScriptSyntaxError &) {
        FEngine.reset();
        throw;
    } catch (const EScriptAbort &) {
        FEngine.reset();
        throw;
    }
}

void TDCScripter::Close()
{
    FEarly.reset();
    if (!FRunning) {
        FEngine.reset();
        return;
    }
    // Called from the running call's poll (Stop pressed): the script ends now, not once the
    // caller's message box is closed; the call unwinds as stopped.
    Stop();
    if (FEngine)
        FEngine->Interrupt();
}

void TDCScripter::Fail(const EScriptError &Error, bool Show)
{
    FErrorMessage = Error.Message();
    FErrorLine = Error.Line();
    // CallProcedure passes Show only for EScriptSyntaxError, so only a failed start is shown in a
    // box.
    if (Show)
        Application->MessageBox(FErrorMessage, String(), MB_OK | MB_ICONSTOP);
}

void TDCScripter::CallProcedure(const String &Name)
{
    if (FRunning)
        throw EScriptError("A script is already running", 0);
    FFailed = FAborted = false;
    FErrorMessage.clear();
    FErrorLine = 0;
    FRunning = true;
    // This guard clears FRunning on every way out of the call, exceptions included.
    struct TRunning {
        bool &Flag;
        ~TRunning() { Flag = false; }
    } Running{FRunning};
    FGuard.Begin();
    try {
        if (!FEngine)
            StartEngine();
        FEngine->Call(Name);
    } catch (const EScriptSyntaxError &E) {
        FFailed = true;
        Fail(E, true);
        throw;
    } catch (const EScriptAbort &E) {
        FFailed = FAborted = true;
        FAbortCause = E.Cause();
        // The script's process has ended; the next call starts it afresh.
        FEngine.reset();
        Fail(E, false);
        throw;
    } catch (const EScriptError &E) {
        Fail(E, false);
        throw;
    }
}
