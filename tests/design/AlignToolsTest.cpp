// The alignment tools: every operation on one layout as a table, the reference being the first
// control, what never moves, and the palette handing a clicked tool on.
#include "design/AlignTools.h"
#include "design/AlignToolsPalette.h"

#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"

#include <gtest/gtest.h>

namespace {

// Form must stay declared before A, B and C, because their initializers call Make, which needs the
// form to exist already.
struct AlignToolsTest : ::testing::Test {
    TForm Form{nullptr};
    // A covers 10..60 across and 10..30 down, B covers 30..50 and 40..70, and C covers 100..140
    // and 5..15.
    TBevel *A = Make(10, 10, 50, 20);   // the reference
    TBevel *B = Make(30, 40, 20, 30);
    TBevel *C = Make(100, 5, 40, 10);

    // The 300x200 client area is what the centre-in-parent cases centre within.
    void SetUp() override { Form.SetClientSize(300, 200); }

    TBevel *Make(int L, int T, int W, int H)
    {
        auto *Bevel = new TBevel(&Form);
        Bevel->SetParent(&Form);
        Bevel->SetBounds(L, T, W, H);
        return Bevel;
    }
};

} // namespace

TEST_F(AlignToolsTest, EveryOperationOnOneLayout)
{
    struct Case {
        TAlignTool Tool;
        TRect A, B, C;
    };
    // Right edges go to A's right edge at 60, so B (width 20) starts at 40 and C (width 40) at 20;
    // bottom edges go to 30, putting B at 0 and C at 20; centring the group horizontally moves it
    // by (300 - 130) / 2 - 10 = 75, and vertically by (200 - 65) / 2 - 5 = 62, because the half
    // pixel is dropped.
    const Case Cases[] = {
        {atLeftEdges, Bounds(10, 10, 50, 20), Bounds(10, 40, 20, 30), Bounds(10, 5, 40, 10)},
        {atRightEdges, Bounds(10, 10, 50, 20), Bounds(40, 40, 20, 30), Bounds(20, 5, 40, 10)},
        {atHorizontalCenters, Bounds(10, 10, 50, 20), Bounds(25, 40, 20, 30), Bounds(15, 5, 40, 10)},
        {atTopEdges, Bounds(10, 10, 50, 20), Bounds(30, 10, 20, 30), Bounds(100, 10, 40, 10)},
        {atBottomEdges, Bounds(10, 10, 50, 20), Bounds(30, 0, 20, 30), Bounds(100, 20, 40, 10)},
        {atVerticalCenters, Bounds(10, 10, 50, 20), Bounds(30, 5, 20, 30), Bounds(100, 15, 40, 10)},
        // Outermost stay; the gaps between neighbours become equal (10 and 10; 2 and 3).
        {atSpaceEquallyHorizontally, Bounds(10, 10, 50, 20), Bounds(70, 40, 20, 30), Bounds(100, 5, 40, 10)},
        {atSpaceEquallyVertically, Bounds(10, 17, 50, 20), Bounds(30, 40, 20, 30), Bounds(100, 5, 40, 10)},
        {atSameWidth, Bounds(10, 10, 50, 20), Bounds(30, 40, 50, 30), Bounds(100, 5, 50, 10)},
        {atSameHeight, Bounds(10, 10, 50, 20), Bounds(30, 40, 20, 20), Bounds(100, 5, 40, 20)},
        {atSameSize, Bounds(10, 10, 50, 20), Bounds(30, 40, 50, 20), Bounds(100, 5, 50, 20)},
        // The group (10..140, 5..70) is centred in the 300x200 client area as a whole.
        {atCenterHorizontallyInParent, Bounds(85, 10, 50, 20), Bounds(105, 40, 20, 30), Bounds(175, 5, 40, 10)},
        {atCenterVerticallyInParent, Bounds(10, 72, 50, 20), Bounds(30, 102, 20, 30), Bounds(100, 67, 40, 10)},
    };
    for (const Case &K : Cases) {
        // Each case starts from the fixture's layout, so the old bounds are saved here and put
        // back after the case.
        const TRect Old[3] = {A->BoundsRect(), B->BoundsRect(), C->BoundsRect()};
        EXPECT_TRUE(ApplyAlignTool(K.Tool, {A, B, C})) << AlignToolHint(K.Tool);
        EXPECT_EQ(A->BoundsRect(), K.A) << AlignToolHint(K.Tool);
        EXPECT_EQ(B->BoundsRect(), K.B) << AlignToolHint(K.Tool);
        EXPECT_EQ(C->BoundsRect(), K.C) << AlignToolHint(K.Tool);
        // Once the controls are in place a second run moves nothing and returns false, so the
        // result says whether anything changed.
        EXPECT_FALSE(ApplyAlignTool(K.Tool, {A, B, C})) << "again: " << AlignToolHint(K.Tool);
        A->SetBoundsRect(Old[0]);
        B->SetBoundsRect(Old[1]);
        C->SetBoundsRect(Old[2]);
    }
}

