/*
 * Builds the style sheets and markup texts of the help page and the about box. The order of
 * Entries fixes the style numbers that the texts use after "$n,", "$a," and "$c,". SetAboutStyles
 * rebuilds the help sheet and then appends the title style. HowToLines is fixed markup, while
 * AboutLines assembles its arrows and sections from helpers, so its jump numbers and check points
 * follow from the order of the calls.
 */
#include "RVHelpTexts.h"

void SetHelpStyles(TRVStyle &Style)
{
    struct Entry { TColor Color; TRVFontStyles FontStyle; };
    // Index n of this array becomes style n, so its order must stay in step with THelpStyleNo.
    static const Entry Entries[] = {
        {clWindowText, {}},
        {clBlue, {rvfsBold}},
        {clNavy, {rvfsBold}},
        {clMaroon, {rvfsItalic}},
        {clGreen, {rvfsUnderline}},
        {clGreen, {rvfsUnderline}},
    };
    // Clearing first lets the sheet be rebuilt on a style that already holds entries, and it keeps
    // the indexes starting at 0.
    Style.Clear();
    for (const Entry &E : Entries) {
        TRVTextStyle Text;
        Text.Color = E.Color;
        Text.Style = E.FontStyle;
        Style.Add(Text);
    }
    Style.SetFirstJumpStyle(hsLink);
    Style.Color = clWindow;
    Style.HoverColor = clNone;
    Style.SelColor = clHighlight;
    Style.SelTextColor = clHighlightText;
    Style.JumpCursor = 101;
}

void SetAboutStyles(TRVStyle &Style)
{
    SetHelpStyles(Style);
    TRVTextStyle Title;
    Title.Size = 14;
    Title.Color = clMaroon;
    // Appended after the six help styles, this becomes style 6. The "$c,006" title line needs it,
    // and on the help sheet that line would fall back to style 0.
    Style.Add(Title);
}

std::vector<String> HowToLines()
{
    // Each "$.  " line keeps one blank as shown text, which gives an otherwise empty line of
    // normal height. Each style-4 line is one item, so as jump text these take jumps 0 to 3 in
    // order.
    return {
        "$.  ",
        "$c,001 Plakora",
        "$r",
        "$.  ",
        "$. Plakora is a new program, and its tutorial, help files and tips are still being written. "
        "Rather than have you wait for them, we offer them online as they grow.",
        "$.  ",
        "$. So you will find no usage details here, but help is only a click away in your web browser: "
        "follow the links below.",
        "$.  ",
        "$n,004 Plakora",
        "$,  main web page.",
        "$. View the ",
        "$a,004 tutorial.",
        "$. Info about individual ",
        "$a,004 visual components.",
        "$. Various ",
        "$a,004 tips and tricks.",
        "$. ",
    };
}

namespace {

void AddSection(std::vector<String> &Lines, const char *Heading)
{
    // The rule comes before the check point, so $x records the index of the centred heading item,
    // and scrolling to it lands on the heading's line.
    Lines.push_back("$r");
    Lines.push_back("$x");
    Lines.push_back(String("$c,001 ") + Heading);
    Lines.push_back("$.  ");
}

void AddArrow(std::vector<String> &Lines, const char *Label)
{
    // A hot spot always takes a jump and starts a new line (D = 1), so the four arrows get jumps 0
    // to 3 in call order. The second blank of "$a,002  " is shown, spacing the label off the
    // arrow.
    Lines.push_back(String("$h,000,\"") + AboutImageList + "\",1");
    Lines.push_back(String("$a,002  ") + Label);
}

} // namespace

std::vector<String> AboutLines()
{
    std::vector<String> L = {
        "$c,006 Plakora",
        "$r",
        "$c,003 Version 1.000",
        "$r",
        "$n,003 Click the following arrows for more information:",
    };
    // The arrows are added before any section, so arrow n's jump number matches check point n.
    AddArrow(L, "Legal stuff");
    AddArrow(L, "What is Plakora?");
    AddArrow(L, "Is there a Plakora web page?");
    AddArrow(L, "Is this really free?");
    L.push_back("$.  ");

    AddSection(L, "Legal Stuff");
    L.insert(L.end(), {
        "$. Plakora is copyright its makers. All rights reserved.",
        "$.  ",
        "$. End-user agreement: you may install and use this program on any number of computers and "
        "give unchanged copies of its installer to others free of charge. You may not sell it, change "
        "it, or take it apart.",
        "$.  ",
        "$. The program is provided as is, without warranty of any kind. Its makers are not liable for "
        "any damage or loss that comes from using it, or from being unable to use it.",
        "$.  ",
    });
    AddSection(L, "What is Plakora?");
    L.insert(L.end(), {
        "$. Plakora makes animated or static banners and other GIF images, and what you see while you "
        "work is what you get.",
        "$.  ",
        "$. Drop objects such as text, shapes and window controls on the drawing surface, then move them, "
        "size them and give them properties. To animate, copy a frame and move its objects a little; "
        "repeat from one frame to the next.",
        "$.  ",
    });
    AddSection(L, "Is there a Plakora web page?");
    // The "Click here" line comes after the four hot spots, so as jump text it takes jump 4.
    L.insert(L.end(), {"$. Yes there is.", "$n,004 Click here", "$,  to visit it.", "$.  "});
    AddSection(L, "Is this really free?");
    L.insert(L.end(), {"$n,003 Yes.", "$.  "});
    return L;
}
