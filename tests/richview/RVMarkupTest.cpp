// Parsing of the view's markup into items, styles, check points and jump numbers.
#include "richview/RVDocument.h"
#include "richview/RVHelpTexts.h"

#include <gtest/gtest.h>

namespace {

TRVStyle HelpStyle()
{
    TRVStyle S;
    SetHelpStyles(S);
    return S;
}

// FirstJumpNo is the number given to the first link; later links count up from it.
TRVDocument Parse(const std::vector<String> &Lines, int FirstJumpNo = 0)
{
    return ParseMarkup(Lines, HelpStyle(), FirstJumpNo);
}

struct LineCase {
    String Line;
    TRVItemKind Kind;
    bool NewLine;
    bool Centered;
    int StyleNo;
    String Text;
};

TEST(RVMarkup, EachLineKind)
{
    // "$." starts a line and "$," continues one, both in style 0. "$n" and "$a" do the same with a
    // three-digit style, and "$c" starts a centred line. One blank after the prefix is dropped;
    // any further blanks are text.
    const LineCase Cases[] = {
        {"$. Hello", rvkText, true, false, 0, "Hello"},
        {"$, more", rvkText, false, false, 0, "more"},
        {"$,  two blanks", rvkText, false, false, 0, " two blanks"},
        {"$n,003 Tagsmith", rvkText, true, false, 3, "Tagsmith"},
        {"$a,002 $00.00", rvkText, false, false, 2, "$00.00"},
        {"$c,001 Title", rvkText, true, true, 1, "Title"},
        {"$.", rvkText, true, false, 0, ""},
        {"$n,001", rvkText, true, false, 1, ""},
        {"$r", rvkRule, true, false, 0, ""},
    };
    for (const LineCase &C : Cases) {
        SCOPED_TRACE(C.Line);
        // A first item so that appends have a line to continue.
        TRVDocument D = Parse({"$. x", C.Line});
        ASSERT_EQ(D.Items.size(), 2u);
        const TRVItem &I = D.Items[1];
        EXPECT_EQ(I.Kind, C.Kind);
        EXPECT_EQ(I.NewLine, C.NewLine);
        EXPECT_EQ(I.Centered, C.Centered);
        EXPECT_EQ(I.StyleNo, C.StyleNo);
        EXPECT_EQ(I.Text, C.Text);
    }
}

TEST(RVMarkup, LinesThatShowNothing)
{
    // A line shows nothing unless "$" is in the first column and the line matches a form exactly:
    // three digits after the comma, then a blank or the end of the line. "$r" and "$x" must end
    // the line. "$h" needs a quoted image list name and a final 0 or 1.
    const char *Lines[] = {"", "plain text", " $. indented", "$", "$.x", "$,x", "$n,01 short", "$n,0a1 x",
                           "$n;001 x", "$n,001x", "$q,001 x", "$rx", "$x1", "$h,000,\"ImageList1\"",
                           "$h,000,\"ImageList1\",2", "$h,000,\"ImageList1,1", "$h,0x0,\"L\",1", "$h,000,L,1"};
    for (const char *Line : Lines) {
        SCOPED_TRACE(Line);
        TRVDocument D = Parse({Line});
        EXPECT_TRUE(D.Items.empty());
        EXPECT_TRUE(D.CheckPoints.empty());
        EXPECT_EQ(D.JumpCount, 0);
    }
}

TEST(RVMarkup, UnknownStyleShowsInStyleZeroAndIsNoLink)
{
    // Style numbers the help style table lacks, here 999 and 6, fall back to style 0, and the item
    // is not a link.
    TRVDocument D = Parse({"$n,999 text", "$a,006 more"});
    ASSERT_EQ(D.Items.size(), 2u);
    EXPECT_EQ(D.Items[0].StyleNo, 0);
    EXPECT_EQ(D.Items[1].StyleNo, 0);
    EXPECT_EQ(D.JumpCount, 0);
}

TEST(RVMarkup, HotSpot)
{
    // The last field selects continuation (0) or a new line (1). Each hot spot is a link and takes
    // the next jump number.
    TRVDocument D = Parse({"$. a", "$h,007,\"Arrows\",0", "$h,000,\"ImageList1\",1"});
    ASSERT_EQ(D.Items.size(), 3u);
    EXPECT_EQ(D.Items[1].Kind, rvkHotSpot);
    EXPECT_EQ(D.Items[1].ImageIndex, 7);
    EXPECT_EQ(D.Items[1].ImageList, "Arrows");
    EXPECT_FALSE(D.Items[1].NewLine);
    EXPECT_TRUE(D.Items[2].NewLine);
    EXPECT_EQ(D.Items[1].JumpNo, 0);
    EXPECT_EQ(D.Items[2].JumpNo, 1);
}

TEST(RVMarkup, CentredLinesAndRulesStandAlone)
{
    // An item after a centred line or a rule always starts a new line. A "$," line after a centred
    // line is not centred itself.
    TRVDocument D = Parse({"$c,001 Title", "$, after", "$r", "$a,002 next"});
    ASSERT_EQ(D.Items.size(), 4u);
    EXPECT_TRUE(D.Items[1].NewLine);
    EXPECT_FALSE(D.Items[1].Centered);
    EXPECT_TRUE(D.Items[3].NewLine);
}

TEST(RVMarkup, FirstItemAlwaysBeginsALine)
{
    TRVDocument D = Parse({"$, start"});
    ASSERT_EQ(D.Items.size(), 1u);
    EXPECT_TRUE(D.Items[0].NewLine);
}

TEST(RVMarkup, JumpsNumberedAcrossTextAndHotSpots)
{
    // Numbers start at the 10 passed in and rise by one per link: the style 4 text, the hot spot,
    // then the style 5 text. Plain and style 2 items get -1.
    TRVDocument D = Parse({"$. View the ", "$a,004 tutorial.", "$h,000,\"L\",1", "$a,002 label", "$n,005 five",
                           "$, plain"},
                          10);
    std::vector<int> Jumps;
    for (const TRVItem &I : D.Items)
        Jumps.push_back(I.JumpNo);
    EXPECT_EQ(Jumps, (std::vector<int>{-1, 10, 11, -1, 12, -1}));
    EXPECT_EQ(D.JumpCount, 3);
    EXPECT_EQ(D.FirstJumpNo, 10);
}

TEST(RVMarkup, FirstJumpStyleRule)
{
    TRVStyle S = HelpStyle();
    // Styles from the first jump style upward are links. With 2 set, styles 2 and 5 link and style
    // 1 does not.
    S.SetFirstJumpStyle(2);
    TRVDocument D = ParseMarkup({"$n,001 a", "$n,002 b", "$n,005 c"}, S);
    EXPECT_EQ(D.Items[0].JumpNo, -1);
    EXPECT_EQ(D.Items[1].JumpNo, 0);
    EXPECT_EQ(D.Items[2].JumpNo, 1);
}

TEST(RVMarkup, CheckPointsMarkTheNextItem)
{
    // Each "$x" records the index of the item that follows it: 0 before a, 2 before b (the rule is
    // item 1), and 3 at the end, equal to the item count.
    TRVDocument D = Parse({"$x", "$. a", "$r", "$x", "$c,001 b", "$x"});
    EXPECT_EQ(D.CheckPoints, (std::vector<size_t>{0, 2, 3}));
}

TEST(RVMarkup, BoundedInput)
{
    // Lines past MaxMarkupLines are ignored, so only that many check points count and the long
    // last line is never read. On its own, a line longer than MaxMarkupLineLength is dropped
    // rather than cut.
    std::vector<String> Lines(MaxMarkupLines + 10, "$x");
    Lines.push_back("$. " + String(MaxMarkupLineLength, 'a'));
    EXPECT_EQ(Parse(Lines).CheckPoints.size(), MaxMarkupLines);
    EXPECT_TRUE(Parse({"$. " + String(MaxMarkupLineLength, 'a')}).Items.empty());
}

TEST(RVMarkup, HowToPageLinks)
{
    TRVDocument D = Parse(HowToLines());
    std::vector<std::pair<String, int>> Links;
    for (const TRVItem &I : D.Items)
        if (I.JumpNo >= 0)
            Links.push_back({I.Text, I.JumpNo});
    // Exactly these four items of the how-to page are links, in this order.
    EXPECT_EQ(Links, (std::vector<std::pair<String, int>>{
                         {"Plakora", hjMainPage}, {"tutorial.", hjTutorial},
                         {"visual components.", hjComponents}, {"tips and tricks.", hjTips}}));
}

TEST(RVMarkup, AboutBoxArrowsSectionsAndProductLink)
{
    TRVStyle S;
    SetAboutStyles(S);
    ASSERT_EQ(S.Count(), 7);
    EXPECT_EQ(S.TextStyle(hsTitle).Size, 14);
    TRVDocument D = ParseMarkup(AboutLines(), S);
    EXPECT_EQ(D.CheckPoints.size(), size_t(AboutSectionCount));
    EXPECT_EQ(D.JumpCount, 5);
    for (int Section = 0; Section < AboutSectionCount; ++Section) {
        // The arrow of jump n comes before the label that names section n.
        size_t Arrow = 0;
        while (D.Items[Arrow].JumpNo != Section)
            ++Arrow;
        EXPECT_EQ(D.Items[Arrow].Kind, rvkHotSpot);
        EXPECT_EQ(D.Items[Arrow].ImageList, AboutImageList);
        const String &Label = D.Items[Arrow + 1].Text;
        const String &Heading = D.Items[D.CheckPoints[size_t(Section)]].Text;
        EXPECT_TRUE(D.Items[D.CheckPoints[size_t(Section)]].Centered);
        // Each label has one leading character before its section's name, so label characters 1 to
        // 6 match the heading's first six.
        EXPECT_EQ(Label.substr(1, 6), Heading.substr(0, 6)) << Label << " / " << Heading;
    }
    // The product page link is a text item that reads "Click here".
    auto Product = std::find_if(D.Items.begin(), D.Items.end(), [](const TRVItem &I) { return I.JumpNo == ajProductPage; });
    ASSERT_NE(Product, D.Items.end());
    EXPECT_EQ(Product->Text, "Click here");
}

} // namespace
