// The inspector and the align palette as the designer's tool windows: shown while it designs,
// following its selection, and each edit one undo step (none for a refused or empty one).
#include "design/AlignToolsDesigner.h"
#include "design/InspectorDesignerTools.h"

#include "platform/DialogsHandler.h"
#include "platform/StdCtrls.h"

#include <gtest/gtest.h>

namespace {

// The inspector and palette are made here as raw pointers; SetUp hands them to the tool set as
// unique_ptrs, so the designer owns them while the fixture keeps these pointers to reach them.
struct DesignerToolsTest : ::testing::Test {
    TScriptedDialogHandler Dialogs;
    TForm Form{nullptr};
    TDreamDesigner *Designer = new TDreamDesigner(&Form);
    TInspectorDesignerTools *Inspector = new TInspectorDesignerTools;
    TAlignPaletteTools *Palette = new TAlignPaletteTools;

    // Label1 keeps the default left of 0, and Label2 is placed at left 40, top 30, 50 by 13, so
    // aligning left edges has a distance to close.
    void SetUp() override
    {
        Form.SetName("BannerForm");
        for (const char *Name : {"Label1", "Label2"}) {
            auto *L = new TLabel(&Form);
            L->SetName(Name);
            L->SetParent(&Form);
        }
        Label("Label2")->SetBounds(40, 30, 50, 13);
        // The two tools go into one standard tool set, whose ownership then passes to the designer
        // through SetTools.
        auto Tools = std::make_unique<TStandardDesignerTools>();
        Tools->SetInspector(std::unique_ptr<TDesignerTools>(Inspector));
        Tools->SetAlignPalette(std::unique_ptr<TDesignerTools>(Palette));
        Designer->SetTools(std::move(Tools));
        Designer->SetShowInspector(true);
        Designer->SetShowAlignPalette(true);
        // Events are hidden before the first activation; the test checks the window made on
        // activation has taken this option.
        Designer->InspectorOptions()->SetHideEvents(true);
    }

    // Found by name each time: undo remakes the components.
    TLabel *Label(const char *Name) const { return dynamic_cast<TLabel *>(Form.FindComponent(Name)); }
};

} // namespace

TEST_F(DesignerToolsTest, TheInspectorFollowsTheSelectionAndShowsTheFormWhenNothingIsSelected)
{
    EXPECT_EQ(Inspector->Window(), nullptr);   // made when the designer first switches on
    Designer->SetActive(true);
    ASSERT_NE(Inspector->Window(), nullptr);
    EXPECT_TRUE(Inspector->Window()->Visible());
    EXPECT_TRUE(Inspector->Window()->HideEvents());
    EXPECT_EQ(Inspector->Window()->Inspected(), std::vector<TPersistent *>{&Form});
    // Select with true adds to the selection, so the inspector then lists both labels.
    Designer->Select(Label("Label1"));
    Designer->Select(Label("Label2"), true);
    EXPECT_EQ(Inspector->Window()->Inspected().size(), 2u);
    // Switching the designer off hides both tool windows but keeps them.
    Designer->SetActive(false);
    EXPECT_FALSE(Inspector->Window()->Visible());
    EXPECT_FALSE(Palette->Window()->Visible());
}

TEST_F(DesignerToolsTest, AnInspectorEditIsOneUndoStepAndARefusedOneNone)
{
    Designer->SetActive(true);
    Designer->Select(Label("Label1"));
    // "x" is no integer: refused, and no undo step is left.
    EXPECT_FALSE(Inspector->Window()->SetValue("Left", "x"));
    EXPECT_FALSE(Designer->CanUndo());
    EXPECT_TRUE(Inspector->Window()->SetValue("Left", "24"));
    EXPECT_EQ(Label("Label1")->Left(), 24);
    ASSERT_TRUE(Designer->CanUndo());
    // Undo restores Left 0 and empties the stack; the label is looked up by name again because
    // undo remakes it.
    Designer->Undo();
    EXPECT_EQ(Label("Label1")->Left(), 0);
    EXPECT_FALSE(Designer->CanUndo());
    // The inspector follows the remade components.
    for (TPersistent *O : Inspector->Window()->Inspected())
        EXPECT_TRUE(O == &Form || O == Label("Label1"));
}

TEST_F(DesignerToolsTest, AnAlignButtonActsOnTheSelectionAsOneStep)
{
    Designer->SetActive(true);
    TAlignButton *Left = Palette->Window()->Button(atLeftEdges);
    // With nothing selected the align button is disabled.
    EXPECT_FALSE(Left->Enabled());
    // Label2 is selected first and Label1 added; aligning left edges moves Label1 from 0 to
    // Label2's 40.
    Designer->Select(Label("Label2"));
    Designer->Select(Label("Label1"), true);
    EXPECT_TRUE(Left->Enabled());
    Left->Click();
    EXPECT_EQ(Label("Label1")->Left(), 40);
    Left->Click();                            // nothing left to move: no second step
    // A single Undo returning Label1 to 0 and leaving nothing to undo shows the two clicks made
    // one step.
    Designer->Undo();
    EXPECT_EQ(Label("Label1")->Left(), 0);
    EXPECT_FALSE(Designer->CanUndo());
}
