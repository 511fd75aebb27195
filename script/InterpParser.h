// The parsers of DelphiScript and VBScript, and the token cursor they share.
#pragma once

#include "InterpAst.h"
#include "InterpLexer.h"

#include <memory>

namespace Interp {

// Both raise EScriptSyntaxError naming the line and what is wrong.
std::shared_ptr<const TProgram> ParseDelphi(const String &Text);
std::shared_ptr<const TProgram> ParseVB(const String &Text);

class TParserBase {
protected:
    explicit TParserBase(std::vector<TToken> Tokens) : FTokens(std::move(Tokens)) {}

    const TToken &Peek(size_t Ahead = 0) const
    {
        return FTokens[std::min(FPos + Ahead, FTokens.size() - 1)];
    }
    const TToken &Next() { return FTokens[FPos < FTokens.size() - 1 ? FPos++ : FPos]; }
    // Whether the current token is the keyword or symbol Key (lower case).
    bool Is(std::string_view Key) const
    {
        const TToken &T = Peek();
        return (T.Kind == tkIdent || T.Kind == tkSymbol) && T.Key == Key;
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
        explicit TNest(TParserBase &P);
        ~TNest() { --FP.FDepth; }

    private:
        TParserBase &FP;
    };

    template <class T>
    std::unique_ptr<T> Make() const
    {
        auto N = std::make_unique<T>();
        N->Line = Peek().Line;
        return N;
    }
    PExpr Literal(TScriptValue V) const;
    std::unique_ptr<TName> NameNode(const TToken &T) const;
    PExpr Binary(TScriptOp Op, PExpr L, PExpr R, int Line, bool ShortCircuit = false) const;

private:
    std::vector<TToken> FTokens;
    size_t FPos = 0;
    int FDepth = 0;
};

} // namespace Interp
