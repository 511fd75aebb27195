// VBScript: a recursive-descent parser over line-oriented tokens; each function opens with the
// rule it reads. Statements end at a line end or ':'.
#include "InterpParser.h"

#include "script/ScriptErrors.h"

#include <algorithm>

namespace Interp {

namespace {

// expr  -> xor;  xor -> or {'xor' or};  or -> and {'or' and};  and -> not {'and' not}
// not   -> 'not' not | comparison;  comparison -> concat {relop concat | 'is' concat}
// concat -> add {'&' add};  add -> mod {('+'|'-') mod};  mod -> intdiv {'mod' intdiv}
// intdiv -> mul {'\' mul};  mul -> unary {('*'|'/') unary};  unary -> ('-'|'+') unary | power
// power -> primary {'^' primary}
constexpr int ComparisonLevel = 4;
const TBinaryOperator BinaryOperators[] = {
    {"xor", 0, opXor},  {"or", 1, opOr},  {"and", 2, opAnd},
    {"=", ComparisonLevel, opEqual},      {"<>", ComparisonLevel, opNotEqual},
    {"<=", ComparisonLevel, opLessEqual}, {">=", ComparisonLevel, opGreaterEqual},
    {"<", ComparisonLevel, opLess},       {">", ComparisonLevel, opGreater},
    {"is", ComparisonLevel, opEqual /* unused */, ofIdentity},
    {"&", 5, opConcat},  {"+", 6, opAdd},  {"-", 6, opSub},  {"mod", 7, opMod},  {"\\", 8, opIntDiv},
    {"*", 9, opMul},  {"/", 9, opDivide},  {"^", 11, opPower},
};
// 'not' sits at 3, between 'and' and the comparisons, so 'Not a = b' reads as Not (a = b). Unary
// '-' sits at 10, above '*' and below '^', so '-2 ^ 2' reads as -(2 ^ 2).
const TPrefixOperator PrefixOperators[] = {{"not", 3, uoNot}, {"-", 10, uoNegate}, {"+", 10, uoPlus}};
const TOperatorTable Operators{BinaryOperators, PrefixOperators};

class TVBProgramParser : public TProgramParser {
public:
    // The whole text is lexed up front; line ends survive as lkNewLine tokens because the grammar
    // needs them to end statements.
    explicit TVBProgramParser(const String &Text) : TProgramParser(LexVB(Text), Operators) {}

    // program -> {sub | function | 'option' 'explicit' | statement}
    std::shared_ptr<const TProgram> Program()
    {
        auto P = std::make_shared<TProgram>();
        while (true) {
            SkipSeparators();
            if (Peek().Kind == lkEnd) {
                // Global statements parsed after the last routine still count toward the depth of
                // the global code; Routine folds in what came before it in the same way.
                P->MainDepth = std::max(P->MainDepth, TakeDeepest());
                return P;
            }
            // Only the word before Sub or Function is dropped here; 'Public x' at the top level
            // goes on to Statement and then Dim.
            if ((Is("public") || Is("private")) && (Peek(1).Key == "sub" || Peek(1).Key == "function"))
                Next();
            if (Is("sub") || Is("function")) {
                Routine(*P);
            } else if (Accept("option")) {
                Expect("explicit");
                EndOfStatement();
            } else {
                P->Main.Body.push_back(Statement());
                EndOfStatement();
            }
        }
    }

private:
    // Separators are consumed only here, never by EndOfStatement, so 'a = 1 :: b = 2' and blank
    // lines are both accepted.
    void SkipSeparators()
    {
        while (Peek().Kind == lkNewLine || Is(":"))
            Next();
    }

    bool AtEndOfStatement() const { return Peek().Kind == lkNewLine || Peek().Kind == lkEnd || Is(":"); }

    // This only checks the next token and leaves it in place. For example, 'x = 1 y = 2' stops
    // here, because 'y' follows a complete assignment.
    void EndOfStatement()
    {
        if (!AtEndOfStatement())
            Fail("End of statement expected but " + Describe(Peek()) + " found");
    }

