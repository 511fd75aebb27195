// The older controls: tab sets, headers and notebooks stream, answer the mouse and draw their parts.
#include "platform/controls/ExtCtrls.h"
#include "platform/core/Filer.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Notebook.h"
#include "platform/core/ObjectText.h"
#include "platform/controls/Tabs.h"

#include <gtest/gtest.h>

namespace {

// Writes the form in binary, converts that to the text form and back, and reads the result into a
// new ownerless form, so a property survives only if writer, both converters and reader all handle
// it. Each stream is rewound before it is read because writing leaves its position at the end.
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

// A press then a release at the same point. The release carries no button flags because nothing is
// held after it.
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
    // TabIndex is set after the tabs exist, so index 2 is in range.
    Tabs->SetTabIndex(2);
    Tabs->SetSelectedColor(clYellow);
    Tabs->SetDitherBackground(false);
    auto *Header = new THeader(&F);
    Header->SetName("Header1");
    Header->SetParent(&F);
    Header->Sections()->SetText("Name\r\nSize\r\nDate\r\n");
    // Only section 1 is widened, so section 0 keeps the default width of 50 checked below.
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
    // The bounds give the strip room for all three tabs, so TabRect(1) is not empty and lies to
    // the right of tab 0.
    Tabs->SetBounds(0, 0, 300, 21);
    Tabs->Tabs()->SetText("One\r\nTwo\r\nThree\r\n");
    F.Show();
    bool Allow = true;
    std::vector<int> Asked;
    int Clicks = 0;
    // Records every tab it is asked about and answers with Allow as it stands at call time, since
    // Allow is captured by reference.
    Tabs->OnChange = TTabChangeEvent(nullptr, [&](TObject *, int NewTab, bool &A) {
        Asked.push_back(NewTab);
        A = Allow;
    });
    Tabs->OnClick = TNotifyEvent(nullptr, [&](TObject *) { ++Clicks; });
    const TRect Second = Tabs->TabRect(1);
    ASSERT_FALSE(Second.IsEmpty());
    EXPECT_GT(Second.Left, Tabs->TabRect(0).Left);
    // Clicks the middle of the second tab at y = 10, inside the 21-pixel height.
    Click(Tabs, (Second.Left + Second.Right) / 2, 10);
    EXPECT_EQ(Tabs->TabIndex(), 1);
    Allow = false;
    // A change made by the program also asks OnChange: 2 is recorded, and the false answer keeps
    // tab 1.
    Tabs->SetTabIndex(2);
    EXPECT_EQ(Tabs->TabIndex(), 1);
    EXPECT_EQ(Asked, (std::vector<int>{1, 2}));
    // Only the mouse click raised OnClick; SetTabIndex did not.
    EXPECT_EQ(Clicks, 1);
    Tabs->Tabs()->Delete(2);
    // Deleting tab 2 and then the selected tab 1 leaves one tab, and the index falls back to 0.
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
    // The first section's right edge is divider 0.
    EXPECT_EQ(H->DividerAt(Edge), 0);
    H->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(Edge, 5));
    H->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(Edge + 20, 5));
    // Press on the edge, move 20, release 30 to the right. The width ends at 50 + 30 = 80, so the
    // release point sets it.
    H->Perform(WM_LBUTTONUP, 0, MakeLParam(Edge + 30, 5));
    EXPECT_EQ(H->SectionWidth(0), 80);
    // Sized holds the section and width from the last OnSized call.
    EXPECT_EQ(Sized, (std::vector<int>{0, 80}));
    // Edge - 60 is x = -9, on no divider, so the drag that follows changes nothing.
    H->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(Edge - 60, 5)); // no section edge: nothing
    H->Perform(WM_LBUTTONUP, 0, MakeLParam(0, 5));
    EXPECT_EQ(H->SectionWidth(0), 80);
    // There are only sections 0 and 1.
    EXPECT_THROW(H->SectionWidth(2), EListError);
}

