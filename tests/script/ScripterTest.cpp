// The host's behaviour around the engines: starting, failing to start, stopping, objects that
// come and go, and the published Language property.
#include "ScriptFixtures.h"

#include "platform/core/Properties.h"
#include "platform/controls/Application.h"
#include "script/Scripter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Form is declared before Scripter, so it exists when the constructor registers it, and it is held
// by unique_ptr so a test can destroy or replace it; Dialogs records in Boxes each message box
// shown.
class ScripterTest : public testing::Test {
protected:
    ScripterTest()
    {
        Scripter.AddObject("BannerForm", Form.get());
    }

    TScTestControl *Label() { return static_cast<TScTestControl *>(Form->FindComponent("Label1")); }

    std::unique_ptr<TScTestForm> Form = std::make_unique<TScTestForm>(nullptr);
    TDCScripter Scripter{nullptr};
    TScriptedDialogHandler Dialogs;
    // A reference into Dialogs, valid because Dialogs is declared and so built first.
    const std::vector<TScriptedDialogHandler::TBox> &Shown = Dialogs.Boxes;
};

TEST_F(ScripterTest, DelphiScriptIsTheDefaultAndLanguageIsPublished)
{
    EXPECT_EQ(Scripter.Language(), "DelphiScript");
    // Goes through the published property by name, so this shows Language can be both written and
    // read that way.
    SetPropText(&Scripter, "Language", "VBScript");
    EXPECT_EQ(Scripter.Language(), "VBScript");
    EXPECT_EQ(GetPropText(&Scripter, "Language"), "VBScript");
}

TEST_F(ScripterTest, GlobalsLiveFromCallToCallUntilTheScriptChanges)
{
    Scripter.SetScript("var N: Integer;\n"
                       "procedure GenerateFrame;\n"
                       "begin\n"
                       "  Inc(N);\n"
                       "  BannerForm.Label1.Left := BannerForm.Label1.Left + N * BannerForm.Tag;\n"
                       "end;");
    for (int Frame = 0; Frame < 3; ++Frame) {
        Form->SetTag(Frame);
        Scripter.CallProcedure("GenerateFrame");
        EXPECT_FALSE(Scripter.Failed());
    }
    // Tags 0, 1, 2 with N going 1, 2, 3 add 0, 2 and 6 to the starting Left of 8, giving 16.
    EXPECT_EQ(Label()->Left, 8 + 0 + 2 * 1 + 3 * 2);
    // Setting the script again, even with only a newline added, restarts N at 0, so the next call
    // adds 1 times the last tag, 2, giving 18.
    Scripter.SetScript(Scripter.Script() + "\n");
    Scripter.CallProcedure("GenerateFrame");
    EXPECT_EQ(Label()->Left, 16 + 1 * 2);
}

TEST_F(ScripterTest, UnknownLanguageCannotStartAndSaysSo)
{
    // The failure shows up both as the thrown EScriptSyntaxError and as exactly one message box
    // captioned with the application title.
    Scripter.SetLanguage("Klingon");
    EXPECT_THROW(Scripter.CallProcedure("GenerateFrame"), EScriptSyntaxError);
    EXPECT_TRUE(Scripter.Failed());
    EXPECT_FALSE(Scripter.Aborted());
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Text, "Unknown script language: Klingon");
    EXPECT_EQ(Shown[0].Caption, Application->Title());
}

// A host started ahead of the first call serves it only when it was started for the language and
// memory limit in force at that call; otherwise the call starts the right one. Each script below
// only runs in its own language.
TEST_F(ScripterTest, AHostStartedEarlyServesOnlyTheLanguageAndLimitInForce)
{
    struct TCase {
        const char *EarlyLanguage;
        const char *Language;
        uint64_t LimitChange;
        const char *Script;
    };
    // Covers an early host that matches the call, two started for a language other than the
    // call's, and one whose memory limit changed after it started; each must still run its script.
    const TCase Cases[] = {
        {"DelphiScript", "DelphiScript", 0,
         "procedure GenerateFrame;\nbegin\n  BannerForm.Label1.Left := 41;\nend;"},
        {"DelphiScript", "JavaScript", 0, "function GenerateFrame() { BannerForm.Label1.Left = 41; }"},
        {"JavaScript", "VBScript", 0, "Sub GenerateFrame\n  BannerForm.Label1.Left = 41\nEnd Sub"},
        {"DelphiScript", "DelphiScript", uint64_t(1) << 20,
         "procedure GenerateFrame;\nbegin\n  BannerForm.Label1.Left := 41;\nend;"},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(std::string(C.EarlyLanguage) + " early, " + C.Language + " at the call");
        TDCScripter S(nullptr);
        S.AddObject("BannerForm", Form.get());
        Label()->Left = 0;
        S.SetLanguage(C.EarlyLanguage);
        S.StartHostEarly();
        S.StartHostEarly(); // asked twice: still one host, and no error
        S.SetLanguage(C.Language);
        S.SetScript(C.Script);
        if (C.LimitChange)
            S.SetMemoryLimit(S.MemoryLimit() + C.LimitChange);
        S.CallProcedure("GenerateFrame");
        EXPECT_FALSE(S.Failed()) << S.ErrorMessage();
        EXPECT_EQ(Label()->Left, 41);
    }
    // None of the mismatches may show a message box.
    EXPECT_TRUE(Shown.empty());
}