    // routine -> ('sub'|'function') name ['(' params ')'] NL block 'end' ('sub'|'function')
    void Routine(TProgram &P)
    {
        // The nesting seen in global code before this routine is taken now, so that it is not
        // counted into the routine's own Depth.
        P.MainDepth = std::max(P.MainDepth, TakeDeepest());
        auto R = std::make_unique<TRoutine>();
        R->IsFunction = Is("function");
        // The keyword is kept so the closing words must match; 'Sub F ... End Function' fails at
        // Expect(Kind).
        const String Kind = R->IsFunction ? "function" : "sub";
        R->Line = Next().Line;
        R->Name = ExpectIdent();
        R->Key = LowerCase(R->Name);
        if (Accept("(")) {
            if (!Is(")"))
                do {
                    const bool ByVal = Accept("byval");
                    Accept("byref");
                    // The second field is true unless ByVal was written, so parameters without a
                    // marker, and those marked ByRef, are by reference.
                    R->Params.push_back(TParam{LowerCase(ExpectIdent()), !ByVal, nullptr});
                    // 'a()' marks an array parameter; the parentheses are accepted and nothing is
                    // recorded.
                    if (Accept("("))
                        Expect(")");
                } while (Accept(","));
            Expect(")");
        }
        EndOfStatement();
        R->Body.Body = std::move(Block()->Body);
        Expect("end");
        Expect(Kind);
        EndOfStatement();
        R->Depth = TakeDeepest();
        auto Same = [&R](const auto &Other) { return Other->Key == R->Key; };
        // Names are compared by their lower-case key, so 'Foo' and 'FOO' clash. The clash is only
        // found after the whole routine has been parsed, and the error reports the header's line.
        if (std::any_of(P.Routines.begin(), P.Routines.end(), Same))
            throw EScriptSyntaxError("Name redefined: " + R->Name, R->Line);
        P.Routines.push_back(std::move(R));
    }

    // block -> {statement NL} up to 'end', 'else', 'elseif', 'case', 'next', 'loop' or 'wend'
    std::unique_ptr<TBlock> Block()
    {
        auto B = Make<TBlock>();
        while (true) {
            SkipSeparators();
            // Block stops before a closing word without consuming it; each caller Expects the word
            // it needs, so a stray 'Loop' inside an If fails at Expect("end").
            if (Peek().Kind == lkEnd || AtBlockEnd())
                return B;
            B->Body.push_back(Statement());
            EndOfStatement();
        }
    }

    bool AtBlockEnd() const
    {
        static const char *const Words[] = {"end", "else", "elseif", "case", "next", "loop", "wend"};
        return std::any_of(std::begin(Words), std::end(Words), [this](const char *W) { return Is(W); });
    }

    // statement -> dim | redim | const | if | select | for | do | while | exit | on error | call
    //            | set target '=' expr | target '=' expr | name [args]
    PStmt Statement()
    {
        // Lives until the statement and everything inside it is parsed, so enclosed blocks count
        // as deeper nesting.
        TNest Nest(*this);
        if (Is("dim") || Is("redim") || Is("public") || Is("private"))
            return Dim();
        if (Is("const"))
            return Const();
        if (Is("if"))
            return If();
        if (Is("select"))
            return Select();
        if (Is("for"))
            return For();
        if (Is("do"))
            return Do();
        if (Is("while"))
            return While();
        if (Is("exit"))
            return Exit();
        if (Is("on"))
            return OnError();
        if (Accept("call"))
            return CallStatement(Designator());
        // 'Set' is optional and discarded: 'Set x = y' and 'x = y' build the same assignment.
        Accept("set");
        const int Line = Peek().Line;
        PExpr Target = Designator();
        // At statement level the first '=' is assignment. The right side is a full expression, so
        // 'a = b = c' stores the result of comparing b with c.
        if (Accept("=")) {
            auto A = std::make_unique<TAssign>();
            A->Line = Line;
            A->Target = std::move(Target);
            A->Value = Expression();
            return A;
        }
        // Only the bare name Err, in any case, turns .Raise and .Clear into statements; Err.Clear
        // becomes an error-handling node that only clears.
        if (auto *M = dynamic_cast<TMember *>(Target.get()); M && IsErr(*M->Object)) {
            if (SameText(M->Name, "Raise"))
                return ErrRaise(Line);
            if (SameText(M->Name, "Clear")) {
                auto S = std::make_unique<TOnError>();
                S->Line = Line;
                S->ClearOnly = true;
                return S;
            }
        }
        return CallStatement(std::move(Target));
    }

