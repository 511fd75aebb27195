// VBScript: a recursive-descent parser over line-oriented tokens; each function opens with the
// rule it reads. Statements end at a line end or ':'.
#include "InterpParser.h"

#include "ScriptErrors.h"

#include <algorithm>

namespace Interp {

namespace {

// Recursive-descent parser that reads a pre-lexed token stream through the base's Peek, Next, Is,
// Accept and Expect. Statement methods build PStmt nodes and expression methods build PExpr nodes,
// with one method per precedence level from Xor (loosest) down to Primary.
class TVBParser : public TParserBase {
public:
    // The whole text is lexed up front, and the resulting tokens are handed to the base class to
    // be consumed one at a time.
    explicit TVBParser(const String &Text) : TParserBase(LexVB(Text)) {}

    // program -> {sub | function | 'option' 'explicit' | statement}
    std::shared_ptr<const TProgram> Program()
    {
        // Top-level routines go into P->Routines, and all other top-level statements go into
        // P->Main.Body in source order.
        auto P = std::make_shared<TProgram>();
        while (true) {
            // Separators are skipped first so that blank lines and stray ':' between statements
            // never become empty statements.
            SkipSeparators();
            if (Peek().Kind == tkEnd)
                return P;
            // A Public or Private in front of Sub or Function is consumed and nothing is recorded.
            // In front of anything else it stays, and Statement sends it to Dim as a variable
            // declaration.
            if ((Is("public") || Is("private")) && (Peek(1).Key == "sub" || Peek(1).Key == "function"))
                Next();
            // Is rather than Accept, because Routine reads the keyword itself to set IsFunction
            // and to know which closing word to expect.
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
    void SkipSeparators()
    {
        // Both newlines and ':' separate statements, so "a = 1 : b = 2" is read like two lines.
        while (Peek().Kind == tkNewLine || Is(":"))
            Next();
    }

    // Does not consume anything. tkEnd counts as an end, so a last line with no trailing newline
    // is still accepted.
    bool AtEndOfStatement() const { return Peek().Kind == tkNewLine || Peek().Kind == tkEnd || Is(":"); }

    // Only checks for a separator and leaves it in place; the caller's next SkipSeparators
    // consumes it.
    void EndOfStatement()
    {
        if (!AtEndOfStatement())
            Fail("End of statement expected but " + Describe(Peek()) + " found");
    }

    // routine -> ('sub'|'function') name ['(' params ')'] NL block 'end' ('sub'|'function')
    void Routine(TProgram &P)
    {
        auto R = std::make_unique<TRoutine>();
        R->IsFunction = Is("function");
        // Kept so the closer must match the opener: "Sub x ... End Function" fails at
        // Expect(Kind).
        const String Kind = R->IsFunction ? "function" : "sub";
        // Next consumes the Sub/Function keyword. Its line becomes the routine's line and is used
        // in the redefinition error.
        R->Line = Next().Line;
        R->Name = ExpectIdent();
        // The lowercased key is what duplicates are compared on, so "Foo" and "FOO" count as the
        // same routine.
        R->Key = LowerCase(R->Name);
        if (Accept("(")) {
            if (!Is(")"))
                do {
                    // The second TParam field is true unless ByVal was written, so an explicit
                    // ByRef and a bare name give the same value.
                    const bool ByVal = Accept("byval");
                    Accept("byref");
                    R->Params.push_back(TParam{LowerCase(ExpectIdent()), !ByVal, nullptr});
                    // An empty "()" after a parameter name is consumed and not recorded on the
                    // parameter.
                    if (Accept("("))
                        Expect(")");
                } while (Accept(","));
            Expect(")");
        }
        EndOfStatement();
        // Block builds its own TBlock, and only its statement vector is moved into the routine.
        R->Body.Body = std::move(Block()->Body);
        Expect("end");
        Expect(Kind);
        EndOfStatement();
        // The duplicate check runs after the whole body is parsed, so a syntax error inside the
        // body is reported before a redefinition.
        auto Same = [&R](const auto &Other) { return Other->Key == R->Key; };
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
            // Stops without consuming the terminator word, because the caller expects its own
            // closer. A stray "Wend" inside a Sub body ends the block there, and the caller's
            // Expect("end") then fails on it.
            if (Peek().Kind == tkEnd || AtBlockEnd())
                return B;
            B->Body.push_back(Statement());
            EndOfStatement();
        }
    }

    bool AtBlockEnd() const
    {
        // The word list is shared by every block kind, so any of these words ends whichever block
        // is open. "case" is what lets one Select branch end where the next begins.
        static const char *const Words[] = {"end", "else", "elseif", "case", "next", "loop", "wend"};
        return std::any_of(std::begin(Words), std::end(Words), [this](const char *W) { return Is(W); });
    }

    // statement -> dim | redim | const | if | select | for | do | while | exit | on error | call
    //            | set target '=' expr | target '=' expr | name [args]
    PStmt Statement()
    {
        TNest Nest(*this);
        // Public or Private reaches this point only when Program did not find Sub or Function
        // after it, so here it declares variables.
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
        // In "Call f(x)", Designator already builds the call node for f(x). CallStatement then
        // finds the statement end and adds no more arguments.
        if (Accept("call"))
            return CallStatement(Designator());
        // Set is optional and leaves no trace, so "Set x = y" and "x = y" produce the same
        // TAssign.
        Accept("set");
        // The line is taken before Designator consumes tokens, so the node carries the line where
        // the target starts.
        const int Line = Peek().Line;
        PExpr Target = Designator();
        // In statement position "=" after a designator always means assignment, never comparison.
        if (Accept("=")) {
            auto A = std::make_unique<TAssign>();
            A->Line = Line;
            A->Target = std::move(Target);
            A->Value = Expression();
            return A;
        }
        // Only a member whose object is the bare name "err" qualifies; the member name is compared
        // case-insensitively. Err.Clear becomes a TOnError with ClearOnly set instead of a call.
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
        // Compares the stored key, which is expected to be lowercase, so "Err" and "ERR" both
        // match.
        auto *N = dynamic_cast<const TName *>(&E);
        return N && N->Key == "err";
    }

    // A call without parentheses takes the rest of the statement as its arguments.
    PStmt CallStatement(PExpr Target)
    {
        const int Line = Target->Line;
        // The "else" check keeps "If c Then Foo Else Bar" from reading Else as Foo's argument. For
        // example, "Print 1, 2" becomes a TCall with Print as callee and two arguments.
        if (!AtEndOfStatement() && !Is("else")) {
            auto C = std::make_unique<TCall>();
            C->Line = Line;
            C->Callee = std::move(Target);
            do
                C->Args.push_back(Expression());
            while (Accept(","));
            Target = std::move(C);
        }
        // Only a bare name or a call may stand alone as a statement; any other designator shape is
        // rejected.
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
        // An empty slot becomes a null entry, so "Err.Raise 5, , "m"" gives three entries with the
        // middle one null.
        do
            Args.push_back(Is(",") ? nullptr : Expression());
        while (Accept(","));
        // The third argument becomes the message when present. Otherwise the message is built from
        // the number: "Err.Raise 13" yields the expression "Error " & 13. A missing number with no
        // message fails.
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
        // Statement sends only dim, redim, public and private here, so if neither Redim nor Dim
        // was matched the word is Public or Private.
        if (!D->Redim && !Accept("dim"))
            Next();  // Public or Private at the top level
        // Preserve is recognised only after ReDim; after Dim it would be read as a variable name.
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
                // "Dim a()" gets an empty array as its initial value. With bounds, Initial stays
                // unset and Bounds carry the sizes.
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
        // Constants use the same TDeclare node as Dim, with each item carrying an Initial
        // expression.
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
        // The same method parses ElseIf branches, so it accepts either opening word.
        if (!Accept("if"))
            Expect("elseif");
        S->Condition = Expression();
        Expect("then");
        // Anything after Then on the same line makes this a single-line If with no End If.
        if (Peek().Kind != tkNewLine)
            return SingleLineIf(std::move(S));
        S->Then = Block();
        // An ElseIf chain becomes a nested TIf in Else. The innermost call consumes the single
        // "End If", so this level returns without expecting one. For example, "If a ... ElseIf b
        // ... Else ... End If" gives TIf(a, Else = TIf(b, Else = block)).
        if (Is("elseif")) {
            S->Else = If();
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
        // The line end closes a single-line If, so no End If is read.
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
            // In a do-while, continue jumps to the Accept(":") test. Empty segments such as "a : :
            // b" are therefore skipped, and the loop ends at the line end or before Else.
            if (AtEndOfStatement() || Is("else"))
                continue;
            // Statements joined by ':' are consumed here, so the caller's EndOfStatement sees the
            // line end.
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
        // Skips the newline after the selector so the first Case is found.
        SkipSeparators();
        // Each branch starts at "case"; its Block stops at the next "case" because that word is in
        // AtBlockEnd.
        while (Accept("case")) {
            // Case Else ends the loop, so it must be the last branch before "End Select".
            if (Accept("else")) {
                S->Else = Block();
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
        // "Case Is >= 10" stores the operator in Is and 10 in Low. Relation also accepts "=", as
        // in "Case Is = 3".
        if (Accept("is")) {
            const TScriptOp *Op = Relation();
            if (!Op)
                Fail("Comparison expected but " + Describe(Peek()) + " found");
            L.Is = std::make_unique<TScriptOp>(*Op);
            // The right side is read at concatenation level, so a comparison or And/Or after it is
            // not part of the label.
            L.Low = Concatenation();
            return L;
        }
        L.Low = Expression();
        // "Case 1 To 5" is a range, with Low = 1 and High = 5.
        if (Accept("to"))
            L.High = Expression();
        return L;
    }

    // for -> 'for' name '=' expr 'to' expr ['step' expr] NL block 'next' [name]
    //      | 'for' 'each' name 'in' expr NL block 'next' [name]
    PStmt For()
    {
        // Next consumes "for". Its line is stored on the loop node because the nodes here are made
        // without Make.
        const int Line = Next().Line;
        if (Accept("each")) {
            auto S = std::make_unique<TForEach>();
            S->Line = Line;
            // The name node is built from the token before ExpectIdent consumes it. If the token
            // is not an identifier, ExpectIdent fails.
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
        // Without Step, S->Step stays null.
        if (Accept("step"))
            S->Step = Expression();
        S->Body = LoopBody("next");
        return S;
    }

    PStmt LoopBody(const char *End)
    {
        // The loop header must end its line before the body starts.
        EndOfStatement();
        PStmt Body = Block();
        Expect(End);
        // The name after Next is consumed without checking that it matches the loop variable.
        if (String(End) == "next" && Peek().Kind == tkIdent)
            Next();
        return Body;
    }

    // do -> 'do' [('while'|'until') expr] NL block 'loop' [('while'|'until') expr]
    PStmt Do()
    {
        auto S = Make<TLoop>();
        Expect("do");
        if (Is("while") || Is("until")) {
            // PreUntil is true for "Do Until c" and false for "Do While c".
            S->PreUntil = Next().Key == "until";
            S->PreCondition = Expression();
        }
        S->Body = LoopBody("loop");
        if (Is("while") || Is("until")) {
            S->PostUntil = Next().Key == "until";
            S->PostCondition = Expression();
            // The error is raised only after the post-condition is parsed. "Do While a ... Loop
            // Until b" fails here.
            if (S->PreCondition)
                Fail("A loop cannot have two conditions");
        }
        return S;
    }

    // while -> 'while' expr NL block 'wend'
    PStmt While()
    {
        auto S = Make<TLoop>();
        Expect("while");
        // While...Wend builds the same TLoop node as Do, with a pre-condition only.
        S->PreCondition = Expression();
        S->Body = LoopBody("wend");
        return S;
    }

    // exit -> 'exit' ('sub'|'function'|'for'|'do')
    PStmt Exit()
    {
        auto J = Make<TJump>();
        Expect("exit");
        // Exit For and Exit Do both become flBreak, and Exit Sub and Exit Function both become
        // flExit.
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
        // "Resume Next" sets ResumeNext. The GoTo branch builds the same node without setting it.
        if (Accept("resume")) {
            Expect("next");
            S->ResumeNext = true;
        } else {
            Expect("goto");
            // Only the integer literal 0 is accepted after GoTo; label targets fail.
            if (Peek().Kind != tkInteger || Peek().Int != 0)
                Fail("Only 'On Error GoTo 0' is supported");
            Next();
        }
        return S;
    }

    // ---- Expressions, loosest first --------------------------------------------------------------

    PExpr Expression()
    {
        TNest Nest(*this);
        // Precedence rises from Xor through Or, And, Not, comparison, &, + -, Mod, \, * /, unary
        // sign to ^. For example, "a + b * c" parses as Add(a, Mul(b, c)).
        return Xor();
    }

    // xor -> or {'xor' or}
    PExpr Xor()
    {
        PExpr L = Or();
        while (Is("xor")) {
            const int Line = Next().Line;
            // Each binary loop folds to the left: "a - b - c" gives Sub(Sub(a, b), c).
            L = Binary(opXor, std::move(L), Or(), Line);
        }
        return L;
    }

    // or -> and {'or' and}
    PExpr Or()
    {
        PExpr L = And();
        while (Is("or")) {
            const int Line = Next().Line;
            L = Binary(opOr, std::move(L), And(), Line);
        }
        return L;
    }

    // and -> not {'and' not}
    PExpr And()
    {
        PExpr L = Not();
        while (Is("and")) {
            const int Line = Next().Line;
            L = Binary(opAnd, std::move(L), Not(), Line);
        }
        return L;
    }

    // not -> 'not' not | comparison
    PExpr Not()
    {
        if (!Is("not"))
            return Comparison();
        TNest Nest(*this);
        auto U = Make<TUnary>();
        Next();
        U->Op = uoNot;
        // The recursion allows "Not Not x". Because Not sits above comparison, "Not a = b" parses
        // as Not(a = b).
        U->Operand = Not();
        return U;
    }

    const TScriptOp *Relation()
    {
        // The table is static, so the returned pointer stays valid after the call. CaseLabel
        // copies what it points to.
        static const std::pair<const char *, TScriptOp> Relations[] = {
            {"=", opEqual}, {"<>", opNotEqual}, {"<=", opLessEqual}, {">=", opGreaterEqual}, {"<", opLess}, {">", opGreater}};
        for (auto &[Sym, Op] : Relations)
            if (Accept(Sym))
                return &Op;
        // No relational token was found, and nothing was consumed.
        return nullptr;
    }

    // comparison -> concat {relop concat | 'is' concat}
    PExpr Comparison()
    {
        PExpr L = Concatenation();
        while (true) {
            const int Line = Peek().Line;
            if (Accept("is")) {
                auto B = std::make_unique<TBinary>();
                B->Line = Line;
                // "Is" produces an identity test, flagged on the node rather than given an
                // operator. "a Is b" compares object identity.
                B->Identity = true;
                B->Left = std::move(L);
                B->Right = Concatenation();
                L = std::move(B);
            } else if (const TScriptOp *Op = Relation()) {
                // Comparisons chain to the left: "a < b < c" gives (a < b) < c.
                L = Binary(*Op, std::move(L), Concatenation(), Line);
            } else {
                return L;
            }
        }
    }

    // concat -> additive {'&' additive}
    PExpr Concatenation()
    {
        PExpr L = Additive();
        while (Is("&")) {
            const int Line = Next().Line;
            L = Binary(opConcat, std::move(L), Additive(), Line);
        }
        return L;
    }

    // additive -> modulus {('+'|'-') modulus}
    PExpr Additive()
    {
        PExpr L = Modulus();
        while (Is("+") || Is("-")) {
            // The operator's line is read before Next consumes the operator token.
            const int Line = Peek().Line;
            const TScriptOp Op = Next().Key == "+" ? opAdd : opSub;
            L = Binary(Op, std::move(L), Modulus(), Line);
        }
        return L;
    }

    // modulus -> intdiv {'mod' intdiv}
    PExpr Modulus()
    {
        PExpr L = IntegerDivision();
        while (Is("mod")) {
            const int Line = Next().Line;
            L = Binary(opMod, std::move(L), IntegerDivision(), Line);
        }
        return L;
    }

    // intdiv -> multiplicative {'\' multiplicative}
    PExpr IntegerDivision()
    {
        PExpr L = Multiplicative();
        while (Is("\\")) {
            const int Line = Next().Line;
            L = Binary(opIntDiv, std::move(L), Multiplicative(), Line);
        }
        return L;
    }

    // multiplicative -> unary {('*'|'/') unary}
    PExpr Multiplicative()
    {
        PExpr L = Unary();
        while (Is("*") || Is("/")) {
            const int Line = Peek().Line;
            const TScriptOp Op = Next().Key == "*" ? opMul : opDivide;
            L = Binary(Op, std::move(L), Unary(), Line);
        }
        return L;
    }

    // unary -> ('-'|'+') unary | power
    PExpr Unary()
    {
        if (!Is("-") && !Is("+"))
            return Power();
        TNest Nest(*this);
        auto U = Make<TUnary>();
        U->Op = Next().Key == "-" ? uoNegate : uoPlus;
        // Sign binds tighter than * and / but looser than ^: "-2 ^ 2" gives Negate(Power(2, 2)).
        U->Operand = Unary();
        return U;
    }

    // power -> primary {'^' primary}
    PExpr Power()
    {
        PExpr L = Primary();
        while (Is("^")) {
            const int Line = Next().Line;
            // ^ also folds to the left: "2 ^ 3 ^ 2" gives Power(Power(2, 3), 2).
            L = Binary(opPower, std::move(L), Primary(), Line);
        }
        return L;
    }

    // primary -> number | string | '(' expr ')' | designator
    PExpr Primary()
    {
        switch (Peek().Kind) {
        case tkInteger:
            return Literal(TScriptValue(Next().Int));
        case tkFloat:
            return Literal(TScriptValue(Next().Float));
        case tkString:
            return Literal(TScriptValue(Next().Text));
        default:
            break;
        }
        if (Accept("(")) {
            // Parentheses leave no node of their own; the inner expression is returned directly.
            PExpr E = Expression();
            Expect(")");
            return E;
        }
        return Designator();
    }

    // designator -> name {'.' name | '(' [expr {',' expr}] ')'}
    PExpr Designator()
    {
        if (Peek().Kind != tkIdent)
            Fail("Expression expected but " + Describe(Peek()) + " found");
        // A designator must start with an identifier. Each "." or "(" that follows wraps the node
        // so far.
        PExpr E = NameNode(Next());
        while (true) {
            const int Line = Peek().Line;
            if (Accept(".")) {
                auto M = std::make_unique<TMember>();
                M->Line = Line;
                M->Object = std::move(E);
                M->Name = ExpectIdent();
                E = std::move(M);
            } else if (Accept("(")) {
                auto C = std::make_unique<TCall>();
                C->Line = Line;
                C->Callee = std::move(E);
                if (!Is(")"))
                    do
                        C->Args.push_back(Expression());
                    while (Accept(","));
                Expect(")");
                E = std::move(C);
            } else {
                return E;
            }
        }
    }
};

} // namespace

std::shared_ptr<const TProgram> ParseVB(const String &Text)
{
    // The parser is a temporary used once; only the program tree it returns outlives it.
    return TVBParser(Text).Program();
}

} // namespace Interp
