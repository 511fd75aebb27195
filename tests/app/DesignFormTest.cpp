// The banner form: its settings, the global reference, frame states written as a descendant of a
// fresh banner form and read back, clearing, the check after a paste and the Edit menu refresh.
#include "app/DesignForm.h"
#include "design/DesignPalette.h"
#include "platform/graphics/Clipboard.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/core/Filer.h"
#include "platform/core/ObjectText.h"
#include "platform/core/Properties.h"
#include "platform/controls/StdCtrls.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <memory>

namespace {

// Copies the stream's whole memory whatever its position, so a saved state is read from its first
// byte.
String Bytes(TMemoryStream &M)
{
    return String(reinterpret_cast<const char *>(M.Memory()), size_t(M.Size()));
}

String SavedState(TBannerForm &Form)
{
    TMemoryStream M;
    Form.SaveBannerState(M);
    return Bytes(M);
}

// Turns a binary state into the object text form so tests can search it for readable property
// lines.
String StateText(const String &State)
{
    TBytesStream In(State.data(), int64_t(State.size()));
    TMemoryStream Out;
    ObjectResourceToText(In, Out);
    return Bytes(Out);
}

void LoadState(TBannerForm &Form, const String &State)
{
    TBytesStream In(State.data(), int64_t(State.size()));
    Form.LoadBannerState(In);
}

// Each test gets a new form with no owner. TearDown clears the static OnEditMenuRefresh hook, so a
// lambda capturing one test's locals is not called after that test ends.
struct BannerFormTest : ::testing::Test {
    std::unique_ptr<TBannerForm> Form = std::make_unique<TBannerForm>(nullptr);
    void TearDown() override { TBannerForm::OnEditMenuRefresh = nullptr; }
};

} // namespace

TEST_F(BannerFormTest, StartsWithTheDesignedSettings)
{
    EXPECT_EQ(Form->Name(), "BannerForm");
    EXPECT_EQ(Form->Caption(), "Edit Window");
    EXPECT_EQ(Form->BoundsRect(), (TRect{213, 510, 213 + 496, 510 + 143}));
    EXPECT_FALSE(Form->Visible());
    EXPECT_FALSE(Form->Scaled());
    EXPECT_EQ(Form->Font()->Height(), -11);
    ASSERT_NE(Form->DreamDesigner, nullptr);
    TDreamDesigner &D = *Form->DreamDesigner;
    EXPECT_EQ(D.Owner(), Form.get());
    EXPECT_FALSE(D.Active());
    EXPECT_TRUE(D.AllowUndo() && D.ShowInspector() && D.ShowCaptions() && D.ShowHints() && D.ShowAlignPalette());
    EXPECT_TRUE(D.SnapToGrid() && D.ToolsOnTop() && D.InspectorOptions()->HideEvents());
    EXPECT_EQ(D.StartHotKey(), 16507);
    EXPECT_EQ(D.StopHotKey(), 16507);
    EXPECT_TRUE(D.PaletteOptions()->CustomizePalette());
    EXPECT_FALSE(D.PaletteOptions()->UseActiveX());
    EXPECT_FALSE(D.PaletteOptions()->OnlyDefinedItems());
    TStringList &Pages = *D.PaletteOptions()->PredefinedPages();
    // Four visible pages and 23 further entries. The loop checks that each entry from index 4
    // starts with "Hidden=", and the last one, at index 26, ends with a comma.
    ASSERT_EQ(Pages.Count(), 4 + 23);
    EXPECT_EQ(Pages.Get(0), "Standard");
    EXPECT_EQ(Pages.Get(3), "Win3.1");
    for (int I = 4; I < Pages.Count(); ++I)
        EXPECT_EQ(Pages.Get(I).rfind("Hidden=", 0), 0u) << I;
    EXPECT_EQ(Pages.Get(26).back(), ',');
    EXPECT_EQ(D.LimitInfos()->Count(), 0);
}

TEST_F(BannerFormTest, NeitherAConstructorNorTheStateOperationsChangeTheGlobalReference)
{
    BannerForm = Form.get();
    {
        TBannerForm Other(nullptr);
        EXPECT_EQ(BannerForm, Form.get());
        const String State = SavedState(Other);
        LoadState(Other, State);
        EXPECT_EQ(BannerForm, Form.get());
    }
    EXPECT_EQ(BannerForm, Form.get());
    // Destroying the form the global points to sets the global back to nullptr.
    Form.reset();
    EXPECT_EQ(BannerForm, nullptr) << "a destroyed form is not named";
}

