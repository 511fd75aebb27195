// What each node of the tree does when it runs.
#include "InterpRuntime.h"

namespace Interp {

namespace {

// Raises at Line, naming the value through What and adding its type name, unless V holds an
// object.
std::shared_ptr<TScriptObject> ObjectOf(const TScriptValue &V, int Line, const String &What)
{
    if (V.Kind() != svObject)
        RaiseAt(Line, What + " is not an object (" + V.TypeName() + ")");
    return V.AsObject();
}

// The element of Array at the given indexes, for reading or writing.
TScriptValue &Element(const TScriptValue &Array, const std::vector<TScriptValue> &Indexes, int Line)
{
    // Each index goes one nesting level deeper: for a(1, 2) the second index applies to the
    // element that the first one picked, and that element must itself be an array.
    const TScriptValue *Current = &Array;
    TScriptValue *Slot = nullptr;
    for (const TScriptValue &I : Indexes) {
        if (Current->Kind() != svArray)
            RaiseAt(Line, "Value is not an array");
        TScriptArray &Items = Current->AsArray();
        // Indexes are zero-based: with 3 items, 0 to 2 are valid, and 3 or -1 raise.
        const int64_t N = I.AsInteger();
        if (N < 0 || N >= int64_t(Items.size()))
            RaiseAt(Line, "Index " + IntToStr(N) + " is out of bounds");
        Slot = &Items[size_t(N)];
        Current = Slot;
    }
    // An empty index list leaves Slot null, so reaching here means there were no indexes.
    if (!Slot)
        RaiseAt(Line, "Missing index");
    return *Slot;
}

// Evaluates the expressions left to right and keeps that order in the result.
std::vector<TScriptValue> EvalAll(TRuntime &R, const std::vector<PExpr> &Exprs)
{
    std::vector<TScriptValue> Values;
    for (const PExpr &E : Exprs)
        Values.push_back(E->Eval(R));
    return Values;
}

// Null when E is anything other than a plain name.
const TName *AsName(const PExpr &E)
{
    return dynamic_cast<const TName *>(E.get());
}

} // namespace

// The default for expressions that cannot be assigned to; TName, TMember, TCall and TIndex
// override it.
void TExpr::Assign(TRuntime &R, const TScriptValue &Value) const
{
    RaiseAt(Line, "Cannot assign to this expression");
}

// ---- Expressions -----------------------------------------------------------------------------

TScriptValue TName::Eval(TRuntime &R) const
{
    return R.Lookup(*this);
}

void TName::Assign(TRuntime &R, const TScriptValue &Value) const
{
    R.Store(*this, Value);
}

// The runtime's cell for the name; callers here test the result for null before using it.
std::shared_ptr<TScriptValue> TName::Reference(TRuntime &R) const
{
    return R.Variable(Key);
}

TScriptValue TMember::Eval(TRuntime &R) const
{
    // Evaluates the object first, then reads the member; the message names the member, as in "The
    // value before .Caption is not an object".
    return ObjectOf(Object->Eval(R), Line, "The value before ." + Name)->Get(Name);
}

void TMember::Assign(TRuntime &R, const TScriptValue &Value) const
{
    ObjectOf(Object->Eval(R), Line, "The value before ." + Name)->Set(Name, Value);
}

// Only a plain name can be called, and a member call such as x.Foo() is refused by name. A name
// that holds an array is indexed instead, so a(2) reads an element; any other name goes to
// CallNamed with the arguments still unevaluated, leaving the callee to decide how to use them.
TScriptValue TCall::Eval(TRuntime &R) const
{
    const TName *Name = AsName(Callee);
    if (!Name) {
        auto *M = dynamic_cast<const TMember *>(Callee.get());
        RaiseAt(Line, "Method " + (M ? M->Name : String("call")) + " is not available to scripts");
    }
    if (auto Cell = R.Variable(Name->Key); Cell && Cell->Kind() == svArray)
        return Element(*Cell, EvalAll(R, Args), Line);
    return R.CallNamed(*Name, Args, Line);
}

// a(2) = x writes an element of the array variable a; a member call, or a name that is not an
// array variable, raises.
void TCall::Assign(TRuntime &R, const TScriptValue &Value) const
{
    const TName *Name = AsName(Callee);
    auto Cell = Name ? R.Variable(Name->Key) : nullptr;
    if (!Cell || Cell->Kind() != svArray)
        RaiseAt(Line, "Cannot assign to a routine call");
    Element(*Cell, EvalAll(R, Args), Line) = Value;
}

// A string with a single index yields one character, counting from 1: 'abc'[2] gives 'b'. Every
// other base is read as an array with zero-based indexes.
TScriptValue TIndex::Eval(TRuntime &R) const
{
    const TScriptValue Base = Target->Eval(R);
    if (Base.Kind() == svString && Indexes.size() == 1) {
        const String S = Base.AsString();
        const int64_t I = Indexes[0]->Eval(R).AsInteger();
        if (I < 1 || I > int64_t(S.size()))
            RaiseAt(Line, "Index " + IntToStr(I) + " is out of bounds");
        return TScriptValue(String(1, S[size_t(I - 1)]));
    }
    return Element(Base, EvalAll(R, Indexes), Line);
}

// For strings, the character is replaced in a copy, and the new string is assigned back through
// Target: s[1] := 'X' on 'abc' stores 'Xbc'. The value must be exactly one character long, or the
// out-of-bounds message is raised.
void TIndex::Assign(TRuntime &R, const TScriptValue &Value) const
{
    const TScriptValue Base = Target->Eval(R);
    if (Base.Kind() == svString && Indexes.size() == 1) {
        String S = Base.AsString();
        const int64_t I = Indexes[0]->Eval(R).AsInteger();
        const String C = Value.AsString();
        if (I < 1 || I > int64_t(S.size()) || C.size() != 1)
            RaiseAt(Line, "Index " + IntToStr(I) + " is out of bounds");
        S[size_t(I - 1)] = C[0];
        Target->Assign(R, TScriptValue(S));
        return;
    }
    Element(Base, EvalAll(R, Indexes), Line) = Value;
}

// Items without a High are single values, and items with one add every integer from Low to High:
// [1, 3..5] gives 1, 3, 4, 5. A range whose High is below Low adds nothing.
TScriptValue TArrayLiteral::Eval(TRuntime &R) const
{
    TScriptArray Values;
    for (size_t I = 0; I < Items.size(); ++I) {
        if (!Highs[I]) {
            Values.push_back(Items[I]->Eval(R));
            continue;
        }
        const int64_t Low = Items[I]->Eval(R).AsInteger(), High = Highs[I]->Eval(R).AsInteger();
        if (High < Low)
            continue;
        // The whole set stays within the array bound; counted without overflow for any two ends.
        const uint64_t Span = uint64_t(High) - uint64_t(Low);
        // Span is one less than the count: Low -2 and High 3 give Span 5 and six values.
        if (Span >= uint64_t(MaxArrayLength) || Values.size() + Span >= uint64_t(MaxArrayLength))
            RaiseAt(Line, "Range too large");
        for (uint64_t K = 0; K <= Span; ++K)
            Values.emplace_back(int64_t(uint64_t(Low) + K));
        // The time limit is checked after each expanded range.
        R.CheckTime();
    }
    return TScriptValue::Array(std::move(Values));
}

// Tests membership without building the array, so x in [1..1000000] costs two comparisons. Items
// are evaluated in order, and the search stops at the first match.
bool TArrayLiteral::Contains(TRuntime &R, const TScriptValue &Value) const
{
    for (size_t I = 0; I < Items.size(); ++I) {
        if (!Highs[I]) {
            if (ScriptEquals(Value, Items[I]->Eval(R)))
                return true;
        } else if (ScriptCompare(Value, Items[I]->Eval(R)) >= 0 && ScriptCompare(Value, Highs[I]->Eval(R)) <= 0) {
            return true;
        }
    }
    return false;
}

TScriptValue TIn::Eval(TRuntime &R) const
{
    return TScriptValue(Set->Contains(R, Value->Eval(R)));
}

TScriptValue TUnary::Eval(TRuntime &R) const
{
    const TScriptValue V = Operand->Eval(R);
    switch (Op) {
    case uoNegate:
        return ScriptNegate(V);
    case uoNot:
        return ScriptNot(V);
    // Any other operator returns the operand unchanged.
    default:
        return V;
    }
}

TScriptValue TBinary::Eval(TRuntime &R) const
{
    const TScriptValue A = Left->Eval(R);
    // Short-circuits only when the left value is Boolean: False and ... gives False, and True or
    // ... gives True, without evaluating Right. A left value of another kind evaluates both sides.
    if (ShortCircuit && A.Kind() == svBoolean) {
        if (Op == opAnd && !A.AsBoolean())
            return TScriptValue(false);
        if (Op == opOr && A.AsBoolean())
            return TScriptValue(true);
    }
    const TScriptValue B = Right->Eval(R);
    // Two objects are compared with SameObject. Any other pair is true only when both values have
    // the same kind and the left one is empty.
    if (Identity) {
        if (A.Kind() == svObject && B.Kind() == svObject)
            return TScriptValue(A.AsObject()->SameObject(*B.AsObject()));
        return TScriptValue(A.Kind() == B.Kind() && A.IsEmpty());
    }
    return ScriptBinary(Op, A, B);
}

// ---- Statements ------------------------------------------------------------------------------

TFlow TBlock::Exec(TRuntime &R) const
{
    // The guard is checked before every statement. A flow other than normal ends the block and is
    // passed up. EScriptAbort always propagates, while script errors are recorded with NoteError
    // and skipped only when resume-next is on.
    for (const PStmt &S : Body) {
        R.Guard().Check();
        try {
            const TFlow Flow = S->Exec(R);
            if (Flow != flNormal)
                return Flow;
        } catch (const EScriptAbort &) {
            throw;
        } catch (const EScriptError &E) {
            if (!R.ResumeNext())
                throw;
            R.NoteError(E);
        } catch (const std::exception &E) {
            // Errors of the object model and the value conversions get the statement's line.
            const EScriptError Error(E.what(), S->Line);
            if (!R.ResumeNext())
                throw Error;
            R.NoteError(Error);
        }
    }
    return flNormal;
}

// The value is evaluated before the target expression is used.
TFlow TAssign::Exec(TRuntime &R) const
{
    Target->Assign(R, Value->Eval(R));
    return flNormal;
}

TFlow TCallStmt::Exec(TRuntime &R) const
{
    Call->Eval(R);
    return flNormal;
}

TFlow TIf::Exec(TRuntime &R) const
{
    if (Condition->Eval(R).AsBoolean())
        return Then ? Then->Exec(R) : flNormal;
    return Else ? Else->Exec(R) : flNormal;
}

// Handles both pre-tested and post-tested loops, which stop when the condition equals its Until
// flag: a while loop has PreUntil false, and an until loop stops on true. Break ends only this
// loop and Exit passes up; any other flow goes on to the post-condition.
TFlow TLoop::Exec(TRuntime &R) const
{
    while (true) {
        R.Guard().Check();
        if (PreCondition && PreCondition->Eval(R).AsBoolean() == PreUntil)
            return flNormal;
        const TFlow Flow = Body ? Body->Exec(R) : flNormal;
        if (Flow == flBreak)
            return flNormal;
        if (Flow == flExit)
            return Flow;
        if (PostCondition && PostCondition->Eval(R).AsBoolean() == PostUntil)
            return flNormal;
    }
}

// From, To and Step are each evaluated once, before the first pass. The sign of the step sets the
// direction, and without Step, Down means -1. For 1 to 3, the loop assigns 1, 2 and 3, then 4, and
// leaves.
TFlow TFor::Exec(TRuntime &R) const
{
    TScriptValue Current = From->Eval(R);
    const TScriptValue Last = To->Eval(R);
    const TScriptValue Increment = Step ? Step->Eval(R) : TScriptValue(int64_t(Down ? -1 : 1));
    const bool Descending = ScriptCompare(Increment, TScriptValue(0)) < 0;
    while (true) {
        R.Guard().Check();
        const int Order = ScriptCompare(Current, Last);
        if (Descending ? Order < 0 : Order > 0) {
            // Like VBScript, leave the variable one step past the end.
            Variable->Assign(R, Current);
            return flNormal;
        }
        Variable->Assign(R, Current);
        const TFlow Flow = Body ? Body->Exec(R) : flNormal;
        if (Flow == flBreak)
            return flNormal;
        if (Flow == flExit)
            return Flow;
        // ScriptBinary does the addition, so float steps such as 0.5 work as well.
        Current = ScriptBinary(opAdd, Current, Increment);
    }
}

// The items are gathered into Items before the first pass, so the count and order of visits are
// fixed before the body runs.
TFlow TForEach::Exec(TRuntime &R) const
{
    const TScriptValue Source = Collection->Eval(R);
    std::vector<TScriptValue> Items;
    if (Source.Kind() == svArray)
        Items = Source.AsArray();
    else if (Source.Kind() == svObject)
        Items = Source.AsObject()->Components();
    else
        RaiseAt(Line, "For Each needs an array or an object");
    for (const TScriptValue &Item : Items) {
        R.Guard().Check();
        Variable->Assign(R, Item);
        const TFlow Flow = Body ? Body->Exec(R) : flNormal;
        if (Flow == flBreak)
            return flNormal;
        if (Flow == flExit)
            return Flow;
    }
    return flNormal;
}

// Branches, and the labels within each, are tried in order, and the first match runs its body and
// nothing else. Labels are evaluated only when they are reached. An Is label applies its operator
// to the selector and the label value, a label with High tests an inclusive range, and any other
// label tests equality.
TFlow TCase::Exec(TRuntime &R) const
{
    const TScriptValue Value = Selector->Eval(R);
    for (const TCaseBranch &B : Branches)
        for (const TCaseLabel &L : B.Labels) {
            bool Match;
            if (L.Is)
                Match = ScriptBinary(*L.Is, Value, L.Low->Eval(R)).AsBoolean();
            else if (L.High)
                Match = ScriptCompare(Value, L.Low->Eval(R)) >= 0 && ScriptCompare(Value, L.High->Eval(R)) <= 0;
            else
                Match = ScriptEquals(Value, L.Low->Eval(R));
            if (Match)
                return B.Body ? B.Body->Exec(R) : flNormal;
        }
    return Else ? Else->Exec(R) : flNormal;
}

// An abort passes straight through, with no handler or finally part run for it. Without Except,
// the finally part runs and the error is rethrown. With Except, the error can be bound to ErrorKey
// as an object with Message and ClassName. It is pushed so that a bare raise inside the handler
// can rethrow it, and popped on every path.
TFlow TTry::Exec(TRuntime &R) const
{
    TFlow Flow = flNormal;
    try {
        Flow = Body->Exec(R);
    } catch (const EScriptAbort &) {
        throw;
    } catch (const EScriptError &E) {
        if (!Except) {
            if (Finally)
                Finally->Exec(R);
            throw;
        }
        if (!ErrorKey.empty())
            R.Declare(ErrorKey, TScriptValue(std::make_shared<TValueObject>(
                                    "Exception", std::map<String, TScriptValue>{
                                                     {"Message", TScriptValue(E.Description())},
                                                     {"ClassName", TScriptValue("Exception")}})));
        R.PushHandled(E);
        try {
            Flow = Except->Exec(R);
        } catch (...) {
            R.PopHandled();
            throw;
        }
        R.PopHandled();
    }
    if (Finally) {
        // A break or exit from the finally part takes the place of the body's flow.
        const TFlow After = Finally->Exec(R);
        if (After != flNormal)
            return After;
    }
    return Flow;
}

TFlow TWith::Exec(TRuntime &R) const
{
    // Counts only the subjects actually pushed, so a throw partway through pops exactly those.
    size_t Pushed = 0;
    try {
        for (const PExpr &E : Objects) {
            R.PushWith(ObjectOf(E->Eval(R), Line, "The subject of with"));
            ++Pushed;
        }
        const TFlow Flow = Body ? Body->Exec(R) : flNormal;
        for (; Pushed; --Pushed)
            R.PopWith();
        return Flow;
    } catch (...) {
        for (; Pushed; --Pushed)
            R.PopWith();
        throw;
    }
}

TFlow TRaise::Exec(TRuntime &R) const
{
    if (Message)
        RaiseAt(Line, Message->Eval(R).AsString());
    // A bare raise rethrows the error that the innermost active handler pushed.
    if (const EScriptError *E = R.Handled())
        throw *E;
    RaiseAt(Line, "Re-raising outside an exception handler");
}

// Plain items are declared with their initial value, or with an empty value when none is given.
TFlow TDeclare::Exec(TRuntime &R) const
{
    for (const TItem &Item : Items) {
        if (Item.Bounds.empty()) {
            R.Declare(Item.Key, Item.Initial ? Item.Initial->Eval(R) : TScriptValue());
            continue;
        }
        // Dimensions from the last inwards, so each element of the outer array gets its own copy.
        TScriptValue Value = Item.Initial ? Item.Initial->Eval(R) : TScriptValue();
        int64_t Total = 1;
        for (auto It = Item.Bounds.rbegin(); It != Item.Bounds.rend(); ++It) {
            // Every level is made, so an empty dimension does not make the others free.
            const int64_t Upper = (*It)->Eval(R).AsInteger();
            // Upper is the highest index, so -1 makes an empty dimension. Total multiplies the
            // sizes, counting an empty dimension as 1: bounds (2, 3) give 4 first, then 12, and a
            // 3-element array of 4-element arrays.
            if (Upper < -1 || Upper >= MaxArrayLength || (Total *= std::max<int64_t>(Upper + 1, 1)) > MaxArrayLength)
                RaiseAt(Line, "Array size out of range");
            TScriptArray Items;
            for (int64_t I = 0; I <= Upper; ++I)
                Items.push_back(Value.Kind() == svArray ? TScriptValue::Array(Value.AsArray()) : Value);
            Value = TScriptValue::Array(std::move(Items));
        }
        auto Old = R.Variable(Item.Key);
        // Preserve copies only the outermost elements, up to the shorter length: an old array of 5
        // and a new one of 3 keep the first 3.
        if (Preserve && Old && Old->Kind() == svArray) {
            TScriptArray &Kept = Old->AsArray();
            TScriptArray &Fresh = Value.AsArray();
            for (size_t I = 0; I < Kept.size() && I < Fresh.size(); ++I)
                Fresh[I] = Kept[I];
        }
        // Redim writes into the existing cell, so anything holding that cell sees the new array;
        // otherwise a new variable is declared.
        if (Redim && Old)
            *Old = Value;
        else
            R.Declare(Item.Key, Value);
    }
    return flNormal;
}

TFlow TOnError::Exec(TRuntime &R) const
{
    if (ClearOnly)
        R.NoteError(EScriptError("", 0));
    else
        R.SetResumeNext(ResumeNext);
    return flNormal;
}

} // namespace Interp
