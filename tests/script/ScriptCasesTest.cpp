// Runs every script under cases/<language>/ and compares what it wrote to Out.Line, followed by
// how the call ended, with the .out file beside it. A case named runaway* runs with a short time
// limit; the others with the default.
#include "ScriptFixtures.h"

#include "platform/controls/Application.h"
#include "script/Scripter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct TScriptCase {
    String Language;
    fs::path Script;
};

const std::pair<const char *, const char *> Folders[] = {
    {"delphi", "DelphiScript"}, {"vbscript", "VBScript"}, {"javascript", "JavaScript"}, {"perl", "PerlScript"}};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const TScriptCase &Case, std::ostream *Out)
{
    *Out << Case.Script.parent_path().filename().string() << "/" << Case.Script.filename().string();
}

std::vector<TScriptCase> FindCases()
{
    std::vector<TScriptCase> Cases;
    const fs::path Root = fs::path(PLAKORA_SOURCE_DIR) / "tests/script/cases";
    for (auto &[Folder, Language] : Folders) {
        if (!fs::is_directory(Root / Folder))
            continue;
        std::vector<fs::path> Files;
        for (auto &Entry : fs::directory_iterator(Root / Folder))
            if (Entry.path().extension() != ".out")
                Files.push_back(Entry.path());
        std::sort(Files.begin(), Files.end());
        for (auto &F : Files)
            Cases.push_back({Language, F});
    }
    return Cases;
}

String ReadFile(const fs::path &Path)
{
    std::ifstream In(Path, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}

// What the call wrote, then one line for how it ended.
String RunCase(const TScriptCase &Case)
{
    TScTestForm Form(nullptr);
    TScTestLog Log(nullptr);
    TDCScripter Scripter(nullptr);
    Scripter.SetLanguage(Case.Language);
    Scripter.SetScript(ReadFile(Case.Script));
    Scripter.AddObject("BannerForm", &Form);
    Scripter.AddObject("Out", &Log);
    if (Case.Script.stem().string().starts_with("runaway"))
        Scripter.SetTimeLimit(300);
    TScriptedDialogHandler Dialogs;
    String Ending;
    try {
        Scripter.CallProcedure("Main");
        Ending = "ok";
    } catch (const EScriptAbort &) {
        Ending = "aborted";
    } catch (const EScriptSyntaxError &E) {
        Ending = "cannot start: " + E.Message();
        EXPECT_TRUE(Scripter.Failed());
        EXPECT_EQ(Dialogs.Boxes.size(), 1u);
        EXPECT_EQ(Dialogs.Boxes.at(0).Text, E.Message());
    } catch (const EScriptError &E) {
        Ending = "error: " + E.Message();
        EXPECT_FALSE(Scripter.Failed());
    }
    EXPECT_EQ(Scripter.Aborted(), Ending == "aborted");
    return Log.Lines + Ending + "\n";
}

class ScriptCase : public testing::TestWithParam<TScriptCase> {};

TEST_P(ScriptCase, WritesExpectedOutput)
{
    const TScriptCase &Case = GetParam();
    fs::path Expected = Case.Script;
    Expected.replace_extension(".out");
    ASSERT_TRUE(fs::exists(Expected)) << Expected;
    EXPECT_EQ(RunCase(Case), ReadFile(Expected)) << Case.Script;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptCase, testing::ValuesIn(FindCases()),
                         [](const testing::TestParamInfo<TScriptCase> &Info) {
                             String Name = Info.param.Script.parent_path().filename().string() + "_" +
                                           Info.param.Script.stem().string();
                             for (char &C : Name)
                                 if (!std::isalnum(uint8_t(C)))
                                     C = '_';
                             return Name;
                         });

} // namespace