TEST_F(ScripterTest, AnEarlyStartForAnUnknownLanguageChangesNothing)
{
    // Starting early for an unknown language must not throw; the call still reports the same
    // single failure it reports without an early start.
    Scripter.SetLanguage("Klingon");
    Scripter.StartHostEarly();
    EXPECT_THROW(Scripter.CallProcedure("GenerateFrame"), EScriptSyntaxError);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Text, "Unknown script language: Klingon");
}

TEST_F(ScripterTest, FailureStateIsClearedByTheNextGoodCall)
{
    Scripter.SetScript("procedure GenerateFrame;\nbegin\n  x := ;\nend;");
    EXPECT_THROW(Scripter.CallProcedure("GenerateFrame"), EScriptSyntaxError);
    EXPECT_TRUE(Scripter.Failed());
    EXPECT_EQ(Scripter.ErrorLine(), 3);
    EXPECT_EQ(Shown.size(), 1u);
    // Loading a good script and calling it clears Failed and empties ErrorMessage.
    Scripter.SetScript("procedure GenerateFrame;\nbegin\nend;");
    Scripter.CallProcedure("GenerateFrame");
    EXPECT_FALSE(Scripter.Failed());
    EXPECT_EQ(Scripter.ErrorMessage(), "");
}

TEST_F(ScripterTest, RuntimeErrorsGoToTheCallerWithoutFailureOrMessage)
{
    // 1 div 0 fails only while running, so the error reaches the caller as EScriptError with its
    // line and description, while Failed stays false and no box appears.
    Scripter.SetScript("procedure GenerateFrame;\nbegin\n  BannerForm.Label1.Left := 1 div 0;\nend;");
    try {
        Scripter.CallProcedure("GenerateFrame");
        FAIL() << "no error";
    } catch (const EScriptError &E) {
        EXPECT_EQ(E.Line(), 3);
        EXPECT_EQ(E.Description(), "Division by zero");
    }
    EXPECT_FALSE(Scripter.Failed());
    EXPECT_TRUE(Shown.empty());
}

TEST_F(ScripterTest, StopRequestEndsARunawayCall)
{
    // With time limit 0 and an endless loop, only Stop can end the call; the poll callback runs
    // during the call and asks for it on its second run.
    Scripter.SetTimeLimit(0);
    Scripter.SetScript("procedure GenerateFrame;\nbegin\n  while True do ;\nend;");
    int Polls = 0;
    Scripter.SetPoll([&] {
        if (++Polls == 2)
            Scripter.Stop();
    });
    EXPECT_THROW(Scripter.CallProcedure("GenerateFrame"), EScriptAbort);
    // A stopped call counts as both failed and aborted, yet shows no box.
    EXPECT_TRUE(Scripter.Failed());
    EXPECT_TRUE(Scripter.Aborted());
    EXPECT_TRUE(Shown.empty());
    // The next call starts afresh.
    Scripter.SetPoll(nullptr);
    Scripter.SetScript("procedure GenerateFrame;\nbegin\nend;");
    Scripter.CallProcedure("GenerateFrame");
    EXPECT_FALSE(Scripter.Failed());
}

TEST_F(ScripterTest, AJavaScriptLoopThatWorksOnTheBannerLetsStopBePressed)
{
    Scripter.SetTimeLimit(0);
    Scripter.SetLanguage("JavaScript");
    Scripter.SetScript("function GenerateFrame() { for (;;) BannerForm.Label1.Left += 1; }");
    int Polls = 0;
    Scripter.SetPoll([&] {
        if (++Polls == 2)
            Scripter.Stop();
    });
    EXPECT_THROW(Scripter.CallProcedure("GenerateFrame"), EScriptAbort);
    EXPECT_TRUE(Scripter.Aborted());
    // Polls ending at exactly 2 shows that no poll ran after Stop was requested.
    EXPECT_EQ(Polls, 2);
}

