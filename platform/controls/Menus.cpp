/*
 * Keeps menu items as a tree of components under an invisible root item owned by each menu, and
 * turns that tree into Qt menus. Property setters call Changed, which climbs to the root and tells
 * its menu. A main menu then rebuilds its bar once per event loop pass, while a popup menu builds
 * a fresh QMenu each time it is shown. Triggered Qt actions call back into Click. A static area,
 * set through TPopupNoReplayScope, lets a popup ignore the closing press on its own button.
 */
#include "Menus.h"
#include "MenusNoReplay.h"

#include "ControlsQt.h"
#include "Messages.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <map>

#include <algorithm>

TShortCut ShortCut(uint16_t Key, TShiftState Shift)
{
    // Only the low byte of Key is kept and modifiers go in the top bits: 'S' (0x53) with Ctrl
    // gives 0x4053.
    TShortCut S = Key & 0xFF;
    if (Shift.Contains(ssShift))
        S |= scShift;
    if (Shift.Contains(ssCtrl))
        S |= scCtrl;
    if (Shift.Contains(ssAlt))
        S |= scAlt;
    return S;
}

namespace {

QKeySequence KeySequenceOf(TShortCut S)
{
    if (S == 0)
        return {};
    const int Key = S & 0xFF;
    int Q = 0;
    // Only letters, digits, F1 to F12, Delete and Insert map to Qt keys; any other code, or 0,
    // gives an empty sequence, so the item shows no shortcut.
    if (Key >= 'A' && Key <= 'Z')
        Q = Qt::Key_A + (Key - 'A');
    else if (Key >= '0' && Key <= '9')
        Q = Qt::Key_0 + (Key - '0');
    else if (Key >= VK_F1 && Key <= VK_F12)
        Q = Qt::Key_F1 + (Key - VK_F1);
    else if (Key == VK_DELETE)
        Q = Qt::Key_Delete;
    else if (Key == VK_INSERT)
        Q = Qt::Key_Insert;
    else
        return {};
    if (S & scShift)
        Q |= Qt::SHIFT;
    if (S & scCtrl)
        Q |= Qt::CTRL;
    if (S & scAlt)
        Q |= Qt::ALT;
    return QKeySequence(Q);
}

String StripAmpersands(std::string_view S)
{
    String R;
    for (size_t I = 0; I < S.size(); ++I) {
        // An '&' is dropped and the next character kept as it is, so "&&" becomes "&" and "Save
        // &As" becomes "Save As"; a trailing '&' stays.
        if (S[I] == '&' && I + 1 < S.size())
            ++I;
        R += S[I];
    }
    return R;
}

} // namespace

