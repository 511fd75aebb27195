// The banner's code as the designer's tools see it: methods are procedures of the main window's
// script in its language, made, listed, renamed and shown there; and the trace file setting.
#include "MainWindowFixture.h"

#include "app/BannerCode.h"
#include "app/TraceSettings.h"
#include "components/KvThread.h"
#include "components/KvThreadEditor.h"
#include "components/KvTrace.h"
#include "design/DesignEditors.h"
#include "platform/editor/DCMemo.h"
#include "script/Scripter.h"

// The editor's verbs trace; tests trace nowhere, never into the home folder of whoever runs them.
[[maybe_unused]] static const bool TraceNowhere = (SetTraceFileName(""), true);

namespace {

// Adds two accessors to the main-window fixture: the designer the banner's DreamDesigner works
// with, and the main window's memo, whose text the tests read as the script.
class BannerCodeTest : public MainWindow {
protected:
    // Dereferences FormDesigner() without a null check, so it relies on the banner having a
    // designer; the first test asserts this before it uses Code().
    TFormDesigner &Code() { return *BannerForm->DreamDesigner->FormDesigner(); }
    TDCMemo &Memo() { return *M().DCMemo1; }
};

} // namespace

TEST_F(BannerCodeTest, TheBannersDesignerWorksOnTheScript)
{
    ASSERT_EQ(BannerForm->DreamDesigner->FormDesigner(), &BannerCode());
    EXPECT_EQ(Code().CodeEditor(), &Memo());
    // Created is the whole memo text after one call. DelphiScript's script has no trailing line
    // break, so "\r\n\r\n" is added before the new procedure. PerlScript's script already ends in
    // a blank line, so no further one is added. JavaScript starts empty, so the new function is
    // the whole text.
    const struct {
        const char *Language;
        const char *Script;
        const char *Created;
    } Cases[] = {
        {"DelphiScript", "procedure GenerateFrame;\r\nbegin\r\nend;",
         "procedure GenerateFrame;\r\nbegin\r\nend;\r\n\r\nprocedure SynchroFunc1(Sender, Thread);\r\nbegin\r\n\r\nend;\r\n"},
        {"VBScript", "Sub GenerateFrame\r\nEnd Sub",
         "Sub GenerateFrame\r\nEnd Sub\r\n\r\nSub SynchroFunc1(Sender, Thread)\r\n\r\nEnd Sub\r\n"},
        {"JavaScript", "", "function SynchroFunc1(Sender, Thread) {\r\n\r\n}\r\n"},
        {"PerlScript", "sub GenerateFrame {\r\n}\r\n\r\n",
         "sub GenerateFrame {\r\n}\r\n\r\nsub SynchroFunc1 {\r\n  my ($Sender, $Thread) = @_;\r\n\r\n}\r\n"},
    };
    for (const auto &C : Cases) {
        M().Scripter->SetLanguage(C.Language);
        Memo().SetText(C.Script);
        // Each pass resets the memo to a script with no name beginning "SynchroFunc", so the first
        // free name is always SynchroFunc1.
        EXPECT_EQ(CreateSynchroMethod(&Code(), SynchroNoData.SignatureProperty, SynchroNoData.BaseName), "SynchroFunc1");
        EXPECT_EQ(Memo().Text(), C.Created) << C.Language;
        // Shown: the Script page comes up with the new name selected.
        EXPECT_EQ(M().PageControl2->ActivePage(), M().CodeSheet) << C.Language;
        EXPECT_EQ(Memo().SelText(), "SynchroFunc1") << C.Language;
        // GetMethods filters by signature: the new procedure is listed for the no-data signature
        // and not for the standard one.
        EXPECT_EQ(Code().GetMethods(SynchroMethodType(SynchroNoData.SignatureProperty)),
                  (std::vector<String>{"SynchroFunc1"}))
            << C.Language;
        EXPECT_TRUE(Code().GetMethods(SynchroMethodType(SynchroStandard.SignatureProperty)).empty()) << C.Language;
        // Moves away from the Script page so the next case's ActivePage check shows that the
        // creation itself switched to it.
        M().PageControl2->SetActivePage(M().HowToPage);
    }
}

