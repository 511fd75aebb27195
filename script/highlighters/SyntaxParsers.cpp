// The four highlighters over one table-driven line scanner.
#include "SyntaxParsers.h"

#include "platform/core/Properties.h"

#include <string>

// A cursor over one line that collects the tokens found.
class TLineScanner {
public:
    // The scanner keeps a view of the line and a reference to the caller's vector, so both must
    // outlive it.
    TLineScanner(std::string_view Line, std::vector<TSyntaxToken> &Tokens) : FLine(Line), FTokens(Tokens) {}

    std::string_view Line() const { return FLine; }
    // Pos is a byte index that the scanning functions advance directly.
    size_t Pos = 0;
    bool AtEnd() const { return Pos >= FLine.size(); }
    // The byte Offset places ahead, or 0 past the end.
    char Peek(size_t Offset = 0) const { return Pos + Offset < FLine.size() ? FLine[Pos + Offset] : '\0'; }
    // substr clamps at the line end, so a remainder shorter than S simply fails to match.
    bool Match(std::string_view S) const { return FLine.substr(Pos, S.size()) == S; }
    // The token from Start to the current position.
    void Emit(size_t Start, TTokenKind Kind)
    {
        // A zero-length span is dropped. Offsets and lengths are stored as int.
        if (Pos > Start)
            FTokens.push_back({int(Start), int(Pos - Start), Kind});
    }
    void EmitRest(size_t Start, TTokenKind Kind)
    {
        Pos = FLine.size();
        Emit(Start, Kind);
    }

private:
    std::string_view FLine;
    std::vector<TSyntaxToken> &FTokens;
};

namespace {

bool IsDigit(char C)
{
    return C >= '0' && C <= '9';
}

bool IsHexDigit(char C)
{
    return IsDigit(C) || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F');
}

// Letters, underscore, and every byte of a multi-byte character.
bool IsWordStart(char C)
{
    // Any byte at or above 0x80 counts as a word byte, so a multi-byte character stays inside a
    // word.
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_' || (static_cast<unsigned char>(C) >= 0x80);
}

bool IsWordChar(char C)
{
    return IsWordStart(C) || IsDigit(C);
}

bool IsBlank(char C)
{
    // Every byte up to and including the space counts as blank, so tabs and other control bytes
    // are skipped.
    return static_cast<unsigned char>(C) <= ' ';
}

std::string Lower(std::string_view S)
{
    // Lowercases ASCII letters only; bytes at or above 0x80 are left unchanged.
    std::string R(S);
    for (char &C : R)
        if (C >= 'A' && C <= 'Z')
            C = char(C - 'A' + 'a');
    return R;
}

// Moves past the digits (and digit separators) of a run; answers how many it passed.
size_t SkipDigits(TLineScanner &Scan, bool (*Digit)(char))
{
    const size_t Start = Scan.Pos;
    // "_" is passed only after at least one digit and only when a digit follows it: "1_000" passes
    // all five bytes, while "1__0" stops at the first "_".
    while (Digit(Scan.Peek()) || (Scan.Pos > Start && Scan.Peek() == '_' && Digit(Scan.Peek(1))))
        ++Scan.Pos;
    return Scan.Pos - Start;
}

} // namespace

// ---- the shared scanner ---------------------------------------------------------------------------

PLAKORA_PUBLISH(TScriptSyntaxParser, P) {}

TScriptSyntaxParser::TScriptSyntaxParser(TComponent *AOwner, const TSyntaxRules &Rules)
    : TSyntaxParser(AOwner), FRules(Rules)
{
    // Words are stored as written. IsKeyword lowercases its lookup only for case-insensitive
    // rules, so those keyword lists must be written in lowercase.
    for (std::string_view Word : Rules.Keywords)
        FKeywords.emplace(Word);
}

bool TScriptSyntaxParser::IsKeyword(std::string_view Word) const
{
    return FKeywords.count(FRules.CaseSensitive ? std::string(Word) : Lower(Word)) != 0;
}

