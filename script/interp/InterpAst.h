// The tree that the DelphiScript and VBScript parsers build and one runtime executes. Both
// languages map onto the same expressions and statements; what differs between them (operators,
// short-circuit evaluation, by-reference defaults, built-ins) is decided by the parsers and
// the language's library, not by the runtime.
#pragma once

#include "script/ScriptValue.h"

#include <memory>
#include <vector>

namespace Interp {

class TRuntime;

// How a statement ends: normally, or by leaving a loop or the routine.
enum TFlow { flNormal, flBreak, flContinue, flExit };

struct TExpr {
    int Line = 0;
    int Depth = 1;  // levels of the tree from here down, which evaluating and freeing recurse through
    virtual ~TExpr() = default;
    virtual TScriptValue Eval(TRuntime &R) const = 0;
    // Stores Value where the expression refers to; the default refuses.
    virtual void Assign(TRuntime &R, const TScriptValue &Value) const;
    // The variable the expression names, for by-reference arguments; null when it is not one.
    virtual std::shared_ptr<TScriptValue> Reference(TRuntime &R) const { return nullptr; }
};
using PExpr = std::unique_ptr<TExpr>;

struct TStmt {
    int Line = 0;
    virtual ~TStmt() = default;
    virtual TFlow Exec(TRuntime &R) const = 0;
};
using PStmt = std::unique_ptr<TStmt>;

// ---- Expressions -----------------------------------------------------------------------------

struct TLiteral : TExpr {
    TScriptValue Value;
    TScriptValue Eval(TRuntime &R) const override { return Value; }
};

// An identifier: a variable, a member of a with-object, a routine called without arguments, a
// registered object or a constant of the language.
struct TName : TExpr {
    String Name;  // as written, for messages
    String Key;   // lower case
    TScriptValue Eval(TRuntime &R) const override;
    void Assign(TRuntime &R, const TScriptValue &Value) const override;
    std::shared_ptr<TScriptValue> Reference(TRuntime &R) const override;
};

struct TMember : TExpr {
    PExpr Object;
    String Name;
    TScriptValue Eval(TRuntime &R) const override;
    void Assign(TRuntime &R, const TScriptValue &Value) const override;
};

// Name(Args): a routine call, or an element of an array variable (VBScript's a(1)).
struct TCall : TExpr {
    PExpr Callee;  // a TName or a TMember
    std::vector<PExpr> Args;
    TScriptValue Eval(TRuntime &R) const override;
    void Assign(TRuntime &R, const TScriptValue &Value) const override;
};

// Target[Index]: an array element or a character of a string (from 1).
struct TIndex : TExpr {
    PExpr Target;
    std::vector<PExpr> Indexes;
    TScriptValue Eval(TRuntime &R) const override;
    void Assign(TRuntime &R, const TScriptValue &Value) const override;
};

// [a, b, c..d]: DelphiScript's open array and set constructor, an array of its elements.
struct TArrayLiteral : TExpr {
    std::vector<PExpr> Items;
    std::vector<PExpr> Highs;  // for each item, the end of its range or null
    TScriptValue Eval(TRuntime &R) const override;
    // Whether Value is one of the elements or lies in one of the ranges.
    bool Contains(TRuntime &R, const TScriptValue &Value) const;
};

// Value in [set]
struct TIn : TExpr {
    PExpr Value;
    std::unique_ptr<TArrayLiteral> Set;
    TScriptValue Eval(TRuntime &R) const override;
};

enum TUnaryOp { uoNegate, uoNot, uoPlus };

struct TUnary : TExpr {
    TUnaryOp Op = uoNegate;
    PExpr Operand;
    TScriptValue Eval(TRuntime &R) const override;
};

struct TBinary : TExpr {
    TScriptOp Op = opAdd;
    bool ShortCircuit = false;  // and/or stop at a decided boolean left operand
    bool Identity = false;      // VBScript's Is: the same object
    PExpr Left, Right;
    TScriptValue Eval(TRuntime &R) const override;
};

// ---- Statements ------------------------------------------------------------------------------

struct TBlock : TStmt {
    std::vector<PStmt> Body;
    TFlow Exec(TRuntime &R) const override;
};

struct TAssign : TStmt {
    PExpr Target, Value;
    TFlow Exec(TRuntime &R) const override;
};

// An expression used as a statement: a call, with or without arguments.
struct TCallStmt : TStmt {
    PExpr Call;
    TFlow Exec(TRuntime &R) const override;
};

struct TIf : TStmt {
    PExpr Condition;
    PStmt Then, Else;  // Else may be null
    TFlow Exec(TRuntime &R) const override;
};

// Every loop with a condition: while, repeat-until, do-loop in all its forms.
struct TLoop : TStmt {
    PExpr PreCondition, PostCondition;  // either may be null
    bool PreUntil = false, PostUntil = false;
    PStmt Body;
    TFlow Exec(TRuntime &R) const override;
};

struct TFor : TStmt {
    PExpr Variable, From, To, Step;  // Step null: 1, or -1 with Down
    bool Down = false;
    PStmt Body;
    TFlow Exec(TRuntime &R) const override;
};

struct TForEach : TStmt {
    PExpr Variable, Collection;
    PStmt Body;
    TFlow Exec(TRuntime &R) const override;
};

struct TCaseLabel {
    PExpr Low, High;                // High for ranges, else null
    std::unique_ptr<TScriptOp> Is;  // VBScript's Case Is > 5
};

struct TCaseBranch {
    std::vector<TCaseLabel> Labels;
    PStmt Body;
};

struct TCase : TStmt {
    PExpr Selector;
    std::vector<TCaseBranch> Branches;
    PStmt Else;
    TFlow Exec(TRuntime &R) const override;
};

struct TTry : TStmt {
    PStmt Body;
    PStmt Except;    // may be null
    String ErrorKey; // "on E: Exception do": the variable that holds the error, or ""
    PStmt Finally;   // may be null
    TFlow Exec(TRuntime &R) const override;
};

struct TWith : TStmt {
    std::vector<PExpr> Objects;
    PStmt Body;
    TFlow Exec(TRuntime &R) const override;
};

struct TJump : TStmt {
    TFlow Flow = flExit;
    TFlow Exec(TRuntime &R) const override { return Flow; }
};

struct TRaise : TStmt {
    PExpr Message;  // null: raise the error being handled again
    TFlow Exec(TRuntime &R) const override;
};

// Declares variables of the current routine (VBScript's Dim and ReDim, DelphiScript's var).
struct TDeclare : TStmt {
    struct TItem {
        String Key;
        std::vector<PExpr> Bounds;  // array upper bounds; none for a plain variable
        PExpr Initial;              // DelphiScript "var x: Integer = 5", typed defaults
    };
    std::vector<TItem> Items;
    bool Preserve = false;  // ReDim Preserve
    bool Redim = false;
    TFlow Exec(TRuntime &R) const override;
};

// VBScript's On Error Resume Next / On Error GoTo 0, and Err.Clear (ClearOnly).
struct TOnError : TStmt {
    bool ResumeNext = false;
    bool ClearOnly = false;
    TFlow Exec(TRuntime &R) const override;
};

// ---- Routines and programs -------------------------------------------------------------------

struct TParam {
    String Key;
    bool ByRef = false;
    PExpr Default;  // may be null
};

struct TRoutine {
    String Name, Key;
    bool IsFunction = false;
    int Line = 0;
    std::vector<TParam> Params;
    TBlock Body;  // declarations come first as TDeclare statements
    int Depth = 0;  // the deepest nesting of its statements and expressions
};

struct TProgram {
    std::vector<std::unique_ptr<TRoutine>> Routines;
    TBlock Main;  // global declarations and code, run once when the script starts
    int MainDepth = 0;
};

} // namespace Interp
