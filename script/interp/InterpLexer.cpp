/*
 * Turns DelphiScript or VBScript source into a flat token list that always ends with an lkEnd
 * token, and raises a syntax error with the line for text it cannot read. One scanner holds the
 * text, the position, the current line and the tokens so far. Each language's loop classifies the
 * next character and calls the shared identifier, number and symbol readers, or its own string and
 * comment helpers. Lines are counted in the loops and in block comments, and each token takes the
 * line that is current when it is added.
 */
#include "InterpLexer.h"

#include "script/ScriptErrors.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace Interp {

namespace {

bool IsIdentStart(char C)
{
    // The cast to uint8_t keeps bytes above 127 from reaching isalpha as negative values.
    return std::isalpha(uint8_t(C)) || C == '_';
}

bool IsIdentChar(char C)
{
    return std::isalnum(uint8_t(C)) || C == '_';
}

[[noreturn]] void Fail(int Line, const String &What)
{
    throw EScriptSyntaxError(What, Line);
}

// Reads the shared parts of both languages: identifiers and numbers.
class TScanner {
public:
    // S is a reference, so the text must outlive the scanner.
    explicit TScanner(const String &Text) : S(Text) {}

    const String &S;
    size_t I = 0;
    int Line = 1;
    std::vector<TLexToken> Tokens;

    // Returns '\0' past the end, so callers can look ahead without checking bounds.
    char Peek(size_t Ahead = 0) const { return I + Ahead < S.size() ? S[I + Ahead] : '\0'; }
    bool AtEnd() const { return I >= S.size(); }

    TLexToken &Add(TLexKind Kind, String Text)
    {
        TLexToken T;
        T.Kind = Kind;
        // Key is lower-cased so that names and keywords match regardless of case, while Text keeps
        // the spelling.
        T.Key = LowerCase(Text);
        T.Text = std::move(Text);
        T.Line = Line;
        // Returns the stored token, so callers can fill in Int or Float.
        return Tokens.emplace_back(std::move(T));
    }

    void Ident()
    {
        const size_t Start = I;
        while (IsIdentChar(Peek()))
            ++I;
        Add(lkIdent, S.substr(Start, I - Start));
    }

    // An empty digit run, such as '$' with no digits after it, fails. Hex takes the full 64 bits,
    // so $FFFFFFFFFFFFFFFF is stored as -1, while decimal above INT64_MAX fails.
    void Integer(int Base)
    {
        const size_t Start = I;
        while (Base == 16 ? std::isxdigit(uint8_t(Peek())) : std::isdigit(uint8_t(Peek())))
            ++I;
        const String Digits = S.substr(Start, I - Start);
        if (Digits.empty())
            Fail(Line, "Invalid number");
        errno = 0;
        const unsigned long long V = std::strtoull(Digits.c_str(), nullptr, Base);
        if (errno == ERANGE || (Base == 10 && V > uint64_t(INT64_MAX)))
            Fail(Line, "Number " + Digits + " is too large");
        Add(lkInteger, Digits).Int = int64_t(V);
    }

    // Digits with an optional fraction and exponent; a '.' followed by '.' starts a range.
    void Decimal()
    {
        const size_t Start = I;
        while (std::isdigit(uint8_t(Peek())))
            ++I;
        bool IsFloat = false;
        // A '.' counts only when a digit follows, so '1.' reads as integer 1 and then '.'.
        if (Peek() == '.' && std::isdigit(uint8_t(Peek(1)))) {
            IsFloat = true;
            for (++I; std::isdigit(uint8_t(Peek()));)
                ++I;
        }
        // An exponent needs a digit after the 'e' or after its sign; '1e' stays integer 1 followed
        // by the identifier e.
        if ((Peek() == 'e' || Peek() == 'E') &&
            (std::isdigit(uint8_t(Peek(1))) || ((Peek(1) == '+' || Peek(1) == '-') && std::isdigit(uint8_t(Peek(2)))))) {
            IsFloat = true;
            // Skips the 'e' together with its sign or first digit.
            I += 2;
            while (std::isdigit(uint8_t(Peek())))
                ++I;
        }
        if (!IsFloat) {
            // Rewinds and reads the same text again as a decimal integer.
            I = Start;
            return Integer(10);
        }
        const String Digits = S.substr(Start, I - Start);
        Add(lkFloat, Digits).Float = std::strtod(Digits.c_str(), nullptr);
    }