TEST_F(BannerFormTest, StateIsAResourceNamedAfterTheFormsClass)
{
    const String State = SavedState(*Form);
    // The expected resource start: three fixed bytes, the upper-case class name and a NUL. Six
    // bytes after that the streamed form begins with the "TPF0" signature.
    const String Header = String("\xFF\x0A\x00", 3) + "TBANNERFORM" + String(1, '\0');
    ASSERT_GT(State.size(), Header.size() + 6);
    EXPECT_EQ(State.substr(0, Header.size()), Header);
    EXPECT_EQ(State.substr(Header.size() + 6, 4), "TPF0");
}

TEST_F(BannerFormTest, StateHoldsOnlyWhatDiffersFromAFreshBannerForm)
{
    // A fresh form saves as an inherited record with no properties and no children.
    EXPECT_EQ(StateText(SavedState(*Form)), "inherited BannerForm: TBannerForm\nend\n");

    Form->SetCaption("Spring sale");
    Form->DreamDesigner->SetGridStepX(4);
    auto *L = new TLabel(Form.get());
    L->SetName("Label1");
    L->SetParent(Form.get());
    const String Text = StateText(SavedState(*Form));
    EXPECT_NE(Text.find("Caption = 'Spring sale'"), String::npos) << Text;
    EXPECT_NE(Text.find("inherited DreamDesigner: TDreamDesigner\n    GridStepX = 4\n  end"), String::npos) << Text;
    EXPECT_NE(Text.find("object Label1: TLabel"), String::npos) << Text;
    // The designer's unchanged ShowGrid, its palette pages and the unchanged client width are all
    // left out; only GridStepX, which differs from a fresh form, is written.
    EXPECT_EQ(Text.find("ShowGrid"), String::npos) << Text;
    EXPECT_EQ(Text.find("PredefinedPages"), String::npos) << Text;
    EXPECT_EQ(Text.find("ClientWidth"), String::npos) << Text;
}

TEST_F(BannerFormTest, LoadReplacesComponentsAndResetsTheFormsOwnProperties)
{
    Form->SetColor(clRed);
    auto *P = new TPanel(Form.get());
    P->SetName("Panel1");
    P->SetParent(Form.get());
    auto *L = new TLabel(Form.get());
    L->SetName("Label1");
    L->SetParent(P);
    L->SetCaption("Inside");
    // Red holds a red colour, Panel1 and Label1 nested inside the panel.
    const String Red = SavedState(*Form);

    Form->ClearBanner();
    Form->SetColor(clBtnFace);
    const String Plain = SavedState(*Form);

    // Lime is set before loading, so the colour check proves the load set it rather than leaving
    // it.
    Form->SetColor(clLime);
    LoadState(*Form, Red);
    EXPECT_EQ(Form->Color(), clRed);
    auto *Label = dynamic_cast<TLabel *>(Form->FindComponent("Label1"));
    ASSERT_NE(Label, nullptr);
    EXPECT_EQ(Label->Parent(), Form->FindComponent("Panel1"));
    EXPECT_EQ(Label->Caption(), "Inside");
    // Saving right after the load gives the same bytes, so nothing is gained or lost on a round
    // trip.
    EXPECT_EQ(SavedState(*Form), Red);

    LoadState(*Form, Plain);
    EXPECT_EQ(Form->Color(), clBtnFace) << "a property the state leaves out takes the fresh form's value";
    // A count of 1 means only the DreamDesigner remains; the panel and label from the earlier load
    // are gone.
    EXPECT_EQ(Form->ComponentCount(), 1);
}

TEST_F(BannerFormTest, LoadKeepsTheUsersDesignerSettings)
{
    Form->DreamDesigner->SetGridStepX(4);
    const String Old = SavedState(*Form);
    Form->DreamDesigner->SetGridStepX(12);
    // Old records GridStepX 4, yet the value set afterwards, 12, survives the load.
    LoadState(*Form, Old);
    EXPECT_EQ(Form->DreamDesigner->GridStepX(), 12);
}

