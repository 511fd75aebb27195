// The standard and common controls headless: published defaults, form stream round trips, page
// controls with hidden tabs, tree views, buttons and check boxes, and pixels of a grab.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/controls/ComCtrls.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/core/Filer.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>

namespace {

// Each entry is created by name through FindClass, in both the defaults test and the streaming
// test, so each must be registered.
const char *const ControlClasses[] = {
    "TLabel", "TEdit", "TMemo", "TButton", "TCheckBox", "TRadioButton", "TListBox", "TComboBox", "TScrollBar",
    "TGroupBox", "TRadioGroup", "TPanel", "TPaintBox", "TBevel", "TStaticText", "TPageControl", "TTabSheet",
    "TTreeView", "TProgressBar", "TTrackBar", "TStatusBar", "TDCFormFill", "TForm", "TBitBtn", "TSpeedButton",
    "TImage", "TShape", "TTabSet", "THeader", "TNotebook",
};

// Creates a component from its registered class name and returns it in a unique_ptr. The streaming
// test releases that pointer, because the form given as Owner then holds the component.
std::unique_ptr<TComponent> Create(const char *ClassName, TComponent *Owner = nullptr)
{
    return std::unique_ptr<TComponent>(FindClass(ClassName).NewComponent(Owner));
}

} // namespace

TEST(ControlsStd, EveryControlStartsWithTheDefaultsItsPropertiesDeclare)
{
    for (const char *Name : ControlClasses) {
        auto C = Create(Name);
        // What a stream would hold for a fresh control: nothing beyond the place and size.
        for (const TPropInfo &P : C->ClassInfo().Properties) {
            // Checks only ordinal properties that declare a default and would be stored. Each must
            // read back its declared default, so a fresh control writes nothing for them.
            if (P.HasDefault && P.IsOrdinal() && P.IsStored(C.get())) {
                EXPECT_EQ(P.GetOrd(C.get()), P.OrdDefault) << Name << "." << P.Name;
            }
        }
    }
}

TEST(ControlsStd, AFormWithEveryControlStreamsAndReadsBackTheSame)
{
    TForm F(nullptr);
    F.SetName("BannerForm");
    F.SetBounds(213, 510, 496, 143);
    F.SetCaption("Edit Window");
    TPanel *Panel = nullptr;
    int I = 0;
    for (const char *Name : ControlClasses) {
        // The form is the root being written, so it is not created again as a child. Tab sheets
        // are also left out of this loop.
        if (String(Name) == "TForm" || String(Name) == "TTabSheet")
            continue;
        auto *C = static_cast<TControl *>(Create(Name, &F).release());
        // Each name is the class name without its leading T plus 1, so TLabel becomes Label1. The
        // FindComponent calls below depend on this.
        C->SetName(String(Name).substr(1) + "1");
        C->SetParent(&F);
        // Staggers Left by 4 pixels per control, so positions differ between components and are
        // compared after reading back.
        C->SetLeft(4 * I++);
        if (auto *P = dynamic_cast<TPanel *>(C))
            Panel = P;
    }
    auto *L = static_cast<TLabel *>(F.FindComponent("Label1"));
    L->SetCaption("Hello");
    L->SetTransparent(true);
    // Moving the label into the panel checks that the stream keeps a parent other than the form.
    L->SetParent(Panel);
    static_cast<TEdit *>(F.FindComponent("Edit1"))->SetText("typed");
    static_cast<TMemo *>(F.FindComponent("Memo1"))->Lines()->SetText("one\r\ntwo\r\n");
    static_cast<TCheckBox *>(F.FindComponent("CheckBox1"))->SetChecked(true);
    auto *Group = static_cast<TRadioGroup *>(F.FindComponent("RadioGroup1"));
    Group->Items()->SetText("a\r\nb\r\n");
    Group->SetItemIndex(1);
    static_cast<TComboBox *>(F.FindComponent("ComboBox1"))->Items()->SetText("x\r\ny\r\n");
    static_cast<TTrackBar *>(F.FindComponent("TrackBar1"))->SetPosition(3);
    static_cast<TPanel *>(Panel)->SetBevelOuter(bvLowered);
    Panel->SetColor(clRed);

    // The writer and the reader sit in their own blocks, so each is gone before the stream is
    // rewound or compared.
    TMemoryStream S;
    {
        TWriter W(S);
        W.WriteRootComponent(&F);
    }
    S.SetPosition(0);
    TForm G(nullptr);
    {
        TReader R(S);
        R.ReadRootComponent(&G);
    }
    ASSERT_EQ(G.ComponentCount(), F.ComponentCount());
    for (int K = 0; K < F.ComponentCount(); ++K) {
        TComponent *A = F.Components(K), *B = G.FindComponent(A->Name());
        ASSERT_NE(B, nullptr) << A->Name();
        EXPECT_EQ(A->ClassName(), B->ClassName());
        // Every property that is neither a class nor an event is compared by its text form,
        // covering all simple published values at once.
        for (const TPropInfo &P : A->ClassInfo().Properties)
            if (P.Kind != pkClass && P.Kind != pkEvent) {
                EXPECT_EQ(GetPropText(A, P.Name), GetPropText(B, P.Name)) << A->Name() << "." << P.Name;
            }
    }
    auto *L2 = static_cast<TLabel *>(G.FindComponent("Label1"));
    EXPECT_EQ(L2->Parent(), G.FindComponent("Panel1"));
    EXPECT_EQ(static_cast<TMemo *>(G.FindComponent("Memo1"))->Lines()->Count(), 2);
    EXPECT_EQ(static_cast<TRadioGroup *>(G.FindComponent("RadioGroup1"))->ButtonCount(), 2);
    EXPECT_EQ(static_cast<TRadioGroup *>(G.FindComponent("RadioGroup1"))->ItemIndex(), 1);
    EXPECT_EQ(static_cast<TComboBox *>(G.FindComponent("ComboBox1"))->Items()->Get(1), "y");
    EXPECT_EQ(G.Caption(), "Edit Window");
    EXPECT_EQ(G.Width(), 496);
}

