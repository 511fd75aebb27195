// A script's procedures as methods: listed with their parameter counts in each language, added
// empty in a form the language's engine runs, and renamed where they are declared.
#include "ScriptFixtures.h"

#include "script/ScriptMethods.h"
#include "script/Scripter.h"

#include <gtest/gtest.h>

namespace {

// One language's inputs; Caller calls P and Q before either exists, so it runs only once both have
// been added.
struct TLanguageCase {
    const char *Language;
    // A script with routines of 0, 2 and 3 parameters, a function, and decoys in comments and strings.
    const char *Script;
    // GenerateFrame calling P (2 parameters) and Q (3), then setting Label1's Left to 77.
    const char *Caller;
};

// Each Script declares the same four routines in the same order: Delphi and VBScript with CRLF
// breaks, JavaScript and Perl with LF; the Perl parameter counts can come only from the my (...) =
// @_ lines, and JavaScript's Two holds an inner anonymous function that must not be listed.
const TLanguageCase Languages[] = {
    {"DelphiScript",
     "// procedure Commented(A);\r\n"
     "procedure GenerateFrame;\r\nbegin\r\n  Log('procedure InString(X);');\r\nend;\r\n"
     "procedure Two(Sender: TObject; Thread);\r\nbegin\r\nend;\r\n"
     "{ procedure InBraces(A, B); }\r\n"
     "procedure Three(Sender, Thread; var Data);\r\nbegin\r\nend;\r\n"
     "function Sum(A, B: Integer): Integer;\r\nbegin\r\n  Result := A + B;\r\nend;\r\n",
     "procedure GenerateFrame;\r\nbegin\r\n  P(1, 2);\r\n  Q(1, 2, 3);\r\n  BannerForm.Label1.Left := 77;\r\nend;\r\n"},
    {"VBScript",
     "' Sub Commented(A)\r\n"
     "Sub GenerateFrame\r\n  X = \"Sub InString(Y)\"\r\nEnd Sub\r\n"
     "Sub Two(Sender, ByVal Thread)\r\n  Exit Sub\r\nEnd Sub\r\n"
     "Rem Sub InRem(A, B)\r\n"
     "Private Sub Three(Sender, Thread, Data)\r\nEnd Sub\r\n"
     "Function Sum(A, B)\r\n  Sum = A + B\r\nEnd Function\r\n",
     "Sub GenerateFrame\r\n  P 1, 2\r\n  Q 1, 2, 3\r\n  BannerForm.Label1.Left = 77\r\nEnd Sub\r\n"},
    {"JavaScript",
     "// function Commented(a) {}\n"
     "function GenerateFrame() {\n  var s = \"function InString(x) {}\";\n}\n"
     "function Two(Sender, Thread) {\n  var f = function (a) {};\n}\n"
     "/* function InBlock(a, b) {} */\n"
     "function Three(Sender, Thread, Data) {\n}\n"
     "function Sum(a, b) { return a + b; }\n",
     "function GenerateFrame() {\n  P(1, 2);\n  Q(1, 2, 3);\n  BannerForm.Label1.Left = 77;\n}\n"},
    {"PerlScript",
     "# sub Commented { my ($a) = @_; }\n"
     "sub GenerateFrame {\n  my $s = 'sub InString { }';\n}\n"
     "sub Two {\n  my ($Sender, $Thread) = @_;\n}\n"
     "=pod\nsub InPod { my ($a, $b) = @_; }\n=cut\n"
     "sub Three {\n  my ($Sender, $Thread, $Data) = @_;\n}\n"
     "sub Sum {\n  my ($a, $b) = @_;\n  return $a + $b;\n}\n",
     "sub GenerateFrame {\n  P(1, 2);\n  Q(1, 2, 3);\n  $BannerForm->{Label1}->{Left} = 77;\n}\n"},
};

// Name and parameter count only, so listings compare with == and ignore line and IsFunction.
struct TFound {
    String Name;
    int Params;
    bool operator==(const TFound &) const = default;
};

// Projects ScriptProcedures onto TFound, keeping its order.
std::vector<TFound> Found(const char *Language, const String &Text)
{
    std::vector<TFound> Out;
    for (const TScriptProcedure &P : ScriptProcedures(Language, Text))
        Out.push_back({P.Name, P.ParamCount});
    return Out;
}

} // namespace

TEST(ScriptMethods, ListsTheRoutinesOfEachLanguageWithTheirParameters)
{
    // Every language must list these four in declaration order with every decoy absent; VBScript's
    // ByVal Thread counts as one parameter, as does Delphi's var Data.
    const std::vector<TFound> Expected{{"GenerateFrame", 0}, {"Two", 2}, {"Three", 3}, {"Sum", 2}};
    for (const TLanguageCase &C : Languages) {
        EXPECT_EQ(Found(C.Language, C.Script), Expected) << C.Language;
        const std::vector<TScriptProcedure> All = ScriptProcedures(C.Language, C.Script);
        // Only DelphiScript and VBScript, which use a separate keyword for functions, mark Sum as
        // one; JavaScript and Perl report every routine as not a function.
        const bool TellsFunctions = String(C.Language) == "DelphiScript" || String(C.Language) == "VBScript";
        EXPECT_EQ(All.back().IsFunction, TellsFunctions) << C.Language;
        EXPECT_FALSE(All.front().IsFunction) << C.Language;
    }
    // An unknown language gives an empty list, whereas adding and renaming throw for one.
    EXPECT_TRUE(ScriptProcedures("Klingon", "procedure A; begin end;").empty());
}