TEST_F(AlignToolsTest, TheFirstControlIsTheReference)
{
    // B comes first, so its left edge of 30 is the one the others take.
    EXPECT_TRUE(AlignLeftEdges({B, A, C}));
    EXPECT_EQ(A->Left(), 30);
    EXPECT_EQ(C->Left(), 30);
    EXPECT_EQ(B->Left(), 30);
}

TEST_F(AlignToolsTest, ControlsOnAnotherParentOrPlacedByAlignDoNotMove)
{
    TPanel *Panel = new TPanel(&Form);
    Panel->SetParent(&Form);
    Panel->SetBounds(150, 100, 100, 80);
    TBevel *Inside = Make(5, 5, 10, 10);
    Inside->SetParent(Panel);
    B->SetAlign(alBottom);
    const TRect Docked = B->BoundsRect();
    // Inside belongs to another parent and B is docked by alBottom, so only C moves, to A's top of
    // 10, and that one move makes the call return true.
    EXPECT_TRUE(AlignTopEdges({A, Inside, B, C}));
    EXPECT_EQ(Inside->Top(), 5);
    EXPECT_EQ(B->BoundsRect(), Docked);
    EXPECT_EQ(C->Top(), 10);
}

TEST_F(AlignToolsTest, TooFewControlsChangeNothing)
{
    EXPECT_FALSE(AlignLeftEdges({}));
    // A null entry does not count, so {nullptr, A} is a single control, as is {A, A} below.
    EXPECT_FALSE(AlignLeftEdges({nullptr, A}));
    EXPECT_FALSE(AlignLeftEdges({A}));
    // Equal spacing needs three controls, because the two outermost never move.
    EXPECT_FALSE(SpaceEquallyHorizontally({A, C}));
    EXPECT_FALSE(AlignLeftEdges({A, A}));
    EXPECT_EQ(A->BoundsRect(), Bounds(10, 10, 50, 20));
    // One control is centred by itself.
    EXPECT_TRUE(CenterHorizontallyInParent({B}));
    // (300 - 20) / 2 = 140 for B's width of 20.
    EXPECT_EQ(B->Left(), 140);
}

TEST(AlignPalette, AClickedButtonHandsItsToolOnAndButtonsFollowTheSelection)
{
    TAlignPalette Palette(nullptr);
    std::vector<TAlignTool> Clicked;
    Palette.OnAlign = [&](TAlignTool Tool) { Clicked.push_back(Tool); };
    for (TAlignTool Tool : {atRightEdges, atSpaceEquallyVertically}) {
        TAlignButton *Button = Palette.Button(Tool);
        ASSERT_NE(Button, nullptr);
        // A press and a release inside the button make a click, which passes the button's tool to
        // OnAlign, so Clicked records the tools in click order.
        Button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
        Button->Perform(WM_LBUTTONUP, 0, MakeLParam(5, 5));
    }
    EXPECT_EQ(Clicked, (std::vector<TAlignTool>{atRightEdges, atSpaceEquallyVertically}));
    // Two rows of buttons.
    EXPECT_EQ(Palette.Button(atLeftEdges)->Top(), 0);
    // atTopEdges starts the second row, one ButtonSize down.
    EXPECT_EQ(Palette.Button(atTopEdges)->Top(), TAlignPalette::ButtonSize);

    // With one control selected the edge tools are off and centring in the parent stays on; with
    // two, the edge tools come on, but equal spacing stays off until there are three.
    Palette.UpdateButtons(1);
    EXPECT_FALSE(Palette.Button(atLeftEdges)->Enabled());
    EXPECT_TRUE(Palette.Button(atCenterVerticallyInParent)->Enabled());
    Palette.UpdateButtons(2);
    EXPECT_TRUE(Palette.Button(atLeftEdges)->Enabled());
    EXPECT_FALSE(Palette.Button(atSpaceEquallyHorizontally)->Enabled());
}