TEST(ControlsStd, PageControlShowsOnlyVisibleTabsButAnyPageCanBeActive)
{
    TForm F(nullptr);
    TPageControl P(&F);
    P.SetParent(&F);
    P.SetBounds(0, 0, 385, 234);
    TTabSheet *Pages[3];
    const char *Captions[] = {"How To", "SponsorPage", "Banner"};
    for (int I = 0; I < 3; ++I) {
        Pages[I] = new TTabSheet(&F);
        Pages[I]->SetPageControl(&P);
        Pages[I]->SetCaption(Captions[I]);
    }
    // Hiding the middle page's tab leaves two tabs, and tab index 1 then belongs to the third
    // page, Banner.
    Pages[1]->SetTabVisible(false);
    F.Show();
    auto *Bar = P.Widget()->findChild<QTabBar *>();
    ASSERT_NE(Bar, nullptr);
    EXPECT_EQ(Bar->count(), 2);
    EXPECT_EQ(Bar->tabText(1), "Banner");
    EXPECT_EQ(P.ActivePage(), Pages[0]);
    // A page whose tab is hidden can still become the active page, showing its widget and hiding
    // the previous one.
    P.SetActivePage(Pages[1]);
    EXPECT_TRUE(Pages[1]->Widget()->isVisible());
    EXPECT_FALSE(Pages[0]->Widget()->isVisible());
    // Clicking a tab asks OnChanging, then changes the page and tells OnChange.
    int Changes = 0;
    P.OnChange = TNotifyEvent(nullptr, [&](TObject *) { ++Changes; });
    // Clicks the centre of tab 0 on the bar itself, which brings the first page back and fires
    // OnChange once.
    const QPoint Tab = Bar->tabRect(0).center();
    QMouseEvent Press(QEvent::MouseButtonPress, Tab, Bar->mapToGlobal(Tab), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(Bar, &Press);
    EXPECT_EQ(P.ActivePage(), Pages[0]);
    EXPECT_EQ(Changes, 1);
    // With every tab hidden the page fills the control.
    Pages[0]->SetTabVisible(false);
    Pages[2]->SetTabVisible(false);
    EXPECT_EQ(Pages[0]->BoundsRect(), Bounds(0, 0, 385, 234));
    // Pages[1], whose tab is hidden, is still returned as the page after Pages[0] by this call.
    EXPECT_EQ(P.FindNextPage(Pages[0], true, false), Pages[1]);
    // Deleting a page removes it from the control, leaving two pages and some page still active.
    delete Pages[0];
    EXPECT_EQ(P.PageCount(), 2);
    EXPECT_NE(P.ActivePage(), nullptr);
}

TEST(ControlsStd, TreeViewNodesCarryDataAndTheNeighbourIsSelectedAfterADeletion)
{
    TForm F(nullptr);
    TTreeView T(&F);
    T.SetParent(&F);
    F.Show();
    int A = 1, B = 2, C = 3;
    std::vector<String> Changes;
    std::vector<void *> Deleted;
    // Logs each selection change by node text, with "-" when the selection becomes empty.
    T.OnChange = TTVChangedEvent(nullptr, [&](TObject *, TTreeNode *N) { Changes.push_back(N ? N->Text() : "-"); });
    T.OnDeletion = TTVChangedEvent(nullptr, [&](TObject *, TTreeNode *N) { Deleted.push_back(N->Data()); });
    TTreeNode *N1 = T.Items()->AddObject(nullptr, "One", &A);
    TTreeNode *N3 = T.Items()->AddObject(nullptr, "Three", &C);
    // InsertObject places the new node before N3, so the order becomes One, Two, Three.
    TTreeNode *N2 = T.Items()->InsertObject(N3, "Two", &B);
    ASSERT_EQ(T.Items()->Count(), 3);
    EXPECT_EQ(T.Items()->Item(1), N2);
    EXPECT_EQ(N2->Index(), 1);
    EXPECT_EQ(N1->GetNextSibling(), N2);
    EXPECT_EQ(T.Items()->Item(2)->Data(), &C);
    Changes.clear();
    // Selecting N2 fires OnChange exactly once.
    N2->SetSelected(true);
    EXPECT_EQ(T.Selected(), N2);
    EXPECT_EQ(Changes, std::vector<String>{"Two"});
    // Deleting the selected node reports its data through OnDeletion. The selection then moves to
    // a neighbour, which is the second OnChange.
    N2->Delete();
    EXPECT_EQ(Deleted, std::vector<void *>{&B});
    ASSERT_NE(T.Selected(), nullptr);
    EXPECT_TRUE(T.Selected() == N1 || T.Selected() == N3);
    EXPECT_EQ(Changes.size(), 2u);
    // Clearing deletes the two remaining nodes with one OnDeletion each, making three in all, and
    // leaves nothing selected.
    T.Items()->Clear();
    EXPECT_EQ(T.Items()->Count(), 0);
    EXPECT_EQ(T.Selected(), nullptr);
    EXPECT_EQ(Deleted.size(), 3u);
}

TEST(ControlsStd, TreeViewLabelsAreEditedInPlaceThroughTheEditingEvents)
{
    TForm F(nullptr);
    F.SetClientSize(200, 150);
    TTreeView T(&F);
    T.SetParent(&F);
    T.SetBounds(0, 0, 185, 121);
    F.Show();
    TTreeNode *N = T.Items()->Add(nullptr, "New Frame");
    bool Allow = true;
    // OnEditing decides through Allow whether an edit may start. OnEdited may change the text
    // before it is stored, here by appending a mark.
    T.OnEditing = TTVEditingEvent(nullptr, [&](TObject *, TTreeNode *, bool &A) { A = Allow; });
    T.OnEdited = TTVEditedEvent(nullptr, [&](TObject *, TTreeNode *, String &S) { S += "!"; });
    // EditText opens a line edit as a child of the tree widget, which the test finds and types
    // into.
    ASSERT_TRUE(N->EditText());
    auto *Editor = T.Widget()->findChild<QLineEdit *>();
    ASSERT_NE(Editor, nullptr);
    Editor->setText("Intro");
    // EndEdit(false) commits, so the typed Intro passes through OnEdited and becomes Intro!.
    N->EndEdit(false);
    EXPECT_FALSE(T.IsEditing());
    EXPECT_EQ(N->Text(), "Intro!");
    // Cancelled editing keeps the label; a refusing OnEditing or a read-only tree opens nothing.
    ASSERT_TRUE(N->EditText());
    T.Widget()->findChild<QLineEdit *>()->setText("Other");
    // EndEdit(true) cancels, so the typed text is dropped.
    N->EndEdit(true);
    EXPECT_EQ(N->Text(), "Intro!");
    Allow = false;
    EXPECT_FALSE(N->EditText());
    Allow = true;
    T.SetReadOnly(true);
    EXPECT_FALSE(N->EditText());
}

TEST(ControlsStd, ButtonsCheckBoxesAndRadioButtonsClickAsClassicControlsDo)
{
    TForm F(nullptr);
    auto *OK = new TButton(&F);
    OK->SetParent(&F);
    OK->SetDefault(true);
    OK->SetModalResult(mrOk);
    int Clicks = 0;
    OK->OnClick = TNotifyEvent(nullptr, [&](TObject *) { ++Clicks; });
    auto *Edit = new TEdit(&F);
    Edit->SetParent(&F);
    F.Show();
    // Enter in the edit clicks the default button, which hands its modal result to the form.
    QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(Edit->Widget(), &Enter);
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(F.ModalResult(), mrOk);

    auto *Check = new TCheckBox(&F);
    Check->SetParent(&F);
    int CheckClicks = 0;
    Check->OnClick = TNotifyEvent(nullptr, [&](TObject *) { ++CheckClicks; });
    // OnClick fires when SetChecked changes the state. Setting true again is no change and fires
    // nothing.
    Check->SetChecked(true);
    EXPECT_EQ(CheckClicks, 1);
    Check->SetChecked(true);
    EXPECT_EQ(CheckClicks, 1);

    auto *R1 = new TRadioButton(&F), *R2 = new TRadioButton(&F);
    R1->SetParent(&F);
    R2->SetParent(&F);
    R1->SetChecked(true);
    // Both radio buttons share the form as parent, so checking R2 unchecks R1.
    R2->SetChecked(true);
    EXPECT_FALSE(R1->Checked());

    int Changes = 0;
    Edit->OnChange = TNotifyEvent(nullptr, [&](TObject *) { ++Changes; });
    // Setting the text in code fires OnChange once.
    Edit->SetText("abc");
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Edit->Text(), "abc");
}

