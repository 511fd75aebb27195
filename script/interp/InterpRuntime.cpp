/*
 * Runs a parsed program. A stack of frames holds the globals at the front and the running
 * routine's variables at the back. A name is resolved in this order: with objects, variables,
 * script routines, host objects and constants, then built-ins. Script routines run through Invoke,
 * where TFrameScope bounds both the number of nested calls and the total tree depth being run.
 * Built-ins go through CallNamed, which checks how many arguments they get. One Err object records
 * the last error noted.
 */
#include "InterpRuntime.h"

#include "platform/core/Colors.h"

namespace Interp {

namespace {
// Deep enough for real recursion, shallow enough for the thread's stack.
constexpr size_t MaxCallDepth = 200;
// The depths of the trees of all routines running at once (each routine's deepest nesting of
// statements and expressions), so deep routines calling each other stay within the stack too.
constexpr int MaxRunDepth = 12000;
}

void RaiseAt(int Line, const String &Message)
{
    throw EScriptError(Message, Line);
}

// ---- Built-in call arguments -----------------------------------------------------------------

TScriptValue TBuiltinCall::Arg(size_t Index) const
{
    // An argument past the end reads as an empty value. Each call evaluates the argument
    // expression again.
    return Index < FArgs.size() ? FArgs[Index]->Eval(Runtime) : TScriptValue();
}

void TBuiltinCall::Store(size_t Index, const TScriptValue &Value) const
{
    // at throws for an index past the arguments given. The value is assigned through the argument
    // expression itself.
    FArgs.at(Index)->Assign(Runtime, Value);
}

void TLibrary::Add(const String &Name, int MinArgs, int MaxArgs, std::function<TScriptValue(TBuiltinCall &)> Fn)
{
    // Names are stored in lower case, and adding a name again replaces the earlier entry. A
    // negative MaxArgs means there is no upper limit.
    Builtins[LowerCase(Name)] = TBuiltin{std::move(Fn), MinArgs, MaxArgs};
}

// ---- Value objects ---------------------------------------------------------------------------

TValueObject::TValueObject(String Name, std::map<String, TScriptValue> Members) : FName(std::move(Name))
{
    for (auto &[Key, Value] : Members) {
        // Lookup ignores case. FNames keeps the spelling given so that MemberNames can return it.
        // Keys that differ only in case collapse into one member.
        FNames[LowerCase(Key)] = Key;
        FMembers[LowerCase(Key)] = Value;
    }
}

bool TValueObject::HasMember(std::string_view Name) const
{
    return FMembers.count(LowerCase(Name)) != 0;
}

TScriptValue TValueObject::Get(std::string_view Name) const
{
    auto It = FMembers.find(LowerCase(Name));
    if (It == FMembers.end())
        throw EPropertyError(FName + " has no property named " + String(Name));
    return It->second;
}

void TValueObject::Set(std::string_view Name, const TScriptValue &Value)
{
    auto It = FMembers.find(LowerCase(Name));
    if (It == FMembers.end())
        throw EPropertyError(FName + " has no property named " + String(Name));
    // Set changes only existing members and never adds one.
    It->second = Value;
}

std::vector<String> TValueObject::MemberNames() const
{
    std::vector<String> Names;
    for (auto &[Key, Name] : FNames)
        Names.push_back(Name);
    return Names;
}

// ---- Runtime ---------------------------------------------------------------------------------

class TRuntime::TFrameScope {
public:
    TFrameScope(TRuntime &R, const TRoutine &Routine) : FR(R), FDepth(Routine.Depth)
    {
        // Both checks run before the push, so a refused call leaves nothing to undo. The global
        // frame counts toward the size, which allows 200 routine frames above it.
        if (R.FFrames.size() > MaxCallDepth)
            throw EScriptError("Stack overflow: routines nest deeper than " + IntToStr(MaxCallDepth), 0);
        // With main at depth 100 and a routine of depth 1000 recursing, eleven calls reach 11100.
        // The twelfth would reach 12100, which is above 12000, so it is refused.
        if (R.FRunDepth + FDepth > MaxRunDepth)
            throw EScriptError("Stack overflow: the routines running at once nest too deeply", 0);
        R.FFrames.push_back(std::make_unique<TFrame>());
        R.FFrames.back()->Routine = &Routine;
        R.FRunDepth += FDepth;
    }
    // The destructor runs even when the body throws, so the frame stack and the run depth stay
    // balanced.
    ~TFrameScope()
    {
        FR.FFrames.pop_back();
        FR.FRunDepth -= FDepth;
    }
    TFrame &Frame() { return *FR.FFrames.back(); }

private:
    TRuntime &FR;
    const int FDepth;
};

TRuntime::TRuntime(std::shared_ptr<const TProgram> Program, const TLibrary &Library, TScriptGuard &Guard)
    : FProgram(std::move(Program)), FLibrary(Library), FGuard(Guard), FRandom(0), FRunDepth(FProgram->MainDepth)
{
    // Routine pointers point into FProgram, which this runtime holds. A later routine with the
    // same key replaces an earlier one.
    for (const auto &R : FProgram->Routines)
        FRoutines[R->Key] = R.get();
    // The global frame, which sits at the front of the stack.
    FFrames.push_back(std::make_unique<TFrame>());
    FErr = std::make_shared<TValueObject>("Err", std::map<String, TScriptValue>{
                                                     {"Number", TScriptValue(0)},
                                                     {"Description", TScriptValue("")},
                                                     {"Line", TScriptValue(0)}});
}

void TRuntime::AddObject(const String &Name, std::shared_ptr<TScriptObject> Object)
{
    FObjects[LowerCase(Name)] = std::move(Object);
}

void TRuntime::RunMain()
{
    FProgram->Main.Exec(*this);
}

void TRuntime::CallByName(const String &Name)
{
    const TRoutine *Routine = FindRoutine(LowerCase(Name));
    if (!Routine)
        throw EScriptError("Unknown procedure: " + Name, 0);
    static const std::vector<PExpr> NoArgs;
    // No arguments are passed, so every parameter needs a default or Invoke raises. Errors report
    // the routine's own line.
    Invoke(*Routine, NoArgs, Routine->Line);
}

const TRoutine *TRuntime::FindRoutine(const String &Key) const
{
    auto It = FRoutines.find(Key);
    return It == FRoutines.end() ? nullptr : It->second;
}

std::shared_ptr<TScriptValue> TRuntime::Variable(const String &Key) const
{
    // Only the current frame and the global one are searched; the variables of callers further
    // down are not visible. At top level both are the same frame.
    const TFrame &Local = *FFrames.back();
    if (auto It = Local.Vars.find(Key); It != Local.Vars.end())
        return It->second;
    const TFrame &Global = *FFrames.front();
    if (auto It = Global.Vars.find(Key); It != Global.Vars.end())
        return It->second;
    return nullptr;
}

void TRuntime::Declare(const String &Key, TScriptValue Value)
{
    // This replaces the cell, so anyone still holding the old cell, such as a by-reference caller,
    // no longer shares it.
    FFrames.back()->Vars[Key] = std::make_shared<TScriptValue>(std::move(Value));
}

bool TRuntime::LookupWith(const String &Key, std::shared_ptr<TScriptObject> &Object) const
{
    const auto &With = FFrames.back()->With;
    // With objects are searched innermost first, and only in the current frame.
    for (auto It = With.rbegin(); It != With.rend(); ++It)
        if ((*It)->HasMember(Key)) {
            Object = *It;
            return true;
        }
    return false;
}

bool TRuntime::LookupConstant(const TName &Name, TScriptValue &Value) const
{
    // A host object registered as err shadows the built-in Err object.
    if (auto It = FObjects.find(Name.Key); It != FObjects.end()) {
        Value = TScriptValue(It->second);
        return true;
    }
    if (Name.Key == "err") {
        Value = TScriptValue(std::static_pointer_cast<TScriptObject>(FErr));
        return true;
    }
    if (auto It = FLibrary.Constants.find(Name.Key); It != FLibrary.Constants.end()) {
        Value = It->second;
        return true;
    }
    TColor Color;
    // Colour names are tried only for libraries that enable them, and only for keys starting with
    // cl.
    if (FLibrary.ColorConstants && Name.Key.starts_with("cl") && IdentToColor(Name.Key, Color)) {
        Value = TScriptValue(int64_t(Color));
        return true;
    }
    return false;
}

// Variables are looked up before routines. Inside a function, its own name is bound as a variable
// in Invoke, so reading that name gives the result so far rather than a recursive call.
TScriptValue TRuntime::Lookup(const TName &Name)
{
    std::shared_ptr<TScriptObject> WithObject;
    if (LookupWith(Name.Key, WithObject))
        return WithObject->Get(Name.Name);
    if (auto Cell = Variable(Name.Key))
        return *Cell;
    static const std::vector<PExpr> NoArgs;
    // A bare routine name is a call with no arguments.
    if (FindRoutine(Name.Key))
        return CallNamed(Name, NoArgs, Name.Line);
    TScriptValue Value;
    if (LookupConstant(Name, Value))
        return Value;
    if (FLibrary.Builtins.count(Name.Key))
        return CallNamed(Name, NoArgs, Name.Line);
    if (FLibrary.ImplicitVariables)
        return TScriptValue();
    RaiseAt(Name.Line, "Unknown identifier: " + Name.Name);
}

void TRuntime::Store(const TName &Name, const TScriptValue &Value)
{
    std::shared_ptr<TScriptObject> WithObject;
    if (LookupWith(Name.Key, WithObject))
        return WithObject->Set(Name.Name, Value);
    if (auto Cell = Variable(Name.Key)) {
        *Cell = Value;
        return;
    }
    // With implicit variables, assigning a new name declares it in the current frame, so inside a
    // routine it becomes a local. The name must not belong to a routine or a host object.
    if (FLibrary.ImplicitVariables && !FindRoutine(Name.Key) && !FObjects.count(Name.Key))
        return Declare(Name.Key, Value);
    RaiseAt(Name.Line, "Cannot assign to " + Name.Name);
}

TScriptValue TRuntime::CallNamed(const TName &Callee, const std::vector<PExpr> &Args, int Line)
{
    // Script routines come before built-ins, so a routine shadows a built-in with the same key.
    if (const TRoutine *Routine = FindRoutine(Callee.Key))
        return Invoke(*Routine, Args, Line);
    auto It = FLibrary.Builtins.find(Callee.Key);
    if (It == FLibrary.Builtins.end())
        RaiseAt(Line, "Unknown routine: " + Callee.Name);
    const TBuiltin &B = It->second;
    // For example, with MinArgs 1 and MaxArgs 2, three arguments raise an error.
    if (int(Args.size()) < B.MinArgs || (B.MaxArgs >= 0 && int(Args.size()) > B.MaxArgs))
        RaiseAt(Line, "Wrong number of arguments for " + Callee.Name);
    TBuiltinCall Call(*this, Args);
    TScriptValue Result = B.Fn(Call);
    // The guard is checked after each built-in, so an abort that is pending when a slow built-in
    // returns takes effect at once.
    CheckTime();
    return Result;
}

void TRuntime::CheckTime() const
{
    if (!FGuard.AbortReason().empty())
        FGuard.Abort();
}

TScriptValue TRuntime::Invoke(const TRoutine &Routine, const std::vector<PExpr> &Args, int Line)
{
    // Too many arguments are refused before any of them is evaluated.
    if (Args.size() > Routine.Params.size())
        RaiseAt(Line, "Too many arguments for " + Routine.Name);
    // Arguments are evaluated in the caller's frame, then bound in the new one.
    std::vector<std::shared_ptr<TScriptValue>> Cells;
    for (size_t I = 0; I < Routine.Params.size(); ++I) {
        const TParam &P = Routine.Params[I];
        std::shared_ptr<TScriptValue> Cell;
        if (I < Args.size()) {
            // A by-reference parameter shares the caller's cell when the argument yields one.
            // Otherwise, for an argument such as an expression, it gets a fresh cell holding a
            // copy of the value.
            if (P.ByRef)
                Cell = Args[I]->Reference(*this);
            if (!Cell)
                Cell = std::make_shared<TScriptValue>(Args[I]->Eval(*this));
        } else if (P.Default) {
            // A default is evaluated in the caller's frame on every call that omits the argument.
            Cell = std::make_shared<TScriptValue>(P.Default->Eval(*this));
        } else {
            RaiseAt(Line, "Not enough arguments for " + Routine.Name);
        }
        Cells.push_back(std::move(Cell));
    }
    // The frame is pushed only after all arguments are evaluated, so they see the caller's
    // variables.
    TFrameScope Scope(*this, Routine);
    TFrame &Frame = Scope.Frame();
    for (size_t I = 0; I < Cells.size(); ++I)
        Frame.Vars[Routine.Params[I].Key] = Cells[I];
    auto Result = std::make_shared<TScriptValue>();
    // The routine's name and, where the library enables it, result share one cell. It is bound
    // after the parameters, so it replaces a parameter with the same key. A procedure returns an
    // empty value.
    if (Routine.IsFunction) {
        Frame.Vars[Routine.Key] = Result;
        if (FLibrary.ResultVariable)
            Frame.Vars["result"] = Result;
    }
    Routine.Body.Exec(*this);
    // The value returned is the cell's contents once the body finishes.
    return *Result;
}

void TRuntime::PushWith(std::shared_ptr<TScriptObject> Object)
{
    // With objects belong to the current frame, so a called routine does not see its caller's.
    FFrames.back()->With.push_back(std::move(Object));
}

void TRuntime::PopWith()
{
    FFrames.back()->With.pop_back();
}

bool TRuntime::ResumeNext() const
{
    return FFrames.back()->ResumeNext;
}

void TRuntime::SetResumeNext(bool Value)
{
    FFrames.back()->ResumeNext = Value;
    // Turning resume-next off clears Err, setting Number 0 and an empty Description.
    if (!Value)
        NoteError(EScriptError("", 0));
}

void TRuntime::NoteError(const EScriptError &Error)
{
    // Number is 1 for any error that has a description and 0 otherwise.
    FErr->Set("Number", TScriptValue(Error.Description().empty() ? 0 : 1));
    FErr->Set("Description", TScriptValue(Error.Description()));
    FErr->Set("Line", TScriptValue(Error.Line()));
}

} // namespace Interp