    static bool IsErr(const TExpr &E)
    {
        auto *N = dynamic_cast<const TName *>(&E);
        return N && N->Key == "err";
    }

    // A call without parentheses takes the rest of the statement as its arguments.
    PStmt CallStatement(PExpr Target)
    {
        const int Line = Target->Line;
        // Stopping at 'else' keeps 'If c Then Foo Else Bar' from reading Else as an argument of
        // Foo.
        if (!AtEndOfStatement() && !Is("else")) {
            auto C = std::make_unique<TCall>();
            C->Line = Line;
            C->Callee = Adopt(*C, std::move(Target));
            do
                C->Args.push_back(Adopt(*C, Expression()));
            while (Accept(","));
            Target = std::move(C);
        }
        // After wrapping, only a name or a call may stand alone as a statement.
        if (!dynamic_cast<TName *>(Target.get()) && !dynamic_cast<TCall *>(Target.get()))
            Fail("Statement expected but expression found");
        auto S = std::make_unique<TCallStmt>();
        S->Line = Line;
        S->Call = std::move(Target);
        return S;
    }

    // Err.Raise number [, source [, description]]
    PStmt ErrRaise(int Line)
    {
        auto S = std::make_unique<TRaise>();
        S->Line = Line;
        std::vector<PExpr> Args;
        do
            Args.push_back(Is(",") ? nullptr : Expression());
        while (Accept(","));
        // The description becomes the message. Without one, the message is 'Error ' joined to the
        // number, so Err.Raise 13 gives 'Error 13'. The source argument is parsed but not kept.
        if (Args.size() >= 3 && Args[2])
            S->Message = std::move(Args[2]);
        else if (!Args.empty() && Args[0])
            S->Message = Binary(opConcat, Literal(TScriptValue("Error ")), std::move(Args[0]), Line);
        else
            Fail("Err.Raise needs an error number");
        return S;
    }

    // dim -> ('dim'|'redim' ['preserve']) name ['(' [bounds] ')'] {',' ...}
    PStmt Dim()
    {
        auto D = Make<TDeclare>();
        D->Redim = Accept("redim");
        if (!D->Redim && !Accept("dim"))
            Next();  // Public or Private at the top level
        // 'Preserve' is looked for only after ReDim.
        D->Preserve = D->Redim && Accept("preserve");
        do {
            TDeclare::TItem Item;
            Item.Key = LowerCase(ExpectIdent());
            if (Accept("(")) {
                if (!Is(")"))
                    do
                        Item.Bounds.push_back(Expression());
                    while (Accept(","));
                Expect(")");
                // 'Dim a()' starts as an empty array; 'Dim a(2, 3)' keeps two bound expressions
                // and no initial value.
                if (Item.Bounds.empty())
                    Item.Initial = Literal(TScriptValue::Array({}));
            }
            D->Items.push_back(std::move(Item));
        } while (Accept(","));
        return D;
    }

    // const -> 'const' name '=' expr {',' name '=' expr}
    PStmt Const()
    {
        auto D = Make<TDeclare>();
        Expect("const");
        do {
            TDeclare::TItem Item;
            Item.Key = LowerCase(ExpectIdent());
            Expect("=");
            Item.Initial = Expression();
            D->Items.push_back(std::move(Item));
        } while (Accept(","));
        return D;
    }

