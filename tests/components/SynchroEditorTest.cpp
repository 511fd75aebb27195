// The synchronized events editor over a form designer whose methods are a plain list: names,
// creating, renaming, listing, the call line, pasting it into a code editor, the component
// editor's verbs and the "Edit ..." entry of SynchroMethods.
#include "components/KvRegister.h"
#include "components/KvThreadEditor.h"

#include "design/DreamDesigner.h"
#include "design/InspectorModel.h"
#include "platform/controls/Application.h"
#include "platform/controls/DialogsHandler.h"
#include "platform/editor/DCMemo.h"
#include "platform/graphics/Clipboard.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Methods as (name, parameter count); every request is logged.
class TFakeDesigner : public TFormDesigner {
public:
    // Tells listeners that the designer is closing; the form relies on this to detach and hide
    // when its designer is destroyed.
    ~TFakeDesigner() override { NotifyClosing(); }

    // GetMethods compares only this count with Type.Params.size(), so all methods with equal
    // counts are listed under the same type.
    std::vector<std::pair<String, int>> Methods;
    // Create, rename, show and "show editor" requests in call order; tests compare the whole log.
    std::vector<String> Requests;
    // Returned by CodeEditor; leaving it null makes the form copy the call line to the clipboard
    // instead of pasting it.
    TDCMemo *Memo = nullptr;

    bool MethodExists(const String &Name) override
    {
        // Searches by name only and ignores the parameter count, so a name is taken whatever its
        // type.
        return std::any_of(Methods.begin(), Methods.end(), [&](const auto &M) { return M.first == Name; });
    }
    void CreateMethod(const String &Name, const TMethodType &Type) override
    {
        Requests.push_back("create " + Name);
        // Appends the method, so the fake's list stays in creation order.
        Methods.push_back({Name, int(Type.Params.size())});
        // Announces the change as a code edit would; the form rebuilds its lists from this notice.
        NotifySourceChanged();
    }
    std::vector<String> GetMethods(const TMethodType &Type) override
    {
        std::vector<String> Out;
        // Keeps only names whose count matches: with {A,2} and {B,3}, a three-parameter type
        // yields {B}.
        for (const auto &[Name, Params] : Methods)
            if (Params == int(Type.Params.size()))
                Out.push_back(Name);
        return Out;
    }
    void RenameMethod(const String &CurName, const String &NewName) override
    {
        Requests.push_back("rename " + CurName + " " + NewName);
        // Does not check that NewName is free; the form picks a free name before asking.
        for (auto &M : Methods)
            if (M.first == CurName)
                M.first = NewName;
        NotifySourceChanged();
    }
    void ShowMethod(const String &Name) override { Requests.push_back("show " + Name); }
    TDCMemo *CodeEditor() override { return Memo; }
    void ShowCodeEditor() override { Requests.push_back("show editor"); }
    // Lets a test announce methods added, removed or reshaped behind the form's back.
    void Changed() { NotifySourceChanged(); }
};

// Item captions in display order, so a whole list view can be compared in one check.
std::vector<String> Captions(TListView *L)
{
    std::vector<String> Out;
    for (int I = 0; I < L->Items()->Count(); ++I)
        Out.push_back(L->Items()->Item(I)->Caption());
    return Out;
}

class SynchroEditor : public testing::Test {
protected:
    TFakeDesigner Designer;
    // Declared after Designer, so it is built after it and destroyed before it, and never holds a
    // designer that is already gone.
    TSynchroMethodsForm Form{nullptr, &Designer};
    // Records each message box in Boxes and takes its answer from BoxAnswers, which a test fills
    // before the click.
    TScriptedDialogHandler Dialogs;
};

} // namespace