// Text crosses to JavaScript as characters: Windows-1252 bytes by that code page, the script's own
// UTF-8 as UTF-8; what the script writes is UTF-8.
TEST_F(ScripterTest, JavaScriptSeesTextAsCharacters)
{
    // These 6 Windows-1252 bytes must reach the script as 6 characters, the last with code 8364,
    // while the script's own 6-byte UTF-8 literal counts as 4 characters; the upper-cased caption
    // comes back as UTF-8.
    Label()->Caption = "Caf\xE9 \x80";
    Scripter.SetLanguage("JavaScript");
    Scripter.SetScript("function GenerateFrame() {\n"
                       "  var c = BannerForm.Label1.Caption;\n"
                       "  BannerForm.Label1.Caption = c.length + ' ' + c.charCodeAt(5) + ' ' + 'd\xC3\xA9j\xC3\xA0'.length;\n"
                       "  BannerForm.Caption = c.toUpperCase();\n"
                       "}");
    Scripter.CallProcedure("GenerateFrame");
    EXPECT_EQ(Label()->Caption, "6 8364 4");
    EXPECT_EQ(Form->Caption, "CAF\xC3\x89 \xE2\x82\xAC");
}

TEST_F(ScripterTest, ACallFromInsideARunningCallIsRefused)
{
    // The poll callback tries a second call while the first is running; that inner call must throw
    // EScriptError with the message checked below, and Stop then ends the outer call.
    Scripter.SetScript("procedure GenerateFrame;\nbegin\n  while True do ;\nend;");
    String Nested;
    Scripter.SetPoll([&] {
        try {
            Scripter.CallProcedure("GenerateFrame");
        } catch (const EScriptError &E) {
            Nested = E.Message();
        }
        Scripter.Stop();
    });
    EXPECT_THROW(Scripter.CallProcedure("GenerateFrame"), EScriptAbort);
    EXPECT_EQ(Nested, "A script is already running");
}

TEST_F(ScripterTest, KeptObjectsFollowComponentsThatAreRebuilt)
{
    // Keep stores the label's font in a global, and Use writes through it in a later call.
    Scripter.SetScript("var L: TObject;\n"
                       "procedure Keep;\nbegin\n  L := BannerForm.Label1.Font;\nend;\n"
                       "procedure Use;\nbegin\n  L.Size := 20;\nend;");
    Scripter.CallProcedure("Keep");
    // Loading a frame destroys the components and builds new ones with the same names.
    Form = std::make_unique<TScTestForm>(nullptr);
    Scripter.AddObject("BannerForm", Form.get());
    Scripter.CallProcedure("Use");
    EXPECT_EQ(Label()->Font()->Size, 20);
    // Deleting the label alone, and later the whole form, must each make Use fail with
    // EScriptError; the second failure's description names the path.
    delete Label();
    EXPECT_THROW(Scripter.CallProcedure("Use"), EScriptError);
    Form.reset();
    try {
        Scripter.CallProcedure("Use");
        FAIL() << "no error";
    } catch (const EScriptError &E) {
        EXPECT_EQ(E.Description(), "Object BannerForm.Label1.Font no longer exists");
    }
}

// An endless loop in each language, stopped by requests from another thread; no time limit.
class StopEachLanguage : public testing::TestWithParam<std::pair<const char *, const char *>> {};

// A second thread calls Stop every 5 ms until the call has thrown; Done is atomic because both
// threads touch it, and it is set before join so the loop can end.
TEST_P(StopEachLanguage, StopFromAnotherThreadEndsTheCall)
{
    TScriptedDialogHandler Dialogs;
    TDCScripter Scripter(nullptr);
    Scripter.SetLanguage(GetParam().first);
    Scripter.SetScript(GetParam().second);
    Scripter.SetTimeLimit(0);
    std::atomic<bool> Done{false};
    std::thread Stopper([&] {
        while (!Done) {
            Scripter.Stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    EXPECT_THROW(Scripter.CallProcedure("Main"), EScriptAbort);
    Done = true;
    Stopper.join();
    EXPECT_TRUE(Scripter.Aborted());
}

// Each language's Main is an empty endless loop, so the call can end only through Stop.
INSTANTIATE_TEST_SUITE_P(
    Languages, StopEachLanguage,
    testing::Values(std::pair{"DelphiScript", "procedure Main;\nbegin\n  while True do ;\nend;"},
                    std::pair{"VBScript", "Sub Main\n  Do\n  Loop\nEnd Sub"},
                    std::pair{"JavaScript", "function Main() { for (;;) {} }"},
                    std::pair{"PerlScript", "sub Main { 1 while 1; }"}));

} // namespace