TEST(ControlsStd, APanelDrawsItsColourAndRaisedBevelInAGrab)
{
    TForm F(nullptr);
    F.SetClientSize(60, 40);
    F.SetColor(clWhite);
    auto *P = new TPanel(&F);
    P->SetParent(&F);
    P->SetBounds(10, 10, 30, 20);
    P->SetColor(clRed);
    P->SetCaption("");
    auto *B = new TBevel(&F);
    B->SetParent(&F);
    B->SetBounds(45, 5, 10, 10);
    F.Show();
    // GetFormImage grabs the client area, which is 60 by 40 here.
    TBitmap Image;
    F.GetFormImage(Image);
    ASSERT_EQ(Image.Width(), 60);
    ASSERT_EQ(Image.Height(), 40);
    EXPECT_EQ(Image.PixelColor(2, 2), clWhite);
    // The panel spans 10..39 by 10..29. So 25, 20 is inside its face, and 10, 10 and 39, 29 are
    // its opposite corners.
    EXPECT_EQ(Image.PixelColor(25, 20), clRed);
    EXPECT_EQ(Image.PixelColor(10, 10), ColorToRGB(clBtnHighlight)); // raised: light top-left
    EXPECT_EQ(Image.PixelColor(39, 29), ColorToRGB(clBtnShadow));   // and dark bottom-right
    // 45, 5 is the bevel's top-left corner.
    EXPECT_EQ(Image.PixelColor(45, 5), ColorToRGB(clBtnShadow));    // lowered bevel box
}

