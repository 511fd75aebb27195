// A program that names the palette's classes only as text, the way a form stream does: every one
// must be found and created although nothing here refers to the files that define them.
#include "platform/core/Classes.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ClassRegistry, EveryPaletteClassIsFoundByNameInAProgramThatNeverNamesItsType)
{
    const char *const Names[] = {
        "TForm", "TLabel", "TEdit", "TMemo", "TButton", "TCheckBox", "TRadioButton", "TListBox", "TComboBox",
        "TScrollBar", "TGroupBox", "TRadioGroup", "TPanel", "TBitBtn", "TSpeedButton", "TImage", "TShape",
        "TBevel", "TStaticText", "TPaintBox", "TDCFormFill", "TPageControl", "TTabSheet", "TTreeView",
        "TProgressBar", "TTrackBar", "TStatusBar", "TTimer", "TMainMenu", "TPopupMenu", "TMenuItem",
        "TOpenDialog", "TSaveDialog", "TColorDialog", "TFontDialog", "TImageList", "TTabSet", "THeader",
        "TNotebook", "TPage",
    };
    for (const char *Name : Names) {
        const TClassInfo *Class = GetClass(Name);
        ASSERT_NE(Class, nullptr) << Name;
        ASSERT_NE(Class->NewComponent, nullptr) << Name;
        std::unique_ptr<TComponent> C(Class->NewComponent(nullptr));
        EXPECT_EQ(C->ClassName(), Name);
    }
}
