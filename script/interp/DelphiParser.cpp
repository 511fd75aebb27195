// DelphiScript: a recursive-descent parser; each function opens with the rule it reads.
#include "InterpParser.h"

#include "script/ScriptErrors.h"

#include <algorithm>

namespace Interp {

namespace {

// expr   -> simple [relop simple | 'in' set]
// simple -> term {('+'|'-'|'or'|'xor') term}
// term   -> factor {('*'|'/'|'div'|'mod'|'and'|'shl'|'shr') factor}
// factor -> ('not'|'-'|'+') factor | primary
// and/or stop at a decided boolean left operand.
const TBinaryOperator BinaryOperators[] = {
    {"=", 0, opEqual, ofPlain, false},          {"<>", 0, opNotEqual, ofPlain, false},
    {"<", 0, opLess, ofPlain, false},           {"<=", 0, opLessEqual, ofPlain, false},
    {">", 0, opGreater, ofPlain, false},        {">=", 0, opGreaterEqual, ofPlain, false},
    {"in", 0, opEqual /* unused */, ofMembership, false},
    {"+", 1, opAdd},  {"-", 1, opSub},  {"or", 1, opOr, ofShortCircuit},  {"xor", 1, opXor},
    {"*", 2, opMul},  {"/", 2, opDivide},  {"div", 2, opIntDiv},  {"mod", 2, opMod},
    {"and", 2, opAnd, ofShortCircuit},  {"shl", 2, opShl},  {"shr", 2, opShr},
};
const TPrefixOperator PrefixOperators[] = {{"not", 3, uoNot}, {"-", 3, uoNegate}, {"+", 3, uoPlus}};
const TOperatorTable Operators{BinaryOperators, PrefixOperators};

const char *const StatementEnds[] = {"end", "until", "except", "finally", "else"};

class TDelphiProgramParser : public TProgramParser {
public:
    explicit TDelphiProgramParser(const String &Text) : TProgramParser(LexDelphi(Text), Operators) {}

    // program -> ['program' ident ';'] ['uses' ident {',' ident} ';'] {decl} [compound] ['.'] EOF
    std::shared_ptr<const TProgram> Program()
    {
        // The optional program header and uses clause are only checked and skipped: they add
        // nothing to the tree.
        auto P = std::make_shared<TProgram>();
        if (Accept("program")) {
            ExpectIdent();
            Expect(";");
        }
        if (Accept("uses")) {
            do
                ExpectIdent();
            while (Accept(","));
            Expect(";");
        }
        // Declaration sections and routines may come in any order and any number until neither
        // matches; top-level var and const declarations go into the main body, so they run with
        // the main code when the script starts.
        while (Declarations(P->Main.Body) || Routine(*P)) {
        }
        // The main block is optional, so a script of routines alone parses, and the closing '.'
        // after 'end' may be left out.
        if (Is("begin")) {
            P->Main.Body.push_back(Compound());
            Accept(".");
        }
        // Anything left after the main block or the last routine is an error, such as a statement
        // outside any begin/end or code after 'end.'.
        if (Peek().Kind != lkEnd)
            Fail("'begin' expected but " + Describe(Peek()) + " found");
        // What TakeDeepest reports after the last routine, for example from trailing global
        // declarations, is charged to the main program; Routine does the same before it starts, so
        // each routine's Depth covers only its own heading and body.
        P->MainDepth = std::max(P->MainDepth, TakeDeepest());
        return P;
    }

private:
    // decl -> 'var' {idents ':' type ['=' expr] ';'} | 'const' {ident [':' type] '=' expr ';'}
    bool Declarations(std::vector<PStmt> &Into)
    {
        // A var section goes on while the next token is an identifier other than a section word;
        // for example "var a: Integer; b: String; begin" reads two declarations and stops at
        // 'begin'.
        if (Accept("var")) {
            do
                VarDeclaration(Into);
            while (Peek().Kind == lkIdent && !IsReserved());
            return true;
        }
        if (Accept("const")) {
            // Each constant becomes its own TDeclare holding one item; its optional type is read
            // and dropped, so only the initial expression matters.
            do {
                auto D = Make<TDeclare>();
                TDeclare::TItem Item;
                Item.Key = LowerCase(ExpectIdent());
                if (Accept(":"))
                    Type();
                Expect("=");
                Item.Initial = Expression();
                Expect(";");
                D->Items.push_back(std::move(Item));
                Into.push_back(std::move(D));
            } while (Peek().Kind == lkIdent && !IsReserved());
            return true;
        }
        return false;
    }