TEST_F(BannerFormTest, NoCutOfAStateWithADesignerRecordChangesTheUsersDesignerSettings)
{
    TDreamDesigner &D = *Form->DreamDesigner;
    D.SetGridStepX(4);
    D.SetShowGrid(false);
    D.InspectorOptions()->SetHideEvents(false);
    D.PaletteOptions()->PredefinedPages()->Clear();
    auto *L = new TLabel(Form.get());
    L->SetName("Label1");
    L->SetParent(Form.get());
    const String State = SavedState(*Form);
    ASSERT_NE(StateText(State).find("GridStepX = 4"), String::npos) << StateText(State);
    D.SetGridStepX(12);
    D.SetShowGrid(true);
    D.InspectorOptions()->SetHideEvents(true);
    D.PaletteOptions()->PredefinedPages()->Add("Standard");
    // Tries every prefix up to the whole state. Each load may succeed or throw, and the designer's
    // settings never change either way. The last pass loads the full state, which brings Label1
    // back.
    for (size_t Size = 0; Size <= State.size(); ++Size) {
        try {
            LoadState(*Form, State.substr(0, Size));
        } catch (const Exception &) {
        }
        ASSERT_EQ(D.GridStepX(), 12) << Size;
        ASSERT_TRUE(D.ShowGrid()) << Size;
        ASSERT_TRUE(D.InspectorOptions()->HideEvents()) << Size;
        ASSERT_EQ(D.PaletteOptions()->PredefinedPages()->Text(), "Standard\r\n") << Size;
    }
    EXPECT_NE(Form->FindComponent("Label1"), nullptr);
}

TEST_F(BannerFormTest, LoadReadsStatesWithAndWithoutHeader)
{
    auto *E = new TEdit(Form.get());
    E->SetName("Edit1");
    E->SetParent(Form.get());
    E->SetText("typed");
    TMemoryStream Bare;
    // WriteComponentToStream writes the form without the resource header that SaveBannerState
    // adds, so this is the bare form of a state.
    WriteComponentToStream(Bare, Form.get(), nullptr);
    Form->ClearBanner();

    // Not at the stream's start: the state is read from the position.
    TMemoryStream M;
    // Four leading bytes, with the position left after them, show that the load starts at the
    // stream's position rather than at 0.
    M.WriteInt32(12345);
    Bare.SetPosition(0);
    M.CopyFrom(Bare, Bare.Size());
    M.SetPosition(4);
    Form->LoadBannerState(M);
    auto *Edit = dynamic_cast<TEdit *>(Form->FindComponent("Edit1"));
    ASSERT_NE(Edit, nullptr);
    EXPECT_EQ(Edit->Text(), "typed");
}

TEST_F(BannerFormTest, DamagedStateIsRefusedAndLeavesAnEmptyBanner)
{
    auto *L = new TLabel(Form.get());
    L->SetName("Label1");
    L->SetParent(Form.get());
    String State = SavedState(*Form);
    const String Cut = State.substr(0, State.size() - 7);
    // The header bytes and class name with nothing after them: 3 plus 11 characters, 14 bytes in
    // all.
    const String Garbage = String("\xFF\x0A\x00TBANNERFORM", 14);
    // The four inputs are a truncated state, a header alone, a signature alone and an empty
    // string. Each must throw and leave only the designer.
    for (const String &Bad : {Cut, Garbage, String("TPF0"), String()}) {
        EXPECT_THROW(LoadState(*Form, Bad), Exception);
        EXPECT_EQ(Form->ComponentCount(), 1);
        EXPECT_EQ(Form->Components(0), Form->DreamDesigner);
        EXPECT_EQ(BannerForm, nullptr) << "a failed load names no form";
    }
}

TEST_F(BannerFormTest, AShownFormsWindowStandsAtTheBoundsALoadLeavesWholeOrRefused)
{
    Form->SetBounds(50, 60, 300, 200);
    // Sets the client size after the bounds, so the saved state records different bounds from the
    // 213, 510, 496, 143 set before showing.
    Form->SetClientSize(728, 90);
    auto *L = new TLabel(Form.get());
    L->SetName("Label1");
    L->SetParent(Form.get());
    const String State = SavedState(*Form);
    const TRect Saved = Form->BoundsRect();
    Form->ClearBanner();
    Form->SetBounds(213, 510, 496, 143);
    Form->Show();
    // Lets Qt handle pending events first, then checks that the native window's position and
    // client size equal the form's properties.
    auto ExpectWindowAtBounds = [&](size_t Size) {
        QCoreApplication::processEvents();
        EXPECT_EQ(Form->Widget()->pos(), QPoint(Form->Left(), Form->Top())) << Size;
        EXPECT_EQ(Form->ClientWidget()->size(), QSize(Form->ClientWidth(), Form->ClientHeight())) << Size;
    };
    LoadState(*Form, State);
    EXPECT_EQ(Form->BoundsRect(), Saved);
    ExpectWindowAtBounds(State.size());
    // Whether a cut load succeeds or throws, the shown window must end up where the form's
    // properties say.
    for (size_t Size = 0; Size < State.size(); ++Size) {
        try {
            LoadState(*Form, State.substr(0, Size));
        } catch (const Exception &) {
        }
        ExpectWindowAtBounds(Size);
    }
    Form->Hide();
}

