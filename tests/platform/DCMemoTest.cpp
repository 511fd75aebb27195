// The code editor headless: its lines and text kept in step, OnChange and undo steps, templates
// and where they leave the caret, find with and without wrapping, tab stops, colouring that
// follows a construct over lines, and a round trip through a form stream.
#include "platform/editor/DCMemo.h"
#include "platform/core/Filer.h"
#include "platform/controls/Forms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <Qsci/qsciscintilla.h>

namespace {

// Copies each line through Lines()->Get, in order, for whole-list comparisons.
std::vector<String> LinesOf(const TDCMemo &M)
{
    std::vector<String> L;
    for (int I = 0; I < M.Lines()->Count(); ++I)
        L.push_back(M.Lines()->Get(I));
    return L;
}

// Sends one KeyPress per character, with the upper-case Unicode value as the key code and the
// character as its text. No key release is sent.
void Type(TDCMemo &M, const QString &Text)
{
    for (QChar C : Text) {
        QKeyEvent Press(QEvent::KeyPress, C.toUpper().unicode(), Qt::NoModifier, QString(C));
        QApplication::sendEvent(M.Widget(), &Press);
    }
}

// A key press with no text, for keys such as Return, Tab and Down.
void PressKey(TDCMemo &M, int Key)
{
    QKeyEvent Press(QEvent::KeyPress, Key, Qt::NoModifier);
    QApplication::sendEvent(M.Widget(), &Press);
}

// Unchecked cast: the editor's widget is assumed to be a QsciScintilla.
QsciScintilla *Sci(TDCMemo &M)
{
    return static_cast<QsciScintilla *>(M.Widget());
}

// Colours "{" ... "}" as a comment that may run over lines, and the word "begin" as a keyword.
class TBraceParser : public TSyntaxParser {
public:
    TBraceParser() : TSyntaxParser(nullptr) {}
    // State 1 means a brace comment is still open from the previous line, and the state returned
    // is carried to the next line. For "{ open" no '}' is found, so 0..6 is a comment and 1 is
    // returned. "begin" after it is then all comment. "end } begin" closes at 4, giving a comment
    // of 0..5, state 0, and a keyword at 6.
    TLineState ParseLine(std::string_view Line, TLineState State, std::vector<TSyntaxToken> &Tokens) const override
    {
        size_t I = 0;
        while (I < Line.size()) {
            const size_t Start = I;
            if (State == 1 || Line[I] == '{') {
                const size_t Close = Line.find('}', I);
                // Without a closing brace the comment runs to the end of the line and stays open.
                I = Close == std::string_view::npos ? Line.size() : Close + 1;
                State = Close == std::string_view::npos ? 1 : 0;
                Tokens.push_back({int(Start), int(I - Start), tkComment});
            } else if (Line.substr(I, 5) == "begin") {
                I += 5;
                Tokens.push_back({int(Start), 5, tkKeyword});
            } else {
                // Other characters get no token, leaving them in the default style.
                ++I;
            }
        }
        return State;
    }
};

int StyleAt(TDCMemo &M, int Pos)
{
    // Colours the whole document (end -1) first, so the style read reflects the current parser and
    // text; the result is compared with token kinds used as style numbers.
    Sci(M)->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    return int(Sci(M)->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(Pos)));
}

} // namespace

TEST(DCMemo, TextAndLinesStayInStepWhateverTheLineBreaks)
{
    struct TCase {
        String In;
        std::vector<String> Lines;
        String Text;
    };
    // A lone \n or \r counts as a break, and Text writes every break as CRLF. A final break adds
    // no empty line, "" has no lines, and "\r\n" is one empty line.
    const TCase Cases[] = {
        {"one\r\ntwo", {"one", "two"}, "one\r\ntwo"},
        {"one\ntwo\n", {"one", "two"}, "one\r\ntwo\r\n"},
        {"a\rb\r\n\r\nc", {"a", "b", "", "c"}, "a\r\nb\r\n\r\nc"},
        {"", {}, ""},
        {"\r\n", {""}, "\r\n"},
        {"caf\xE9\t\"x\"", {"caf\xE9\t\"x\""}, "caf\xE9\t\"x\""},   // bytes kept as they are
    };
    for (const TCase &C : Cases) {
        TDCMemo M(nullptr);
        M.SetText(C.In);
        EXPECT_EQ(LinesOf(M), C.Lines) << C.In;
        EXPECT_EQ(M.Text(), C.Text) << C.In;
        // Lines()->Text ends every line with CRLF, whereas Text keeps a missing final break, as in
        // the first case.
        String Listed;
        for (const String &L : C.Lines)
            Listed += L + "\r\n";
        EXPECT_EQ(M.Lines()->Text(), Listed) << C.In;
    }
}

