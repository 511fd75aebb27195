// Input at the edge: mouse events inside the scrolling parts of lists, memos and trees become the
// control's messages (and a designer can take them), right clicks open popup menus, hints show as
// tooltips, and a form with KeyPreview sees its controls' keys first.
#include "platform/controls/ComCtrls.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QToolTip>

namespace {

// Returns the widget that receives mouse events inside a list, memo or tree, which is the viewport
// of its scroll area. A control whose widget is not a QAbstractScrollArea gives nullptr, and the
// first test asserts against that.
QWidget *Viewport(TWinControl *C)
{
    auto *Area = qobject_cast<QAbstractScrollArea *>(C->Widget());
    return Area ? Area->viewport() : nullptr;
}

// Sends a synchronous press at P in W's coordinates, with the matching screen point. Button is
// both the event's button and the only held button.
void Press(QWidget *W, QPoint P, Qt::MouseButton Button = Qt::LeftButton)
{
    QMouseEvent E(QEvent::MouseButtonPress, P, W->mapToGlobal(P), Button, Button, Qt::NoModifier);
    QApplication::sendEvent(W, &E);
}

// A designer that takes every mouse message and remembers where it was.
class TTakingDesigner : public TDesignerHook {
public:
    // Claims every message from WM_MOUSEMOVE through WM_MBUTTONDBLCLK by returning true, so the
    // control never handles them. Only left-button downs are recorded: the sender, and the point
    // unpacked from LParam as signed low word X and high word Y.
    bool IsDesignMsg(TControl *Sender, TMessage &M) override
    {
        if (M.Msg == WM_LBUTTONDOWN) {
            Seen.push_back(Sender);
            Where = {LoWordSigned(M.LParam), HiWordSigned(M.LParam)};
        }
        return M.Msg >= WM_MOUSEMOVE && M.Msg <= WM_MBUTTONDBLCLK;
    }
    std::vector<TControl *> Seen;
    TPoint Where;
};

// Counts calls to Popup and keeps the screen point instead of opening a real menu.
class TRecordingPopup : public TPopupMenu {
public:
    using TPopupMenu::TPopupMenu;
    void Popup(int X, int Y) override
    {
        ++Shown;
        At = {X, Y};
    }
    int Shown = 0;
    TPoint At;
};

} // namespace

TEST(ControlsInput, MouseInsideAViewportReachesTheControlInItsOwnCoordinates)
{
    TForm F(nullptr);
    F.SetClientSize(300, 200);
    auto *List = new TListBox(&F);
    auto *Memo = new TMemo(&F);
    auto *Tree = new TTreeView(&F);
    TWinControl *Controls[] = {List, Memo, Tree};
    int I = 0;
    for (TWinControl *C : Controls) {
        C->SetParent(&F);
        // Places the three controls side by side at x 0, 100 and 200, each 90 by 120, so none
        // overlaps another.
        C->SetBounds(I++ * 100, 0, 90, 120);
    }
    List->Items()->SetText("one\r\ntwo\r\nthree\r\n");
    F.Show();
    const QPoint InView(10, 20);
    for (TWinControl *C : Controls) {
        QWidget *V = Viewport(C);
        ASSERT_NE(V, nullptr) << C->ClassName();
        std::vector<TPoint> Downs;
        // This handler is replaced on each pass, so Downs only collects presses for the current
        // control.
        C->OnMouseDown = TMouseEvent(nullptr, [&](TObject *, TMouseButton, TShiftState, int X, int Y) {
            Downs.push_back({X, Y});
        });
        Press(V, InView);
        // The expected point is the press translated from the viewport into the control's own
        // widget, not the raw viewport point. Any frame between the two shifts it.
        const QPoint Expected = V->mapTo(C->Widget(), InView);
        ASSERT_EQ(Downs.size(), 1u) << C->ClassName();
        EXPECT_EQ(Downs[0], (TPoint{Expected.x(), Expected.y()})) << C->ClassName();
    }
    // The list itself still handled the click: the item under the mouse is selected.
    const int Row = static_cast<QListWidget *>(List->Widget())->indexAt(InView).row();
    // Row comes from indexAt with the same viewport point the press used, so a match shows the
    // list's own handling selected the row under the mouse.
    EXPECT_EQ(List->ItemIndex(), Row);
    EXPECT_GE(Row, 0);

    // While designed, the designer takes the click and the list does not see it.
    TTakingDesigner Designer;
    F.SetDesigner(&Designer);
    F.SetDesigning(true);
    // Clearing the selection first means a later -1 shows the designed click selected nothing.
    List->SetItemIndex(-1);
    Press(Viewport(List), InView);
    ASSERT_EQ(Designer.Seen.size(), 1u);
    EXPECT_EQ(Designer.Seen[0], List);
    EXPECT_EQ(List->ItemIndex(), -1);
    F.SetDesigning(false);
    F.SetDesigner(nullptr);
}