TEST_F(BannerFormTest, ClearBannerDestroysEverythingButTheDesigner)
{
    auto *P = new TPanel(Form.get());
    P->SetName("Panel1");
    P->SetParent(Form.get());
    auto *B = new TButton(Form.get());
    B->SetName("Button1");
    B->SetParent(P);
    // Everything is selected before the clear; the selection count check shows no destroyed
    // component stays selected.
    Form->DreamDesigner->SelectAll();
    Form->ClearBanner();
    ASSERT_EQ(Form->ComponentCount(), 1);
    EXPECT_EQ(Form->Components(0), Form->DreamDesigner);
    EXPECT_EQ(Form->ControlCount(), 0);
    EXPECT_EQ(Form->DreamDesigner->SelectionCount(), 0);
    // Clearing an already empty banner keeps the designer and throws nothing.
    Form->ClearBanner();
    EXPECT_EQ(Form->ComponentCount(), 1);
}

TEST_F(BannerFormTest, PasteCheckRemovesAPastedDesignerByName)
{
    struct Case {
        const char *Pasted;   // names of the pasted labels, in order
        const char *Removed;  // the one the check takes out, or ""
    };
    // Names containing "designer" in any case are removed ("MyDesigner1", "mydesigner",
    // "DESIGNERLabel"), while "Designe1" is not. The existing label "OldDesignerLabel" also
    // contains the word but was not pasted, so it stays.
    const Case Cases[] = {
        {"MyDesigner1", "MyDesigner1"},
        {"mydesigner", "mydesigner"},
        {"DESIGNERLabel Label7", "DESIGNERLabel"},
        {"Label7 MyDesigner1", ""},   // only the first pasted component is examined
        {"Designe1", ""},
    };
    for (const Case &C : Cases) {
        Form->ClearBanner();
        auto *Kept = new TLabel(Form.get());
        Kept->SetName("OldDesignerLabel");
        Kept->SetParent(Form.get());
        String Text;
        std::vector<String> Names;
        // Splits Pasted at spaces into names and builds one TLabel object block per name, in
        // order, for the clipboard text.
        for (String Rest = C.Pasted; !Rest.empty();) {
            const size_t Space = Rest.find(' ');
            Names.push_back(Rest.substr(0, Space));
            Rest = Space == String::npos ? String() : Rest.substr(Space + 1);
            Text += "object " + Names.back() + ": TLabel\nend\n";
        }
        Clipboard().SetAsText(Text);
        Form->DreamDesigner->PasteFromClipboard();
        Form->PasteStrayDesignerCheck();
        EXPECT_NE(Form->FindComponent("OldDesignerLabel"), nullptr) << C.Pasted;
        for (const String &N : Names)
            EXPECT_EQ(Form->FindComponent(N) == nullptr, N == C.Removed) << C.Pasted << ": " << N;
    }
}

TEST_F(BannerFormTest, EditMenuFollowsTheLiveDesigner)
{
    std::vector<TEditMenuState> Seen;
    TBannerForm::OnEditMenuRefresh = [&](const TEditMenuState &S) { Seen.push_back(S); };
    Clipboard().SetAsText("x");
    TBannerForm Fresh(nullptr);
    ASSERT_EQ(Seen.size(), 1u) << "the form's creation refreshes the menu";
    EXPECT_EQ(Seen.back(), (TEditMenuState{false, true, false, false}));

    TDreamDesigner &D = *Fresh.DreamDesigner;
    TLabel *L = static_cast<TLabel *>(D.PlaceComponent("TLabel", nullptr, {8, 8, 0, 0}));
    // Placing a label turns the first and third fields on; Undo turns them off again and turns the
    // fourth on.
    EXPECT_EQ(Seen.back(), (TEditMenuState{true, true, true, false}));
    D.Undo();
    EXPECT_EQ(Seen.back(), (TEditMenuState{false, true, false, true}));
    (void)L;
    TMemoryStream M;
    Fresh.SaveBannerState(M);
    EXPECT_EQ(Seen.back(), (TEditMenuState{false, true, false, true})) << "the live form has the last word";
}

