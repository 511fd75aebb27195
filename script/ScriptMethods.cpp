/*
 * Finds the routines a script declares by running the editor's syntax parser over it line by line,
 * keeping only meaningful tokens, and matching a keyword followed by a name against each
 * language's declaration shape. ScriptProcedures feeds RenameScriptProcedure, which turns a found
 * line and column back into a byte offset, while AddScriptProcedure fills the per-language
 * templates in ProcedureForms. Token texts are views into the script text, so the tokens are
 * usable only while that text lives.
 */
#include "ScriptMethods.h"

#include "highlighters/SyntaxParsers.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

// How a language declares a routine: the empty procedure ("%N" the name, "%P" the parameters,
// each written with ParamPrefix before it and ", " between them), with and without parameters.
struct TProcedureForm {
    const char *Language;
    bool IgnoreCase;
    const char *WithParams;
    const char *WithoutParams;
    const char *ParamPrefix;
};

// FormOf looks languages up here by exact, case-sensitive name, and IgnoreCase drives
// SameProcedureName. Only PerlScript gives a parameter prefix, so its list reads "$A, $B".
constexpr TProcedureForm ProcedureForms[] = {
    {"DelphiScript", true, "procedure %N(%P);\nbegin\n\nend;", "procedure %N;\nbegin\n\nend;", ""},
    {"VBScript", true, "Sub %N(%P)\n\nEnd Sub", "Sub %N\n\nEnd Sub", ""},
    {"JavaScript", false, "function %N(%P) {\n\n}", "function %N() {\n\n}", ""},
    {"PerlScript", false, "sub %N {\n  my (%P) = @_;\n\n}", "sub %N {\n\n}", "$"},
};

const TProcedureForm *FormOf(const String &Language)
{
    for (const TProcedureForm &F : ProcedureForms)
        if (Language == F.Language)
            return &F;
    return nullptr;
}

// A new parser is made per call. An unknown language yields none, and ScriptProcedures then
// returns an empty list.
std::unique_ptr<TSyntaxParser> ParserOf(const String &Language)
{
    if (Language == "DelphiScript")
        return std::make_unique<TDelphiParser>(nullptr);
    if (Language == "VBScript")
        return std::make_unique<TVBScriptParser>(nullptr);
    if (Language == "JavaScript")
        return std::make_unique<TJavaScriptParser>(nullptr);
    if (Language == "PerlScript")
        return std::make_unique<TPerlParser>(nullptr);
    return nullptr;
}

// A token that means something: no comment, no blank.
struct TToken {
    int Line;
    int Column;
    TTokenKind Kind;
    std::string_view Text;
};