    bool IsReserved() const
    {
        // Only these words end a var or const section; any other identifier starts another
        // declaration in the same section.
        static const char *const Words[] = {"var", "const", "procedure", "function", "begin", "type"};
        return std::any_of(std::begin(Words), std::end(Words), [this](const char *W) { return Is(W); });
    }

    void VarDeclaration(std::vector<PStmt> &Into)
    {
        auto D = Make<TDeclare>();
        // All names of a group share one TDeclare, with keys in lower case, so later lookups
        // ignore case.
        std::vector<String> Names{LowerCase(ExpectIdent())};
        while (Accept(","))
            Names.push_back(LowerCase(ExpectIdent()));
        Expect(":");
        TDeclaredType T = Type();
        PExpr Initial;
        if (Accept("="))
            Initial = Expression();
        Expect(";");
        for (const String &Name : Names) {
            TDeclare::TItem Item;
            Item.Key = Name;
            // Only upper bounds become bound expressions, because Type drops lower bounds; "a:
            // array[1..10, 0..3] of Integer" gives Bounds 10 and 3 and an initial value of 0.
            for (int64_t Upper : T.Bounds)
                Item.Bounds.push_back(Literal(TScriptValue(Upper)));
            // An initializer is used only for a single name; for "a, b: Integer = 5" it is read
            // but each name starts from the type's default instead.
            if (Initial && Names.size() == 1)
                Item.Initial = std::move(Initial);
            else
                Item.Initial = Literal(T.Default);
            D->Items.push_back(std::move(Item));
        }
        Into.push_back(std::move(D));
    }

    // Default is the value a declared variable starts with; it is left default-constructed for
    // type names not listed in Type, such as class names.
    struct TDeclaredType {
        TScriptValue Default;
        std::vector<int64_t> Bounds;  // upper bounds of an array's dimensions
    };

    // type -> 'array' ['[' range {',' range} ']'] 'of' type | 'string' ['[' n ']'] | ident
    TDeclaredType Type()
    {
        TDeclaredType T;
        if (Accept("array")) {
            if (Accept("[")) {
                do {
                    ConstInteger();
                    Expect("..");
                    T.Bounds.push_back(ConstInteger());
                } while (Accept(","));
                Expect("]");
            }
            Expect("of");
            // Nested array types add their bounds after the outer ones, so "array[1..3] of
            // array[1..4] of Real" has Bounds 3 and 4 and default 0.0.
            const TDeclaredType Element = Type();
            T.Default = Element.Default;
            T.Bounds.insert(T.Bounds.end(), Element.Bounds.begin(), Element.Bounds.end());
            // An array with no bounds at any level, such as "array of Integer", starts as an empty
            // array rather than the element's default.
            if (T.Bounds.empty())
                T.Default = TScriptValue::Array({});
            return T;
        }
        const String Name = LowerCase(ExpectIdent());
        // The length of a short string, "string[20]", is read and ignored.
        if (Name == "string" && Accept("[")) {
            ConstInteger();
            Expect("]");
        }
        static const char *const Integers[] = {"integer", "cardinal", "byte",  "word",    "longint",
                                               "int64",   "smallint", "shortint", "longword", "tcolor"};
        static const char *const Floats[] = {"real", "double", "single", "extended", "currency", "tdatetime"};
        static const char *const Strings[] = {"string", "char", "ansistring", "shortstring", "widestring", "ansichar"};
        // Name is already lower case, so "Integer" and "INTEGER" both match the lists below.
        auto In = [&Name](auto &List) { return std::find(std::begin(List), std::end(List), Name) != std::end(List); };
        if (In(Integers))
            T.Default = TScriptValue(0);
        else if (In(Floats))
            T.Default = TScriptValue(0.0);
        else if (In(Strings))
            T.Default = TScriptValue(String());
        else if (Name == "boolean")
            T.Default = TScriptValue(false);
        return T;
    }