    // The longest of Symbols that starts here, or false.
    bool Symbol(std::initializer_list<const char *> Symbols)
    {
        // Candidates are tried in list order, and the callers put two-character symbols first, so
        // '<=' wins over '<'.
        for (const char *Sym : Symbols) {
            const size_t N = std::char_traits<char>::length(Sym);
            if (S.compare(I, N, Sym) == 0) {
                Add(lkSymbol, Sym);
                I += N;
                return true;
            }
        }
        return false;
    }
};

// 'text' with '' for a quote, and #13 or #$0D character codes, joined into one string.
void DelphiString(TScanner &Sc)
{
    String Value;
    const int Line = Sc.Line;
    // Quoted parts and # codes may follow each other freely, and together they form one token:
    // 'a'#13'b'.
    while (Sc.Peek() == '\'' || Sc.Peek() == '#') {
        if (Sc.Peek() == '#') {
            ++Sc.I;
            const bool IsHex = Sc.Peek() == '$';
            if (IsHex)
                ++Sc.I;
            const size_t Start = Sc.I;
            while (IsHex ? std::isxdigit(uint8_t(Sc.Peek())) : std::isdigit(uint8_t(Sc.Peek())))
                ++Sc.I;
            const String Digits = Sc.S.substr(Start, Sc.I - Start);
            // More than four digits is rejected before conversion, and the code must fall within 0
            // to 255, so #$FF and #255 give the same byte.
            const long Code = Digits.empty() || Digits.size() > 4 ? -1 : std::strtol(Digits.c_str(), nullptr, IsHex ? 16 : 10);
            if (Code < 0 || Code > 255)
                Fail(Sc.Line, "Invalid character code");
            Value += char(Code);
            continue;
        }
        for (++Sc.I;; ++Sc.I) {
            // A string cannot span lines, and the error reports the line where the string started.
            if (Sc.AtEnd() || Sc.Peek() == '\n')
                Fail(Line, "Unterminated string");
            if (Sc.Peek() == '\'') {
                // A doubled quote adds one quote and the string goes on.
                if (Sc.Peek(1) != '\'')
                    break;
                ++Sc.I;
            }
            Value += Sc.Peek();
        }
        ++Sc.I;
    }
    // Text holds the decoded value, while Key stays the lower-case form of an empty string.
    Sc.Add(lkString, String()).Text = Value;
    Sc.Tokens.back().Line = Line;
}

// Skips a comment that starts here; false when none does.
bool DelphiComment(TScanner &Sc)
{
    const int Line = Sc.Line;
    const char *Close = nullptr;
    // The '\n' is left for the main loop, which counts the line.
    if (Sc.Peek() == '/' && Sc.Peek(1) == '/') {
        while (!Sc.AtEnd() && Sc.Peek() != '\n')
            ++Sc.I;
        return true;
    }
    if (Sc.Peek() == '{')
        Close = "}";
    else if (Sc.Peek() == '(' && Sc.Peek(1) == '*')
        Close = "*)";
    if (!Close)
        return false;
    // The search starts past the opener, so in '(*)' the opener's own '*' cannot close the
    // comment.
    const size_t End = Sc.S.find(Close, Sc.I + 1 + (Close[1] ? 1 : 0));
    if (End == String::npos)
        Fail(Line, "Unterminated comment");
    // Counts the line ends inside the comment so that later tokens keep the right line.
    for (; Sc.I < End; ++Sc.I)
        if (Sc.S[Sc.I] == '\n')
            ++Sc.Line;
    Sc.I = End + std::char_traits<char>::length(Close);
    return true;
}

} // namespace

String Describe(const TLexToken &T)
{
    switch (T.Kind) {
    case lkEnd:
        return "end of script";
    case lkNewLine:
        return "end of line";
    case lkString:
        return "string constant";
    default:
        return "'" + T.Text + "'";
    }
}