// ---- TMenuItem --------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TMenuItem, P)
{
    P.Boolean("AutoCheck", &TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck, false);
    P.String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
    P.Boolean("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, false);
    P.Boolean("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, true);
    P.Integer("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex, 0);
    P.String("Hint", &TMenuItem::Hint, &TMenuItem::SetHint);
    P.Boolean("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem, false);
    P.Integer("ShortCut", &TMenuItem::ShortCutKey, &TMenuItem::SetShortCutKey, 0);
    P.Boolean("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, true);
    P.Event("OnClick", &TMenuItem::OnClick, &TMenuItem::OnClick);
}

TMenuItem::TMenuItem(TComponent *AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem()
{
    // Marks csDestroying first, so the Remove calls below do not make Changed notify the menu for
    // every child.
    Destroying();
    // Children still attached here are freed with their parent; TMenu's destructor detaches its
    // top-level items first, so its root frees none of them.
    while (!FItems.empty()) {
        TMenuItem *Item = FItems.back();
        Remove(Item);
        delete Item;
    }
    if (FParent)
        FParent->Remove(this);
}

// Only the root item carries FMenu, so the walk climbs to it; an item outside any menu, or one
// being destroyed, notifies nothing.
void TMenuItem::Changed()
{
    if (ComponentState().Contains(csDestroying))
        return;
    TMenuItem *Root = this;
    while (Root->FParent)
        Root = Root->FParent;
    if (Root->FMenu)
        Root->FMenu->MenuChanged();
}

void TMenuItem::SetCaption(const String &Value)
{
    FCaption = Value;
    Changed();
}

void TMenuItem::SetChecked(bool Value)
{
    if (FChecked == Value)
        return;
    FChecked = Value;
    // A checked radio item unchecks the others of its group.
    if (Value && FRadioItem && FParent)
        for (TMenuItem *Other : FParent->FItems)
            if (Other != this && Other->FRadioItem && Other->FGroupIndex == FGroupIndex)
                Other->FChecked = false;
    // One Changed covers the siblings too, because their FChecked is written directly and the Qt
    // menus are built from the whole tree.
    Changed();
}

void TMenuItem::SetEnabled(bool Value)
{
    FEnabled = Value;
    Changed();
}

void TMenuItem::SetVisible(bool Value)
{
    FVisible = Value;
    Changed();
}

void TMenuItem::SetRadioItem(bool Value)
{
    FRadioItem = Value;
    Changed();
}

void TMenuItem::SetGroupIndex(int Value)
{
    FGroupIndex = Value;
    Changed();
}

void TMenuItem::SetShortCutKey(TShortCut Value)
{
    FShortCut = Value;
    Changed();
}

TMenuItem *TMenuItem::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FItems[size_t(Index)];
}

int TMenuItem::MenuIndex() const
{
    // -1 for the root and for detached items.
    if (!FParent)
        return -1;
    const auto &L = FParent->FItems;
    return int(std::find(L.begin(), L.end(), this) - L.begin());
}

void TMenuItem::Add(TMenuItem *Item)
{
    Insert(Count(), Item);
}

void TMenuItem::Insert(int Index, TMenuItem *Item)
{
    // An item may have one parent only; Index is clamped, so -5 inserts first and any value past
    // Count appends.
    if (Item->FParent)
        throw EInvalidOperation("Menu inserted twice");
    Index = std::clamp(Index, 0, Count());
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
    Changed();
}

void TMenuItem::Remove(TMenuItem *Item)
{
    auto It = std::find(FItems.begin(), FItems.end(), Item);
    if (It == FItems.end())
        return;
    FItems.erase(It);
    Item->FParent = nullptr;
    Changed();
}

void TMenuItem::Delete(int Index)
{
    // Delete only detaches the item and does not free it, unlike Clear.
    TMenuItem *Item = Items(Index);
    Remove(Item);
}

void TMenuItem::Clear()
{
    while (!FItems.empty()) {
        TMenuItem *Item = FItems.back();
        Remove(Item);
        delete Item;
    }
}

void TMenuItem::Click()
{
    // A disabled item ignores clicks entirely: neither auto-check nor OnClick runs.
    if (!FEnabled)
        return;
    if (FAutoCheck)
        SetChecked(!FChecked);
    OnClick(this);
}

TComponent *TMenuItem::GetParentComponent() const
{
    // Items directly under a menu's root report the menu itself, so streams nest them inside the
    // menu and not inside the invisible root.
    if (FParent && FParent->FMenu)
        return FParent->FMenu;
    return FParent;
}

void TMenuItem::SetParentComponent(TComponent *Value)
{
    if (FParent)
        FParent->Remove(this);
    // A menu takes the item under its root item.
    if (auto *M = dynamic_cast<TMenu *>(Value))
        M->Items()->Add(this);
    else if (auto *I = dynamic_cast<TMenuItem *>(Value))
        I->Add(this);
}

void TMenuItem::GetChildren(const TGetChildProc &Proc, TComponent *Root)
{
    for (TMenuItem *Item : FItems)
        Proc(Item);
}

// Hidden items are skipped and "-" captions become separators. Items with children become submenus
// filled recursively and get no triggered handler; leaves call Click when triggered.
void TMenuItem::FillMenu(QMenu *Menu)
{
    std::map<int, QActionGroup *> Groups;
    for (TMenuItem *Item : FItems) {
        if (!Item->FVisible)
            continue;
        if (Item->IsLine()) {
            Menu->addSeparator();
            continue;
        }
        QAction *A;
        if (Item->Count() > 0) {
            QMenu *Sub = Menu->addMenu(QStr(Item->FCaption));
            Item->FillMenu(Sub);
            A = Sub->menuAction();
        } else {
            A = Menu->addAction(QStr(Item->FCaption));
            QObject::connect(A, &QAction::triggered, [Item] { Item->Click(); });
        }
        A->setEnabled(Item->FEnabled);
        A->setShortcut(KeySequenceOf(Item->FShortCut));
        // Made checkable only when checked, auto-check or radio, so a plain item shows no check
        // mark.
        if (Item->FChecked || Item->FAutoCheck || Item->FRadioItem) {
            A->setCheckable(true);
            A->setChecked(Item->FChecked);
        }
    }
}

// ---- TMenu ---------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TMenu, P) {}

// The root has no owner and is freed by this menu; its FMenu is what Changed looks for.
TMenu::TMenu(TComponent *AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr))
{
    FItems->FMenu = this;
}

TMenu::~TMenu()
{
    Destroying();
    // The items are owned by the form; here they only leave the tree.
    std::vector<TMenuItem *> Children = FItems->FItems;
    for (TMenuItem *Item : Children)
        FItems->Remove(Item);
    FItems->FMenu = nullptr;
    delete FItems;
}

void TMenu::GetChildren(const TGetChildProc &Proc, TComponent *Root)
{
    FItems->GetChildren(Proc, Root);
}

TMenuItem *TMenu::FindItem(std::string_view Caption) const
{
    // std::function lets the lambda call itself; each child is tested before its subtree is
    // searched, so the first match in item order wins.
    std::function<TMenuItem *(TMenuItem *)> Find = [&](TMenuItem *Item) -> TMenuItem * {
        for (int I = 0; I < Item->Count(); ++I) {
            TMenuItem *C = Item->Items(I);
            if (StripAmpersands(C->Caption()) == Caption)
                return C;
            if (TMenuItem *Deep = Find(C))
                return Deep;
        }
        return nullptr;
    };
    return Find(FItems);
}

// ---- TMainMenu -----------------------------------------------------------------------------------

PLAKORA_PUBLISH(TMainMenu, P) {}

TMainMenu::TMainMenu(TComponent *AOwner) : TMenu(AOwner) {}

TMainMenu::~TMainMenu()
{
    if (FBar) {
        // The destroyed connection is cut first, so deleting the bar does not run the handler that
        // clears FBar.
        QObject::disconnect(FBar, nullptr, nullptr, nullptr);
        delete FBar;
    }
}

QMenuBar *TMainMenu::CreateMenuBar(QWidget *Parent)
{
    if (FBar) {
        QObject::disconnect(FBar, nullptr, nullptr, nullptr);
        delete FBar;
    }
    FBar = new QMenuBar(Parent);
    // If the parent widget deletes the bar, FBar becomes null, and later rebuilds and the
    // destructor skip it.
    QObject::connect(FBar, &QObject::destroyed, [this] { FBar = nullptr; });
    RebuildBar();
    return FBar;
}

void TMainMenu::MenuChanged()
{
    // Rebuilt from the event loop: a click handler may change the very item being triggered.
    if (!FBar || FRebuildPending)
        return;
    // The flag merges every change made before the event loop runs into one rebuild; the timer
    // uses FBar as its context, so it is dropped if the bar is deleted first.
    FRebuildPending = true;
    QTimer::singleShot(0, FBar, [this] {
        FRebuildPending = false;
        RebuildBar();
    });
}

void TMainMenu::RebuildBar()
{
    if (!FBar)
        return;
    // The bar is emptied and refilled: each visible top-level item becomes a menu whose action is
    // disabled when the item is.
    FBar->clear();
    for (int I = 0; I < Items()->Count(); ++I) {
        TMenuItem *Item = Items()->Items(I);
        if (!Item->Visible())
            continue;
        QMenu *M = FBar->addMenu(QStr(Item->Caption()));
        M->menuAction()->setEnabled(Item->Enabled());
        Item->FillMenu(M);
    }
}

namespace {

TRect &NoReplayArea()
{
    // One area shared by all popups; TPopupNoReplayScope saves and restores it, so scopes nest.
    static TRect Area;
    return Area;
}

// Drops the press that closes a menu when it lands on the area given (the menu's own button), so
// that press does not reach the button again and reopen the menu.
class TNoReplayFilter : public QObject {
public:
    explicit TNoReplayFilter(const TRect &Area) : FArea(Area) {}
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick) {
            auto *Menu = static_cast<QMenu *>(Watched);
            const QPoint P = static_cast<QMouseEvent *>(Event)->globalPosition().toPoint();
            // Only a press outside the menu's own rectangle that falls in the area sets
            // WA_NoMouseReplay. False is returned, so the menu still receives the press and
            // closes.
            if (!Menu->rect().contains(Menu->mapFromGlobal(P)) && FArea.Contains(TPoint{P.x(), P.y()}))
                Menu->setAttribute(Qt::WA_NoMouseReplay);
        }
        return false;
    }

private:
    TRect FArea;
};

} // namespace

TPopupNoReplayScope::TPopupNoReplayScope(const TRect &Area) : FPrevious(NoReplayArea())
{
    NoReplayArea() = Area;
}

TPopupNoReplayScope::~TPopupNoReplayScope()
{
    NoReplayArea() = FPrevious;
}

// ---- TPopupMenu -----------------------------------------------------------------------------------

PLAKORA_PUBLISH(TPopupMenu, P)
{
    P.Enum("Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment, paLeft);
    P.Boolean("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup, true);
    P.Event("OnPopup", &TPopupMenu::OnPopup, &TPopupMenu::OnPopup);
}

TPopupMenu::TPopupMenu(TComponent *AOwner) : TMenu(AOwner) {}

void TPopupMenu::Popup(int X, int Y)
{
    EnsureGuiApplication();
    // OnPopup runs before the items are read, so a handler can change them. A new QMenu is built
    // for each popup, and exec blocks until it closes.
    OnPopup(this);
    QMenu Menu;
    Items()->FillMenu(&Menu);
    TNoReplayFilter Filter(NoReplayArea());
    Menu.installEventFilter(&Filter);
    Menu.exec(QPoint(X, Y));
}