TEST_F(SynchroEditor, CreatesNumberedMethodsAndEditsTheNewName)
{
    // The no-data and data kinds are numbered separately, so the third method is SynchroFuncData1
    // rather than SynchroFunc3. Each create is followed by a show of the same name.
    Form.BtnNoDataEventClick(nullptr);
    Form.BtnNoDataEventClick(nullptr);
    Form.BtnDataEventClick(nullptr);
    EXPECT_EQ(Designer.Requests, (std::vector<String>{"create SynchroFunc1", "show SynchroFunc1", "create SynchroFunc2",
                                                      "show SynchroFunc2", "create SynchroFuncData1",
                                                      "show SynchroFuncData1"}));
    EXPECT_EQ(Captions(Form.ThreadEventsListView),
              (std::vector<String>{"SynchroFunc1", "SynchroFunc2", "SynchroFuncData1"}));
    // The newest item is left in caption editing, so the user can type its name at once.
    EXPECT_TRUE(Form.ThreadEventsListView->IsEditing());
    EXPECT_EQ(Form.ThreadEventsListView->ItemFocused()->Caption(), "SynchroFuncData1");
    Form.ThreadEventsListView->ItemFocused()->EndEdit(true);

    // The standard page has a base of its own; the news of its own creation adds nothing twice.
    Form.BtnNewStdEventClick(nullptr);
    // A second refresh after the change notice must neither duplicate nor drop entries on either
    // page.
    Form.UpdateView();
    EXPECT_EQ(Captions(Form.StdEventsListView), (std::vector<String>{"NotifyEvent1"}));
    EXPECT_EQ(Captions(Form.ThreadEventsListView).size(), 3u);
}

TEST_F(SynchroEditor, RenamingToATakenNameTakesTheNextFreeNumber)
{
    // Each case gives the methods present, the name typed for item 1 (SynchroFunc2) and the name
    // that must be kept.
    struct TCase {
        std::vector<String> Existing;
        String Typed;
        String Expected;
    };
    // A counter is appended to a taken name, starting at 1: SynchroFunc1 is taken, so the result
    // is SynchroFunc11; if that is taken too, it is SynchroFunc12.
    const TCase Cases[] = {
        {{"SynchroFunc1", "SynchroFunc2"}, "SynchroFunc1", "SynchroFunc11"},
        {{"SynchroFunc1", "SynchroFunc2", "SynchroFunc11"}, "SynchroFunc1", "SynchroFunc12"},
        {{"SynchroFunc1", "SynchroFunc2"}, "Progress", "Progress"},
        {{"SynchroFunc1", "SynchroFunc2"}, "SynchroFunc2", "SynchroFunc2"},  // unchanged: nothing asked
    };
    for (const TCase &C : Cases) {
        // Resets the fake before each case so no case sees another's methods or requests.
        Designer.Methods.clear();
        Designer.Requests.clear();
        for (const String &N : C.Existing)
            Designer.Methods.push_back({N, 2});
        Form.UpdateView();
        // Item 1 is SynchroFunc2 in every case, because the existing names are listed in designer
        // order.
        TListItem *Item = Form.ThreadEventsListView->Items()->Item(1);
        String Typed = C.Typed;
        // Typed is passed by reference; the handler rewrites it to the name actually kept.
        Form.ThreadEventsListViewEdited(Form.ThreadEventsListView, Item, Typed);
        EXPECT_EQ(Typed, C.Expected) << C.Typed;
        EXPECT_TRUE(Designer.MethodExists(C.Expected)) << C.Typed;
        // Typing the item's own name is no change, so the designer must not be asked anything.
        if (C.Typed == "SynchroFunc2") {
            EXPECT_TRUE(Designer.Requests.empty());
        }
    }
}

TEST_F(SynchroEditor, ANameTheCodeRefusesKeepsTheOldOne)
{
    // Refuses every rename with EDesignError, as a designer does with an invalid identifier.
    class TRefusing : public TFakeDesigner {
    public:
        void RenameMethod(const String &, const String &NewName) override
        {
            throw EDesignError("'" + NewName + "' is not a valid procedure name");
        }
    } Refusing;
    Refusing.Methods = {{"SynchroFunc1", 2}};
    // SetDesigner fills the list by itself: Item(0) is read with no UpdateView call.
    Form.SetDesigner(&Refusing);
    TListItem *Item = Form.ThreadEventsListView->Items()->Item(0);
    String Typed = "no good";
    // The handler catches the error, shows its message in one box and puts the old name back into
    // Typed.
    Form.ThreadEventsListViewEdited(Form.ThreadEventsListView, Item, Typed);
    EXPECT_EQ(Typed, "SynchroFunc1");
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text, "'no good' is not a valid procedure name");
    // Points the form back at the fixture's designer before Refusing, a local, goes out of scope.
    Form.SetDesigner(&Designer);
}

