// The highlighters on tables of lines: each case is a few lines of one language and the tokens
// expected on each, written as kind letter and text ("K:begin", "S:'it''s'"); the state a line
// ends in is carried to the next line as the editor does.
#include "script/highlighters/SyntaxParsers.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

char KindLetter(TTokenKind Kind)
{
    return "TKINSCYDV"[Kind];
}

// The tokens of each line as "K:word I:x ...", lines joined with " | ".
std::string Render(const TSyntaxParser &Parser, const std::vector<std::string_view> &Lines)
{
    std::string Out;
    TLineState State = lsCode;
    for (size_t I = 0; I < Lines.size(); ++I) {
        const std::string_view Line = Lines[I];
        std::vector<TSyntaxToken> Tokens;
        State = Parser.ParseLine(Line, State, Tokens);
        if (I > 0)
            Out += " |";
        for (const TSyntaxToken &T : Tokens) {
            if (!Out.empty())
                Out += ' ';
            Out += KindLetter(T.Kind);
            Out += ':';
            Out += Line.substr(size_t(T.Start), size_t(T.Length));
        }
    }
    return Out;
}

struct TCase {
    const char *Language;
    std::vector<std::string_view> Lines;
    std::string Expected;
};

std::unique_ptr<TSyntaxParser> MakeParser(std::string_view Language)
{
    if (Language == "Delphi")
        return std::make_unique<TDelphiParser>(nullptr);
    if (Language == "JavaScript")
        return std::make_unique<TJavaScriptParser>(nullptr);
    if (Language == "Perl")
        return std::make_unique<TPerlParser>(nullptr);
    return std::make_unique<TVBScriptParser>(nullptr);
}

const TCase Cases[] = {
    // DelphiScript: keywords in any case, doubled quotes, character codes, three comment forms,
    // directives, hexadecimal and real numbers, ranges.
    {"Delphi", {"BEGIN x := 'it''s'#13#10; End;"},
     "K:BEGIN I:x Y:: Y:= S:'it''s' S:#13 S:#10 Y:; K:End Y:;"},
    {"Delphi", {"{ one", "  two } y", "(* a", "b *) // c"},
     "C:{ one | C:  two } I:y | C:(* a | C:b *) C:// c"},
    {"Delphi", {"{$R *.res} x := $FF + 1.5e3 + 2;", "a[1..9]"},
     "D:{$R *.res} I:x Y:: Y:= N:$FF Y:+ N:1.5e3 Y:+ N:2 Y:; | I:a Y:[ N:1 Y:. Y:. N:9 Y:]"},
    {"Delphi", {"s := 'open", "t"}, "I:s Y:: Y:= S:'open | I:t"},
    {"Delphi", {"procedure GenerateFrame; var i: Integer;"},
     "K:procedure I:GenerateFrame Y:; K:var I:i Y:: I:Integer Y:;"},
    // JavaScript: case-sensitive keywords, backslash escapes, both comment forms, template strings.
    {"JavaScript", {"var If = \"a\\\"b\"; if (x) return 'c';"},
     "K:var I:If Y:= S:\"a\\\"b\" Y:; K:if Y:( I:x Y:) K:return S:'c' Y:;"},
    {"JavaScript", {"a /* one", "two */ b // c", "$el = 0x1F;"},
     "I:a C:/* one | C:two */ I:b C:// c | I:$el Y:= N:0x1F Y:;"},
    {"JavaScript", {"s = `x", "y` + \"z\\", "w\";"}, "I:s Y:= S:`x | S:y` Y:+ S:\"z\\ | S:w\" Y:;"},
    {"JavaScript", {"s = \"open", "t"}, "I:s Y:= S:\"open | I:t"},
    // a slash where a value is expected opens a regular expression; after a value it divides
    {"JavaScript", {"t = s.replace(/[\"/]'/g, x) / 2;"},
     "I:t Y:= I:s Y:. I:replace Y:( S:/[\"/]'/g Y:, I:x Y:) Y:/ N:2 Y:;"},
    // PerlScript: # comments, sigils, $# and punctuation variables, % as an operator, strings over
    // lines, documentation blocks.
    {"Perl", {"my $x = $BannerForm->{Tag} % 2; # rest"},
     "K:my V:$x Y:= V:$BannerForm Y:- Y:> Y:{ I:Tag Y:} Y:% N:2 Y:; C:# rest"},
    {"Perl", {"foreach (@list) { print $#list, $_, %h; }"},
     "K:foreach Y:( V:@list Y:) Y:{ I:print V:$#list Y:, V:$_ Y:, V:%h Y:; Y:}"},
    {"Perl", {"$s = \"a \\\" b", "c\"; sub f {}"}, "V:$s Y:= S:\"a \\\" b | S:c\" Y:; K:sub I:f Y:{ Y:}"},
    {"Perl", {"=head1 About", "text $x", "=cut", "1;"}, "C:=head1 About | C:text $x | C:=cut | N:1 Y:;"},
    {"Perl", {"$Pkg::name = 1_000;"}, "V:$Pkg::name Y:= N:1_000 Y:;"},
    // VBScript: keywords in any case, doubled quotes, ' and Rem comments, &H numbers.
    {"VB", {"DIM s: s = \"say \"\"hi\"\"\" ' note"},
     "K:DIM I:s Y:: I:s Y:= S:\"say \"\"hi\"\"\" C:' note"},
    {"VB", {"rem whole line", "x = &HFF& + 1 REM tail", "Remark = 1"},
     "C:rem whole line | I:x Y:= N:&HFF& Y:+ N:1 C:REM tail | I:Remark Y:= N:1"},
    {"VB", {"Sub GenerateFrame()", "End Sub"}, "K:Sub I:GenerateFrame Y:( Y:) | K:End K:Sub"},
};

} // namespace

