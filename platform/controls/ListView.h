// List views in report style: items with a caption and sub-items shown in columns under a
// header, one focused item, the caption renamed in place with the editing and edited events.
#pragma once

#include "Controls.h"

#include "platform/core/StringList.h"

#include <memory>
#include <vector>

class TListView;
class TListItems;
class QTreeWidgetItem;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
PLAKORA_ENUM_NAMES(TViewStyle, "vsIcon", "vsSmallIcon", "vsList", "vsReport")

enum TItemChange { ctText, ctImage, ctState };
PLAKORA_ENUM_NAMES(TItemChange, "ctText", "ctImage", "ctState")

class TListColumn {
public:
    String Caption() const { return FCaption; }
    void SetCaption(const String &Value);
    int Width() const;
    void SetWidth(int Value);
    int Index() const { return FIndex; }

private:
    friend class TListView;
    TListColumn(TListView *View, int Index) : FView(View), FIndex(Index) {}
    TListView *FView;
    int FIndex;
    String FCaption;
};

class TListItem {
public:
    TListItem(const TListItem &) = delete;
    TListItem &operator=(const TListItem &) = delete;
    ~TListItem();

    String Caption() const { return FCaption; }
    void SetCaption(const String &Value);
    // The texts of the columns after the first; entries past the last column are kept, not shown.
    TStrings *SubItems() const { return FSubItems.get(); }
    void *Data = nullptr;
    int Index() const;
    TListView *ListView() const { return FView; }
    // The focused item is the current one (the one the keys move); at most one is.
    bool Focused() const;
    void SetFocused(bool Value);
    bool Selected() const;
    void SetSelected(bool Value);
    // Starts renaming the caption in place; false when the view is read-only or OnEditing refused.
    bool EditCaption();
    // Ends renaming: the typed text is committed unless Cancel.
    void EndEdit(bool Cancel = false);
    bool IsEditing() const;
    void MakeVisible();
    void Delete();

private:
    friend class TListItems;
    friend class TListView;
    TListItem(TListView *View);
    void ShowTexts();

    TListView *FView;
    QTreeWidgetItem *FItem;
    String FCaption;
    std::unique_ptr<TStringList> FSubItems;
};

class TListItems {
public:
    explicit TListItems(TListView *View) : FView(View) {}
    ~TListItems();
    TListItem *Add();
    TListItem *Insert(int Index);
    int Count() const { return int(FItems.size()); }
    TListItem *Item(int Index) const;
    int IndexOf(const TListItem *Item) const;
    void Delete(int Index);
    void Clear();
    // Between the two the view is not redrawn.
    void BeginUpdate();
    void EndUpdate();

private:
    friend class TListItem;
    friend class TListView;
    TListView *FView;
    std::vector<std::unique_ptr<TListItem>> FItems;
    int FUpdateCount = 0;
};

using TLVChangeEvent = TEvent<TObject *, TListItem *, TItemChange>;
using TLVEditingEvent = TEvent<TObject *, TListItem *, bool &>;
using TLVEditedEvent = TEvent<TObject *, TListItem *, String &>;

class TListView : public TWinControl {
    PLAKORA_CLASS(TListView, TWinControl)
public:
    explicit TListView(TComponent *AOwner);
    ~TListView() override;

    TListColumn *AddColumn(const String &Caption, int Width);
    int ColumnCount() const { return int(FColumns.size()); }
    TListColumn *Column(int Index) const;
    TListItems *Items() const { return FItems.get(); }
    TListItem *ItemFocused() const;
    void SetItemFocused(TListItem *Value);
    // The first selected item, or null.
    TListItem *Selected() const;
    void SetSelected(TListItem *Value);
    bool IsEditing() const;

    // Only the report style is drawn; the others are kept for streams.
    TViewStyle ViewStyle() const { return FViewStyle; }
    void SetViewStyle(TViewStyle Value) { FViewStyle = Value; }
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }

    // An item's text or state (focus, selection) changed.
    TLVChangeEvent OnChange;
    TLVEditingEvent OnEditing;
    // The typed caption, which the handler may change before it becomes the caption.
    TLVEditedEvent OnEdited;

    // The area inside the frame, without the header and scroll bars.
    TRect ClientRect() const override;

private:
    friend class TListItem;
    friend class TListItems;
    friend class TListColumn;
    friend class TListHost;
    class TListHost *Host() const;
    bool CanEdit(TListItem *Item);
    void Edited(QTreeWidgetItem *Item);
    TListItem *ItemOf(QTreeWidgetItem *Item) const;

    std::vector<std::unique_ptr<TListColumn>> FColumns;
    std::unique_ptr<TListItems> FItems;
    TViewStyle FViewStyle = vsIcon;
    bool FRowSelect = false;
    bool FHideSelection = true;
    bool FReadOnly = false;
    bool FSettingText = false;
};
