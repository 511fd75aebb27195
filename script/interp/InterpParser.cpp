/*
 * Parses expressions for both languages by precedence climbing over the operator table each parser
 * supplies, building AST nodes that each take their line from a token. Two depth limits protect
 * the stack. TNest counts the parser's own recursion through expressions, brackets and prefix
 * operators. Adopt and Deepen record how deep each node's subtree is, so that running or freeing
 * the tree stays bounded too. Every error throws EScriptSyntaxError at the line of the token not
 * yet consumed. Primary comes from each language's parser, which may also override Membership.
 */
#include "InterpParser.h"

#include "script/ScriptErrors.h"

#include <climits>

namespace Interp {

namespace {
// Statements, brackets and prefix operators: the parser's own recursion.
constexpr int MaxNesting = 200;
// The tree's depth within one routine, which running it recurses through.
constexpr int MaxTreeDepth = 1000;
}

String TProgramParser::ExpectIdent()
{
    if (Peek().Kind != lkIdent)
        Fail("Identifier expected but " + Describe(Peek()) + " found");
    return Next().Text;
}

void TProgramParser::Fail(const String &What) const
{
    throw EScriptSyntaxError(What, Peek().Line);
}

TProgramParser::TNest::TNest(TProgramParser &P) : FP(P)
{
    // The count is undone before failing because a constructor that throws never runs its
    // destructor, so FDepth would otherwise stay one too high.
    if (++FP.FDepth > MaxNesting) {
        --FP.FDepth;
        FP.Fail("Script nested too deeply");
    }
    FP.FDeepest = std::max(FP.FDeepest, FP.FDepth);
}

void TProgramParser::Deepen(TExpr &Parent, int Depth)
{
    // A node's depth is one more than its deepest child, as Adopt passes. At nesting 10, a subtree
    // of depth 995 gives 1005 and is refused.
    Parent.Depth = std::max(Parent.Depth, Depth);
    FDeepest = std::max(FDeepest, FDepth + Parent.Depth);
    if (FDepth + Parent.Depth > MaxTreeDepth)
        Fail("Expression too long or nested too deeply");
}

PExpr TProgramParser::Literal(TScriptValue V) const
{
    auto L = Make<TLiteral>();
    L->Value = std::move(V);
    return L;
}

PExpr TProgramParser::LiteralToken()
{
    // A null return leaves the current token unconsumed for the caller to try something else.
    switch (Peek().Kind) {
    case lkInteger:
        return Literal(TScriptValue(Next().Int));
    case lkFloat:
        return Literal(TScriptValue(Next().Float));
    case lkString:
        return Literal(TScriptValue(Next().Text));
    default:
        return nullptr;
    }
}

std::unique_ptr<TName> TProgramParser::NameNode(const TLexToken &T) const
{
    auto N = std::make_unique<TName>();
    N->Line = T.Line;
    N->Name = T.Text;
    N->Key = T.Key;
    return N;
}

PExpr TProgramParser::Binary(TScriptOp Op, PExpr L, PExpr R, int Line, bool ShortCircuit)
{
    auto B = std::make_unique<TBinary>();
    B->Line = Line;
    B->Op = Op;
    B->ShortCircuit = ShortCircuit;
    B->Left = Adopt(*B, std::move(L));
    B->Right = Adopt(*B, std::move(R));
    return B;
}

PExpr TProgramParser::Expression()
{
    // Every full expression counts one level of nesting, including each argument that Arguments
    // reads.
    TNest Nest(*this);
    return ExpressionAt(INT_MIN);
}

// Precedence climbing: an operand, then each operator of Level or tighter with its right operand,
// which takes only the operators that bind tighter still. The operands nest as deep as there are
// levels; a chain of one level is a loop.
PExpr TProgramParser::ExpressionAt(int Level)
{
    PExpr Left = Operand(Level);
    int Ceiling = INT_MAX;
    while (const TBinaryOperator *Op = PeekOperator()) {
        // Suppose + chains at level L. For a + b + c, the right operand ExpressionAt(L+1) stops at
        // the second +, so the loop builds (a + b) and then ((a + b) + c).
        if (Op->Level < Level || Op->Level >= Ceiling)
            break;
        const int Line = Next().Line;
        if (Op->Form == ofMembership) {
            Left = Membership(std::move(Left), Line);
        } else if (Op->Form == ofIdentity) {
            auto B = std::make_unique<TBinary>();
            B->Line = Line;
            B->Identity = true;
            B->Left = Adopt(*B, std::move(Left));
            // Parsing the right operand at Level + 1 keeps an operator of this same level out of
            // it, so the tree groups from the left.
            B->Right = Adopt(*B, ExpressionAt(Op->Level + 1));
            Left = std::move(B);
        } else {
            Left = Binary(Op->Op, std::move(Left), ExpressionAt(Op->Level + 1), Line, Op->Form == ofShortCircuit);
        }
        // A non-chaining operator lowers the ceiling to its own level, so a second one of that
        // level stops the loop and is left for the caller.
        if (!Op->Chains)
            Ceiling = Op->Level;
    }
    return Left;
}

const TBinaryOperator *TProgramParser::PeekOperator() const
{
    // The first entry in table order whose key matches wins.
    for (const TBinaryOperator &Op : FOperators.Binary)
        if (Is(Op.Key))
            return &Op;
    return nullptr;
}

// operand -> prefixop expr(level of prefixop) | primary
PExpr TProgramParser::Operand(int MinLevel)
{
    for (const TPrefixOperator &Prefix : FOperators.Prefix) {
        // A prefix operator looser than MinLevel is skipped here, so its token falls through to
        // Primary. Its own operand takes only operators of its level or tighter.
        if (Prefix.Level < MinLevel || !Is(Prefix.Key))
            continue;
        TNest Nest(*this);
        // The node is made before Next so that it carries the operator's line.
        auto U = Make<TUnary>();
        Next();
        U->Op = Prefix.Op;
        U->Operand = Adopt(*U, ExpressionAt(Prefix.Level));
        return U;
    }
    return Primary();
}

PExpr TProgramParser::Membership(PExpr Value, int Line)
{
    // The base parser refuses the right side of in, naming the token that follows the operator.
    Fail("Expression expected but " + Describe(Peek()) + " found");
}

PExpr TProgramParser::Member(PExpr Object, int Line)
{
    auto M = std::make_unique<TMember>();
    M->Line = Line;
    M->Object = Adopt(*M, std::move(Object));
    M->Name = ExpectIdent();
    return M;
}

PExpr TProgramParser::Arguments(PExpr Callee, int Line)
{
    auto C = std::make_unique<TCall>();
    C->Line = Line;
    C->Callee = Adopt(*C, std::move(Callee));
    // An empty list () gives a call with no arguments.
    if (!Is(")"))
        do
            C->Args.push_back(Adopt(*C, Expression()));
        while (Accept(","));
    Expect(")");
    return C;
}

} // namespace Interp