std::vector<TLexToken> LexDelphi(const String &Text)
{
    TScanner Sc(Text);
    while (!Sc.AtEnd()) {
        const char C = Sc.Peek();
        if (C == '\n') {
            ++Sc.Line;
            ++Sc.I;
        } else if (uint8_t(C) <= ' ') {
            ++Sc.I;
        } else if (DelphiComment(Sc)) {
        } else if (IsIdentStart(C)) {
            Sc.Ident();
        } else if (std::isdigit(uint8_t(C))) {
            Sc.Decimal();
        } else if (C == '$') {
            ++Sc.I;
            Sc.Integer(16);
        } else if (C == '\'' || C == '#') {
            DelphiString(Sc);
        } else if (!Sc.Symbol({":=", "<=", ">=", "<>", "..", "+", "-", "*", "/", "=", "<", ">", "(", ")", "[", "]",
                               ",", ";", ":", ".", "^", "@"})) {
            Fail(Sc.Line, "Unexpected character '" + String(1, C) + "'");
        }
    }
    Sc.Add(lkEnd, "");
    return std::move(Sc.Tokens);
}

namespace {

// A doubled double quote adds one quote character.
void VBString(TScanner &Sc)
{
    String Value;
    for (++Sc.I;; ++Sc.I) {
        if (Sc.AtEnd() || Sc.Peek() == '\n')
            Fail(Sc.Line, "Unterminated string");
        if (Sc.Peek() == '"') {
            if (Sc.Peek(1) != '"')
                break;
            ++Sc.I;
        }
        Value += Sc.Peek();
    }
    ++Sc.I;
    Sc.Add(lkString, String()).Text = Value;
}

void VBNewLine(TScanner &Sc)
{
    // Consecutive line ends, including blank and comment-only lines, collapse into one token, and
    // none is added before the first token.
    if (Sc.Tokens.empty() || Sc.Tokens.back().Kind != lkNewLine)
        Sc.Add(lkNewLine, "");
}

bool VBComment(TScanner &Sc)
{
    // Rem counts only as a whole word, so 'remark' stays an identifier; the size check makes sure
    // three characters exist for the comparison.
    const bool Rem = (Sc.Peek() == 'r' || Sc.Peek() == 'R') && Sc.S.size() - Sc.I >= 3 &&
                     SameText(Sc.S.substr(Sc.I, 3), "rem") && !IsIdentChar(Sc.Peek(3));
    if (Sc.Peek() != '\'' && !Rem)
        return false;
    while (!Sc.AtEnd() && Sc.Peek() != '\n')
        ++Sc.I;
    return true;
}

} // namespace

std::vector<TLexToken> LexVB(const String &Text)
{
    TScanner Sc(Text);
    while (!Sc.AtEnd()) {
        const char C = Sc.Peek();
        if (C == '\n') {
            // The newline token is added before the count goes up, so it carries the line that it
            // ends.
            VBNewLine(Sc);
            ++Sc.Line;
            ++Sc.I;
        } else if (C == '_' && !IsIdentChar(Sc.Peek(1))) {
            // A line continuation: skip to the next line.
            size_t J = Sc.I + 1;
            // Only blanks may follow '_' before the line end, and '\r' counts as a blank, so CRLF
            // text works too.
            while (J < Sc.S.size() && Sc.S[J] != '\n' && uint8_t(Sc.S[J]) <= ' ')
                ++J;
            if (J < Sc.S.size() && Sc.S[J] != '\n')
                Fail(Sc.Line, "Unexpected character '_'");
            // Skips past the '\n' without adding a newline token, which joins the two lines.
            Sc.I = J + 1;
            ++Sc.Line;
        } else if (uint8_t(C) <= ' ') {
            ++Sc.I;
        } else if (VBComment(Sc)) {
        } else if (IsIdentStart(C)) {
            Sc.Ident();
        } else if (std::isdigit(uint8_t(C))) {
            Sc.Decimal();
        } else if (C == '&' && (Sc.Peek(1) == 'h' || Sc.Peek(1) == 'H')) {
            Sc.I += 2;
            Sc.Integer(16);
            if (Sc.Peek() == '&')
                ++Sc.I;
        } else if (C == '"') {
            VBString(Sc);
        } else if (!Sc.Symbol({"<=", ">=", "<>", "+", "-", "*", "/", "\\", "^", "&", "=", "<", ">", "(", ")", ",",
                               ".", ":"})) {
            Fail(Sc.Line, "Unexpected character '" + String(1, C) + "'");
        }
    }
    // Ensures that the last statement ends with a newline token even when the text has no final
    // line break.
    VBNewLine(Sc);
    Sc.Add(lkEnd, "");
    return std::move(Sc.Tokens);
}

} // namespace Interp