TLineState TScriptSyntaxParser::ParseLine(std::string_view Line, TLineState State,
                                          std::vector<TSyntaxToken> &Tokens) const
{
    TLineScanner Scan(Line, Tokens);
    // A construct left open on the previous line is continued first. If it is still open at this
    // line's end, the whole line belongs to it.
    if (State != lsCode) {
        State = ContinueState(Scan, State);
        if (State != lsCode)
            return State;
    }
    while (!Scan.AtEnd()) {
        if (IsBlank(Scan.Peek())) {
            ++Scan.Pos;
            continue;
        }
        // A non-code state means a construct ran past the line end, so scanning this line stops
        // and that state is returned for the next line.
        State = ScanToken(Scan);
        if (State != lsCode)
            return State;
    }
    return lsCode;
}

TLineState TScriptSyntaxParser::ContinueState(TLineScanner &Scan, TLineState State) const
{
    if (State >= OwnState)
        return ContinueOwnState(Scan, State);
    if (State >= QuoteState && size_t(State - QuoteState) < FRules.Quotes.size())
        return ScanQuoted(Scan, size_t(State - QuoteState), 0);
    // A Start of 0 makes the continued token cover the line from its first byte.
    if (State >= 1 && size_t(State - 1) < FRules.Blocks.size())
        return ScanBlock(Scan, size_t(State - 1), 0);
    return lsCode;   // a state this parser never answers: start afresh
}

TLineState TScriptSyntaxParser::ContinueOwnState(TLineScanner &, TLineState) const
{
    return lsCode;
}

TLineState TScriptSyntaxParser::ScanToken(TLineScanner &Scan) const
{
    TLineState State = lsCode;
    // The language hook runs before comments, blocks and quotes, so it can claim bytes those rules
    // would otherwise take.
    if (ScanSpecial(Scan, State))
        return State;
    const size_t Start = Scan.Pos;
    for (std::string_view Open : FRules.LineComments)
        if (Scan.Match(Open)) {
            Scan.EmitRest(Start, tkComment);
            return lsCode;
        }
    // The first matching opener wins, so rule order matters where openers share a prefix.
    for (size_t I = 0; I < FRules.Blocks.size(); ++I)
        if (Scan.Match(FRules.Blocks[I].Open)) {
            // The opener is skipped before searching for the closer, so "(*)" does not close on
            // its own bytes and stays open.
            Scan.Pos += FRules.Blocks[I].Open.size();
            return ScanBlock(Scan, I, Start);
        }
    for (size_t I = 0; I < FRules.Quotes.size(); ++I)
        if (Scan.Peek() == FRules.Quotes[I].Quote) {
            ++Scan.Pos;
            return ScanQuoted(Scan, I, Start);
        }
    const char C = Scan.Peek();
    // ".5" is a number, but not the "9" of a range "1..9".
    const bool AfterDot = Start > 0 && Scan.Line()[Start - 1] == '.';
    if (IsDigit(C) || (C == '.' && !AfterDot && IsDigit(Scan.Peek(1))))
        ScanNumber(Scan);
    else if (IsWordStart(C) || (C == '$' && FRules.DollarInIdentifiers))
        ScanWord(Scan);
    else {
        // Any other byte is a one-byte symbol, so "<=" becomes two symbol tokens.
        ++Scan.Pos;
        Scan.Emit(Start, tkSymbol);
    }
    return lsCode;
}

TLineState TScriptSyntaxParser::ScanBlock(TLineScanner &Scan, size_t Rule, size_t Start) const
{
    const TBlockRule &B = FRules.Blocks[Rule];
    // The closer is searched from the current position: "{ a } b" gives the comment "{ a }", and
    // "b" is scanned after it.
    const size_t Close = Scan.Line().find(B.Close, Scan.Pos);
    if (Close == std::string_view::npos) {
        Scan.EmitRest(Start, B.Kind);
        // With no closer the token runs to the line end. The state records the rule, for example
        // index 2 becomes state 3.
        return TLineState(1 + Rule);
    }
    Scan.Pos = Close + B.Close.size();
    Scan.Emit(Start, B.Kind);
    return lsCode;
}