    int64_t ConstInteger()
    {
        // Only a literal integer, with an optional leading minus, is accepted; named constants are
        // not allowed as bounds.
        const bool Negative = Accept("-");
        if (Peek().Kind != lkInteger)
            Fail("Integer constant expected but " + Describe(Peek()) + " found");
        const int64_t V = Next().Int;
        return Negative ? -V : V;
    }

    // routine -> ('procedure'|'function') ident ['(' params ')'] [':' type] ';' {decl} compound ';'
    bool Routine(TProgram &P)
    {
        // When neither keyword is there, nothing is consumed and false lets Program try other
        // constructs.
        const bool IsFunction = Is("function");
        if (!IsFunction && !Is("procedure"))
            return false;
        P.MainDepth = std::max(P.MainDepth, TakeDeepest());
        auto R = std::make_unique<TRoutine>();
        R->Line = Next().Line;
        R->IsFunction = IsFunction;
        R->Name = ExpectIdent();
        R->Key = LowerCase(R->Name);
        if (Accept("(")) {
            if (!Is(")"))
                do
                    ParameterGroup(*R);
                while (Accept(";"));
            Expect(")");
        }
        // A function's result type is read and dropped.
        if (Accept(":"))
            Type();
        Expect(";");
        // A forward declaration records nothing; only the later full definition is added to
        // Routines, so the pair does not trigger the duplicate check below.
        if (Accept("forward")) {
            Expect(";");
            return true;
        }
        // Several var and const sections may precede the routine's begin, in any order.
        while (Declarations(R->Body.Body)) {
        }
        R->Body.Body.push_back(Compound());
        Expect(";");
        R->Depth = TakeDeepest();
        // Routines are matched by lower-case key, so "procedure Foo" and "procedure FOO" count as
        // the same routine and raise an error at the second one's line.
        auto Same = [&R](const auto &Other) { return Other->Key == R->Key; };
        if (std::any_of(P.Routines.begin(), P.Routines.end(), Same))
            throw EScriptSyntaxError("Routine " + R->Name + " is declared twice", R->Line);
        P.Routines.push_back(std::move(R));
        return true;
    }

    // params -> ['var'|'const'|'out'] ident {',' ident} [':' type] ['=' expr]
    void ParameterGroup(TRoutine &R)
    {
        // Both var and out make a parameter by reference; const is accepted and leaves it by
        // value.
        const bool ByRef = Accept("var") || Accept("out");
        Accept("const");
        const size_t First = R.Params.size();
        do
            R.Params.push_back(TParam{LowerCase(ExpectIdent()), ByRef, nullptr});
        while (Accept(","));
        if (Accept(":"))
            Type();
        // A default value belongs to the last name of the group, and the check after it rejects
        // "a, b: Integer = 1", where it would be unclear which name gets it.
        if (Accept("="))
            R.Params.back().Default = Expression();
        if (R.Params.back().Default && R.Params.size() - First > 1)
            Fail("A default value needs a parameter of its own");
    }

    // compound -> 'begin' stmtList 'end'
    PStmt Compound()
    {
        Expect("begin");
        auto B = StatementList();
        Expect("end");
        return B;
    }

    // stmtList -> stmt {';' stmt}
    std::unique_ptr<TBlock> StatementList()
    {
        // Empty statements are allowed, so "begin ; ; end" yields an empty block; the list ends at
        // the first missing ';'.
        auto B = Make<TBlock>();
        while (true) {
            if (!AtStatementEnd())
                B->Body.push_back(Statement());
            if (!Accept(";"))
                break;
        }
        // Without a ';', the next token must close the list; "x := 1 y := 2" fails here with "';'
        // expected".
        if (!AtStatementEnd())
            Fail("';' expected but " + Describe(Peek()) + " found");
        return B;
    }

