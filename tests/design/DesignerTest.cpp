// The designer on a form: switching on and off, placing with snap, keys, undo and redo chains,
// and the clipboard.
#include "DesignTestForm.h"
#include "design/DesignClipboard.h"
#include "platform/graphics/Clipboard.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"

#include <gtest/gtest.h>

namespace {

// Form is declared before D, because D is bound to the designer that Form's constructor creates.
struct DesignerTest : ::testing::Test {
    TDesignTestForm Form{nullptr};
    TDreamDesigner &D = *Form.DreamDesigner;

    TControl *Control(const char *Name) { return dynamic_cast<TControl *>(Form.FindComponent(Name)); }
    // Sends the key's down message, or its up message when Down is false.
    void Key(TControl *Target, uint16_t K, bool Down = true) { Target->Perform(Down ? WM_KEYDOWN : WM_KEYUP, K); }
    // Presses Key with the modifier held, as the windowing system reports it.
    void Chord(TControl *Target, uint16_t Modifier, uint16_t K)
    {
        // The modifier goes down first and comes up last, so it is held while the key is pressed.
        Key(Target, Modifier);
        Key(Target, K);
        Key(Target, K, false);
        Key(Target, Modifier, false);
    }
    // Names come in the form's component order, with the designer itself left out.
    std::vector<String> Names()
    {
        std::vector<String> N;
        for (int I = 0; I < Form.ComponentCount(); ++I)
            if (Form.Components(I) != &D)
                N.push_back(Form.Components(I)->Name());
        return N;
    }
};

} // namespace

TEST_F(DesignerTest, ActiveDesignsTheFormAndTheHotKeyToggles)
{
    // Start and stop share Ctrl+F12, so the same chord turns designing on and off.
    D.SetStartHotKey(ShortCut(VK_F12, TShiftState{ssCtrl}));
    D.SetStopHotKey(ShortCut(VK_F12, TShiftState{ssCtrl}));
    auto *B = new TButton(&Form);
    B->SetParent(&Form);
    int Clicks = 0;
    B->OnClick = TNotifyEvent(nullptr, [&](TObject *) { ++Clicks; });

    Key(&Form, VK_F12);
    EXPECT_FALSE(D.Active()) << "F12 without Ctrl";
    Chord(&Form, VK_CONTROL, VK_F12);
    ASSERT_TRUE(D.Active());
    EXPECT_TRUE(Form.ComponentState().Contains(csDesigning));
    EXPECT_TRUE(B->ComponentState().Contains(csDesigning));
    EXPECT_NE(Form.Designer(), nullptr);
    // While designing, a press and release on the button selects it and never fires OnClick.
    B->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(2, 2));
    B->Perform(WM_LBUTTONUP, 0, MakeLParam(2, 2));
    EXPECT_EQ(Clicks, 0) << "a designed button does not click";
    EXPECT_TRUE(D.IsSelected(B));

    // The chord is sent to the button rather than the form and still stops designing.
    Chord(B, VK_CONTROL, VK_F12);
    EXPECT_FALSE(D.Active());
    EXPECT_FALSE(B->ComponentState().Contains(csDesigning));
    EXPECT_EQ(Form.Designer(), nullptr);
    EXPECT_EQ(D.SelectionCount(), 0);
}