TEST_F(BannerFormTest, EveryPaletteComponentSurvivesSaveAndLoad)
{
    const std::vector<TPalettePage> Pages = PalettePages(*Form->DreamDesigner->PaletteOptions());
    ASSERT_GE(Pages.size(), 4u);
    EXPECT_EQ(Pages[0].Name, "Standard");
    EXPECT_EQ(Pages[3].Name, "Win3.1");
    EXPECT_GE(Pages[0].Classes.size(), 12u);
    ASSERT_NE(GetClass("TPaintBox"), nullptr);
    for (const char *Hidden : {"TPaintBox", "TDreamDesigner", "TDCPropEditor"})
        EXPECT_FALSE(PaletteOffers(*Form->DreamDesigner->PaletteOptions(), Hidden)) << Hidden;
    std::vector<String> Names;
    // X moves 16 pixels per component so each sits apart. Every component gets Tag 7, so the check
    // after reloading shows a property came back and not only the component.
    int X = 0;
    for (const TPalettePage &Page : Pages)
        for (const String &Class : Page.Classes) {
            TComponent *C = Form->DreamDesigner->PlaceComponent(Class, nullptr, {X, 8, 0, 0});
            X += 16;
            Names.push_back(C->Name());
            SetPropText(C, "Tag", "7");
        }
    const String State = SavedState(*Form);
    Form->ClearBanner();
    LoadState(*Form, State);
    for (const String &Name : Names) {
        TComponent *C = Form->FindComponent(Name);
        ASSERT_NE(C, nullptr) << Name;
        EXPECT_EQ(C->Tag(), 7) << Name;
    }
    // Compares with EXPECT_TRUE rather than EXPECT_EQ so a failure prints the readable text form
    // instead of two binary strings.
    EXPECT_TRUE(SavedState(*Form) == State) << StateText(State);
}

TEST_F(BannerFormTest, ADesignerInAStateNeverBecomesAComponentOfTheBanner)
{
    // The state holds a second designer, a record for the form's own designer with changed
    // settings, and a label.
    const String Text = "inherited BannerForm: TBannerForm\n"
                        "  object MyDesigner1: TDreamDesigner\n    ShowGrid = False\n  end\n"
                        "  object DreamDesigner: TDreamDesigner\n    GridStepX = 3\n  end\n"
                        "  object Label1: TLabel\n  end\n"
                        "end\n";
    TBytesStream In(Text.data(), int64_t(Text.size()));
    TMemoryStream State;
    ObjectTextToResource(In, State, "TBANNERFORM");
    State.SetPosition(0);
    Form->LoadBannerState(State);
    // Two components means the form's own designer plus Label1; MyDesigner1 is not created.
    // ShowGrid = False and GridStepX = 3 are ignored, so the designer keeps ShowGrid on and
    // GridStepX at 8.
    ASSERT_EQ(Form->ComponentCount(), 2);
    EXPECT_EQ(Form->Components(0), Form->DreamDesigner);
    EXPECT_NE(Form->FindComponent("Label1"), nullptr);
    EXPECT_TRUE(Form->DreamDesigner->ShowGrid());
    EXPECT_EQ(Form->DreamDesigner->GridStepX(), 8);
    Form->DreamDesigner->SetActive(true);
    EXPECT_TRUE(Form->DreamDesigner->Active()) << "the form's own designer still works";
    Form->DreamDesigner->SetActive(false);
}

TEST_F(BannerFormTest, EveryCutOfAStateLoadsOrIsRefusedLeavingAnEmptyBanner)
{
    TDreamDesigner &D = *Form->DreamDesigner;
    // Only classes that are registered are placed, so the count depends on GetClass.
    for (const char *Class : {"TPanel", "TLabel", "TEdit", "TShape", "TBitBtn"})
        if (GetClass(Class))
            D.PlaceComponent(Class, nullptr, {8, 8, 0, 0});
    const String State = SavedState(*Form);
    const int Count = Form->ComponentCount();
    // Every prefix either loads the whole banner, with the full component count, or throws and
    // leaves only the designer; no half-loaded banner is accepted.
    for (size_t Size = 0; Size < State.size(); ++Size) {
        try {
            LoadState(*Form, State.substr(0, Size));
            EXPECT_EQ(Form->ComponentCount(), Count) << Size;
        } catch (const Exception &) {
            EXPECT_EQ(Form->ComponentCount(), 1) << Size;
        }
    }
    LoadState(*Form, State);
    EXPECT_EQ(Form->ComponentCount(), Count);
}
