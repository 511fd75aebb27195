// The palette's pages from the designer's options: order, the designer's own classes per page,
// classes named on a page line, hidden classes, registered pages.
#include "design/DesignPalette.h"
#include "design/DreamDesigner.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Looks for an exact class name in the page's list.
bool Has(const TPalettePage &P, const char *Class)
{
    return std::find(P.Classes.begin(), P.Classes.end(), Class) != P.Classes.end();
}

} // namespace

TEST(DesignPalette, PagesFollowTheOptionsAndHiddenClassesNeverShow)
{
    TPaletteOptions O;
    // A bare name is a page, "Page=classes" also names classes for that page, and "Hidden=" lines
    // hide classes and make no page of their own; a trailing comma is allowed.
    for (const char *Line : {"Standard", "Additional=TDCSplitPanel,TPaintBox,TDreamDesigner", "Win32",
                             "Hidden=TButton,TTimer", "Hidden=TPaintBox,"})
        O.PredefinedPages()->Add(Line);
    // Pages registered this way come after the predefined ones; TButton is hidden and TNoSuchClass
    // is not a class, so only TMemo is left on Extra.
    RegisterComponents("Extra", {"TButton", "TMemo", "TNoSuchClass"});
    std::vector<TPalettePage> Pages = PalettePages(O);
    ASSERT_EQ(Pages.size(), 4u);
    EXPECT_EQ(Pages[0].Name, "Standard");
    EXPECT_EQ(Pages[1].Name, "Additional");
    EXPECT_EQ(Pages[2].Name, "Win32");
    EXPECT_EQ(Pages[3].Name, "Extra");
    EXPECT_TRUE(Has(Pages[0], "TLabel") && Has(Pages[0], "TPanel") && Has(Pages[0], "TEdit"));
    EXPECT_FALSE(Has(Pages[0], "TButton")) << "hidden";
    EXPECT_TRUE(Has(Pages[1], "TBevel"));
    EXPECT_FALSE(Has(Pages[1], "TPaintBox")) << "hidden on a later line";
    EXPECT_FALSE(Has(Pages[1], "TDCSplitPanel")) << "not a class here";
    EXPECT_FALSE(Has(Pages[1], "TDreamDesigner")) << "the designer is never offered";
    EXPECT_TRUE(Has(Pages[2], "TProgressBar"));
    EXPECT_EQ(Pages[3].Classes, (std::vector<String>{"TMemo"}));
    EXPECT_TRUE(PaletteOffers(O, "TMemo"));
    EXPECT_FALSE(PaletteOffers(O, "TButton"));

    // With only the defined items, the registered Extra page is dropped and 3 pages remain.
    O.SetOnlyDefinedItems(true);
    EXPECT_EQ(PalettePages(O).size(), 3u);
}