TEST(DCMemo, EditingThroughLinesKeepsEveryOtherLine)
{
    TDCMemo M(nullptr);
    M.SetText("a\r\nb");          // the last line without a break of its own
    M.Lines()->Add("c");
    // The last line is given a break before "c" is added after it, and "c" gets one too.
    EXPECT_EQ(M.Text(), "a\r\nb\r\nc\r\n");
    M.Lines()->Insert(0, "first");
    M.Lines()->Put(2, "B");
    M.Lines()->Delete(1);
    // a,b,c becomes first,a,b,c, then first,a,B,c after Put(2), then first,B,c after Delete(1).
    EXPECT_EQ(LinesOf(M), (std::vector<String>{"first", "B", "c"}));
    M.SetText("x\r\ny");
    M.Lines()->Delete(1);         // takes the break before it, leaves no empty line
    EXPECT_EQ(M.Text(), "x");
    M.Lines()->Add("");
    M.Lines()->Add("");
    EXPECT_EQ(LinesOf(M), (std::vector<String>{"x", "", ""}));
    M.SetReadOnly(true);          // read-only keeps out the user, not the program
    M.Lines()->Put(0, "y");
    EXPECT_EQ(M.Lines()->Get(0), "y");
    EXPECT_THROW(M.Lines()->Get(3), EStringListError);
    EXPECT_THROW(M.Lines()->Insert(5, "z"), EStringListError);
}

TEST(DCMemo, AnUpdateOfTheLinesIsOneChangeAndOneUndoStep)
{
    TDCMemo M(nullptr);
    M.SetText("keep\r\n");
    EXPECT_FALSE(M.CanUndo());    // a new text starts a new history
    int Changes = 0;
    M.OnChange = TNotifyEvent(nullptr, [&](TObject *) { ++Changes; });
    M.Lines()->SetText("one\r\ntwo\r\nthree\r\n");
    // Replacing all the lines through Lines()->SetText raises OnChange once, not once per line.
    EXPECT_EQ(Changes, 1);
    M.Lines()->Add("four");
    EXPECT_EQ(Changes, 2);
    M.Undo();
    EXPECT_EQ(M.Text(), "one\r\ntwo\r\nthree\r\n");
    // Each update undoes as one step. The second undo returns to "keep\r\n", which M.SetText set
    // and which cannot itself be undone.
    M.Undo();
    EXPECT_EQ(M.Text(), "keep\r\n");
    EXPECT_FALSE(M.CanUndo());
    M.Redo();
    EXPECT_EQ(M.Text(), "one\r\ntwo\r\nthree\r\n");
}

TEST(DCMemo, TypingIsUndoneAsOneStep)
{
    TDCMemo M(nullptr);
    M.SetText("x := 1;\r\n");
    // Caret positions are column, then line; this one is the end of "x := 1;".
    M.SetCaretPos({7, 0});
    Type(M, " // note;");       // punctuation has no virtual key code but is typed all the same
    EXPECT_EQ(M.Lines()->Get(0), "x := 1; // note;");
    M.Undo();
    EXPECT_EQ(M.Lines()->Get(0), "x := 1;");

    M.SetStringsOptions(M.StringsOptions() - soGroupUndo);
    Type(M, "ab");
    M.Undo();
    // Without soGroupUndo each typed character is its own step, so one undo removes only the "b".
    EXPECT_EQ(M.Lines()->Get(0), "x := 1;a");
}

TEST(DCMemo, AutoIndentStartsANewLineUnderThePreviousOne)
{
    TDCMemo M(nullptr);
    M.SetText("   begin");
    // The caret is at the end of the line, whose indent is three spaces; the new line starts with
    // the same three.
    M.SetCaretPos({8, 0});
    PressKey(M, Qt::Key_Return);
    Type(M, "x");
    EXPECT_EQ(M.Text(), "   begin\r\n   x");
}

TEST(DCMemo, TemplatesReplaceTheirNameAndPutTheCaretAtTheMark)
{
    TDCMemo M(nullptr);
    M.SetText("  forb");
    M.SetCaretPos({6, 0});
    ASSERT_TRUE(M.InsertTemplate("forb"));
    EXPECT_EQ(M.Text(), "  for  :=  to  do\r\n  begin\r\n\r\n  end;");
    // The template's mark puts the caret at column 6, between the two spaces after "for", and the
    // line's two-space indent is kept on every template line.
    EXPECT_EQ(M.CaretPos(), (TPoint{6, 0}));
    M.Undo();                     // the whole insertion is one step
    EXPECT_EQ(M.Text(), "  forb");

    M.SetText("x");
    M.SetCaretPos({1, 0});
    ASSERT_TRUE(M.InsertTemplate("tryf"));   // "x" does not begin the name: inserted after it
    EXPECT_EQ(M.Lines()->Get(0), "xtry");
    // The caret ends on the second line of the inserted template, at column 3.
    EXPECT_EQ(M.CaretPos(), (TPoint{3, 1}));
    // An unknown template name inserts nothing and returns false.
    EXPECT_FALSE(M.InsertTemplate("nosuch"));
}