TEST_F(DesignerTest, PlacingSnapsToTheGridAndNamesUniquely)
{
    D.SetGridStepX(8);
    D.SetGridStepY(10);
    TComponent *A = D.PlaceComponent("TPanel", nullptr, {13, 14, 13 + 50, 14 + 33});
    TComponent *B = D.PlaceComponent("TPanel", nullptr, {3, 4, 0, 0});
    EXPECT_EQ(A->Name(), "Panel1");
    EXPECT_EQ(B->Name(), "Panel2");
    // With a grid of 8 by 10, 13 goes to 16 and 14 to 10, and the right and bottom edges 63 and 47
    // go to 64 and 50.
    EXPECT_EQ(static_cast<TControl *>(A)->BoundsRect(), (TRect{16, 10, 64, 50}));
    auto *P = static_cast<TControl *>(B);
    EXPECT_EQ(P->Left(), 0);
    EXPECT_EQ(P->Top(), 0);
    // A rectangle of zero size snaps to 0,0 and keeps the panel's own size.
    EXPECT_GT(P->Width(), 0) << "a click places the control at its own size";
    D.SetSnapToGrid(false);
    TComponent *C = D.PlaceComponent("TLabel", static_cast<TWinControl *>(A), {3, 4, 0, 0});
    EXPECT_EQ(static_cast<TControl *>(C)->Parent(), A);
    // With snapping off, the label stays at exactly 3,4 inside A.
    EXPECT_EQ(static_cast<TControl *>(C)->Left(), 3);
    EXPECT_TRUE(D.IsSelected(C) && D.SelectionCount() == 1);
    for (const char *Refused : {"TDreamDesigner", "TNoSuchClass", "TDesignTestForm"})
        EXPECT_THROW(D.PlaceComponent(Refused, nullptr, {}), EDesignError) << Refused;
    // Both 0 and MaxGridStep + 1 fall outside the allowed grid steps.
    EXPECT_THROW(D.SetGridStepX(0), EPropertyError);
    EXPECT_THROW(D.SetGridStepY(TDreamDesigner::MaxGridStep + 1), EPropertyError);
}

TEST_F(DesignerTest, ArrowKeysMoveAndSizeTheSelection)
{
    D.SetActive(true);
    D.SetSnapToGrid(false);
    auto *E = static_cast<TControl *>(D.PlaceComponent("TEdit", nullptr, {40, 40, 100, 61}));
    // Ctrl with an arrow moves the selection one pixel: 40,40 goes to 41,39.
    Chord(&Form, VK_CONTROL, VK_RIGHT);
    Chord(&Form, VK_CONTROL, VK_UP);
    EXPECT_EQ(E->BoundsRect(), (TRect{41, 39, 101, 60}));
    // Shift with an arrow changes the size by one pixel: the right edge goes from 101 to 102 and
    // the bottom from 60 to 61.
    Chord(E, VK_SHIFT, VK_RIGHT);
    Chord(E, VK_SHIFT, VK_DOWN);
    EXPECT_EQ(E->BoundsRect(), (TRect{41, 39, 102, 61}));
    Key(E, VK_DELETE);
    EXPECT_EQ(Form.FindComponent("Edit1"), nullptr);
}

TEST_F(DesignerTest, UndoAndRedoWalkBackAndForthThroughEveryStep)
{
    D.SetSnapToGrid(false);
    EXPECT_FALSE(D.CanUndo());
    D.PlaceComponent("TLabel", nullptr, {10, 10, 0, 0});
    D.PlaceComponent("TButton", nullptr, {50, 10, 125, 35});
    // The button is still selected after it is placed, so the move and the caption apply to it.
    D.MoveSelection(5, 0);
    D.SetSelectionProperty("Caption", "Go");
    // Selecting is not an undo step, so there are five steps: two placements, the move, the
    // caption and the delete.
    D.SelectAll();
    D.DeleteSelection();
    ASSERT_TRUE(Names().empty());

    struct Expect {
        std::vector<String> Names;
        TRect Button;
        const char *Caption;
    };
    // Each entry is the state after one more undo: the delete, the caption, the move and the two
    // placements are taken back in turn.
    const Expect States[] = {
        {{"Label1", "Button1"}, {55, 10, 130, 35}, "Go"},
        {{"Label1", "Button1"}, {55, 10, 130, 35}, "Button1"},
        {{"Label1", "Button1"}, {50, 10, 125, 35}, "Button1"},
        {{"Label1"}, {}, ""},
        {{}, {}, ""},
    };
    auto Check = [&](const Expect &E, const char *When) {
        EXPECT_EQ(Names(), E.Names) << When;
        // The button's bounds and caption are only checked while Button1 exists.
        if (auto *B = dynamic_cast<TButton *>(Form.FindComponent("Button1"))) {
            EXPECT_EQ(B->BoundsRect(), E.Button) << When;
            EXPECT_EQ(B->Caption(), E.Caption) << When;
        }
    };
    for (const Expect &E : States) {
        ASSERT_TRUE(D.CanUndo());
        D.Undo();
        Check(E, "after undo");
    }
    EXPECT_FALSE(D.CanUndo());
    // Redo goes back up through the states from the second to last, and the final Redo after the
    // loop deletes again.
    for (int I = int(std::size(States)) - 2; I >= 0; --I) {
        ASSERT_TRUE(D.CanRedo());
        D.Redo();
        Check(States[I], "after redo");
    }
    D.Redo();
    EXPECT_TRUE(Names().empty());
    EXPECT_FALSE(D.CanRedo());

    D.Undo();
    D.PlaceComponent("TPanel", nullptr, {});
    // Placing after an undo clears everything that was waiting to be redone.
    EXPECT_FALSE(D.CanRedo()) << "a new step forgets what was undone";
}