TLineState TScriptSyntaxParser::ScanQuoted(TLineScanner &Scan, size_t Rule, size_t Start) const
{
    const TQuoteRule &Q = FRules.Quotes[Rule];
    while (!Scan.AtEnd()) {
        const char C = Scan.Peek();
        if (Q.BackslashEscapes && C == '\\') {
            // A backslash skips the byte after it, or only itself when it is the last byte of the
            // line.
            Scan.Pos += Scan.Pos + 1 < Scan.Line().size() ? 2 : 1;
            continue;
        }
        ++Scan.Pos;
        if (C == Q.Quote) {
            // With doubled quotes, 'a''b' stays one string token.
            if (Q.DoubledQuote && Scan.Peek() == Q.Quote) {
                ++Scan.Pos;
                continue;
            }
            Scan.Emit(Start, tkString);
            return lsCode;
        }
    }
    Scan.Emit(Start, tkString);
    // An unterminated string continues always for qcSpansLines, only when the line's last byte is
    // a backslash for qcAfterBackslash, and never otherwise.
    const bool Continues = Q.Continuation == qcSpansLines ||
                           (Q.Continuation == qcAfterBackslash && !Scan.Line().empty() && Scan.Line().back() == '\\');
    return Continues ? TLineState(QuoteState + TLineState(Rule)) : lsCode;
}

void TScriptSyntaxParser::ScanNumber(TLineScanner &Scan) const
{
    const size_t Start = Scan.Pos;
    // Hex form needs a hex digit after "0x"; otherwise "0x" reads as the number "0" and then the
    // word "x".
    if (Scan.Peek() == '0' && (Scan.Peek(1) == 'x' || Scan.Peek(1) == 'X') && IsHexDigit(Scan.Peek(2))) {
        Scan.Pos += 2;
        SkipDigits(Scan, IsHexDigit);
    } else {
        // A number entered at ".5" passes no digits here, then takes ".5" as its fraction.
        SkipDigits(Scan, IsDigit);
        // "1..9" is a range, not a fraction.
        if (Scan.Peek() == '.' && IsDigit(Scan.Peek(1))) {
            ++Scan.Pos;
            SkipDigits(Scan, IsDigit);
        }
        const char E = Scan.Peek();
        // The exponent sign is taken only when a digit follows it: "1.5e-3" is one number, while
        // "1e" gives "1" and then the word "e".
        const size_t Sign = (Scan.Peek(1) == '+' || Scan.Peek(1) == '-') ? 1 : 0;
        if ((E == 'e' || E == 'E') && IsDigit(Scan.Peek(1 + Sign))) {
            Scan.Pos += 1 + Sign;
            SkipDigits(Scan, IsDigit);
        }
    }
    Scan.Emit(Start, tkNumber);
}

void TScriptSyntaxParser::ScanWord(TLineScanner &Scan) const
{
    const size_t Start = Scan.Pos;
    // Digits are allowed after the first byte, and "$" too when the rules permit it.
    while (IsWordChar(Scan.Peek()) || (Scan.Peek() == '$' && FRules.DollarInIdentifiers))
        ++Scan.Pos;
    const std::string_view Word = Scan.Line().substr(Start, Scan.Pos - Start);
    Scan.Emit(Start, IsKeyword(Word) ? tkKeyword : tkIdentifier);
}

// The base scanner has no language-specific tokens of its own.
bool TScriptSyntaxParser::ScanSpecial(TLineScanner &, TLineState &) const
{
    return false;
}

// ---- DelphiScript -----------------------------------------------------------------------------------

namespace {

// Delphi rules are case-insensitive, so every word here must be lowercase to match.
constexpr std::string_view DelphiKeywords[] = {
    "and", "array", "as", "asm", "begin", "case", "class", "const", "constructor", "destructor",
    "dispinterface", "div", "do", "downto", "else", "end", "except", "exports", "file", "finalization",
    "finally", "for", "function", "goto", "if", "implementation", "in", "inherited", "initialization",
    "inline", "interface", "is", "label", "library", "mod", "nil", "not", "object", "of", "or", "out",
    "packed", "procedure", "program", "property", "raise", "record", "repeat", "resourcestring", "set",
    "shl", "shr", "string", "then", "threadvar", "to", "try", "type", "unit", "until", "uses", "var",
    "while", "with", "xor",
    // visibility sections and method directives, bold in class declarations as well
    "private", "protected", "public", "published", "override", "virtual", "forward",
};
constexpr std::string_view DelphiLineComments[] = {"//"};
// Directive openers come before plain comment openers because the first matching opener wins;
// otherwise "{$R}" would be read as a comment.
constexpr TBlockRule DelphiBlocks[] = {
    {"{$", "}", tkDirective}, {"(*$", "*)", tkDirective}, {"{", "}", tkComment}, {"(*", "*)", tkComment},
};
constexpr TQuoteRule DelphiQuotes[] = {{'\'', false, true, qcEndsAtLineEnd}};
const TSyntaxRules DelphiRules{DelphiKeywords, false, DelphiLineComments, DelphiBlocks, DelphiQuotes};

} // namespace