    bool AtStatementEnd() const
    {
        // ';' counts as an end, so an empty statement before a semicolon is skipped instead of
        // being parsed.
        return Peek().Kind == lkEnd || Is(";") ||
               std::any_of(std::begin(StatementEnds), std::end(StatementEnds), [this](const char *W) { return Is(W); });
    }

    // stmt -> compound | if | case | for | while | repeat | try | with | raise | exit | break
    //       | continue | designator [':=' expr]
    PStmt Statement()
    {
        TNest Nest(*this);
        if (Is("begin"))
            return Compound();
        if (Is("if"))
            return If();
        if (Is("case"))
            return Case();
        if (Is("for"))
            return For();
        if (Is("while"))
            return While();
        if (Is("repeat"))
            return Repeat();
        if (Is("try"))
            return Try();
        if (Is("with"))
            return With();
        if (Is("raise"))
            return Raise();
        if (Is("exit"))
            return Exit();
        if (Is("break") || Is("continue")) {
            auto J = Make<TJump>();
            // The keyword is consumed here; its lower-case key picks the flow the jump reports.
            J->Flow = Next().Key == "break" ? flBreak : flContinue;
            return J;
        }
        return Simple();
    }

    // (statement-position version of an optional body: an empty statement is allowed)
    PStmt OptionalStatement()
    {
        // A null result stands for an empty statement, as in "while Busy do ;", so Then, Else and
        // loop bodies may be null.
        if (AtStatementEnd())
            return nullptr;
        return Statement();
    }

    PStmt Simple()
    {
        const int Line = Peek().Line;
        PExpr Target = Designator();
        if (Accept(":=")) {
            auto A = std::make_unique<TAssign>();
            A->Line = Line;
            A->Target = std::move(Target);
            A->Value = Expression();
            return A;
        }
        // Without ':=', only a name or a call can stand as a statement; an indexed element such as
        // "a[1]" alone is rejected.
        if (!dynamic_cast<TName *>(Target.get()) && !dynamic_cast<TCall *>(Target.get()))
            Fail("Statement expected but expression found");
        auto C = std::make_unique<TCallStmt>();
        C->Line = Line;
        C->Call = std::move(Target);
        return C;
    }

    // if -> 'if' expr 'then' stmt ['else' stmt]
    PStmt If()
    {
        auto S = Make<TIf>();
        Expect("if");
        S->Condition = Expression();
        Expect("then");
        S->Then = OptionalStatement();
        // An inner If reads any 'else' first, so an else binds to the nearest if.
        if (Accept("else"))
            S->Else = OptionalStatement();
        return S;
    }

    // case -> 'case' expr 'of' {label {',' label} ':' stmt ';'} ['else' stmtList] 'end'
    PStmt Case()
    {
        auto S = Make<TCase>();
        Expect("case");
        S->Selector = Expression();
        Expect("of");
        // Labels may be ranges such as 1..5; the last branch may omit its ';' because the loop
        // stops when no ';' follows.
        while (!Is("else") && !Is("end")) {
            TCaseBranch B;
            do {
                TCaseLabel L;
                L.Low = Expression();
                if (Accept(".."))
                    L.High = Expression();
                B.Labels.push_back(std::move(L));
            } while (Accept(","));
            Expect(":");
            B.Body = OptionalStatement();
            S->Branches.push_back(std::move(B));
            if (!Accept(";"))
                break;
        }
        // The else part is a statement list, so it may hold several statements without begin/end.
        if (Accept("else"))
            S->Else = StatementList();
        Expect("end");
        return S;
    }

