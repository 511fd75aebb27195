// Text bytes through the controls that hold their text in a widget: Windows-1252 bytes show as
// their characters, come back byte for byte while unchanged, and as UTF-8 once the user changed them.
#include "platform/controls/ComCtrls.h"
#include "platform/editor/DCMemo.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <Qsci/qsciscintilla.h>

#include <functional>

namespace {

const String Legacy = "Caf\xE9";                // "Café" as the classic system stores it
const QString Shown = QString::fromUtf8("Caf\xC3\xA9");
const QString Edited = QString::fromUtf8("Caf\xC3\xA9s");
const String EditedBytes = "Caf\xC3\xA9s";

// One control: how the program gives it a text, how it reads it back, what the widget shows and
// how the user changes it there.
struct TTextHolder {
    const char *Name;
    std::function<void(const String &)> Set;
    std::function<String()> Get;
    std::function<QString()> Show;
    std::function<void(const QString &)> Edit;
};

// Builds one of each text control on F and returns closures that hold raw pointers to them, so the
// list is only usable while F lives. The two memo entries share one TMemo and the two combo
// entries share one TComboBox, so an entry must start on a fresh form or it would see text left by
// the other.
std::vector<TTextHolder> Holders(TForm &F)
{
    auto *Edit = new TEdit(&F);
    auto *Memo = new TMemo(&F);
    auto *List = new TListBox(&F);
    auto *Combo = new TComboBox(&F);
    auto *Tree = new TTreeView(&F);
    auto *Code = new TDCMemo(&F);
    for (TWinControl *C : std::initializer_list<TWinControl *>{Edit, Memo, List, Combo, Tree, Code})
        C->SetParent(&F);
    // Each lambda fetches the widget when it is called and casts it to the Qt class that control
    // is expected to wrap; the cast is unchecked.
    auto LineEdit = [Edit] { return static_cast<QLineEdit *>(Edit->Widget()); };
    auto PlainEdit = [Memo] { return static_cast<QPlainTextEdit *>(Memo->Widget()); };
    auto ListWidget = [List] { return static_cast<QListWidget *>(List->Widget()); };
    auto ComboWidget = [Combo] { return static_cast<QComboBox *>(Combo->Widget()); };
    auto TreeWidget = [Tree] { return static_cast<QTreeWidget *>(Tree->Widget()); };
    auto Sci = [Code] { return static_cast<QsciScintilla *>(Code->Widget()); };
    return {
        {"TEdit", [=](const String &S) { Edit->SetText(S); }, [=] { return Edit->Text(); },
         [=] { return LineEdit()->text(); }, [=](const QString &S) { LineEdit()->setText(S); }},
        {"TMemo line", [=](const String &S) { Memo->Lines()->Add(S); Memo->Lines()->Add("x"); },
         [=] { return Memo->Lines()->Get(0); }, [=] { return PlainEdit()->toPlainText().split('\n')[0]; },
         [=](const QString &S) { PlainEdit()->setPlainText(S + "\nx"); }},
        {"TMemo text", [=](const String &S) { Memo->SetText(S + "\r\nx\r\n"); },
         [=] { return Memo->Text().substr(0, Memo->Text().size() - 5); },
         [=] { return PlainEdit()->toPlainText().split('\n')[0]; },
         [=](const QString &S) { PlainEdit()->setPlainText(S + "\nx\n"); }},
        {"TListBox", [=](const String &S) { List->Items()->Add(S); }, [=] { return List->Items()->Get(0); },
         [=] { return ListWidget()->item(0)->text(); }, [=](const QString &S) { ListWidget()->item(0)->setText(S); }},
        {"TComboBox item", [=](const String &S) { Combo->Items()->Add(S); Combo->SetItemIndex(0); },
         [=] { return Combo->Text(); }, [=] { return ComboWidget()->currentText(); },
         [=](const QString &S) { ComboWidget()->setEditText(S); }},
        {"TComboBox text", [=](const String &S) { Combo->SetText(S); }, [=] { return Combo->Text(); },
         [=] { return ComboWidget()->currentText(); }, [=](const QString &S) { ComboWidget()->setEditText(S); }},
        {"TTreeView", [=](const String &S) { Tree->Items()->Add(nullptr, S); },
         [=] { return Tree->Items()->GetFirstNode()->Text(); },
         [=] { return TreeWidget()->topLevelItem(0)->text(0); },
         [=](const QString &S) { TreeWidget()->topLevelItem(0)->setText(0, S); }},
        {"TDCMemo", [=](const String &S) { Code->SetText(S + "\r\nx\r\n"); }, [=] { return Code->Lines()->Get(0); },
         [=] { return Sci()->text(0).chopped(1); }, [=](const QString &S) { Sci()->insertAt("s", 0, 4); (void)S; }},
    };
}

} // namespace

// Each holder runs on its own new form, found by index.
TEST(ControlsTextBytes, LegacyBytesShowAsTheirCharactersAndComeBackUnlessEdited)
{
    // The loop has no bound because the number of holders is only known once Holders has built
    // them on a form. Each pass builds all the controls again, and the pass past the end builds a
    // form that is thrown away.
    for (size_t I = 0;; ++I) {
        TForm F(nullptr);
        std::vector<TTextHolder> List = Holders(F);
        if (I >= List.size())
            break;
        const TTextHolder &H = List[I];
        SCOPED_TRACE(H.Name);
        // The program gives the control single-byte Windows-1252 text.
        H.Set(Legacy);
        EXPECT_EQ(H.Show(), Shown);
        // While nobody has touched the text, the bytes come back exactly as given, not as UTF-8.
        EXPECT_EQ(H.Get(), Legacy);
        H.Edit(Edited);
        EXPECT_EQ(H.Show(), Edited);
        // Once the user has changed the text, the whole text comes back as UTF-8, so the "é" that
        // was there before now reads as two bytes.
        EXPECT_EQ(H.Get(), EditedBytes);
    }
}

TEST(ControlsTextBytes, CodeEditorKeepsAnUnchangedScriptAndWritesAnEditedOneAsUtf8)
{
    TForm F(nullptr);
    TDCMemo Code(&F);
    Code.SetParent(&F);
    // Two single-byte characters (\xE9 and \x80) on lines with CRLF breaks.
    const String Script = "Label1.Caption := 'Caf\xE9';\r\n'\x80'\r\n";
    Code.SetText(Script);
    EXPECT_EQ(Code.Text(), Script);
    Code.Lines()->Add("'\xE9t\xE9'");   // the program adds bytes of the same kind
    // An added line keeps its single bytes and gets a CRLF, so program-side edits leave the script
    // in its legacy form.
    EXPECT_EQ(Code.Text(), Script + "'\xE9t\xE9'\r\n");
    static_cast<QsciScintilla *>(Code.Widget())->insertAt("x", 2, 0);   // the user types
    EXPECT_EQ(Code.Text(), "Label1.Caption := 'Caf\xC3\xA9';\r\n'\xE2\x82\xAC'\r\nx'\xC3\xA9t\xC3\xA9'\r\n");
}