TEST(DCMemo, CtrlJInsertsAnExactNameAndListsTheOthers)
{
    TDCMemo M(nullptr);
    M.SetText("ifs");
    M.SetCaretPos({3, 0});
    M.ShowTemplates();
    // "ifs" is a whole template name, so it is inserted at once with no list shown. The caret
    // lands between the two spaces at column 3.
    EXPECT_EQ(M.Text(), "if  then");
    EXPECT_EQ(M.CaretPos(), (TPoint{3, 0}));

    M.SetText("whi");
    M.SetCaretPos({3, 0});
    M.ShowTemplates();            // "whileb" and "whiles"
    ASSERT_TRUE(M.TemplateListShowing());
    PressKey(M, Qt::Key_Down);
    // Down moves to the second entry and Return inserts it, closing the list; the text shows the
    // "whiles" template was taken.
    PressKey(M, Qt::Key_Return);
    EXPECT_FALSE(M.TemplateListShowing());
    EXPECT_EQ(M.Text(), "while  do");
    EXPECT_EQ(M.CaretPos(), (TPoint{6, 0}));

    M.SetTemplatesType("None");   // a type without templates offers nothing
    M.SetText("if");
    M.SetCaretPos({2, 0});
    M.ShowTemplates();
    EXPECT_FALSE(M.TemplateListShowing());
    EXPECT_EQ(M.Text(), "if");
}

TEST(DCMemo, FindSearchesFromTheCaretAndWrapsOnlyWhenAsked)
{
    TDCMemo M(nullptr);
    M.SetText("Frame x\r\nframe y\r\nframes");
    M.SetCaretPos({0, 1});
    ASSERT_TRUE(M.FindText("frame", {mfMatchCase}));
    // A hit selects the match and leaves the caret at its end, column 5.
    EXPECT_EQ(M.CaretPos(), (TPoint{5, 1}));
    ASSERT_TRUE(M.FindNext());
    // FindNext reuses the last text and options and finds "frame" inside "frames".
    EXPECT_EQ(M.CaretPos(), (TPoint{5, 2}));
    EXPECT_FALSE(M.FindNext());   // nothing after it, no wrapping
    // The failed search keeps the previous selection.
    EXPECT_EQ(M.SelText(), "frame");
    ASSERT_TRUE(M.FindText("frame", {mfWrapAround}));
    EXPECT_EQ(M.CaretPos(), (TPoint{5, 0}));
    EXPECT_EQ(M.SelText(), "Frame");
    ASSERT_TRUE(M.FindText("frame", {mfWholeWord, mfBackward, mfWrapAround}));
    EXPECT_EQ(M.CaretPos(), (TPoint{5, 1}));   // backwards from the top wraps to the last whole word
    // Empty text never matches, even with wrapping.
    EXPECT_FALSE(M.FindText("", {mfWrapAround}));
    EXPECT_FALSE(M.FindText("absent", {mfWrapAround}));
}

TEST(DCMemo, TheFindWindowStartsWithTheWordAtTheCaretAndSaysWhenNothingIsFound)
{
    TDCMemo M(nullptr);
    M.SetText("Label1.Left := 0;\r\nLabel1.Top := 0;");
    // Column 8 lies inside "Left", which spans columns 7 to 10.
    M.SetCaretPos({8, 0});
    M.ShowFindWindow();
    auto *Window = M.Widget()->findChild<QDialog *>("FindWindow");
    ASSERT_NE(Window, nullptr);
    EXPECT_TRUE(Window->isVisible());
    auto *Text = Window->findChild<QLineEdit *>();
    EXPECT_EQ(Text->text(), "Left");
    Text->setText("Label1");
    auto *Find = Window->findChild<QPushButton *>("FindNext");
    Find->click();
    EXPECT_EQ(M.CaretPos(), (TPoint{6, 1}));
    Text->setText("Width");
    Find->click();
    EXPECT_EQ(M.SelText(), "Label1");   // the selection stays
    bool Said = false;
    // Passes if any label in the window mentions "not found".
    for (QLabel *L : Window->findChildren<QLabel *>())
        Said = Said || L->text().contains("not found");
    EXPECT_TRUE(Said);
}