TEST_F(DesignerTest, CopyAndPasteRoundTripRenamingClashes)
{
    D.SetSnapToGrid(false);
    auto *P = static_cast<TPanel *>(D.PlaceComponent("TPanel", nullptr, {10, 10, 110, 60}));
    auto *L = static_cast<TLabel *>(D.PlaceComponent("TLabel", P, {4, 4, 0, 0}));
    L->SetCaption("Hello");
    L->Font()->SetColor(clRed);
    D.Select(P);
    D.Select(L, true);
    D.CopyToClipboard();
    const String Text = Clipboard().AsText();
    // The label is copied once, inside the panel's text, and not again as a separate selected
    // component.
    EXPECT_EQ(Text.find("object Label1"), Text.rfind("object Label1")) << "the label goes along inside the panel";

    D.PasteFromClipboard();
    // Clashing names go up to the next free number, so the copies are Panel2 and Label2.
    EXPECT_EQ(Names(), (std::vector<String>{"Panel1", "Label1", "Panel2", "Label2"}));
    auto *P2 = dynamic_cast<TPanel *>(Form.FindComponent("Panel2"));
    auto *L2 = dynamic_cast<TLabel *>(Form.FindComponent("Label2"));
    ASSERT_TRUE(P2 && L2);
    EXPECT_EQ(L2->Parent(), P2);
    EXPECT_EQ(P2->Parent(), &Form);
    // The pasted panel keeps the copied bounds exactly, with no offset.
    EXPECT_EQ(P2->BoundsRect(), P->BoundsRect());
    EXPECT_EQ(L2->Caption(), "Hello");
    EXPECT_EQ(L2->Font()->Color(), clRed);
    // Only the pasted top-level component is selected afterwards, not the label inside it.
    EXPECT_EQ(D.Selection(), (std::vector<TComponent *>{P2}));
    D.Undo();
    EXPECT_EQ(Names(), (std::vector<String>{"Panel1", "Label1"}));

    D.Select(P);
    D.CutToClipboard();
    EXPECT_TRUE(Names().empty());
    D.PasteFromClipboard();
    // After the cut no names clash, so the paste keeps the original names.
    EXPECT_EQ(Names(), (std::vector<String>{"Panel1", "Label1"})) << "no clash, names kept";
}