    // for -> 'for' ident ':=' expr ('to'|'downto') expr 'do' stmt | 'for' ident 'in' expr 'do' stmt
    PStmt For()
    {
        const int Line = Next().Line;
        // The name node is built from the current token before ExpectIdent checks that it is an
        // identifier; if it is not, parsing fails there.
        PExpr Variable = NameNode(Peek());
        ExpectIdent();
        if (Accept("in")) {
            auto S = std::make_unique<TForEach>();
            S->Line = Line;
            S->Variable = std::move(Variable);
            S->Collection = Expression();
            Expect("do");
            S->Body = OptionalStatement();
            return S;
        }
        auto S = std::make_unique<TFor>();
        S->Line = Line;
        S->Variable = std::move(Variable);
        Expect(":=");
        S->From = Expression();
        // Down is read before the word is consumed by the Accept calls below.
        S->Down = Is("downto");
        if (!Accept("to") && !Accept("downto"))
            Fail("'to' expected but " + Describe(Peek()) + " found");
        S->To = Expression();
        Expect("do");
        S->Body = OptionalStatement();
        return S;
    }

    // while -> 'while' expr 'do' stmt
    PStmt While()
    {
        auto S = Make<TLoop>();
        Expect("while");
        S->PreCondition = Expression();
        Expect("do");
        S->Body = OptionalStatement();
        return S;
    }

    // repeat -> 'repeat' stmtList 'until' expr
    PStmt Repeat()
    {
        auto S = Make<TLoop>();
        Expect("repeat");
        S->Body = StatementList();
        Expect("until");
        S->PostCondition = Expression();
        S->PostUntil = true;
        return S;
    }

    // try -> 'try' stmtList ('except' handlers | 'finally' stmtList) 'end'
    // handlers -> {'on' [ident ':'] ident 'do' stmt ';'} ['else' stmtList] | stmtList
    PStmt Try()
    {
        auto S = Make<TTry>();
        Expect("try");
        S->Body = StatementList();
        if (Accept("finally")) {
            S->Finally = StatementList();
        } else {
            Expect("except");
            // An except part that opens with 'on' is read as handlers; any other statements catch
            // every error.
            S->Except = Is("on") ? Handlers(*S) : StatementList();
        }
        Expect("end");
        return S;
    }

    // Every script error is an Exception, so the first handler takes it.
    PStmt Handlers(TTry &S)
    {
        PStmt First;
        while (Accept("on")) {
            // With "on E: Exception", Name is the variable and the second identifier is the class;
            // with "on Exception", Name is the class and Key stays empty.
            String Name = ExpectIdent();
            String Key;
            if (Accept(":")) {
                Key = LowerCase(Name);
                ExpectIdent();
            }
            Expect("do");
            PStmt Body = OptionalStatement();
            // Only the first handler's body is kept, with its variable; later handlers are parsed
            // and dropped, and an empty body becomes an empty block so that a handler is still
            // there.
            if (!First) {
                First = Body ? std::move(Body) : Make<TBlock>();
                S.ErrorKey = Key;
            }
            if (!Accept(";"))
                break;
        }
        if (Accept("else")) {
            PStmt Rest = StatementList();
            if (!First)
                First = std::move(Rest);
        }
        return First;
    }

    // with -> 'with' expr {',' expr} 'do' stmt
    PStmt With()
    {
        auto S = Make<TWith>();
        Expect("with");
        do
            S->Objects.push_back(Expression());
        while (Accept(","));
        Expect("do");
        S->Body = OptionalStatement();
        return S;
    }

    // raise -> 'raise' [Exception.Create(msg) | expr]
    PStmt Raise()
    {
        auto S = Make<TRaise>();
        Expect("raise");
        if (AtStatementEnd())
            return S;
        PExpr E = Expression();
        if (auto *C = dynamic_cast<TCall *>(E.get())) {
            auto *M = dynamic_cast<TMember *>(C->Callee.get());
            // Only the method name is checked, not the class: "raise EMyError.Create('x')" also
            // raises with 'x', and "CreateFmt(fmt, [args])" becomes a call to Format with the same
            // arguments.
            if (M && (SameText(M->Name, "Create") || SameText(M->Name, "CreateFmt")) && !C->Args.empty()) {
                S->Message = SameText(M->Name, "Create") ? std::move(C->Args[0]) : FormatCall(std::move(C->Args));
                return S;
            }
        }
        // Any other expression is itself the message; a bare 'raise' returns earlier with Message
        // left null.
        S->Message = std::move(E);
        return S;
    }