    // if -> 'if' expr 'then' (NL block {'elseif' expr 'then' NL block} ['else' NL block] 'end' 'if'
    //                        | statements ['else' statements])
    PStmt If()
    {
        auto S = Make<TIf>();
        // ElseIf re-enters here: each ElseIf becomes a new If nested in the Else of the one before
        // it.
        if (!Accept("if"))
            Expect("elseif");
        S->Condition = Expression();
        Expect("then");
        // Anything on the same line after Then selects the single-line form, as in 'If x Then y =
        // 1 : z = 2 Else w = 3'.
        if (Peek().Kind != lkNewLine)
            return SingleLineIf(std::move(S));
        S->Then = Block();
        if (Is("elseif")) {
            TNest Nest(*this);  // the next If sits in this one's Else
            S->Else = If();
            // The innermost If of an ElseIf chain consumes the single 'End If', so the outer ones
            // return without expecting it.
            return S;
        }
        if (Accept("else"))
            S->Else = Block();
        Expect("end");
        Expect("if");
        return S;
    }

    std::unique_ptr<TIf> SingleLineIf(std::unique_ptr<TIf> S)
    {
        S->Then = InlineStatements();
        if (Accept("else"))
            S->Else = InlineStatements();
        return S;
    }

    // statements on the rest of the line, separated by ':'
    PStmt InlineStatements()
    {
        auto B = Make<TBlock>();
        do {
            // In a do-while, continue jumps to the Accept(":") test. An empty slot is therefore
            // skipped, and a branch can be empty, as the Then in 'If a Then Else b'.
            if (AtEndOfStatement() || Is("else"))
                continue;
            B->Body.push_back(Statement());
        } while (Accept(":"));
        return B;
    }

    // select -> 'select' 'case' expr NL {'case' labels NL block} ['case' 'else' NL block] 'end' 'select'
    PStmt Select()
    {
        auto S = Make<TCase>();
        Expect("select");
        Expect("case");
        S->Selector = Expression();
        // Line ends after the selector are skipped. A statement placed before the first Case
        // leaves the loop unentered, and Expect("end") then fails.
        SkipSeparators();
        while (Accept("case")) {
            if (Accept("else")) {
                S->Else = Block();
                // Case Else must come last; a Case after it fails at Expect("end").
                break;
            }
            TCaseBranch B;
            do
                B.Labels.push_back(CaseLabel());
            while (Accept(","));
            B.Body = Block();
            S->Branches.push_back(std::move(B));
        }
        Expect("end");
        Expect("select");
        return S;
    }

    // label -> 'is' relop expr | expr ['to' expr]
    TCaseLabel CaseLabel()
    {
        TCaseLabel L;
        if (Accept("is")) {
            const TBinaryOperator *Op = PeekOperator();
            // 'Case Is Is x' is refused, because the identity operator is not a plain comparison.
            if (!Op || Op->Level != ComparisonLevel || Op->Form != ofPlain)
                Fail("Comparison expected but " + Describe(Peek()) + " found");
            Next();
            L.Is = std::make_unique<TScriptOp>(Op->Op);
            // The operand is read one level above the comparisons, so 'Case Is > a + 1' takes a +
            // 1 whole but stops before a second comparison.
            L.Low = ExpressionAt(ComparisonLevel + 1);
            return L;
        }
        L.Low = Expression();
        if (Accept("to"))
            L.High = Expression();
        return L;
    }

    // for -> 'for' name '=' expr 'to' expr ['step' expr] NL block 'next' [name]
    //      | 'for' 'each' name 'in' expr NL block 'next' [name]
    PStmt For()
    {
        const int Line = Next().Line;
        if (Accept("each")) {
            auto S = std::make_unique<TForEach>();
            S->Line = Line;
            // The name node is built from the token before ExpectIdent checks and consumes it; the
            // reverse order would build it from the token after the name.
            S->Variable = NameNode(Peek());
            ExpectIdent();
            Expect("in");
            S->Collection = Expression();
            S->Body = LoopBody("next");
            return S;
        }
        auto S = std::make_unique<TFor>();
        S->Line = Line;
        S->Variable = NameNode(Peek());
        ExpectIdent();
        Expect("=");
        S->From = Expression();
        Expect("to");
        S->To = Expression();
        if (Accept("step"))
            S->Step = Expression();
        S->Body = LoopBody("next");
        return S;
    }

