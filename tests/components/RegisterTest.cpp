// The library on the designer's palette: page "Test", and the button's sound references offer
// the form's wave components.
#include "components/KvRegister.h"
#include "components/KvShapedButton.h"

#include "design/DesignPalette.h"
#include "design/DreamDesigner.h"
#include "design/InspectorModel.h"
#include "design/PropEditor.h"
#include "platform/controls/Forms.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(ComponentLibrary, RegistersItsComponentsOnPageTest)
{
    RegisterComponentLibrary();
    // A repeat must add nothing, since the exact list checked below would fail on duplicates.
    RegisterComponentLibrary(); // once is enough; twice changes nothing
    TPaletteOptions Options;
    const std::vector<TPalettePage> Pages = PalettePages(Options);
    auto Test = std::find_if(Pages.begin(), Pages.end(), [](const TPalettePage &P) { return P.Name == "Test"; });
    ASSERT_NE(Test, Pages.end());
    // Order counts too, because the vectors are compared element by element.
    EXPECT_EQ(Test->Classes,
              (std::vector<String>{"TKvWave", "TKvShapedButton", "TKvOpenMediaDialog", "TKvSaveMediaDialog", "TKvThread",
                                   "TKvThreadGroup", "TDIBAccess"}));
}

TEST(ComponentLibrary, SoundReferencesListTheFormsWaves)
{
    // Each test registers on its own so that it still passes when run alone; repeat calls change
    // nothing.
    RegisterComponentLibrary();
    TForm Form(nullptr);
    auto *B = new TKvShapedButton(&Form);
    B->SetName("Buy");
    for (const char *Name : {"Ding", "Whoosh"})
        (new TKvWave(&Form))->SetName(Name);
    for (const char *Prop : {"HighlightWave", "PulseWave", "SelectWave"}) {
        // Sorted so the check ignores the order of the names; each sound property lists both waves
        // and not the button itself.
        std::vector<String> Names = PropValueNames(B, Prop);
        std::sort(Names.begin(), Names.end());
        EXPECT_EQ(Names, (std::vector<String>{"Ding", "Whoosh"})) << Prop;
    }
    SetPropText(B, "PulseWave", "Whoosh");
    // The text is resolved to the form's component of that name.
    EXPECT_EQ(B->PulseWave(), Form.FindComponent("Whoosh"));
}

TEST(ComponentLibrary, TheInspectorShowsEveryComponentOfTheLibrary)
{
    RegisterComponentLibrary();
    TForm Form(nullptr);
    for (const char *Class : {"TKvWave", "TKvShapedButton", "TKvOpenMediaDialog", "TKvSaveMediaDialog", "TKvThread",
                              "TKvThreadGroup", "TDIBAccess"}) {
        // Created by class name, with the form as owner.
        TComponent *C = CreateComponent(Class, &Form);
        TInspectorModel Model;
        Model.SetObjects({C});
        ASSERT_GT(Model.RowCount(), 0) << Class;
        // The results are discarded, so the loop checks only that every row's value can be
        // formatted without failing.
        for (int Row = 0; Row < Model.RowCount(); ++Row)
            Model.ValueText(Row);
    }
}