TEST(SyntaxParsers, LinesOfEachLanguageSplitIntoTheirTokens)
{
    for (const TCase &C : Cases) {
        const auto Parser = MakeParser(C.Language);
        EXPECT_EQ(Render(*Parser, C.Lines), C.Expected) << C.Language << ": " << C.Lines.front();
    }
}

TEST(SyntaxParsers, ALineEndsInTheStateOfWhatItLeavesOpen)
{
    TDelphiParser Delphi(nullptr);
    std::vector<TSyntaxToken> Tokens;
    const TLineState Open = Delphi.ParseLine("x { comment", lsCode, Tokens);
    EXPECT_NE(Open, lsCode);
    EXPECT_EQ(Delphi.ParseLine("still }", Open, Tokens), lsCode);
    // A state the parser never gives (from another parser) starts the line afresh.
    Tokens.clear();
    EXPECT_EQ(Delphi.ParseLine("begin", 12345, Tokens), lsCode);
    ASSERT_EQ(Tokens.size(), 1u);
    EXPECT_EQ(Tokens[0].Kind, tkKeyword);
}

TEST(SyntaxParsers, TokensStayInsideTheLineWhateverTheBytes)
{
    // Unterminated constructs, lone sigils and escapes at the very end, bytes of other encodings.
    const std::string_view Lines[] = {"'", "\"\\", "$", "%", "@", "#", "{$", "(*", "/*", "=", "&H", "\xE9t\xE9 := 1",
                                      "$#", "`", "x\\"};
    for (const char *Language : {"Delphi", "JavaScript", "Perl", "VB"}) {
        const auto Parser = MakeParser(Language);
        for (std::string_view Line : Lines) {
            std::vector<TSyntaxToken> Tokens;
            Parser->ParseLine(Line, lsCode, Tokens);
            int At = 0;
            for (const TSyntaxToken &T : Tokens) {
                EXPECT_GE(T.Start, At) << Language << " " << Line;
                EXPECT_GT(T.Length, 0) << Language << " " << Line;
                At = T.Start + T.Length;
            }
            EXPECT_LE(At, int(Line.size())) << Language << " " << Line;
        }
    }
}

TEST(SyntaxParsers, ParsersAreRegisteredByTheirClassNames)
{
    for (const char *Name : {"TDelphiParser", "TJavaScriptParser", "TPerlParser", "TVBScriptParser"}) {
        std::unique_ptr<TComponent> C(CreateComponent(Name, nullptr));
        EXPECT_NE(dynamic_cast<TSyntaxParser *>(C.get()), nullptr) << Name;
    }
}