    PStmt LoopBody(const char *End)
    {
        EndOfStatement();
        PStmt Body = Block();
        Expect(End);
        // A name after Next is consumed without being checked against the loop variable, so 'For i
        // ... Next j' is accepted.
        if (String(End) == "next" && Peek().Kind == lkIdent)
            Next();
        return Body;
    }

    // do -> 'do' [('while'|'until') expr] NL block 'loop' [('while'|'until') expr]
    PStmt Do()
    {
        auto S = Make<TLoop>();
        Expect("do");
        if (Is("while") || Is("until")) {
            S->PreUntil = Next().Key == "until";
            S->PreCondition = Expression();
        }
        S->Body = LoopBody("loop");
        if (Is("while") || Is("until")) {
            S->PostUntil = Next().Key == "until";
            S->PostCondition = Expression();
            // The second condition is parsed before the clash is reported, so the error comes at
            // the end of 'Loop While'.
            if (S->PreCondition)
                Fail("A loop cannot have two conditions");
        }
        return S;
    }

    // while -> 'while' expr NL block 'wend'
    PStmt While()
    {
        // While...Wend builds the same loop node as 'Do While ... Loop'.
        auto S = Make<TLoop>();
        Expect("while");
        S->PreCondition = Expression();
        S->Body = LoopBody("wend");
        return S;
    }

    // exit -> 'exit' ('sub'|'function'|'for'|'do')
    PStmt Exit()
    {
        auto J = Make<TJump>();
        Expect("exit");
        // Exit For and Exit Do produce the same break, so the node does not record which kind of
        // loop was named.
        if (Accept("for") || Accept("do"))
            J->Flow = flBreak;
        else if (Accept("sub") || Accept("function"))
            J->Flow = flExit;
        else
            Fail("'Sub', 'Function', 'For' or 'Do' expected after Exit");
        return J;
    }

    // on error -> 'on' 'error' ('resume' 'next' | 'goto' '0')
    PStmt OnError()
    {
        auto S = Make<TOnError>();
        Expect("on");
        Expect("error");
        if (Accept("resume")) {
            Expect("next");
            S->ResumeNext = true;
        } else {
            Expect("goto");
            // Only the literal integer 0 is accepted. 'On Error GoTo 0' gives a node with
            // ResumeNext false.
            if (Peek().Kind != lkInteger || Peek().Int != 0)
                Fail("Only 'On Error GoTo 0' is supported");
            Next();
        }
        return S;
    }

    // ---- Expressions --------------------------------------------------------------------------

    // primary -> number | string | '(' expr ')' | designator
    PExpr Primary() override
    {
        if (PExpr L = LiteralToken())
            return L;
        // A parenthesised expression returns its inner node with no wrapper.
        if (Accept("(")) {
            PExpr E = Expression();
            Expect(")");
            return E;
        }
        return Designator();
    }

    // designator -> name {'.' name | '(' [expr {',' expr}] ')'}
    PExpr Designator()
    {
        if (Peek().Kind != lkIdent)
            Fail("Expression expected but " + Describe(Peek()) + " found");
        PExpr E = NameNode(Next());
        while (true) {
            // The line is taken before '.' or '(' is consumed, so each member or argument node
            // carries the line where that part starts.
            const int Line = Peek().Line;
            // Suffixes are folded left to right: 'a.b(1).c' becomes a member c of the call of
            // member b of a.
            if (Accept(".")) {
                E = Member(std::move(E), Line);
            } else if (Accept("(")) {
                E = Arguments(std::move(E), Line);
            } else {
                return E;
            }
        }
    }
};

} // namespace

// A new parser is built for each call, so no state carries over from one text to the next.
std::shared_ptr<const TProgram> ParseVB(const String &Text)
{
    return TVBProgramParser(Text).Program();
}

} // namespace Interp