TEST(ControlsWin31, AHeaderWidthOutOfRangeIsRefused)
{
    // One section with a negative width, written straight in the text form.
    const String Text = "object F: TForm\n  object H: THeader\n    Sections.Strings = (\n      'A')\n"
                        "    Widths = (\n      -5)\n  end\nend\n";
    TBytesStream In(Text.data(), int64_t(Text.size()));
    TMemoryStream Binary;
    // Conversion to binary accepts the value; the width is refused only when the component is
    // read.
    ObjectTextToBinary(In, Binary);
    Binary.SetPosition(0);
    TForm F(nullptr);
    try {
        ReadComponentFromStream(Binary, &F);
        // Reached only if reading did not throw.
        FAIL();
    } catch (const EReadError &E) {
        // Passes if the message contains the phrase, and prints the full message when it does not.
        EXPECT_NE(E.Message().find("Section width out of range"), String::npos) << E.Message();
    }
}

TEST(ControlsWin31, NotebookPagesFollowTheListAndOnlyTheChosenOneShows)
{
    TForm F(nullptr);
    auto *Book = new TNotebook(&F);
    Book->SetParent(&F);
    // A new notebook has one page, "Default".
    EXPECT_EQ(Book->Pages()->Text(), "Default\r\n");
    Book->Pages()->SetText("One\r\nTwo\r\nThree\r\n");
    ASSERT_EQ(Book->PageCount(), 3);
    EXPECT_EQ(Book->PageIndex(), 0);
    int Changes = 0;
    Book->OnPageChanged = TNotifyEvent(nullptr, [&](TObject *) { ++Changes; });
    // The caption match ignores case: "three" finds "Three" at index 2.
    Book->SetActivePage("three");
    EXPECT_EQ(Book->PageIndex(), 2);
    EXPECT_EQ(Changes, 1);
    EXPECT_TRUE(Book->Page(2)->Visible());
    EXPECT_FALSE(Book->Page(0)->Visible());
    // Neither an index past the pages nor an unknown caption moves the page or raises
    // OnPageChanged.
    Book->SetPageIndex(7);           // out of range: ignored
    Book->SetActivePage("Missing");
    EXPECT_EQ(Book->PageIndex(), 2);
    EXPECT_EQ(Changes, 1);

    // Deleting a line removes its page with what it holds; the page shown stays.
    auto *Label = new TLabel(&F);
    Label->SetName("OnFirstPage");
    Label->SetParent(Book->Page(0));
    TPage *Three = Book->Page(2);
    // The label is owned by F, yet deleting page 0 destroys it, so F can no longer find it. The
    // shown page "Three" moves from index 2 to 1 and stays the same object.
    Book->Pages()->Delete(0);
    EXPECT_EQ(F.FindComponent("OnFirstPage"), nullptr);
    EXPECT_EQ(Book->Pages()->Text(), "Two\r\nThree\r\n");
    EXPECT_EQ(Book->Page(Book->PageIndex()), Three);
    // Inserting before the shown page shifts its index but keeps it shown.
    Book->Pages()->Insert(0, "Zero");
    EXPECT_EQ(Book->Page(Book->PageIndex()), Three);
    EXPECT_EQ(Book->ActivePage(), "Three");
    // Moving or exchanging lines moves the pages with what they hold.
    auto *OnTwo = new TLabel(&F);
    OnTwo->SetParent(Book->Page(1));
    Book->Pages()->Move(1, 2);
    EXPECT_EQ(Book->Pages()->Text(), "Zero\r\nThree\r\nTwo\r\n");
    EXPECT_EQ(OnTwo->Parent(), Book->Page(2));
    EXPECT_EQ(Book->ActivePage(), "Three");
    EXPECT_TRUE(Three->Visible());
    Book->Pages()->Exchange(0, 2);
    EXPECT_EQ(Book->Pages()->Text(), "Two\r\nThree\r\nZero\r\n");
    EXPECT_EQ(OnTwo->Parent(), Book->Page(0));
    // New captions rename the pages there are, keeping what they hold.
    TStringList Captions;
    Captions.SetText("A\r\nB\r\nC\r\nD\r\n");
    // Four captions for three pages: the existing pages are renamed in place, a fourth is added,
    // and the label stays on page 0.
    Book->SetPages(&Captions);
    EXPECT_EQ(Book->Pages()->Text(), Captions.Text());
    EXPECT_EQ(OnTwo->Parent(), Book->Page(0));
    Captions.SetText("Only\r\n");
    // One caption leaves only page 0, still holding its label. The shown page is gone, so the
    // index becomes 0.
    Book->SetPages(&Captions);
    EXPECT_EQ(Book->Pages()->Text(), "Only\r\n");
    EXPECT_EQ(OnTwo->Parent(), Book->Page(0));
    EXPECT_EQ(Book->PageIndex(), 0);
    Book->Pages()->Add("Second");
    // Two pages are left, so insert position 9 and Page(3) are both out of range; they throw
    // different error classes.
    EXPECT_THROW(Book->Pages()->Insert(9, "x"), EStringListError);
    EXPECT_THROW(Book->Page(3), EListError);
    Book->Pages()->Clear();
    // With no pages left, the index is -1 and the active caption is empty.
    EXPECT_EQ(Book->PageIndex(), -1);
    EXPECT_EQ(Book->ActivePage(), "");
}

