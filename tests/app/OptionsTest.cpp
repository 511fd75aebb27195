// The options file read at the first paint and written at shutdown, and the language editor's
// choice of syntax colouring.
#include "MainWindowFixture.h"

#include "app/OptionsFile.h"
#include "design/DreamDesigner.h"
#include "design/PropEditor.h"
#include "platform/core/Streams.h"
#include "script/Scripter.h"
#include "script/highlighters/SyntaxParsers.h"

#include <fstream>
#include <iterator>

namespace {

// Each text is written after its length as four little-endian bytes, so "True" becomes 04 00 00 00
// followed by the four letters.
std::string Fields(const std::vector<std::string> &Texts)
{
    std::string B;
    for (const std::string &T : Texts) {
        const uint32_t N = uint32_t(T.size());
        B += {char(N), char(N >> 8), char(N >> 16), char(N >> 24)};
        B += T;
    }
    return B;
}

void WriteOptions(const std::string &Bytes)
{
    // The path is relative, so it lands in the test's own working directory; the temporary stream
    // closes and flushes at the end of the statement.
    std::ofstream("options.dat", std::ios::binary) << Bytes;
}

std::string ReadOptionsFile()
{
    std::ifstream F("options.dat", std::ios::binary);
    // Reads the whole file, or returns an empty string when there is none.
    return std::string(std::istreambuf_iterator<char>(F), {});
}

} // namespace

TEST_F(MainWindow, TheFirstRunColoursDelphiScriptAndWritesTheSixtyOneByteFile)
{
    // The first paint reads the options, and none exist yet, so defaults stay.
    M().FormPaint(&M());
    EXPECT_NE(dynamic_cast<TDelphiParser *>(M().SyntaxParser.get()), nullptr);
    // Shutdown writes the options.
    Shutdown();
    EXPECT_EQ(ReadOptionsFile(), Fields({"Default", "DelphiScript", "True", "8", "8", "True", "True"}));
    // Seven length prefixes make 28 bytes, and 7+12+4+1+1+4+4 text bytes make 33, which gives 61.
    EXPECT_EQ(ReadOptionsFile().size(), 61u);
}

TEST_F(MainWindow, OptionsAreReadOnceAtTheFirstPaintAfterCreation)
{
    Shutdown();
    WriteOptions(Fields({"Default", "JavaScript", "False", "4", "5", "False", "False"}));
    OptionsLoaded = false;
    MainForm = new TMainForm(Application);   // FormCreate has not run: painting does nothing
    BannerForm = new TBannerForm(Application);
    // Field order, as the checks below show: key mapping, language, snap to grid, grid X, grid Y,
    // show grid, tools on top.
    M().FormPaint(&M());
    EXPECT_EQ(M().Scripter->Language(), "DelphiScript");
    // FormCreate makes the next paint the first one that reads the file.
    M().FormCreate(&M());
    M().FormPaint(&M());
    EXPECT_EQ(M().Scripter->Language(), "JavaScript");
    EXPECT_NE(dynamic_cast<TJavaScriptParser *>(M().SyntaxParser.get()), nullptr);
    TDreamDesigner *D = BannerForm->DreamDesigner;
    EXPECT_EQ(D->GridStepX(), 4);
    EXPECT_EQ(D->GridStepY(), 5);
    EXPECT_FALSE(D->SnapToGrid());
    EXPECT_FALSE(D->ShowGrid());
    EXPECT_FALSE(D->ToolsOnTop());
    WriteOptions(Fields({"Default", "VBScript"}));
    M().FormPaint(&M());   // only the first paint reads
    EXPECT_EQ(M().Scripter->Language(), "JavaScript");
}