TEST(ControlsStd, FontsComeFromTheParentUntilAControlGetsItsOwn)
{
    TForm F(nullptr);
    auto *P = new TPanel(&F);
    P->SetParent(&F);
    auto *L = new TLabel(&F);
    L->SetParent(P);
    F.Font()->SetName("Arial");
    F.Font()->SetHeight(-14);
    // The label's parent is the panel, whose font comes from the form, so the form's font reaches
    // the label through two levels.
    EXPECT_EQ(L->Font()->Name(), "Arial");
    EXPECT_TRUE(L->ParentFont());
    // While the font is inherited it is not written to a stream.
    EXPECT_FALSE(L->IsFontStored());
    // Changing any part of its own font turns ParentFont off.
    L->Font()->SetColor(clRed);
    EXPECT_FALSE(L->ParentFont());
    F.Font()->SetHeight(-20);
    EXPECT_EQ(L->Font()->Height(), -14); // its own font now
    EXPECT_EQ(P->Font()->Height(), -20);
    // Turning ParentFont back on takes the parent's current font again, now height -20.
    L->SetParentFont(true);
    EXPECT_EQ(L->Font()->Height(), -20);
    // GetPropText accepts a dotted path into a class property.
    EXPECT_EQ(GetPropText(P, "Font.Name"), "Arial");
}

TEST(ControlsStd, PaintBoxAndGradientDrawThroughTheCanvasIntoAGrab)
{
    TForm F(nullptr);
    F.SetClientSize(40, 30);
    auto *Fill = new TDCFormFill(&F);
    Fill->SetParent(&F);
    Fill->SetStartColor(clBlack);
    Fill->SetEndColor(clWhite);
    // With two bands over the 30-pixel client height, the top half is black and the bottom half
    // white.
    Fill->SetSteps(2);
    auto *Box = new TPaintBox(&F);
    Box->SetParent(&F);
    Box->SetBounds(30, 0, 10, 10);
    // The box's canvas starts at its own top-left, so this fill covers 30..39 by 0..9 of the form.
    Box->OnPaint = TNotifyEvent(nullptr, [&](TObject *) {
        Box->Canvas()->Brush()->SetColor(clLime);
        Box->Canvas()->FillRect(Bounds(0, 0, 10, 10));
    });
    F.Show();
    EXPECT_EQ(Fill->BoundsRect(), Bounds(0, 0, 40, 30)); // fills the client area
    TBitmap Image;
    F.GetFormImage(Image);
    EXPECT_EQ(Image.PixelColor(5, 5), clBlack);
    EXPECT_EQ(Image.PixelColor(5, 25), clWhite);
    EXPECT_EQ(Image.PixelColor(35, 5), clLime);
    // Band 1 of 3 lies halfway between black and white. The test expects 127 per channel, half of
    // 255 rounded down.
    EXPECT_EQ(TDCFormFill::BandColor(clBlack, clWhite, 1, 3), RGB(127, 127, 127));
}