TEST_F(BannerCodeTest, NamesFollowTheLanguagesCaseRules)
{
    M().Scripter->SetLanguage("DelphiScript");
    // In DelphiScript names compare without case, so "synchrofunc1" takes 1 and the function takes
    // 2. That leaves 3.
    Memo().SetText("procedure synchrofunc1(A, B);\r\nbegin\r\nend;\r\nfunction SynchroFunc2: Integer;\r\nbegin\r\nend;");
    // A function takes the name too, though it is no method.
    EXPECT_EQ(UniqueMethodName(&Code(), "SynchroFunc"), "SynchroFunc3");
    // The same text read as JavaScript gives SynchroFunc1, so there the lower-case "synchrofunc1"
    // does not take the name.
    M().Scripter->SetLanguage("JavaScript");
    EXPECT_EQ(UniqueMethodName(&Code(), "SynchroFunc"), "SynchroFunc1");
}

TEST_F(BannerCodeTest, RenamingChangesTheDeclarationAndRefusesWhatCannotBeAName)
{
    M().Scripter->SetLanguage("DelphiScript");
    Memo().SetText("procedure A(Sender);\r\nbegin\r\n  A(nil);\r\nend;");
    // Only the declaration is renamed; the call A(nil) in the body keeps the old name, as the
    // expected text shows.
    Code().RenameMethod("A", "Clicked");
    EXPECT_EQ(Memo().Text(), "procedure Clicked(Sender);\r\nbegin\r\n  A(nil);\r\nend;");
    // A new name containing a space and an old name that does not exist both throw EDesignError
    // and leave the memo text as it was.
    EXPECT_THROW(Code().RenameMethod("Clicked", "not a name"), EDesignError);
    EXPECT_THROW(Code().RenameMethod("Gone", "Here"), EDesignError);
    EXPECT_EQ(Memo().Text(), "procedure Clicked(Sender);\r\nbegin\r\n  A(nil);\r\nend;");
    // One undo step each.
    Memo().Undo();
    // A single Undo brings back the text from before the rename, so the two failed renames left no
    // undo step in front of it.
    EXPECT_EQ(Memo().Text(), "procedure A(Sender);\r\nbegin\r\n  A(nil);\r\nend;");
}

TEST_F(BannerCodeTest, AThreadOnTheBannerOffersTheEditorsVerbs)
{
    auto *T = new TKvThread(BannerForm);
    T->SetName("KvThread1");
    // The editor comes from the banner's own designer, so its verbs write into the main window's
    // memo; verb 1 creates a procedure with a Data parameter.
    std::unique_ptr<TComponentEditor> E = GetComponentEditor(T, BannerForm->DreamDesigner->FormDesigner());
    ASSERT_TRUE(E);
    M().Scripter->SetLanguage("VBScript");
    Memo().SetText("");
    E->ExecuteVerb(1);
    EXPECT_EQ(Memo().Text(), "Sub SynchroFuncData1(Sender, Thread, Data)\r\n\r\nEnd Sub\r\n");
}

TEST(TraceSettings, AnAbsolutePathOrNothing)
{
    // FileName starts at "/default" each time. Only an absolute File value, or an empty one, in a
    // section matched without case replaces it. Spaces around the key and value are dropped, so "
    // file = " yields "" and traces nowhere.
    const struct {
        const char *Ini;
        const char *Expected;
    } Cases[] = {
        {"", "/default"},
        {"[Trace]\nFile=/var/tmp/t.txt\n", "/var/tmp/t.txt"},
        {"[trace]\r\n file = \r\n", ""},
        {"[Trace]\nFile=relative.txt\n", "/default"},
        {"[Web]\nFile=/x\n", "/default"},
    };
    for (const auto &C : Cases) {
        String FileName = "/default";
        ApplyTraceSettings(C.Ini, FileName);
        EXPECT_EQ(FileName, C.Expected) << C.Ini;
    }
}