PLAKORA_PUBLISH(TDelphiParser, P) {}

TDelphiParser::TDelphiParser(TComponent *AOwner) : TScriptSyntaxParser(AOwner, DelphiRules) {}

// Character codes (#13, #$0D) belong to the strings they join; $FF is a hexadecimal number.
bool TDelphiParser::ScanSpecial(TLineScanner &Scan, TLineState &) const
{
    const size_t Start = Scan.Pos;
    // "#13#10" gives two string tokens, "#13" and "#10". "#$0D" reads hex digits after the "$".
    if (Scan.Peek() == '#' && (IsDigit(Scan.Peek(1)) || (Scan.Peek(1) == '$' && IsHexDigit(Scan.Peek(2))))) {
        ++Scan.Pos;
        if (Scan.Peek() == '$') {
            ++Scan.Pos;
            SkipDigits(Scan, IsHexDigit);
        } else {
            SkipDigits(Scan, IsDigit);
        }
        Scan.Emit(Start, tkString);
        return true;
    }
    // "$FF" becomes one number token. A "$" not followed by a hex digit falls through to the
    // common rules.
    if (Scan.Peek() == '$' && IsHexDigit(Scan.Peek(1))) {
        ++Scan.Pos;
        SkipDigits(Scan, IsHexDigit);
        Scan.Emit(Start, tkNumber);
        return true;
    }
    return false;
}

// ---- JavaScript ---------------------------------------------------------------------------------------

namespace {

constexpr std::string_view JavaScriptKeywords[] = {
    "break", "case", "catch", "class", "const", "continue", "debugger", "default", "delete", "do", "else",
    "export", "extends", "false", "finally", "for", "function", "if", "import", "in", "instanceof", "let",
    "new", "null", "return", "super", "switch", "this", "throw", "true", "try", "typeof", "undefined",
    "var", "void", "while", "with", "yield",
};
constexpr std::string_view JavaScriptLineComments[] = {"//"};
constexpr TBlockRule JavaScriptBlocks[] = {{"/*", "*/", tkComment}};
constexpr TQuoteRule JavaScriptQuotes[] = {
    {'"', true, false, qcAfterBackslash}, {'\'', true, false, qcAfterBackslash}, {'`', true, false, qcSpansLines},
};
const TSyntaxRules JavaScriptRules{JavaScriptKeywords, true, JavaScriptLineComments, JavaScriptBlocks,
                                   JavaScriptQuotes, true};

} // namespace

PLAKORA_PUBLISH(TJavaScriptParser, P) {}

TJavaScriptParser::TJavaScriptParser(TComponent *AOwner) : TScriptSyntaxParser(AOwner, JavaScriptRules) {}

// A slash where a value is expected opens a regular expression literal ("x = /a'b/g"), coloured
// as a string so that quotes inside it do not open one. After a value it divides.
bool TJavaScriptParser::ScanSpecial(TLineScanner &Scan, TLineState &) const
{
    if (Scan.Peek() != '/' || Scan.Peek(1) == '/' || Scan.Peek(1) == '*')
        return false;
    size_t Before = Scan.Pos;
    while (Before > 0 && IsBlank(Scan.Line()[Before - 1]))
        --Before;
    // Looks back past blanks to the previous byte: "a / b" divides because "a" is not in the list,
    // while "x = /re/" opens a regex after "=". Line start also opens one.
    if (Before > 0 && std::string_view("(,=:[!&|?{};+-*%<>~^").find(Scan.Line()[Before - 1]) == std::string_view::npos)
        return false;
    size_t End = Scan.Pos + 1;
    bool InClass = false;
    // An escape skips the next byte, and "/" inside [...] does not close, so "/[/]/" is one
    // literal.
    for (; End < Scan.Line().size(); ++End) {
        const char C = Scan.Line()[End];
        if (C == '\\')
            ++End;
        else if (C == '[')
            InClass = true;
        else if (C == ']')
            InClass = false;
        else if (C == '/' && !InClass)
            break;
    }
    if (End >= Scan.Line().size())
        return false;   // no closing slash on the line: a plain symbol
    const size_t Start = Scan.Pos;
    Scan.Pos = End + 1;
    // Trailing flags such as "gi" become part of the token.
    while (IsWordChar(Scan.Peek()))
        ++Scan.Pos;   // flags
    Scan.Emit(Start, tkString);
    return true;
}

