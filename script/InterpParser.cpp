/*
 * Shared helpers of the two parsers: token checks that fail with EScriptSyntaxError at the current
 * token's line, a nesting counter, and node builders that stamp each node with a line.
 */
#include "InterpParser.h"

#include "ScriptErrors.h"

namespace Interp {

namespace {
constexpr int MaxNesting = 200;
}

String TParserBase::ExpectIdent()
{
    if (Peek().Kind != tkIdent)
        Fail("Identifier expected but " + Describe(Peek()) + " found");
    // Answers the identifier as written, not its lower-case key.
    return Next().Text;
}

void TParserBase::Fail(const String &What) const
{
    throw EScriptSyntaxError(What, Peek().Line);
}

TParserBase::TNest::TNest(TParserBase &P) : FP(P)
{
    if (++FP.FDepth > MaxNesting) {
        // The count is undone before the throw, because a constructor that throws never runs its
        // destructor.
        --FP.FDepth;
        FP.Fail("Script nested too deeply");
    }
}

PExpr TParserBase::Literal(TScriptValue V) const
{
    auto L = Make<TLiteral>();
    L->Value = std::move(V);
    return L;
}

std::unique_ptr<TName> TParserBase::NameNode(const TToken &T) const
{
    auto N = std::make_unique<TName>();
    N->Line = T.Line;
    N->Name = T.Text;
    N->Key = T.Key;
    return N;
}

PExpr TParserBase::Binary(TScriptOp Op, PExpr L, PExpr R, int Line, bool ShortCircuit) const
{
    auto B = std::make_unique<TBinary>();
    B->Line = Line;
    B->Op = Op;
    B->ShortCircuit = ShortCircuit;
    B->Left = std::move(L);
    B->Right = std::move(R);
    return B;
}

} // namespace Interp