TEST(ControlsInput, ADesignedRadioGroupTakesTheMouseOverItsButtons)
{
    TForm F(nullptr);
    auto *Group = new TRadioGroup(&F);
    Group->SetParent(&F);
    Group->SetBounds(10, 10, 120, 80);
    Group->Items()->SetText("a\r\nb\r\n");
    F.Show();
    TTakingDesigner Designer;
    F.SetDesigner(&Designer);
    F.SetDesigning(true);
    // The press goes to the second radio button's own widget, yet the designer is handed the group
    // as sender.
    TRadioButton *B = Group->Buttons(1);
    Press(B->Widget(), {3, 4});
    ASSERT_EQ(Designer.Seen.size(), 1u);
    EXPECT_EQ(Designer.Seen[0], Group);
    // The point arrives in the group's coordinates: the button's offset inside the group plus the
    // 3, 4 pressed inside the button.
    EXPECT_EQ(Designer.Where, (TPoint{B->Left() + 3, B->Top() + 4}));
    EXPECT_EQ(Group->ItemIndex(), -1);
    F.SetDesigning(false);
    F.SetDesigner(nullptr);
    // Once designing is off, a full press and release on the same button selects its item.
    Press(B->Widget(), {3, 4});
    QMouseEvent Up(QEvent::MouseButtonRelease, QPointF(3, 4), B->Widget()->mapToGlobal(QPointF(3, 4)), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(B->Widget(), &Up);
    EXPECT_EQ(Group->ItemIndex(), 1);
}

TEST(ControlsInput, ARightClickOpensThePopupMenuOfTheControlUnderTheMouse)
{
    TForm F(nullptr);
    F.SetClientSize(200, 100);
    auto *FormMenu = new TRecordingPopup(&F);
    auto *ListMenu = new TRecordingPopup(&F);
    F.SetPopupMenu(FormMenu);
    auto *List = new TListBox(&F);
    List->SetParent(&F);
    List->SetBounds(0, 0, 80, 80);
    List->SetPopupMenu(ListMenu);
    auto *Label = new TLabel(&F);
    Label->SetParent(&F);
    Label->SetBounds(100, 10, 50, 20);
    F.Show();
    auto Context = [](QWidget *W, QPoint P) {
        QContextMenuEvent E(QContextMenuEvent::Mouse, P, W->mapToGlobal(P));
        QApplication::sendEvent(W, &E);
    };
    // The list's own menu wins, recording the list as PopupComponent and the viewport point mapped
    // to the screen.
    Context(Viewport(List), {5, 5});
    EXPECT_EQ(ListMenu->Shown, 1);
    EXPECT_EQ(ListMenu->PopupComponent, List);
    const QPoint Global = Viewport(List)->mapToGlobal(QPoint(5, 5));
    EXPECT_EQ(ListMenu->At, (TPoint{Global.x(), Global.y()}));
    // A label without a menu of its own: its form's menu.
    Context(F.ClientWidget(), {110, 15});
    EXPECT_EQ(FormMenu->Shown, 1);
    EXPECT_EQ(FormMenu->PopupComponent, &F);
    // With AutoPopup off a right click no longer shows the menu, so the count stays at 1.
    FormMenu->SetAutoPopup(false);
    Context(F.ClientWidget(), {110, 15});
    EXPECT_EQ(FormMenu->Shown, 1);
}

TEST(ControlsInput, HintsShowTheirShortPartOnlyWhereShowHintIsOn)
{
    TForm F(nullptr);
    F.SetClientSize(200, 100);
    F.SetHint("Form hint");
    auto *Label = new TLabel(&F);
    Label->SetParent(&F);
    Label->SetBounds(10, 10, 50, 20);
    Label->SetHint("Frame delay|Milliseconds the frame is shown");
    auto *Quiet = new TLabel(&F);
    Quiet->SetParent(&F);
    Quiet->SetBounds(100, 10, 50, 20);
    F.Show();
    // Returns the tooltip text only when the form's client widget accepted the help event, and an
    // empty string otherwise.
    auto Hover = [&](QPoint P) {
        QHelpEvent E(QEvent::ToolTip, P, F.ClientWidget()->mapToGlobal(P));
        QApplication::sendEvent(F.ClientWidget(), &E);
        return E.isAccepted() ? QToolTip::text().toStdString() : String();
    };
    EXPECT_EQ(Hover({20, 20}), "");          // ShowHint off
    F.SetShowHint(true);                      // passes to both labels through ParentShowHint
    // Only the part of the hint before the bar is shown.
    EXPECT_EQ(Hover({20, 20}), "Frame delay");
    EXPECT_EQ(Hover({110, 20}), "Form hint"); // no hint of its own: the parent's
    // Turning ShowHint off on this label alone silences it, even though the form's ShowHint is
    // still on.
    Quiet->SetShowHint(false);
    EXPECT_EQ(Hover({110, 20}), "");
}

TEST(ControlsInput, AFormWithKeyPreviewSeesKeysFirstAndCanTakeThem)
{
    TForm F(nullptr);
    auto *Edit = new TEdit(&F);
    Edit->SetParent(&F);
    F.Show();
    std::vector<String> Order;
    F.OnKeyDown = TKeyEvent(nullptr, [&](TObject *, uint16_t &Key, TShiftState) {
        Order.push_back("form");
        // VK_F1 + 4 is F5. The form zeroes that key, so the edit's handler never runs for it, as
        // the last press shows.
        if (Key == VK_F1 + 4)
            Key = 0;
    });
    Edit->OnKeyDown = TKeyEvent(nullptr, [&](TObject *, uint16_t &, TShiftState) { Order.push_back("edit"); });
    auto Key = [&](int K) {
        QKeyEvent E(QEvent::KeyPress, K, Qt::NoModifier);
        QApplication::sendEvent(Edit->Widget(), &E);
    };
    // KeyPreview starts off, so only the edit hears F4.
    Key(Qt::Key_F4);
    EXPECT_EQ(Order, std::vector<String>{"edit"});
    F.SetKeyPreview(true);
    Order.clear();
    Key(Qt::Key_F4);
    EXPECT_EQ(Order, (std::vector<String>{"form", "edit"}));
    Order.clear();
    Key(Qt::Key_F5);
    EXPECT_EQ(Order, std::vector<String>{"form"});
}