TEST_F(DesignerTest, PasteRefusesTextThatIsNotComponents)
{
    D.PlaceComponent("TLabel", nullptr, {});
    const String Huge(MaxComponentText + 1, ' ');
    const char *Garbage[] = {
        "hello world",
        "object Label5: TLabel\n  Caption = 'open'\n",
        "object Label5: TLabel\n  Caption = 'bad\nend\n",
        "object Label5: TLabel\nend\nend\n",
        "object X: TNoSuchClass\nend\n",
        "object Label5: TLabel\nend\nobject Y: TNoSuchClass\nend\n",
        "object Label5: TLabel\n  NoSuchProperty = 1\nend\n",
        "inherited Label1: TLabel\n  Caption = 'changed'\nend\n",
        "object Panel9: TPanel\n  inherited Label1: TLabel\n  end\nend\n",
    };
    // Every text here must throw and leave the form as it was, with only Label1 on it.
    for (const String &Text : std::vector<String>(std::begin(Garbage), std::end(Garbage))) {
        Clipboard().SetAsText(Text);
        EXPECT_THROW(D.PasteFromClipboard(), Exception) << Text;
        EXPECT_EQ(Names(), (std::vector<String>{"Label1"})) << Text;
    }
    // Text longer than MaxComponentText is refused with EDesignError, even though a valid
    // component follows.
    Clipboard().SetAsText(Huge + "object A: TLabel\nend\n");
    EXPECT_THROW(D.PasteFromClipboard(), EDesignError);
    EXPECT_EQ(static_cast<TLabel *>(Form.FindComponent("Label1"))->Caption(), "Label1");
    // A single undo takes back the one placement, which shows that no refused paste added an undo
    // step.
    D.Undo();
    EXPECT_TRUE(Names().empty()) << "failed pastes left no steps behind";
}

// What a paste leaves on the form must be a state the form can load again: components nested as
// deep inside the form as its stream allows, and not one level more.
TEST_F(DesignerTest, APasteNeverLeavesAStateThatCannotBeLoaded)
{
    // Builds Levels panels, each one nested inside the one before it.
    auto Nested = [](int Levels) {
        String Text;
        for (int I = 0; I < Levels; ++I)
            Text += "object Panel" + IntToStr(I + 1) + ": TPanel\n";
        for (int I = 0; I < Levels; ++I)
            Text += "end\n";
        return Text;
    };
    Clipboard().SetAsText(Nested(100));
    // 100 levels are refused and leave nothing on the form.
    EXPECT_THROW(D.PasteFromClipboard(), Exception);
    EXPECT_TRUE(Names().empty());

    Clipboard().SetAsText("\xEF\xBB\xBF" + Nested(99));   // a byte-order mark before the text is no matter
    D.PasteFromClipboard();
    EXPECT_EQ(Names().size(), 99u);
    TMemoryStream State;
    D.SaveToStream(State, "TestForm", nullptr);
    State.SetPosition(0);
    TDesignTestForm Other(nullptr);
    Other.DreamDesigner->LoadFromStream(State, nullptr);
    // The 99 pasted panels and the loaded form's own designer make 100 components.
    EXPECT_EQ(Other.ComponentCount(), 100);
}

TEST_F(DesignerTest, TheDesignerIsNeverAUserComponent)
{
    D.PlaceComponent("TLabel", nullptr, {});
    D.SelectAll();
    // SelectAll leaves the designer out.
    EXPECT_EQ(D.Selection(), (std::vector<TComponent *>{Form.FindComponent("Label1")}));
    D.Select(&D);
    D.CopyToClipboard();
    // Even when the designer is selected on purpose, it is never copied.
    EXPECT_EQ(Clipboard().AsText().find("TDreamDesigner"), String::npos);

    Clipboard().SetAsText("object Designer2: TDreamDesigner\nend\nobject Label9: TLabel\nend\n");
    D.PasteFromClipboard();
    EXPECT_EQ(Names(), (std::vector<String>{"Label1", "Label9"}));
    // The designer object in the pasted text is skipped, and only the label it carried is pasted.
    EXPECT_EQ(D.LastPasted(), (std::vector<TComponent *>{Form.FindComponent("Label9")}));
}