TEST_F(SynchroEditor, StatusBarAndButtonsFollowTheFocusedItem)
{
    Designer.Methods = {{"SynchroFunc1", 2}, {"SynchroFuncData1", 3}};
    Form.UpdateView();
    // The buttons of both pages that act on a focused method.
    TButton *const Following[] = {Form.ShowButton1,     Form.ShowButton2,     Form.RenameButton1,
                                  Form.RenameButton2,   Form.CopyCallButton1, Form.CopyCallButton2,
                                  Form.GenCallButton1,  Form.GenCallButton2};
    // Focusing an item puts its call line in the status bar. A three-parameter method also gets a
    // placeholder for the data argument.
    Form.ThreadEventsListView->SetItemFocused(Form.ThreadEventsListView->Items()->Item(1));
    EXPECT_EQ(Form.StatusBar->SimpleText(), "Thread->Synchronize ( &SynchroFuncData1, & [%Data to pass here] );");
    for (TButton *B : Following)
        EXPECT_TRUE(B->Enabled()) << B->Name();
    Form.ThreadEventsListView->SetItemFocused(Form.ThreadEventsListView->Items()->Item(0));
    EXPECT_EQ(Form.StatusBar->SimpleText(), "Thread->Synchronize ( &SynchroFunc1 );");
    // Copy puts exactly the status bar's call line on the clipboard.
    Form.CopyCallButton1Click(nullptr);
    EXPECT_EQ(Clipboard().AsText(), "Thread->Synchronize ( &SynchroFunc1 );");

    // The standard page has no methods: nothing to show, rename or call, on either page.
    Form.PageControl->SetActivePage(Form.TabSheet2);
    // The change handler is called directly after the switch. It makes the standard list current
    // and updates the status bar and buttons from it.
    Form.PageControlChange(nullptr);
    EXPECT_EQ(Form.CurrentListView(), Form.StdEventsListView);
    EXPECT_EQ(Form.StatusBar->SimpleText(), "");
    for (TButton *B : Following)
        EXPECT_FALSE(B->Enabled()) << B->Name();
}

TEST_F(SynchroEditor, UpdateViewKeepsItemsInPlaceAndFollowsTheCode)
{
    // The parameter count chooses the page: 2 and 3 go to the thread list, 1 to the standard list.
    Designer.Methods = {{"A", 2}, {"B", 3}, {"C", 2}, {"Click", 1}};
    Form.UpdateView();
    // A, C, B: two-parameter methods come before three-parameter ones, each group in designer
    // order.
    EXPECT_EQ(Captions(Form.ThreadEventsListView), (std::vector<String>{"A", "C", "B"}));
    EXPECT_EQ(Captions(Form.StdEventsListView), (std::vector<String>{"Click"}));
    // The pointer is kept to check later that a refresh reuses this same item rather than building
    // a new one.
    TListItem *C = Form.ThreadEventsListView->Items()->Item(1);
    Form.ThreadEventsListView->SetItemFocused(C);

    // A deleted, a new one made elsewhere, and A's shape changed: C keeps its item and its focus.
    Designer.Methods = {{"C", 2}, {"D", 2}, {"A", 3}, {"B", 3}, {"Click", 1}};
    // Items whose method is gone or reshaped (A) are removed, survivors keep their order, and new
    // or reshaped ones (D, A) are added after them.
    Designer.Changed();
    EXPECT_EQ(Captions(Form.ThreadEventsListView), (std::vector<String>{"C", "B", "D", "A"}));
    EXPECT_EQ(Form.ThreadEventsListView->ItemFocused(), C);
    // The second column holds the parameter list, so A, now with three parameters, shows the data
    // shape.
    EXPECT_EQ(Form.ThreadEventsListView->Items()->Item(3)->SubItems()->Strings(0),
              "TKvExecuteThread *Thread, void *&Data");

    // Without a designer nothing is asked and the lists stay.
    Form.SetDesigner(nullptr);
    Designer.Methods.clear();
    Form.RefreshButton1Click(nullptr);
    Form.BtnNoDataEventClick(nullptr);
    EXPECT_EQ(Captions(Form.ThreadEventsListView).size(), 4u);
}