TEST_F(MainWindow, ReadingStopsAtAShortDamagedOrRefusedFieldKeepingWhatCameBefore)
{
    struct Case {
        const char *What;
        std::string Bytes;
    };
    // Every case holds at least these two readable fields, so each must apply PerlScript and keep
    // defaults for everything after.
    const std::string Two = Fields({"Default", "PerlScript"});
    // FF FF FF FF is -1 as a signed length, and FF FF FF 7F is 2147483647; the six bytes declare
    // five text bytes but carry only "Fa"; "maybe" is no boolean, so the 4 steps after it are
    // never applied either.
    const Case Cases[] = {
        {"two strings", Two},
        {"negative length", Two + "\xFF\xFF\xFF\xFF" + "False"},
        {"length past the end", Two + Fields({"False"}).substr(0, 6)},
        {"huge length", Two + "\xFF\xFF\xFF\x7F"},
        {"refused text", Two + Fields({"maybe", "4", "4", "False", "False"})},
    };
    for (const Case &C : Cases) {
        // Each case restarts the window so the file is read at its first paint.
        Shutdown();
        WriteOptions(C.Bytes);
        Restart();
        M().FormPaint(&M());
        EXPECT_EQ(M().Scripter->Language(), "PerlScript") << C.What;
        EXPECT_NE(dynamic_cast<TPerlParser *>(M().SyntaxParser.get()), nullptr) << C.What;
        TDreamDesigner *D = BannerForm->DreamDesigner;
        // True, 8 and True are the defaults of the first-run file.
        EXPECT_TRUE(D->SnapToGrid()) << C.What;
        EXPECT_EQ(D->GridStepX(), 8) << C.What;
        EXPECT_TRUE(D->ToolsOnTop()) << C.What;
    }
}

TEST_F(MainWindow, AnUnknownKeyMappingKeepsTheDefaultAndTheSettingsAfterItAreRead)
{
    Shutdown();
    // The unknown first field stops nothing; the six after it are still applied.
    WriteOptions(Fields({"NoSuchMapping", "PerlScript", "False", "4", "6", "True", "False"}));
    Restart();
    M().FormPaint(&M());
    EXPECT_EQ(M().DCPropEditor1->Text(), "Default");
    EXPECT_EQ(M().Scripter->Language(), "PerlScript");
    TDreamDesigner *D = BannerForm->DreamDesigner;
    EXPECT_FALSE(D->SnapToGrid());
    EXPECT_EQ(D->GridStepX(), 4);
    EXPECT_EQ(D->GridStepY(), 6);
    EXPECT_FALSE(D->ToolsOnTop());
}

TEST_F(MainWindow, TheLanguageEditorChoosesTheHighlighter)
{
    // The paint comes first so the options are read before the editor changes the language.
    M().FormPaint(&M());
    struct Case {
        const char *Language;
        bool (*Is)(TSyntaxParser *);
    };
    const Case Cases[] = {
        {"VBScript", [](TSyntaxParser *P) { return dynamic_cast<TVBScriptParser *>(P) != nullptr; }},
        {"JavaScript", [](TSyntaxParser *P) { return dynamic_cast<TJavaScriptParser *>(P) != nullptr; }},
        {"javascript", [](TSyntaxParser *P) { return P == nullptr; }},   // compared exactly
        {"DelphiScript", [](TSyntaxParser *P) { return dynamic_cast<TDelphiParser *>(P) != nullptr; }},
    };
    for (const Case &C : Cases) {
        // Commit accepts each name, the lowercase one included, even when no highlighter matches
        // it.
        ASSERT_TRUE(M().DCPropEditor2->Commit(C.Language)) << C.Language;
        EXPECT_EQ(M().Scripter->Language(), C.Language);
        EXPECT_TRUE(C.Is(M().SyntaxParser.get())) << C.Language;
    }
}

TEST(OptionsFile, FieldsEndAtTheirFirstZeroByte)
{
    // The length prefix, not the zero byte, decides where the next field starts, so "x" is still
    // read after the five-byte field cut to "ab".
    const std::string B = Fields({std::string("ab\0cd", 5), "x"});
    TBytesStream S(B.data(), int64_t(B.size()));
    EXPECT_EQ(ReadOptionTexts(S), (std::vector<String>{"ab", "x"}));
}

TEST_F(MainWindow, TheLanguageIsChosenFromTheFourEngines)
{
    // The language choices and their order.
    EXPECT_EQ(PropValueNames(M().Scripter, "Language"),
              (std::vector<String>{"DelphiScript", "VBScript", "JavaScript", "PerlScript"}));
    // SetText alone, with no Commit, changes the language.
    M().DCPropEditor2->SetText("VBScript");
    EXPECT_EQ(M().Scripter->Language(), "VBScript");
}
