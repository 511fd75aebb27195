// The view control: clicks on hot links raise OnJump, ScrollTo brings check points to the top, and
// the control paints headless.
#include "RVTestSupport.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Messages.h"
#include "richview/RVHelpTexts.h"
#include "richview/RichView.h"

#include <gtest/gtest.h>

namespace {

// Midpoint rounded down for positive coordinates, which lies inside any rect at least one pixel
// across.
TPoint Centre(const TRect &R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

// Sends a press and a release at the same client point through Perform, so the control sees a
// whole click without a real mouse or message loop.
void Click(TControl &C, TPoint P)
{
    C.Perform(WM_LBUTTONDOWN, 0, MakeLParam(P.X, P.Y));
    C.Perform(WM_LBUTTONUP, 0, MakeLParam(P.X, P.Y));
}

// Each test gets a 457 by 257 form that the view fills, the about styles, a 12 by 12 picture at
// index 0 of the about image list, and Jumps recording every OnJump id in order.
struct ViewFixture : ::testing::Test {
    TForm Form{nullptr};
    TRVStyle Style;
    TTestPictures Pictures;
    TRichViewDesign *View = new TRichViewDesign(&Form);
    std::vector<int> Jumps;

    ViewFixture()
    {
        SetAboutStyles(Style);
        Pictures.Add(AboutImageList, 0, 12, 12);
        Form.SetClientSize(457, 257);
        View->SetParent(&Form);
        View->SetBounds(0, 0, 457, 257);
        View->SetStyle(&Style);
        View->SetPictures(&Pictures);
        View->OnJump = TJumpEvent(nullptr, [this](TObject *, int Id) { Jumps.push_back(Id); });
    }
};

TEST_F(ViewFixture, ClickOnALinkRaisesItsJump)
{
    View->SetLines(HowToLines());
    View->Format();
    // at(0) throws rather than reading past the end if the layout has no rect for the link.
    TRect Tutorial = View->Layout().JumpRects(hjTutorial).at(0);
    Click(*View, Centre(Tutorial));
    Click(*View, {Tutorial.Left - 12, Centre(Tutorial).Y}); // "View the " is no link
    // Only the first click counts: the second lands 12 pixels left of the link, on plain text, and
    // must raise no jump.
    EXPECT_EQ(Jumps, std::vector<int>{hjTutorial});
}

TEST_F(ViewFixture, ScrollToACheckPointPutsItsSectionAtTheTop)
{
    View->SetLines(AboutLines());
    View->Format();
    // The text must be taller than the client area, or every ScrollTo would clamp to 0 and the
    // checks below would prove nothing.
    ASSERT_GT(View->DocumentHeight(), View->ClientHeight());
    View->ScrollTo(View->GetCheckPointY(1));
    EXPECT_EQ(View->VScrollPos(), View->GetCheckPointY(1));
    // Scrolling stops at the text's ends; links are hit where they show.
    View->ScrollTo(1 << 30);
    // A huge target clamps to document height minus client height, the last position that still
    // fills the view; a negative target clamps to 0.
    EXPECT_EQ(View->VScrollPos(), View->DocumentHeight() - View->ClientHeight());
    View->ScrollTo(-5);
    EXPECT_EQ(View->VScrollPos(), 0);
    // The scroll position is back at 0 here, so the arrow's layout rect and its place in the
    // client area coincide.
    TRect Arrow = View->Layout().JumpRects(ajWhatIs).at(0);
    Click(*View, Centre(Arrow));
    EXPECT_EQ(Jumps, std::vector<int>{ajWhatIs});
}

TEST_F(ViewFixture, PaintsHeadlessWithATiledBackground)
{
    // An 8 by 8 yellow bitmap; the pixel at 456,256 is far outside a single copy, so it is yellow
    // only if DrawTo tiles it.
    View->BackgroundBitmap.SetSize(8, 8);
    for (int Y = 0; Y < 8; ++Y)
        for (int X = 0; X < 8; ++X)
            View->BackgroundBitmap.SetPixelColor(X, Y, clYellow);
    View->SetLines(AboutLines());
    View->Format();
    TBitmap Shot(457, 257);
    View->DrawTo(*Shot.Canvas());
    EXPECT_EQ(Shot.PixelColor(456, 256), clYellow);
    int Maroon = 0;
    for (int Y = 0; Y < 40; ++Y)
        for (int X = 0; X < 457; ++X)
            Maroon += Shot.PixelColor(X, Y) == clMaroon;
    EXPECT_GT(Maroon, 10); // the title in style 6
}

} // namespace