TEST(ScriptMethods, AddedProceduresAreListedAndTheEngineRunsThem)
{
    for (const TLanguageCase &C : Languages) {
        int Line = -1;
        // Line receives the line where the new declaration starts; the value for P is kept because
        // adding Q overwrites it, and the listing must still put P on that line, so adding Q did
        // not shift P.
        String Text = AddScriptProcedure(C.Language, C.Caller, "P", {"Sender", "Thread"}, &Line);
        const int LineOfP = Line;
        Text = AddScriptProcedure(C.Language, Text, "Q", {"Sender", "Thread", "Data"}, &Line);
        EXPECT_EQ(Found(C.Language, Text), (std::vector<TFound>{{"GenerateFrame", 0}, {"P", 2}, {"Q", 3}}))
            << C.Language;
        const std::vector<TScriptProcedure> All = ScriptProcedures(C.Language, Text);
        EXPECT_EQ(All[1].Line, LineOfP) << C.Language;
        EXPECT_EQ(All[2].Line, Line) << C.Language;

        // Runs the generated text in the real engine: the assignment of 77 is reached only if
        // calling the empty P and Q raises nothing.
        TScTestForm Form(nullptr);
        TDCScripter Scripter(nullptr);
        Scripter.AddObject("BannerForm", &Form);
        Scripter.SetLanguage(C.Language);
        Scripter.SetScript(Text);
        EXPECT_NO_THROW(Scripter.CallProcedure("GenerateFrame")) << C.Language << "\n" << Text;
        EXPECT_EQ(static_cast<TScTestControl *>(Form.FindComponent("Label1"))->Left, 77) << C.Language;
    }
}

TEST(ScriptMethods, AddingKeepsTheScriptsLineBreaksAndRefusesBadNames)
{
    // With no line break in the text to copy, JavaScript gets LF and VBScript CRLF; Perl copies
    // the text's CRLF. A text that does not end in a break gets one, then a blank line precedes
    // the routine.
    EXPECT_EQ(AddScriptProcedure("JavaScript", "var a;", "F", {"Sender"}), "var a;\n\nfunction F(Sender) {\n\n}\n");
    EXPECT_EQ(AddScriptProcedure("VBScript", "", "F", {}), "Sub F\r\n\r\nEnd Sub\r\n");
    EXPECT_EQ(AddScriptProcedure("PerlScript", "1;\r\n", "F", {"Sender"}),
              "1;\r\n\r\nsub F {\r\n  my ($Sender) = @_;\r\n\r\n}\r\n");
    // Names that are empty, start with a digit, or hold a space, hyphen or semicolon throw
    // EConvertError, as does an unknown language.
    for (const char *Bad : {"", "1abc", "a b", "a-b", "a;drop"})
        EXPECT_THROW(AddScriptProcedure("DelphiScript", "", Bad, {}), EConvertError) << Bad;
    EXPECT_THROW(AddScriptProcedure("Klingon", "", "F", {}), EConvertError);
}

TEST(ScriptMethods, RenamingChangesTheDeclarationOnly)
{
    // The lookup by TWO finds the declaration because DelphiScript names ignore case, yet the call
    // two(1, 2) and the comment // Two stay as they are.
    const String Text = "procedure Two(A, B);\r\nbegin\r\nend;\r\n"
                        "procedure GenerateFrame;\r\nbegin\r\n  // Two\r\n  two(1, 2);\r\nend;\r\n";
    EXPECT_EQ(RenameScriptProcedure("DelphiScript", Text, "TWO", "Twice"),
              "procedure Twice(A, B);\r\nbegin\r\nend;\r\n"
              "procedure GenerateFrame;\r\nbegin\r\n  // Two\r\n  two(1, 2);\r\nend;\r\n");
    // A missing routine and an invalid new name both throw EConvertError.
    EXPECT_THROW(RenameScriptProcedure("DelphiScript", Text, "Three", "Four"), EConvertError);
    EXPECT_THROW(RenameScriptProcedure("DelphiScript", Text, "Two", "4th"), EConvertError);
    // Case matters where the language says so.
    EXPECT_THROW(RenameScriptProcedure("JavaScript", "function Two() {}", "two", "Three"), EConvertError);
    // VBScript compares names without regard to case; PerlScript does not.
    EXPECT_TRUE(SameProcedureName("VBScript", "Two", "TWO"));
    EXPECT_FALSE(SameProcedureName("PerlScript", "Two", "TWO"));
}
