// Runs the tree of a DelphiScript or VBScript program: frames of variables, name lookup, routine
// calls, with-objects, error handling and the guard against runaway scripts.
#pragma once

#include "InterpAst.h"
#include "script/ScriptErrors.h"
#include "script/ScriptGuard.h"
#include "script/ScriptObject.h"

#include <functional>
#include <map>
#include <random>
#include <unordered_map>

namespace Interp {

class TRuntime;

// The arguments of a built-in routine: values on demand, and the expressions themselves for
// routines that write to them (Inc, Dec).
class TBuiltinCall {
public:
    TBuiltinCall(TRuntime &R, const std::vector<PExpr> &Args) : Runtime(R), FArgs(Args) {}
    TRuntime &Runtime;
    size_t Count() const { return FArgs.size(); }
    TScriptValue Arg(size_t Index) const;
    String Str(size_t Index) const { return Arg(Index).AsString(); }
    int64_t Int(size_t Index) const { return Arg(Index).AsInteger(); }
    double Float(size_t Index) const { return Arg(Index).AsFloat(); }
    void Store(size_t Index, const TScriptValue &Value) const;

private:
    const std::vector<PExpr> &FArgs;
};

struct TBuiltin {
    std::function<TScriptValue(TBuiltinCall &)> Fn;
    int MinArgs = 0, MaxArgs = 0;  // MaxArgs -1: any number
};

// What a language adds to the shared runtime.
struct TLibrary {
    std::unordered_map<String, TBuiltin> Builtins;       // by lower-case name
    std::unordered_map<String, TScriptValue> Constants;  // by lower-case name
    bool ImplicitVariables = false;  // assigning an unknown name declares it (VBScript)
    bool ResultVariable = false;     // functions return "Result" (DelphiScript)
    bool ColorConstants = true;      // clRed and the other colour names

    void Add(const String &Name, int MinArgs, int MaxArgs, std::function<TScriptValue(TBuiltinCall &)> Fn);
};

// A small object with fixed members: the error object of an exception handler.
class TValueObject : public TScriptObject {
public:
    TValueObject(String Name, std::map<String, TScriptValue> Members);
    String DisplayName() const override { return FName; }
    bool HasMember(std::string_view Name) const override;
    TScriptValue Get(std::string_view Name) const override;
    void Set(std::string_view Name, const TScriptValue &Value) override;
    std::vector<String> MemberNames() const override;
    std::vector<TScriptValue> Components() const override { return {}; }
    bool SameObject(const TScriptObject &Other) const override { return this == &Other; }

private:
    String FName;
    std::map<String, TScriptValue> FMembers;  // lower-case keys
    std::map<String, String> FNames;
};

class TRuntime {
public:
    TRuntime(std::shared_ptr<const TProgram> Program, const TLibrary &Library, TScriptGuard &Guard);

    void AddObject(const String &Name, std::shared_ptr<TScriptObject> Object);
    // Runs the global code once.
    void RunMain();
    // Calls a routine of the program by name with no arguments; EScriptError when there is none.
    void CallByName(const String &Name);

    // Used by the tree while it runs.
    TScriptValue Lookup(const TName &Name);
    void Store(const TName &Name, const TScriptValue &Value);
    std::shared_ptr<TScriptValue> Variable(const String &Key) const;
    void Declare(const String &Key, TScriptValue Value);
    TScriptValue CallNamed(const TName &Callee, const std::vector<PExpr> &Args, int Line);
    TScriptValue Invoke(const TRoutine &Routine, const std::vector<PExpr> &Args, int Line);
    void PushWith(std::shared_ptr<TScriptObject> Object);
    void PopWith();
    bool ResumeNext() const;
    void SetResumeNext(bool Value);
    // Records an error skipped by On Error Resume Next in the Err object.
    void NoteError(const EScriptError &Error);
    void PushHandled(const EScriptError &Error) { FHandled.push_back(Error); }
    void PopHandled() { FHandled.pop_back(); }
    const EScriptError *Handled() const { return FHandled.empty() ? nullptr : &FHandled.back(); }

    // Stops the call when Stop was pressed or the time is up. The guard reads the clock only every few
    // hundred statements; a built-in or a set may take long enough on its own to want it read at once.
    void CheckTime() const;

    const TLibrary &Library() const { return FLibrary; }
    TScriptGuard &Guard() { return FGuard; }
    std::mt19937 &Random() { return FRandom; }

private:
    struct TFrame {
        const TRoutine *Routine = nullptr;
        std::unordered_map<String, std::shared_ptr<TScriptValue>> Vars;
        std::vector<std::shared_ptr<TScriptObject>> With;
        bool ResumeNext = false;
    };
    class TFrameScope;

    const TRoutine *FindRoutine(const String &Key) const;
    bool LookupWith(const String &Key, std::shared_ptr<TScriptObject> &Object) const;
    bool LookupConstant(const TName &Name, TScriptValue &Value) const;

    std::shared_ptr<const TProgram> FProgram;
    const TLibrary &FLibrary;
    TScriptGuard &FGuard;
    std::unordered_map<String, const TRoutine *> FRoutines;
    std::unordered_map<String, std::shared_ptr<TScriptObject>> FObjects;
    std::vector<std::unique_ptr<TFrame>> FFrames;  // the first holds the globals
    std::vector<EScriptError> FHandled;
    std::shared_ptr<TValueObject> FErr;
    std::mt19937 FRandom;
    int FRunDepth;  // the depths of the running routines' trees, and of the global code
};

// Arrays longer than this are refused before they are made: the elements of an array declaration,
// a set constructor's ranges, the parts of Split.
constexpr int64_t MaxArrayLength = 1 << 20;

// An EScriptError with Line for any error a statement raised.
[[noreturn]] void RaiseAt(int Line, const String &Message);

} // namespace Interp
