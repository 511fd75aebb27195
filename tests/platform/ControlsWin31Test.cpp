// The older controls: tab sets and headers stream, answer the mouse and draw their parts.
#include "platform/ExtCtrls.h"
#include "platform/Filer.h"
#include "platform/Forms.h"
#include "platform/ObjectText.h"
#include "platform/Tabs.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TForm> ThroughText(TForm &Form)
{
    TMemoryStream Binary, Text, Back;
    WriteComponentToStream(Binary, &Form);
    Binary.SetPosition(0);
    ObjectBinaryToText(Binary, Text);
    Text.SetPosition(0);
    ObjectTextToBinary(Text, Back);
    Back.SetPosition(0);
    auto F = std::make_unique<TForm>(nullptr);
    ReadComponentFromStream(Back, F.get());
    return F;
}

void Click(TControl *C, int X, int Y)
{
    C->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(X, Y));
    C->Perform(WM_LBUTTONUP, 0, MakeLParam(X, Y));
}

} // namespace

TEST(ControlsWin31, TabSetAndHeaderRoundTripThroughTheTextForm)
{
    TForm F(nullptr);
    auto *Tabs = new TTabSet(&F);
    Tabs->SetName("TabSet1");
    Tabs->SetParent(&F);
    Tabs->Tabs()->SetText("Intro\r\nMiddle\r\nEnd\r\n");
    Tabs->SetTabIndex(2);
    Tabs->SetSelectedColor(clYellow);
    Tabs->SetDitherBackground(false);
    auto *Header = new THeader(&F);
    Header->SetName("Header1");
    Header->SetParent(&F);
    Header->Sections()->SetText("Name\r\nSize\r\nDate\r\n");
    Header->SetSectionWidth(1, 80);
    Header->SetAllowResize(false);
    std::unique_ptr<TForm> G = ThroughText(F);
    auto *Tabs2 = static_cast<TTabSet *>(G->FindComponent("TabSet1"));
    auto *Header2 = static_cast<THeader *>(G->FindComponent("Header1"));
    ASSERT_TRUE(Tabs2 && Header2);
    EXPECT_EQ(Tabs2->TabIndex(), 2); // read before or after the tabs, it holds
    EXPECT_EQ(Tabs2->Tabs()->Get(1), "Middle");
    EXPECT_EQ(Tabs2->SelectedColor(), clYellow);
    EXPECT_FALSE(Tabs2->DitherBackground());
    EXPECT_EQ(Header2->Sections()->Count(), 3);
    EXPECT_EQ(Header2->SectionWidth(0), 50);
    EXPECT_EQ(Header2->SectionWidth(1), 80);
    EXPECT_FALSE(Header2->AllowResize());
}

TEST(ControlsWin31, TabSetAsksBeforeChangingAndClickSelectsTheTabUnderTheMouse)
{
    TForm F(nullptr);
    auto *Tabs = new TTabSet(&F);
    Tabs->SetParent(&F);
    Tabs->SetBounds(0, 0, 300, 21);
    Tabs->Tabs()->SetText("One\r\nTwo\r\nThree\r\n");
    F.Show();
    bool Allow = true;
    std::vector<int> Asked;
    int Clicks = 0;
    Tabs->OnChange = TTabChangeEvent(nullptr, [&](TObject *, int NewTab, bool &A) {
        Asked.push_back(NewTab);
        A = Allow;
    });
    Tabs->OnClick = TNotifyEvent(nullptr, [&](TObject *) { ++Clicks; });
    const TRect Second = Tabs->TabRect(1);
    ASSERT_FALSE(Second.IsEmpty());
    EXPECT_GT(Second.Left, Tabs->TabRect(0).Left);
    Click(Tabs, (Second.Left + Second.Right) / 2, 10);
    EXPECT_EQ(Tabs->TabIndex(), 1);
    Allow = false;
    Tabs->SetTabIndex(2);
    EXPECT_EQ(Tabs->TabIndex(), 1);
    EXPECT_EQ(Asked, (std::vector<int>{1, 2}));
    EXPECT_EQ(Clicks, 1);
    Tabs->Tabs()->Delete(2);
    Tabs->Tabs()->Delete(1);
    EXPECT_EQ(Tabs->TabIndex(), 0); // kept within the tabs left
}

TEST(ControlsWin31, HeaderSectionsAreResizedByDraggingTheirEdge)
{
    TForm F(nullptr);
    auto *H = new THeader(&F);
    H->SetParent(&F);
    H->Sections()->SetText("A\r\nB\r\n");
    F.Show();
    std::vector<int> Sized;
    H->OnSized = TEvent<TObject *, int, int>(nullptr, [&](TObject *, int S, int W) { Sized = {S, W}; });
    const int Edge = 1 + 50; // border, then the first section's default width
    EXPECT_EQ(H->DividerAt(Edge), 0);
    H->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(Edge, 5));
    H->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(Edge + 20, 5));
    H->Perform(WM_LBUTTONUP, 0, MakeLParam(Edge + 30, 5));
    EXPECT_EQ(H->SectionWidth(0), 80);
    EXPECT_EQ(Sized, (std::vector<int>{0, 80}));
    H->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(Edge - 60, 5)); // no section edge: nothing
    H->Perform(WM_LBUTTONUP, 0, MakeLParam(0, 5));
    EXPECT_EQ(H->SectionWidth(0), 80);
    EXPECT_THROW(H->SectionWidth(2), EListError);
}

TEST(ControlsWin31, AHeaderWidthOutOfRangeIsRefused)
{
    const String Text = "object F: TForm\n  object H: THeader\n    Sections.Strings = (\n      'A')\n"
                        "    Widths = (\n      -5)\n  end\nend\n";
    TBytesStream In(Text.data(), int64_t(Text.size()));
    TMemoryStream Binary;
    ObjectTextToBinary(In, Binary);
    Binary.SetPosition(0);
    TForm F(nullptr);
    try {
        ReadComponentFromStream(Binary, &F);
        FAIL();
    } catch (const EReadError &E) {
        EXPECT_NE(E.Message().find("Section width out of range"), String::npos) << E.Message();
    }
}
