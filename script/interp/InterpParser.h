// The parsers of DelphiScript and VBScript, and what they share: the token cursor, one expression
// parser driven by each language's operator table, and the parts of a designator both languages
// write alike.
#pragma once

#include "InterpAst.h"
#include "InterpLexer.h"

#include <memory>
#include <span>
#include <utility>

namespace Interp {

// Both raise EScriptSyntaxError naming the line and what is wrong.
std::shared_ptr<const TProgram> ParseDelphi(const String &Text);
std::shared_ptr<const TProgram> ParseVB(const String &Text);

// What a binary operator builds besides a plain TBinary.
enum TOperatorForm {
    ofPlain,
    ofShortCircuit,  // and/or that stop at a decided boolean left operand
    ofIdentity,      // VBScript's Is
    ofMembership,    // DelphiScript's in, whose right operand is a set constructor
};

// A binary operator: how it is written, how tightly it binds (a higher level binds tighter) and
// what it does. Operators of one level group from the left; one that does not chain ends its level,
// so a second operator of that level after it is left for the caller to refuse.
struct TBinaryOperator {
    std::string_view Key;  // lower case
    int Level = 0;
    TScriptOp Op = opAdd;
    TOperatorForm Form = ofPlain;
    bool Chains = true;
};

// A prefix operator: it may stand wherever an operand of its level or a looser one is expected, and
// its operand takes the operators of its level and tighter.
struct TPrefixOperator {
    std::string_view Key;  // lower case
    int Level = 0;
    TUnaryOp Op = uoNegate;
};

struct TOperatorTable {
    std::span<const TBinaryOperator> Binary;
    std::span<const TPrefixOperator> Prefix;
};

class TProgramParser {
protected:
    TProgramParser(std::vector<TLexToken> Tokens, const TOperatorTable &Operators)
        : FTokens(std::move(Tokens)), FOperators(Operators)
    {
    }
    virtual ~TProgramParser() = default;

    const TLexToken &Peek(size_t Ahead = 0) const
    {
        return FTokens[std::min(FPos + Ahead, FTokens.size() - 1)];
    }
    const TLexToken &Next() { return FTokens[FPos < FTokens.size() - 1 ? FPos++ : FPos]; }
    // Whether the current token is the keyword or symbol Key (lower case).
    bool Is(std::string_view Key) const
    {
        const TLexToken &T = Peek();
        return (T.Kind == lkIdent || T.Kind == lkSymbol) && T.Key == Key;
    }
    bool Accept(std::string_view Key)
    {
        if (!Is(Key))
            return false;
        Next();
        return true;
    }
    void Expect(std::string_view Key)
    {
        if (!Accept(Key))
            Fail("'" + String(Key) + "' expected but " + Describe(Peek()) + " found");
    }
    String ExpectIdent();
    [[noreturn]] void Fail(const String &What) const;

    // Counts nesting, so deeply nested text is a syntax error rather than a stack overflow.
    class TNest {
    public:
        explicit TNest(TProgramParser &P);
        ~TNest() { --FP.FDepth; }

    private:
        TProgramParser &FP;
    };

    template <class T>
    std::unique_ptr<T> Make() const
    {
        auto N = std::make_unique<T>();
        N->Line = Peek().Line;
        return N;
    }
    PExpr Literal(TScriptValue V) const;
    // The number or string at the current token, consumed; null for any other token.
    PExpr LiteralToken();
    std::unique_ptr<TName> NameNode(const TLexToken &T) const;
    PExpr Binary(TScriptOp Op, PExpr L, PExpr R, int Line, bool ShortCircuit = false);

    // Hangs Child (may be null) below Parent. Running and freeing the tree recurse through it, so a
    // tree deeper than a bound, counted with the statements around it, is refused: nested brackets
    // and a long chain of one operator alike.
    template <class T>
    std::unique_ptr<T> Adopt(TExpr &Parent, std::unique_ptr<T> Child)
    {
        if (Child)
            Deepen(Parent, Child->Depth + 1);
        return Child;
    }
    // The deepest nesting seen since the last call, for what a routine's call may take of the stack.
    int TakeDeepest() { return std::exchange(FDeepest, 0); }

    // expr -> operand {binop operand}, grouped by the language's operator table
    PExpr Expression();
    // The operators of Level and tighter: the whole of an operand of an operator of the level below.
    PExpr ExpressionAt(int Level);
    // The binary operator at the current token, or null; not consumed.
    const TBinaryOperator *PeekOperator() const;
    // An operand without binary operators: a literal, a parenthesised expression or a designator.
    virtual PExpr Primary() = 0;
    // The right side of DelphiScript's in.
    virtual PExpr Membership(PExpr Value, int Line);

    // The steps of a designator both languages share. Member reads the name after a '.'; Arguments
    // reads a parenthesised argument list after its '(' up to and including the ')'.
    PExpr Member(PExpr Object, int Line);
    PExpr Arguments(PExpr Callee, int Line);

private:
    PExpr Operand(int MinLevel);
    void Deepen(TExpr &Parent, int Depth);

    std::vector<TLexToken> FTokens;
    const TOperatorTable &FOperators;
    size_t FPos = 0;
    int FDepth = 0;
    int FDeepest = 0;
};

} // namespace Interp