// ---- PerlScript -----------------------------------------------------------------------------------------

namespace {

constexpr std::string_view PerlKeywords[] = {
    "and", "cmp", "continue", "do", "else", "elsif", "eq", "eval", "for", "foreach", "ge", "goto", "gt", "if",
    "last", "le", "local", "lt", "my", "ne", "next", "no", "not", "or", "our", "package", "redo", "require",
    "return", "sub", "unless", "until", "use", "while", "xor", "__END__", "__DATA__",
};
constexpr std::string_view PerlLineComments[] = {"#"};
constexpr TQuoteRule PerlQuotes[] = {
    {'"', true, false, qcSpansLines}, {'\'', true, false, qcSpansLines}, {'`', true, false, qcSpansLines},
};
// Perl has no block comments, and all three quote kinds may run across lines.
const TSyntaxRules PerlRules{PerlKeywords, true, PerlLineComments, {}, PerlQuotes};

// Inside a documentation block ("=head1" ... "=cut" at the start of lines).
constexpr TLineState PerlDocState = 200;

// The punctuation variables: $_, $0, $1, $@, $!, $$, $/, $; and the like.
bool IsPerlSpecialVariable(char C)
{
    // Peek returns "\0" past the line end, and that byte is excluded here.
    return C != '\0' && std::string_view("_&`'+!@/\\,;.0123456789<>[]^$:?-").find(C) != std::string_view::npos;
}

// A name after a sigil, package separators included ($Pkg::name, $::x).
void SkipPerlName(TLineScanner &Scan)
{
    for (;;) {
        // A single ":" stops the name; only "::" continues it, so "$a::b" is one name.
        if (IsWordChar(Scan.Peek()))
            ++Scan.Pos;
        else if (Scan.Peek() == ':' && Scan.Peek(1) == ':')
            Scan.Pos += 2;
        else
            return;
    }
}

// Whether the token before Pos is a value, after which % is the remainder operator.
bool AfterValue(const TLineScanner &Scan)
{
    size_t I = Scan.Pos;
    while (I > 0 && IsBlank(Scan.Line()[I - 1]))
        --I;
    if (I == 0)
        return false;
    const char C = Scan.Line()[I - 1];
    // "$a % 2" divides because "a" precedes it, while "%h = ()" at line start is a hash.
    return IsWordChar(C) || C == ')' || C == ']' || C == '}';
}

} // namespace

PLAKORA_PUBLISH(TPerlParser, P) {}

TPerlParser::TPerlParser(TComponent *AOwner) : TScriptSyntaxParser(AOwner, PerlRules) {}

bool TPerlParser::ScanSpecial(TLineScanner &Scan, TLineState &State) const
{
    const size_t Start = Scan.Pos;
    // Documentation starts only at column 0 with "=" and a letter. The whole line becomes a
    // comment, and a line starting "=cut" ends the block at once.
    if (Start == 0 && Scan.Peek() == '=' && IsWordStart(Scan.Peek(1))) {
        Scan.EmitRest(Start, tkComment);
        State = Scan.Line().substr(0, 4) == "=cut" ? lsCode : PerlDocState;
        return true;
    }
    const char Sigil = Scan.Peek();
    if (Sigil != '$' && Sigil != '@' && Sigil != '%')
        return false;
    if (Sigil == '%' && AfterValue(Scan))
        return false;
    size_t Next = 1;
    // Covers "$#array", "$#{expr}" and "$#$ref".
    if (Sigil == '$' && Scan.Peek(1) == '#' && (IsWordStart(Scan.Peek(2)) || Scan.Peek(2) == '{' || Scan.Peek(2) == '$'))
        Next = 2;   // $#array, the last index
    const char C = Scan.Peek(Next);
    if (IsWordStart(C) || (C == ':' && Scan.Peek(Next + 1) == ':')) {
        Scan.Pos += Next;
        SkipPerlName(Scan);
    } else if (C == '{' || C == '$') {
        // Only the sigil is emitted: in "$$ref" the first "$" is one token and "$ref" is scanned
        // next as its own variable.
        Scan.Pos += Next;   // the sigil of ${...} or $$ref; what follows is scanned on its own
    } else if (Sigil == '$' && IsPerlSpecialVariable(C)) {
        // Two-byte punctuation variables such as "$0", "$@" or "$!".
        Scan.Pos += 2;
    } else {
        // A bare sigil, such as "@" followed by a blank, is left to the common symbol rule.
        return false;
    }
    Scan.Emit(Start, tkVariable);
    return true;
}