    PExpr FormatCall(std::vector<PExpr> Args)
    {
        auto C = Make<TCall>();
        TLexToken T;
        T.Text = "Format";
        T.Key = "format";
        T.Line = C->Line;
        // The callee is an ordinary name node for Format, so the call is resolved like one the
        // script wrote.
        C->Callee = NameNode(T);
        for (PExpr &Arg : Args)
            C->Args.push_back(Adopt(*C, std::move(Arg)));
        return C;
    }

    // exit -> 'exit' ['(' expr ')']
    PStmt Exit()
    {
        // "exit(x)" becomes a block of "Result := x" followed by the exit jump; a plain "exit" is
        // the jump alone, since TJump's flow defaults to flExit.
        const int Line = Next().Line;
        auto J = std::make_unique<TJump>();
        J->Line = Line;
        if (!Accept("("))
            return J;
        auto B = std::make_unique<TBlock>();
        B->Line = Line;
        auto A = std::make_unique<TAssign>();
        A->Line = Line;
        TLexToken T;
        T.Text = "Result";
        T.Key = "result";
        T.Line = Line;
        A->Target = NameNode(T);
        A->Value = Expression();
        Expect(")");
        B->Body.push_back(std::move(A));
        B->Body.push_back(std::move(J));
        return B;
    }

    // ---- Expressions --------------------------------------------------------------------------

    // primary -> number | string | set | designator
    PExpr Primary() override
    {
        // A parenthesised expression is not handled here but by Designator, which lets postfix
        // parts follow it, as in "(a).b".
        if (PExpr L = LiteralToken())
            return L;
        if (Is("["))
            return SetConstructor();
        return Designator();
    }

    // membership -> expr 'in' set
    PExpr Membership(PExpr Value, int Line) override
    {
        auto In = std::make_unique<TIn>();
        In->Line = Line;
        In->Value = Adopt(*In, std::move(Value));
        // The right side of 'in' must be a written set, "x in [1, 3..5]"; a variable holding a set
        // fails here.
        if (!Is("["))
            Fail("'[' expected but " + Describe(Peek()) + " found");
        In->Set = Adopt(*In, SetConstructor());
        return In;
    }

    // set -> '[' [expr ['..' expr] {',' expr ['..' expr]}] ']'
    std::unique_ptr<TArrayLiteral> SetConstructor()
    {
        auto A = Make<TArrayLiteral>();
        Expect("[");
        if (!Is("]"))
            do {
                A->Items.push_back(Adopt(*A, Expression()));
                // Highs stays parallel to Items: a plain element gets a null entry, so index i of
                // both lists describes the same element.
                A->Highs.push_back(Adopt(*A, Accept("..") ? Expression() : nullptr));
            } while (Accept(","));
        Expect("]");
        return A;
    }

    // designator -> (ident | '(' expr ')') {'.' ident | '(' args ')' | '[' expr {',' expr} ']' | '^'}
    PExpr Designator()
    {
        PExpr E;
        if (Accept("(")) {
            E = Expression();
            Expect(")");
        } else if (Peek().Kind == lkIdent) {
            E = NameNode(Next());
        } else {
            Fail("Expression expected but " + Describe(Peek()) + " found");
        }
        while (true) {
            const int Line = Peek().Line;
            if (Accept(".")) {
                E = Member(std::move(E), Line);
            } else if (Accept("(")) {
                E = Arguments(std::move(E), Line);
            } else if (Accept("[")) {
                auto I = std::make_unique<TIndex>();
                I->Line = Line;
                I->Target = Adopt(*I, std::move(E));
                do
                    I->Indexes.push_back(Adopt(*I, Expression()));
                while (Accept(","));
                Expect("]");
                E = std::move(I);
            } else if (!Accept("^")) {
                return E;
            }
        }
    }
};

} // namespace

std::shared_ptr<const TProgram> ParseDelphi(const String &Text)
{
    // The parser lives only for this call; the tree is returned as a shared, read-only program.
    return TDelphiProgramParser(Text).Program();
}

} // namespace Interp
