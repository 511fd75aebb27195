// Menus: TMenuItem trees under a TMainMenu (a form's menu bar) or a TPopupMenu. Items are
// components owned by the form and streamed inside their menu; the Qt menus are built from them.
#pragma once

#include "platform/core/Classes.h"
#include "platform/core/ControlsTypes.h"
#include "platform/core/Properties.h"

class QMenu;
class QMenuBar;
class QWidget;
class TMenu;

using TShortCut = uint16_t;
// A key code with modifier bits as stored in form streams.
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
TShortCut ShortCut(uint16_t Key, TShiftState Shift);

class TMenuItem : public TComponent {
    PLAKORA_CLASS(TMenuItem, TComponent)
public:
    explicit TMenuItem(TComponent *AOwner);
    ~TMenuItem() override;

    String Caption() const { return FCaption; }
    void SetCaption(const String &Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    TShortCut ShortCutKey() const { return FShortCut; }
    void SetShortCutKey(TShortCut Value);
    String Hint() const { return FHint; }
    void SetHint(const String &Value) { FHint = Value; }
    bool IsLine() const { return FCaption == "-"; }

    int Count() const { return int(FItems.size()); }
    TMenuItem *Items(int Index) const;
    TMenuItem *Parent() const { return FParent; }
    int MenuIndex() const;
    void Add(TMenuItem *Item);
    void Insert(int Index, TMenuItem *Item);
    void Remove(TMenuItem *Item);
    void Delete(int Index);
    void Clear();
    // Runs OnClick (after checking an auto-check item).
    virtual void Click();
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool Value) { FAutoCheck = Value; }
    TNotifyEvent OnClick;

    bool HasParent() const override { return true; }
    TComponent *GetParentComponent() const override;
    void SetParentComponent(TComponent *Value) override;
    void GetChildren(const TGetChildProc &Proc, TComponent *Root) override;

    // Platform use: fills Menu with this item's children.
    void FillMenu(QMenu *Menu);

private:
    friend class TMenu;
    void Changed();

    String FCaption;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    bool FRadioItem = false;
    bool FAutoCheck = false;
    int FGroupIndex = 0;
    TShortCut FShortCut = 0;
    String FHint;
    TMenuItem *FParent = nullptr;
    TMenu *FMenu = nullptr;            // set on the root item
    std::vector<TMenuItem *> FItems;
};

class TMenu : public TComponent {
    PLAKORA_CLASS(TMenu, TComponent)
public:
    explicit TMenu(TComponent *AOwner);
    ~TMenu() override;
    // The invisible root item whose children are the menu's items.
    TMenuItem *Items() const { return FItems; }
    void GetChildren(const TGetChildProc &Proc, TComponent *Root) override;
    // The item whose caption without "&" is Caption, searched depth first; null when none.
    TMenuItem *FindItem(std::string_view Caption) const;

protected:
    friend class TMenuItem;
    virtual void MenuChanged() {}

private:
    TMenuItem *FItems;
};

class TMainMenu : public TMenu {
    PLAKORA_CLASS(TMainMenu, TMenu)
public:
    explicit TMainMenu(TComponent *AOwner);
    ~TMainMenu() override;
    // Platform use: a menu bar for the form's window, kept up to date with the items.
    QMenuBar *CreateMenuBar(QWidget *Parent);

protected:
    void MenuChanged() override;

private:
    void RebuildBar();
    QMenuBar *FBar = nullptr;
    bool FRebuildPending = false;
};

enum TPopupAlignment { paLeft, paRight, paCenter };
PLAKORA_ENUM_NAMES(TPopupAlignment, "paLeft", "paRight", "paCenter")

class TPopupMenu : public TMenu {
    PLAKORA_CLASS(TPopupMenu, TMenu)
public:
    explicit TPopupMenu(TComponent *AOwner);
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool Value) { FAutoPopup = Value; }
    TPopupAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TPopupAlignment Value) { FAlignment = Value; }
    // Shows the menu at screen point X, Y and returns once it is closed (after the chosen item's
    // OnClick).
    virtual void Popup(int X, int Y);
    TComponent *PopupComponent = nullptr;
    TNotifyEvent OnPopup;

private:
    bool FAutoPopup = true;
    TPopupAlignment FAlignment = paLeft;
};