TEST(DCMemo, TabGoesToTheNextStopOrUnderTheWordAbove)
{
    TDCMemo M(nullptr);
    // Without soSmartTab, Tab goes to the fixed stops.
    M.SetStringsOptions(M.StringsOptions() - soSmartTab);
    M.SetText("ab");
    M.SetCaretPos({2, 0});
    PressKey(M, Qt::Key_Tab);
    PressKey(M, Qt::Key_Tab);
    EXPECT_EQ(M.Text(), "ab    ");          // stops every 3 columns: 3, then 6

    M.SetStringsOptions(M.StringsOptions() + soSmartTab);
    M.SetText("if x then    y\r\n");
    M.SetCaretPos({0, 1});
    PressKey(M, Qt::Key_Tab);
    PressKey(M, Qt::Key_Tab);
    EXPECT_EQ(M.Lines()->Get(1), "     ");  // under "x", then under "then"

    // Stops are given as ascending column numbers separated by spaces.
    M.SetTabStops("4 10");
    EXPECT_EQ(M.TabStops(), "4 10");
    // Each of these is refused: empty, not a number, descending, zero, a repeated stop, too large.
    for (const char *Bad : {"", "x", "10 4", "0", "3 3", "99999"})
        EXPECT_THROW(M.SetTabStops(Bad), EConvertError) << Bad;
    // A refused value leaves the previous stops in place.
    EXPECT_EQ(M.TabStops(), "4 10");
    EXPECT_THROW(M.SetKeyMapping("Brief"), EConvertError);
    // An unknown key mapping and a block indent of 0 are refused in the same way.
    EXPECT_THROW(M.SetBlockIndent(0), EConvertError);
}

TEST(DCMemo, ColouringFollowsACommentOverLinesAndForgetsAFreedParser)
{
    TDCMemo M(nullptr);
    M.SetText("{ open\r\nbegin\r\nend } begin");
    auto *Parser = new TBraceParser;
    M.SetParser(Parser);
    const int SecondLine = 7, AfterClose = 19;
    EXPECT_EQ(StyleAt(M, SecondLine), tkComment);
    EXPECT_EQ(StyleAt(M, AfterClose), tkKeyword);
    M.Lines()->Put(0, "open");       // no longer opens a comment: the next line is code again
    EXPECT_EQ(StyleAt(M, 5), tkKeyword);
    M.SetOptions(M.Options() - moColorSyntax);
    // With moColorSyntax off, everything is drawn as plain text.
    EXPECT_EQ(StyleAt(M, 5), tkText);
    M.SetOptions(M.Options() + moColorSyntax);
    // Deleting the parser clears the editor's reference to it, and colouring falls back to plain
    // text.
    delete Parser;
    EXPECT_EQ(M.Parser(), nullptr);
    EXPECT_EQ(StyleAt(M, 5), tkText);
}

TEST(DCMemo, DrawsItsTextAtTheFontsPixelHeight)
{
    TDCMemo M(nullptr);
    M.SetText("begin");
    EXPECT_EQ(M.Font()->Name(), "Courier New");
    // A negative height is a height in pixels. The line height must lie between that and 1.5 times
    // it, e.g. 13 to 13 * 3 / 2 = 19.
    for (int Height : {-13, -20}) {
        M.Font()->SetHeight(Height);
        const long Line = Sci(M)->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL);
        EXPECT_GE(Line, -Height) << Height;
        EXPECT_LE(Line, -Height * 3 / 2) << Height;
    }
}

TEST(DCMemo, StreamsWithItsLinesAndSettings)
{
    TForm F(nullptr);
    auto *M = new TDCMemo(&F);
    M->SetName("DCMemo1");
    EXPECT_EQ(M->Text(), "");     // naming it leaves the script empty
    M->SetParent(&F);
    M->Lines()->SetText("procedure GenerateFrame;\r\nbegin\r\nend;\r\n");
    M->SetTabStops("4");
    M->SetOptions({moDrawGutter});
    TMemoryStream S;
    {
        TWriter W(S);
        W.WriteRootComponent(&F);
    }
    S.SetPosition(0);
    TForm G(nullptr);
    {
        TReader R(S);
        R.ReadRootComponent(&G);
    }
    auto *N = dynamic_cast<TDCMemo *>(G.FindComponent("DCMemo1"));
    ASSERT_NE(N, nullptr);
    EXPECT_EQ(N->Text(), M->Text());
    EXPECT_EQ(N->TabStops(), "4");
    // Options come back exactly as {moDrawGutter}, not merged with the defaults.
    EXPECT_EQ(N->Options(), TMemoOptions{moDrawGutter});
    EXPECT_EQ(N->Font()->Name(), "Courier New");
    // The font name and key mapping were never set, and come back at their defaults.
    EXPECT_EQ(N->KeyMapping(), "Default");
}
