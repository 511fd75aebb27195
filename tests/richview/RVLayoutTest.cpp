// Layout facts the views rely on: wrapping, centring, rules, check point positions, hit testing.
#include "RVTestSupport.h"
#include "richview/RVHelpTexts.h"

#include <gtest/gtest.h>

namespace {

struct LayoutFixture : ::testing::Test {
    TRVStyle Style;
    TFixedMetrics Metrics;
    TTestPictures Pictures;
    TRVLayout Layout;
    LayoutFixture() { SetAboutStyles(Style); }

    // Parses the lines with the about styles and lays them out at the given width. As the
    // rectangles below show, the fixed metrics give 6 pixels per character and 16 pixels per line
    // in the base style.
    void Format(const std::vector<String> &Lines, int Width, int Left = 5, int Right = 5)
    {
        TRVLayoutOptions O;
        O.Width = Width;
        O.LeftMargin = Left;
        O.RightMargin = Right;
        Layout.Format(ParseMarkup(Lines, Style), Style, Metrics, &Pictures, O);
    }
    std::vector<String> Texts() const
    {
        std::vector<String> R;
        for (const TRVPiece &P : Layout.Pieces())
            R.push_back(P.Text);
        return R;
    }
};

TEST_F(LayoutFixture, WrapsAfterDelimitersWithinTheMargins)
{
    // Room for 10 characters between the margins.
    Format({"$. aaaa bbbb cccc(dd)eee"}, 70);
    // Width 70 less the two margins of 5 leaves 60 pixels, room for ten characters. Lines break
    // after the blank and after the closing bracket, so cccc(dd) stays whole.
    ASSERT_EQ(Texts(), (std::vector<String>{"aaaa bbbb ", "cccc(dd)", "eee"}));
    const auto &P = Layout.Pieces();
    EXPECT_EQ(P[0].Rect, (TRect{5, 0, 65, 16}));
    EXPECT_EQ(P[1].Rect.Top, 16);
    EXPECT_EQ(P[2].Rect.Top, 32);
    // Three lines of 16 pixels give a height of 48.
    EXPECT_EQ(Layout.Height(), 48);
}

TEST_F(LayoutFixture, WordWiderThanTheViewIsCut)
{
    Format({"$. " + String(25, 'x')}, 70);
    // A word longer than the room is cut into pieces of ten characters.
    EXPECT_EQ(Texts(), (std::vector<String>{String(10, 'x'), String(10, 'x'), String(5, 'x')}));
}

TEST_F(LayoutFixture, NarrowViewStillPlacesEveryCharacter)
{
    // Width 0 leaves no room between the margins, yet the text must still be placed.
    Format(AboutLines(), 0);
    size_t Chars = 0;
    for (const TRVPiece &P : Layout.Pieces())
        Chars += P.Text.size();
    EXPECT_GT(Chars, 500u);
    EXPECT_GT(Layout.Height(), 0);
}

TEST_F(LayoutFixture, StylesContinueOnOneLine)
{
    Format({"$. View the ", "$a,004 tutorial."}, 300);
    ASSERT_EQ(Layout.Pieces().size(), 2u);
    // The appended item continues the same line after the nine characters of "View the ", at x = 5
    // + 54.
    EXPECT_EQ(Layout.Pieces()[1].Rect.Left, 5 + 9 * 6);
    EXPECT_EQ(Layout.Pieces()[1].Rect.Top, 0);
}

TEST_F(LayoutFixture, CentredLine)
{
    Format({"$c,001 Title"}, 100);
    // 30 pixels of text centred between 5 and 95.
    EXPECT_EQ(Layout.Pieces()[0].Rect.Left, 35);
    EXPECT_EQ(Layout.Pieces()[0].Rect.Right, 65);
}

TEST_F(LayoutFixture, LineHeightIsItsTallestPieceAndPiecesShareTheBottom)
{
    Format({"$n,006 Big", "$a,000 small"}, 300);
    const auto &P = Layout.Pieces();
    // Style 6 lines are 20 pixels tall. "Big" takes 18 by 20, and "small", 16 tall, starts at y 4
    // so that both end at 20.
    EXPECT_EQ(P[0].Rect, (TRect{5, 0, 23, 20}));
    EXPECT_EQ(P[1].Rect, (TRect{23, 4, 53, 20}));
}

TEST_F(LayoutFixture, EmptyParagraphsAndRulesTakeALine)
{
    // The "$. " line places no piece but still takes 16 pixels. "$.  " gives a one-blank piece.
    // The rule therefore starts at 32 and is RuleLineHeight tall.
    Format({"$. ", "$.  ", "$r", "$. end"}, 100);
    const auto &P = Layout.Pieces();
    ASSERT_EQ(P.size(), 3u);
    EXPECT_EQ(P[0].Text, " ");
    EXPECT_EQ(P[1].Kind, rvkRule);
    EXPECT_EQ(P[1].Rect, (TRect{5, 32, 95, 32 + TRVLayout::RuleLineHeight}));
    EXPECT_EQ(P[2].Rect.Top, 32 + TRVLayout::RuleLineHeight);
}

TEST_F(LayoutFixture, CheckPointsLieAtTheirSectionsInOrder)
{
    Pictures.Add(AboutImageList, 0, 12, 12);
    // Check point positions rise strictly with the section number. Numbers outside 0 to
    // AboutSectionCount - 1 give -1.
    Format(AboutLines(), 447);
    int Previous = -1;
    for (int N = 0; N < AboutSectionCount; ++N) {
        int Y = Layout.GetCheckPointY(N);
        EXPECT_GT(Y, Previous);
        Previous = Y;
    }
    EXPECT_EQ(Layout.GetCheckPointY(-1), -1);
    EXPECT_EQ(Layout.GetCheckPointY(AboutSectionCount), -1);
    // Check point 1 is at the rule that opens "What is Plakora?".
    int Y = Layout.GetCheckPointY(1);
    auto Heading = std::find_if(Layout.Pieces().begin(), Layout.Pieces().end(),
                                [](const TRVPiece &P) { return P.Text == "What is Plakora?"; });
    ASSERT_NE(Heading, Layout.Pieces().end());
    EXPECT_EQ(Heading->Rect.Top, Y);
}

TEST_F(LayoutFixture, CheckPointAtTheEndIsTheTextsHeight)
{
    Format({"$. a", "$. b", "$x"}, 100);
    // A check point after the last item lies at the bottom of the text.
    EXPECT_EQ(Layout.GetCheckPointY(0), Layout.Height());
}

TEST_F(LayoutFixture, HitTestFindsTheJumpNumber)
{
    Format(HowToLines(), 377);
    auto Centre = [](const TRect &R) { return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; };
    auto Piece = [&](const String &Text) {
        for (const TRVPiece &P : Layout.Pieces())
            if (P.Text == Text)
                return P.Rect;
        ADD_FAILURE() << Text;
        return TRect{};
    };
    EXPECT_EQ(Layout.JumpAt(Centre(Piece("tutorial."))), hjTutorial);
    EXPECT_EQ(Layout.JumpAt(Centre(Piece("View the "))), -1);
    EXPECT_EQ(Layout.JumpAt(Centre(Piece("tips and tricks."))), hjTips);
    TRect Tutorial = Piece("tutorial.");
    // The point one pixel left of the piece and the point at its Right coordinate both fall
    // outside the link.
    EXPECT_EQ(Layout.JumpAt({Tutorial.Left - 1, Tutorial.Top}), -1);
    EXPECT_EQ(Layout.JumpAt({Tutorial.Right, Tutorial.Top}), -1);
    EXPECT_EQ(Layout.JumpRects(hjTutorial), (std::vector<TRect>{Tutorial}));
}

TEST_F(LayoutFixture, HotSpotPicturesAreLinks)
{
    Pictures.Add("L", 3, 12, 30);
    Format({"$. a", "$h,003,\"L\",0", "$h,003,\"L\",1", "$h,001,\"L\",0"}, 100);
    const auto &P = Layout.Pieces();
    ASSERT_EQ(P.size(), 4u);
    EXPECT_EQ(P[1].Rect, (TRect{11, 0, 23, 30}));
    EXPECT_EQ(P[2].Rect, (TRect{5, 30, 17, 60}));
    EXPECT_TRUE(P[3].Rect.IsEmpty()); // no such picture
    EXPECT_EQ(Layout.JumpAt({12, 5}), 0);
    EXPECT_EQ(Layout.JumpAt({6, 35}), 1);
}

} // namespace