TLineState TPerlParser::ContinueOwnState(TLineScanner &Scan, TLineState State) const
{
    if (State != PerlDocState)
        return lsCode;
    // Each line of a documentation block is one comment token, and the "=cut" line itself is
    // included.
    Scan.EmitRest(0, tkComment);
    return Scan.Line().substr(0, 4) == "=cut" ? lsCode : PerlDocState;
}

// ---- VBScript -----------------------------------------------------------------------------------------------

namespace {

constexpr std::string_view VBScriptKeywords[] = {
    "and", "as", "byref", "byval", "call", "case", "class", "const", "default", "dim", "do", "each",
    "else", "elseif", "empty", "end", "eqv", "erase", "error", "exit", "explicit", "false", "for",
    "function", "get", "goto", "if", "imp", "in", "is", "let", "loop", "mod", "new", "next", "not",
    "nothing", "null", "on", "option", "or", "preserve", "private", "property", "public", "randomize",
    "redim", "resume", "select", "set", "step", "stop", "sub", "then", "to", "true", "until",
    "wend", "while", "with", "xor",
};
constexpr std::string_view VBScriptLineComments[] = {"'"};
// Strings end at the line end, and a doubled quote stays inside the string.
constexpr TQuoteRule VBScriptQuotes[] = {{'"', false, true, qcEndsAtLineEnd}};
const TSyntaxRules VBScriptRules{VBScriptKeywords, false, VBScriptLineComments, {}, VBScriptQuotes};

} // namespace

PLAKORA_PUBLISH(TVBScriptParser, P) {}

TVBScriptParser::TVBScriptParser(TComponent *AOwner) : TScriptSyntaxParser(AOwner, VBScriptRules) {}

// "Rem" starts a comment like the apostrophe; &H1F and &O17 are hexadecimal and octal numbers.
bool TVBScriptParser::ScanSpecial(TLineScanner &Scan, TLineState &) const
{
    const size_t Start = Scan.Pos;
    // "Rem" counts only as a whole word: neither "ItemRem" nor "Remove" starts a comment. Near the
    // line end the substring is shorter than three bytes and fails to match.
    const bool WordBefore = Start > 0 && IsWordChar(Scan.Line()[Start - 1]);
    if (!WordBefore && Lower(Scan.Line().substr(Start, 3)) == "rem" && !IsWordChar(Scan.Peek(3))) {
        Scan.EmitRest(Start, tkComment);
        return true;
    }
    const char Base = Scan.Peek(1);
    if (Scan.Peek() == '&' && (Base == 'h' || Base == 'H') && IsHexDigit(Scan.Peek(2))) {
        Scan.Pos += 2;
        SkipDigits(Scan, IsHexDigit);
        // A trailing "&" suffix is kept in the number token, as in "&HFF&".
        if (Scan.Peek() == '&')
            ++Scan.Pos;
        Scan.Emit(Start, tkNumber);
        return true;
    }
    // "&O17" is one number token. An "&" not followed by H or O with a digit falls through to the
    // symbol rule as the concatenation operator.
    if (Scan.Peek() == '&' && (Base == 'o' || Base == 'O') && IsDigit(Scan.Peek(2))) {
        Scan.Pos += 2;
        SkipDigits(Scan, IsDigit);
        Scan.Emit(Start, tkNumber);
        return true;
    }
    return false;
}