TEST(ControlsWin31, NotebookPagesAndTheirControlsRoundTripThroughTheTextForm)
{
    TForm F(nullptr);
    auto *Book = new TNotebook(&F);
    Book->SetName("Notebook1");
    Book->SetParent(&F);
    Book->Pages()->SetText("Intro\r\nPrices\r\n");
    // Page 1 is shown when the form is written, so the reader must restore both the index and each
    // page's visibility.
    Book->SetPageIndex(1);
    auto *Label = new TLabel(&F);
    Label->SetName("Price");
    // The label is owned by the form but parented to page 1, and the reader must put it back on
    // that page.
    Label->SetParent(Book->Page(1));
    std::unique_ptr<TForm> G = ThroughText(F);
    auto *Book2 = static_cast<TNotebook *>(G->FindComponent("Notebook1"));
    ASSERT_NE(Book2, nullptr);
    EXPECT_EQ(Book2->Pages()->Text(), "Intro\r\nPrices\r\n");   // the default page is not kept
    EXPECT_EQ(Book2->PageIndex(), 1);
    EXPECT_EQ(Book2->ActivePage(), "Prices");
    EXPECT_TRUE(Book2->Page(1)->Visible());
    EXPECT_FALSE(Book2->Page(0)->Visible());
    auto *Label2 = static_cast<TControl *>(G->FindComponent("Price"));
    ASSERT_NE(Label2, nullptr);
    EXPECT_EQ(Label2->Parent(), Book2->Page(1));
}

TEST(ControlsWin31, ANotebookPageIndexBeyondItsPagesIsClampedWhenRead)
{
    // PageIndex comes before the pages in the text, so it is read while the notebook has no pages
    // of those two.
    const String Text = "object F: TForm\n  object N: TNotebook\n    PageIndex = 40\n"
                        "    object TPage\n      Caption = 'A'\n    end\n"
                        "    object TPage\n      Caption = 'B'\n    end\n  end\nend\n";
    TBytesStream In(Text.data(), int64_t(Text.size()));
    TMemoryStream Binary;
    ObjectTextToBinary(In, Binary);
    Binary.SetPosition(0);
    TForm F(nullptr);
    ReadComponentFromStream(Binary, &F);
    auto *Book = static_cast<TNotebook *>(F.FindComponent("N"));
    ASSERT_NE(Book, nullptr);
    EXPECT_EQ(Book->PageCount(), 2);
    // Once both pages are read, 40 is clamped to the last page, index 1.
    EXPECT_EQ(Book->PageIndex(), 1);
    EXPECT_EQ(Book->ActivePage(), "B");
}