// The start of every line of Text (lines end with LF, CR LF or CR).
std::vector<size_t> LineStarts(std::string_view Text)
{
    std::vector<size_t> Starts{0};
    for (size_t I = 0; I < Text.size(); ++I) {
        if (Text[I] == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n')
            ++I;
        if (Text[I] == '\n' || Text[I] == '\r')
            Starts.push_back(I + 1);
    }
    return Starts;
}

std::string_view LineAt(std::string_view Text, const std::vector<size_t> &Starts, size_t I)
{
    // A line runs to the next start or to the end of the text, and its trailing break characters
    // are cut so the parser sees only the line's content.
    const size_t End = I + 1 < Starts.size() ? Starts[I + 1] : Text.size();
    std::string_view L = Text.substr(Starts[I], End - Starts[I]);
    while (!L.empty() && (L.back() == '\n' || L.back() == '\r'))
        L.remove_suffix(1);
    return L;
}

std::vector<TToken> Tokens(const TSyntaxParser &Parser, std::string_view Text)
{
    std::vector<TToken> Out;
    const std::vector<size_t> Starts = LineStarts(Text);
    // The state returned for one line is passed into the next, so a comment or string that spans
    // lines is still read as one.
    TLineState State = lsCode;
    std::vector<TSyntaxToken> Line;
    for (size_t I = 0; I < Starts.size(); ++I) {
        const std::string_view L = LineAt(Text, Starts, I);
        Line.clear();
        State = Parser.ParseLine(L, State, Line);
        for (const TSyntaxToken &T : Line)
            if (T.Kind != tkComment && T.Kind != tkText && T.Length > 0)
                Out.push_back({int(I), T.Start, T.Kind, L.substr(size_t(T.Start), size_t(T.Length))});
    }
    return Out;
}

bool IsWord(const TToken &T, std::string_view Word)
{
    // The comparison ignores case in every language.
    return (T.Kind == tkKeyword || T.Kind == tkIdentifier) && SameText(String(T.Text), String(Word));
}

bool IsSymbol(const std::vector<TToken> &Toks, size_t I, char C)
{
    // An index past the end answers false, so callers may look ahead without checking bounds.
    return I < Toks.size() && Toks[I].Kind == tkSymbol && Toks[I].Text.size() == 1 && Toks[I].Text[0] == C;
}

// The parameters in the parentheses opening at Open, counted as Count says; Open is moved past
// the closing one.
template <class F>
int CountParams(const std::vector<TToken> &Toks, size_t &I, F Count)
{
    int N = 0;
    int Depth = 0;
    for (; I < Toks.size(); ++I) {
        if (IsSymbol(Toks, I, '('))
            ++Depth;
        else if (IsSymbol(Toks, I, ')') && --Depth == 0)
            break;
        else if (Depth == 1)
            Count(Toks, I, N);
    }
    return N;
}

// Comma-separated parameters: one more than the commas, none for "()".
int CommaParams(const std::vector<TToken> &Toks, size_t &I)
{
    // For "(a, b)" the depth-1 comma count is 1, which gives 2. "()" is caught here because the
    // general rule would give 1.
    if (IsSymbol(Toks, I + 1, ')')) {
        ++I;
        return 0;
    }
    return 1 + CountParams(Toks, I, [](const std::vector<TToken> &T, size_t J, int &N) { N += IsSymbol(T, J, ','); });
}

// procedure Name[(A, B: T; var C)]: the names before each type.
int PascalParams(const std::vector<TToken> &Toks, size_t &I)
{
    // Identifiers count only before a ':' or '=' within each ';'-separated group, so type names
    // and default values are skipped. For example, "(A, B: Integer; C: string)" gives 3.
    bool InType = false;
    return CountParams(Toks, I, [&InType](const std::vector<TToken> &T, size_t J, int &N) {
        if (IsSymbol(T, J, ';'))
            InType = false;
        else if (IsSymbol(T, J, ':') || IsSymbol(T, J, '='))
            InType = true;
        else if (T[J].Kind == tkIdentifier && !InType)
            ++N;
    });
}

// sub Name { my ($A, $B) = @_; ...: the variables of that first line.
int PerlParams(const std::vector<TToken> &Toks, size_t I)
{
    if (!IsSymbol(Toks, I, '{') || I + 1 >= Toks.size() || !IsWord(Toks[I + 1], "my") || !IsSymbol(Toks, I + 2, '('))
        return 0;
    int N = 0;
    size_t J = I + 3;
    for (; J < Toks.size() && !IsSymbol(Toks, J, ')'); ++J)
        N += Toks[J].Kind == tkVariable;
    if (!IsSymbol(Toks, J + 1, '=') || J + 2 >= Toks.size() || Toks[J + 2].Text != "@_")
        return 0;
    return N;
}

String ReplaceAll(String S, std::string_view From, std::string_view To)
{
    // Searching resumes after the inserted text, so a To that contains From, as "\n" to "\r\n", is
    // not replaced again.
    for (size_t At = S.find(From); At != String::npos; At = S.find(From, At + To.size()))
        S.replace(At, From.size(), To);
    return S;
}

bool IsName(const TToken &T)
{
    return T.Kind == tkIdentifier && IsProcedureName(String(T.Text));
}

} // namespace

bool IsProcedureName(const String &Name)
{
    // Each byte is cast to unsigned before the ctype checks, which accept only unsigned char
    // values or EOF. An empty name is rejected.
    if (Name.empty() || !(std::isalpha(uint8_t(Name[0])) || Name[0] == '_'))
        return false;
    return std::all_of(Name.begin(), Name.end(), [](char C) { return std::isalnum(uint8_t(C)) || C == '_'; });
}

bool SameProcedureName(const String &Language, const String &A, const String &B)
{
    const TProcedureForm *F = FormOf(Language);
    // This reads as (F && F->IgnoreCase) ? ..., so a language missing from ProcedureForms compares
    // names exactly.
    return F && F->IgnoreCase ? SameText(A, B) : A == B;
}