TEST_F(SynchroEditor, ShowAsksTheDesignerForTheFocusedMethod)
{
    Designer.Methods = {{"SynchroFunc1", 2}};
    Form.UpdateView();
    // Enter and space ask the designer to show the focused method once; any other key asks
    // nothing.
    for (char Key : {'\r', ' ', 'x'}) {
        Designer.Requests.clear();
        Form.ThreadEventsListView->SetItemFocused(Form.ThreadEventsListView->Items()->Item(0));
        // The handler takes the key by reference and may change it, so the loop variable is
        // copied.
        char K = Key;
        Form.ThreadEventsListViewKeyPress(nullptr, K);
        EXPECT_EQ(Designer.Requests.size(), Key == 'x' ? 0u : 1u) << int(Key);
    }
    // The form is left visible here, so it is hidden before the fixture is torn down.
    EXPECT_TRUE(Form.Visible());
    Form.Hide();
}

TEST_F(SynchroEditor, PasteCallInsertsAtTheCaretAndKeepsTheRestInItsColumn)
{
    TForm Host(nullptr);
    // Host owns the memo, so the memo is freed with Host and never deleted here.
    auto *Memo = new TDCMemo(&Host);
    Memo->SetParent(&Host);
    Designer.Memo = Memo;
    Designer.Methods = {{"SynchroFunc1", 2}};
    Form.UpdateView();
    Form.ThreadEventsListView->SetItemFocused(Form.ThreadEventsListView->Items()->Item(0));

    struct TCase {
        String Text;
        TPoint Caret;
        String Expected;
        TPoint CaretAfter;
    };
    // The text before the caret is repeated as padding for the moved rest, with tabs kept and
    // other characters turned into spaces. With "    Work;" and the caret at 4, the call is
    // inserted at column 4, a line break follows, and "Work;" is padded back to column 4, which
    // moves the caret to {4,2}.
    const TCase Cases[] = {
        {"begin\r\n    Work;\r\nend;", {4, 1},
         "begin\r\n    Thread->Synchronize ( &SynchroFunc1 );\r\n    Work;\r\nend;", {4, 2}},
        {"\tA;", {1, 0}, "\tThread->Synchronize ( &SynchroFunc1 );\r\n\tA;", {1, 1}},
        {"", {0, 0}, "Thread->Synchronize ( &SynchroFunc1 );\r\n", {0, 1}},
        {"A;\r\n", {1, 0}, "AThread->Synchronize ( &SynchroFunc1 );\r\n ;\r\n", {1, 1}},
    };
    for (const TCase &C : Cases) {
        Memo->SetText(C.Text);
        Memo->SetCaretPos(C.Caret);
        // Each paste asks for confirmation, so its Yes is queued before the click.
        Dialogs.BoxAnswers.push_back(IDYES);
        Form.GenCallButton1Click(nullptr);
        EXPECT_EQ(Memo->Text(), C.Expected);
        EXPECT_EQ(Memo->CaretPos().X, C.CaretAfter.X);
        EXPECT_EQ(Memo->CaretPos().Y, C.CaretAfter.Y);
        // One step undoes it.
        Memo->Undo();
        EXPECT_EQ(Memo->Text(), C.Text);
    }
    // The confirmation question asked for each paste above.
    EXPECT_EQ(Dialogs.Boxes.back().Text, "Insert the code at this location ?");

    // No: nothing changes.
    Memo->SetText("A;");
    // With No answered, the memo's text must stay exactly as it was.
    Dialogs.BoxAnswers.push_back(IDNO);
    Form.GenCallButton1Click(nullptr);
    EXPECT_EQ(Memo->Text(), "A;");

    // Without a code editor the call goes to the clipboard, and the user is told.
    Designer.Memo = nullptr;
    // Emptying the clipboard first proves that this click is what wrote it.
    Clipboard().SetAsText("");
    // Without an editor no confirmation is asked; only the clipboard notice appears.
    Dialogs.Boxes.clear();
    Form.GenCallButton1Click(nullptr);
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text, "Please select the editor bofore pressing this button.\nFor now the code will go "
                                     "to the clipboard.\nYou can paste wherever you want.");
    EXPECT_EQ(Clipboard().AsText(), "Thread->Synchronize ( &SynchroFunc1 );");
}

