// Every component the banner form's palette offers, on every page, has a picture of its own, and
// no two components share one.
#include "app/DesignForm.h"
#include "design/DesignPalette.h"
#include "design/PalettePictures.h"
#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <map>

TEST(BannerPalette, EveryOfferedClassHasAPictureOfItsOwn)
{
    TBannerForm Form(nullptr);
    const std::vector<TPalettePage> Pages = PalettePages(*Form.DreamDesigner->PaletteOptions());
    // Keyed by the full pixel list, so two classes with identical pictures land on the same entry.
    std::map<std::vector<TColor>, String> Seen;
    for (const TPalettePage &Page : Pages)
        for (const String &Class : Page.Classes) {
            EXPECT_TRUE(HasPalettePicture(Class)) << Class << " on page " << Page.Name << " has no picture";
            TBitmap B;
            LoadPalettePicture(Class, B);
            std::vector<TColor> Pixels;
            for (int Y = 0; Y < B.Height(); ++Y)
                for (int X = 0; X < B.Width(); ++X)
                    Pixels.push_back(B.PixelColor(X, Y));
            const auto [It, New] = Seen.emplace(Pixels, Class);
            // A repeat is accepted only when it is the same class, for example a class offered on
            // two pages.
            EXPECT_TRUE(New || It->second == Class) << Class << " looks like " << It->second;
        }
    // Makes sure the library's page was among the ones checked, not missing from the palette.
    EXPECT_TRUE(std::any_of(Pages.begin(), Pages.end(), [](const TPalettePage &P) { return P.Name == "Test"; }))
        << "the component library's page is among those checked";
}