std::vector<TScriptProcedure> ScriptProcedures(const String &Language, const String &Text)
{
    std::vector<TScriptProcedure> Out;
    const std::unique_ptr<TSyntaxParser> Parser = ParserOf(Language);
    if (!Parser)
        return Out;
    const std::vector<TToken> Toks = Tokens(*Parser, Text);
    // A declaration needs a keyword and a name, hence the bound: the last token is never tried as
    // a keyword.
    for (size_t I = 0; I + 1 < Toks.size(); ++I) {
        const TToken &K = Toks[I];
        // Every candidate is a keyword directly followed by a valid identifier; which keywords
        // count depends on the language below.
        if (K.Kind != tkKeyword || !IsName(Toks[I + 1]))
            continue;
        TScriptProcedure P;
        P.Name = String(Toks[I + 1].Text);
        P.Line = Toks[I + 1].Line;
        P.Column = Toks[I + 1].Column;
        size_t J = I + 2;
        // A preceding '=' or ':' marks a procedural type or a variable of one and is skipped.
        // Parameters are counted only when '(' follows the name.
        if (Language == "DelphiScript" && (IsWord(K, "procedure") || IsWord(K, "function"))) {
            // "= procedure" declares a type, not a routine.
            if (I > 0 && (IsSymbol(Toks, I - 1, '=') || IsSymbol(Toks, I - 1, ':')))
                continue;
            P.IsFunction = IsWord(K, "function");
            P.ParamCount = IsSymbol(Toks, J, '(') ? PascalParams(Toks, J) : 0;
        } else if (Language == "VBScript" && (IsWord(K, "sub") || IsWord(K, "function"))) {
            // "End Sub" and "Exit Sub" close or leave one.
            if (I > 0 && Toks[I - 1].Line == K.Line && (IsWord(Toks[I - 1], "end") || IsWord(Toks[I - 1], "exit")))
                continue;
            // The End or Exit check needs both tokens on the same line, so a keyword ending the
            // previous line does not hide a declaration.
            P.IsFunction = IsWord(K, "function");
            P.ParamCount = IsSymbol(Toks, J, '(') ? CommaParams(Toks, J) : 0;
        } else if (Language == "JavaScript" && IsWord(K, "function")) {
            // JavaScript needs '(' right after the name. IsFunction stays false for this language.
            if (!IsSymbol(Toks, J, '('))
                continue;
            P.ParamCount = CommaParams(Toks, J);
        } else if (Language == "PerlScript" && IsWord(K, "sub")) {
            // A Perl sub is listed only with a '{' body, so "sub Foo;" is not.
            if (!IsSymbol(Toks, J, '{'))
                continue;
            P.ParamCount = PerlParams(Toks, J);
        } else {
            continue;
        }
        Out.push_back(P);
        // Together with the loop's ++I, this moves past the name token, which cannot itself start
        // a declaration.
        I = I + 1;
    }
    return Out;
}

String AddScriptProcedure(const String &Language, const String &Text, const String &Name,
                          const std::vector<String> &Params, int *Line)
{
    const TProcedureForm *F = FormOf(Language);
    // The language is checked before the name, so a bad language is reported first.
    if (!F)
        throw EConvertError("'" + Language + "' is not a script language");
    if (!IsProcedureName(Name))
        throw EConvertError("'" + Name + "' is not a valid procedure name");
    String List;
    // Parameters are joined with ", ", each carrying the language prefix; for example, ["x", "y"]
    // in PerlScript gives "$x, $y". The parameter names themselves are not checked.
    for (const String &P : Params)
        List += (List.empty() ? "" : ", ") + String(F->ParamPrefix) + P;
    // An empty Params list picks the template without a parameter list, as "Sub Foo" in VBScript;
    // JavaScript keeps "()".
    String Code = Params.empty() ? F->WithoutParams : F->WithParams;
    Code = ReplaceAll(ReplaceAll(Code, "%N", Name), "%P", List);
    // The script keeps its own line breaks.
    const String Eol = Text.find("\r\n") != String::npos || Text.empty() ? "\r\n" : "\n";
    // CR LF is used when the script already contains one or is empty, and LF otherwise. The
    // template's breaks are converted to match.
    Code = ReplaceAll(Code, "\n", Eol);
    String Out = Text;
    if (!Out.empty() && Out.back() != '\n' && Out.back() != '\r')
        Out += Eol;
    if (!Out.empty())
        Out += Eol;
    // Out ends with a break here, so its last start is the line the name will stand on. For "a\n",
    // Out becomes "a\n\n" with starts 0, 2 and 3, so Line is 2.
    if (Line)
        *Line = int(LineStarts(Out).size()) - 1;
    return Out + Code + Eol;
}

String RenameScriptProcedure(const String &Language, const String &Text, const String &OldName, const String &NewName)
{
    // NewName is checked before the search. Whether it clashes with another routine is not
    // checked.
    if (!IsProcedureName(NewName))
        throw EConvertError("'" + NewName + "' is not a valid procedure name");
    // Only the first routine matching OldName is renamed, ignoring case in DelphiScript and
    // VBScript.
    for (const TScriptProcedure &P : ScriptProcedures(Language, Text)) {
        if (!SameProcedureName(Language, P.Name, OldName))
            continue;
        // The line and byte column become an offset through the same line starts the tokenizer
        // used. P.Name has the exact length of the old spelling, so only those bytes change.
        const size_t At = LineStarts(Text)[size_t(P.Line)] + size_t(P.Column);
        return Text.substr(0, At) + NewName + Text.substr(At + P.Name.size());
    }
    throw EConvertError("The script has no procedure " + OldName);
}