TEST_F(SynchroEditor, DesignerGoingAwayDetachesAndHidesTheWindow)
{
    // Kept on the heap so it can be destroyed while the form still points at it.
    auto Other = std::make_unique<TFakeDesigner>();
    Form.SetDesigner(Other.get());
    Form.Show();
    // Its destructor sends the closing notice, after which the form holds no designer and is
    // hidden.
    Other.reset();
    EXPECT_EQ(Form.Designer(), nullptr);
    EXPECT_FALSE(Form.Visible());
}

TEST(SynchroComponentEditor, VerbsCreateMethodsAndEditOpensTheWindow)
{
    // Registers the library's editors so that GetComponentEditor and the inspector find the ones
    // for TKvThread.
    RegisterComponentLibrary();
    TFakeDesigner Designer;
    TForm Form(nullptr);
    auto *T = new TKvThread(&Form);
    std::unique_ptr<TComponentEditor> E = GetComponentEditor(T, &Designer);
    ASSERT_TRUE(E);
    ASSERT_EQ(E->GetVerbCount(), 3);
    EXPECT_EQ(E->GetVerb(0), "New S.M. No Data");
    EXPECT_EQ(E->GetVerb(1), "New S.M. + Data");
    EXPECT_EQ(E->GetVerb(2), "Edit S.M. ...");
    // The first two verbs create methods without opening a window: SynchroFunc1 with 2 parameters
    // and SynchroFuncData1 with 3.
    E->ExecuteVerb(0);
    E->ExecuteVerb(1);
    EXPECT_EQ(Designer.Methods, (std::vector<std::pair<String, int>>{{"SynchroFunc1", 2}, {"SynchroFuncData1", 3}}));

    // The third verb opens the shared window over this designer, already listing the existing
    // methods.
    E->ExecuteVerb(2);
    TSynchroMethodsForm *W = SynchroMethodsForm();
    ASSERT_NE(W, nullptr);
    EXPECT_TRUE(W->Visible());
    EXPECT_EQ(W->Designer(), &Designer);
    EXPECT_EQ(Captions(W->ThreadEventsListView), (std::vector<String>{"SynchroFunc1", "SynchroFuncData1"}));
    // One window for the program.
    E->Edit();
    EXPECT_EQ(SynchroMethodsForm(), W);
    // Deleting the window clears the global accessor, so no stale pointer survives into later
    // tests.
    delete W;
    EXPECT_EQ(SynchroMethodsForm(), nullptr);
}

TEST(SynchroComponentEditor, SynchroMethodsIsAReadOnlyEntryThatOpensTheWindow)
{
    RegisterComponentLibrary();
    TForm Form(nullptr);
    auto *T = new TKvThread(&Form);
    TInspectorModel Model;
    Model.SetObjects({T});
    const int Row = Model.FindRow("SynchroMethods");
    ASSERT_GE(Row, 0);
    // The entry has a dialog-button editor and fixed text, and typing a value into it throws.
    EXPECT_EQ(Model.Rows()[size_t(Row)].Editor, ieDialog);
    EXPECT_EQ(Model.ValueText(Row), "Edit ...");
    EXPECT_THROW(Model.SetValue(Row, "x"), EPropertyError);
    const TPropertyEditor *E = Model.PropertyEditor(Row);
    ASSERT_TRUE(E && E->Edit);
    // Edit, given no parent and the component, opens the shared window and returns false.
    EXPECT_FALSE(E->Edit(nullptr, T));
    ASSERT_NE(SynchroMethodsForm(), nullptr);
    EXPECT_TRUE(SynchroMethodsForm()->Visible());
    // Deleted here so the window does not carry over into later tests.
    delete SynchroMethodsForm();
    // The helper carrying the method shapes streams by name.
    EXPECT_NE(GetClass("TKvSynchroEventsEditorHelperClass"), nullptr);
}
