// The designer's tool windows: shown while active as the settings ask, the inspector editing the
// selection (or the form) as undoable steps, and the alignment palette acting on the selection.
#include "DesignTestForm.h"
#include "design/AlignToolsPalette.h"
#include "design/DesignerTools.h"
#include "design/Inspector.h"
#include "design/PaletteWindow.h"
#include "platform/controls/DialogsHandler.h"
#include "platform/controls/StdCtrls.h"

#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, so Form exists before D binds to its designer and Tools
// is taken from that designer's tool set.
struct ToolsTest : ::testing::Test {
    TScriptedDialogHandler Dialogs;
    TDesignTestForm Form{nullptr};
    TDreamDesigner &D = *Form.DreamDesigner;
    TStandardDesignerTools &Tools = *dynamic_cast<TStandardDesignerTools *>(D.Tools());

    // Adds a "Standard" palette page so the palette has component buttons (the TLabel button is
    // checked later), asks for the align palette, and turns snapping off so the positions checked
    // are exactly those passed to PlaceComponent.
    void SetUp() override
    {
        D.PaletteOptions()->PredefinedPages()->Add("Standard");
        D.SetShowAlignPalette(true);
        D.SetSnapToGrid(false);
    }
    // Looks the control up by name on every call and gives null when the name is missing or the
    // component is not a control.
    TControl *Control(const char *Name) { return dynamic_cast<TControl *>(Form.FindComponent(Name)); }
};

} // namespace

TEST_F(ToolsTest, ToolsShowWhileActiveAsTheSettingsAsk)
{
    EXPECT_EQ(Tools.Palette(), nullptr) << "nothing is made before the designer is switched on";
    // Switching the designer on makes all three tool windows at once and shows each one the
    // settings ask for.
    D.SetActive(true);
    ASSERT_TRUE(Tools.Palette() && Tools.Inspector() && Tools.AlignPalette());
    EXPECT_TRUE(Tools.Palette()->Visible() && Tools.Inspector()->Visible() && Tools.AlignPalette()->Visible());
    D.SetShowInspector(false);
    EXPECT_FALSE(Tools.Inspector()->Visible());
    D.SetToolsOnTop(true);
    EXPECT_EQ(Tools.Palette()->FormStyle(), fsStayOnTop);
    D.SetShowHints(true);
    // With hints on, each palette button shows its class name as its hint.
    EXPECT_TRUE(Tools.Palette()->ButtonOf("TLabel")->ShowHint());
    EXPECT_EQ(Tools.Palette()->ButtonOf("TLabel")->Hint(), "TLabel");
    D.SetShowHints(false);
    EXPECT_FALSE(Tools.Palette()->ButtonOf("TLabel")->ShowHint());
    // The inspector is already hidden by the setting above, so only the palette and align palette
    // remain to be hidden by switching off.
    D.SetActive(false);
    EXPECT_FALSE(Tools.Palette()->Visible() || Tools.AlignPalette()->Visible());
    EXPECT_EQ(Tools.Palette()->Owner(), nullptr) << "tool windows are no part of the form";
}

TEST_F(ToolsTest, InspectorEditsTheSelectionAsUndoableSteps)
{
    D.SetActive(true);
    EXPECT_EQ(Tools.Inspector()->Inspected(), (std::vector<TPersistent *>{&Form})) << "nothing selected: the form";
    // Placing the label also selects it, so the inspector moves from the form to the new label.
    TComponent *L = D.PlaceComponent("TLabel", nullptr, {8, 8, 0, 0});
    EXPECT_EQ(Tools.Inspector()->Inspected(), (std::vector<TPersistent *>{L}));
    // Clears the placement step, so the one Undo below can only take back the caption edit.
    D.ClearUndo();
    int Changes = 0;
    // Counts the designer's change notices: the accepted caption edit should raise exactly one,
    // and the refused Left edit none.
    D.OnChange = TNotifyEvent(nullptr, [&](TObject *) { ++Changes; });

    EXPECT_TRUE(Tools.Inspector()->SetValue("Caption", "Sale"));
    EXPECT_EQ(static_cast<TLabel *>(L)->Caption(), "Sale");
    EXPECT_EQ(Changes, 1);
    // "wide" is no integer, so the value is refused with no change notice and no undo step.
    EXPECT_FALSE(Tools.Inspector()->SetValue("Left", "wide"));
    EXPECT_EQ(Changes, 1);
    // Undo remakes the components, so the label is found again by name instead of through L; an
    // empty undo stack afterwards shows the refused value added no step.
    D.Undo();
    EXPECT_FALSE(D.CanUndo()) << "the refused value left no step";
    auto *Restored = dynamic_cast<TLabel *>(Form.FindComponent("Label1"));
    ASSERT_NE(Restored, nullptr);
    EXPECT_EQ(Restored->Caption(), "Label1");
    EXPECT_EQ(Tools.Inspector()->Inspected(), (std::vector<TPersistent *>{Restored}))
        << "the inspector follows the components undo put back";
}

TEST_F(ToolsTest, AlignPaletteAlignsTheSelectionInOneStep)
{
    D.SetActive(true);
    TComponent *A = D.PlaceComponent("TButton", nullptr, {10, 10, 85, 35});
    TComponent *B = D.PlaceComponent("TButton", nullptr, {30, 60, 105, 85});
    // Both buttons are selected and the undo stack is cleared, so only the alignments can leave
    // steps.
    D.SetSelection({A, B});
    D.ClearUndo();
    // Button2 moves from 30 to 10, the left edge of the first button.
    Tools.AlignPalette()->OnAlign(atLeftEdges);
    EXPECT_EQ(Control("Button2")->Left(), 10);
    // The second alignment finds nothing to move, so one Undo empties the stack and puts Button2
    // back at 30.
    Tools.AlignPalette()->OnAlign(atLeftEdges);
    D.Undo();
    EXPECT_FALSE(D.CanUndo()) << "one step, and none for an alignment that moved nothing";
    EXPECT_EQ(Control("Button2")->Left(), 30);
}
