// Every component of page "Test" on the banner: placed from the palette, edited through its
// published properties, saved in a frame state and read back.
#include "app/DesignForm.h"
#include "design/DesignPalette.h"
#include "design/DreamDesigner.h"
#include "design/InspectorModel.h"
#include "platform/core/Properties.h"
#include "platform/core/Streams.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(LibraryOnBanner, EveryComponentOfPageTestIsPlacedEditedSavedAndLoaded)
{
    TBannerForm Form(nullptr);
    TDreamDesigner &D = *Form.DreamDesigner;
    D.SetActive(true);
    const std::vector<TPalettePage> Pages = PalettePages(*D.PaletteOptions());
    const auto Test = std::find_if(Pages.begin(), Pages.end(), [](const TPalettePage &P) { return P.Name == "Test"; });
    ASSERT_NE(Test, Pages.end());
    ASSERT_FALSE(Test->Classes.empty());
    std::vector<String> Names;
    int Tag = 1;
    for (const String &Class : Test->Classes) {
        D.SetPlacingClass(Class);
        TComponent *C = D.PlaceComponent(Class, nullptr, {8 * Tag, 8, 0, 0});
        ASSERT_NE(C, nullptr) << Class;
        Names.push_back(C->Name());
        // Edited as the inspector edits: every row shows a value, and Tag takes a new one.
        TInspectorModel Model;
        Model.SetObjects({C});
        for (int Row = 0; Row < Model.RowCount(); ++Row)
            Model.ValueText(Row);
        Model.SetValue(Model.FindRow("Tag"), IntToStr(Tag++));
    }
    TMemoryStream State;
    Form.SaveBannerState(State);
    Form.ClearBanner();
    State.SetPosition(0);
    Form.LoadBannerState(State);
    Tag = 1;
    for (size_t I = 0; I < Names.size(); ++I) {
        TComponent *C = Form.FindComponent(Names[I]);
        ASSERT_NE(C, nullptr) << Names[I];
        EXPECT_EQ(C->ClassName(), Test->Classes[I]);
        EXPECT_EQ(GetPropText(C, "Tag"), IntToStr(Tag++)) << Names[I];
    }
    D.SetActive(false);
}
