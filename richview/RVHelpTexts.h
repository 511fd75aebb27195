// The texts of the program's help page and about box, with the style sheets they are written for.
#pragma once

#include "RVStyle.h"

#include <vector>

// Style numbers of the program's style sheets.
enum THelpStyleNo {
    hsNormal = 0,       // window text, plain
    hsHeading = 1,      // blue, bold
    hsLabel = 2,        // navy, bold
    hsNote = 3,         // maroon, italic
    hsLink = 4,         // green, underlined: the first jump style
    hsLink2 = 5,        // green, underlined
    hsTitle = 6,        // about box only: Arial 14, maroon
};

// The main window's sheet: six styles, all Arial 10; styles 4 and 5 are jump styles.
void SetHelpStyles(TRVStyle &Style);
// The about box's sheet: the same six styles and the title style 6.
void SetAboutStyles(TRVStyle &Style);

// Jump numbers of the How To page's links, in order.
enum THowToJump { hjMainPage = 0, hjTutorial = 1, hjComponents = 2, hjTips = 3 };
std::vector<String> HowToLines();

// Jump numbers of the about box: the four arrows (each scrolls to the check point of the same
// number) and the product page link.
enum TAboutJump { ajLegal = 0, ajWhatIs = 1, ajWebPage = 2, ajFree = 3, ajProductPage = 4 };
constexpr int AboutSectionCount = 4;
// Name of the image list whose picture 0 is the arrow of the about box's hot spots.
constexpr const char *AboutImageList = "ImageList1";
std::vector<String> AboutLines();
