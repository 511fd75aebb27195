// List views: items over a Qt tree widget without branches, one column per list column, the
// caption renamed in place through the editing and edited events.
#include "ListView.h"

#include "ItemEditHost.h"

#include <QHeaderView>

#include <algorithm>

namespace {

// Data role on column 0 where each widget item stores its TListItem's address. Qt::UserRole is the
// first role free for applications; ItemOf reads the address back.
constexpr int ItemRole = Qt::UserRole + 1;

} // namespace

// The list view's widget. It allows in-place editing only where MayEdit agrees.
class TListHost : public TItemEditHost {
public:
    explicit TListHost(TListView *View) : TItemEditHost(View), FView(View) {}

protected:
    // Only the caption is renamed.
    bool MayEdit(const QModelIndex &Index) override
    {
        // A null item makes CanEdit return false without firing OnEditing.
        return Index.column() == 0 && FView->CanEdit(FView->ItemOf(itemFromIndex(Index)));
    }

private:
    TListView *FView;
};

// ---- TListColumn ---------------------------------------------------------------------------------------

void TListColumn::SetCaption(const String &Value)
{
    FCaption = Value;
    // Column FIndex of the header item shows the caption.
    FView->Host()->headerItem()->setText(FIndex, QStr(Value));
}

int TListColumn::Width() const
{
    // Not cached; the width is read back from the widget each time.
    return FView->Host()->columnWidth(FIndex);
}

void TListColumn::SetWidth(int Value)
{
    // Negative widths become 0.
    FView->Host()->setColumnWidth(FIndex, std::max(Value, 0));
}

// ---- TListItem -----------------------------------------------------------------------------------------

TListItem::TListItem(TListView *View)
    : FView(View), FItem(new QTreeWidgetItem), FSubItems(std::make_unique<TStringList>())
{
    // Lets ItemOf map the widget item back to this object.
    FItem->setData(0, ItemRole, QVariant::fromValue(quintptr(this)));
    // Lets Qt's edit triggers open an editor. MayEdit still decides per item.
    FItem->setFlags(FItem->flags() | Qt::ItemIsEditable);
    // Any change to SubItems rewrites every column's text.
    FSubItems->OnChange = TNotifyEvent(nullptr, [this](TObject *) { ShowTexts(); });
}

TListItem::~TListItem()
{
    // Clearing the role first makes ItemOf return null for this item. The itemChanged signal from
    // setData and any signals during deletion then reach no dead object: Edited returns early on a
    // null item.
    FItem->setData(0, ItemRole, QVariant());
    delete FItem;
}

void TListItem::ShowTexts()
{
    // Guards against Edited treating these setText calls as user edits.
    FView->FSettingText = true;
    FItem->setText(0, QStr(FCaption));
    // Column C shows SubItems[C-1], and missing entries are cleared. With three columns and one
    // sub-item, column 1 shows it and column 2 is empty.
    for (int C = 1; C < FView->ColumnCount(); ++C)
        FItem->setText(C, C - 1 < FSubItems->Count() ? QStr(FSubItems->Strings(C - 1)) : QString());
    FView->FSettingText = false;
}

void TListItem::SetCaption(const String &Value)
{
    FCaption = Value;
    ShowTexts();
}

int TListItem::Index() const
{
    // A linear search; -1 once the item has been removed from the list.
    return FView->Items()->IndexOf(this);
}

bool TListItem::Focused() const
{
    // Focus means being the widget's current item.
    return FView->Host()->currentItem() == FItem;
}

void TListItem::SetFocused(bool Value)
{
    if (Value)
        FView->SetItemFocused(this);
    else if (Focused())
        FView->SetItemFocused(nullptr);
}

bool TListItem::Selected() const
{
    return FItem->isSelected();
}

void TListItem::SetSelected(bool Value)
{
    FItem->setSelected(Value);
}

bool TListItem::EditCaption()
{
    // CanEdit fires OnEditing, so a refusal returns false before the item becomes current.
    if (!FView->CanEdit(this))
        return false;
    TListHost *H = FView->Host();
    H->setCurrentItem(FItem);
    H->EditApproved(FItem);
    // The result is what the host reports afterwards, so false also covers an editor that did not
    // open.
    return H->Editing();
}

void TListItem::EndEdit(bool Cancel)
{
    FView->Host()->FinishEdit(Cancel);
}

bool TListItem::IsEditing() const
{
    // True only when an editor is open and this item is the current one.
    return FView->IsEditing() && Focused();
}

void TListItem::MakeVisible()
{
    FView->Host()->scrollToItem(FItem);
}

void TListItem::Delete()
{
    // Goes through the list so that the owning pointer is dropped as well.
    FView->Items()->Delete(Index());
}

// ---- TListItems ----------------------------------------------------------------------------------------

TListItems::~TListItems() = default;

TListItem *TListItems::Add()
{
    return Insert(Count());
}

TListItem *TListItems::Insert(int Index)
{
    // Out-of-range positions are clamped: Insert(-5) inserts first, and Insert(99) on three items
    // appends at 3.
    Index = std::clamp(Index, 0, Count());
    auto Item = std::unique_ptr<TListItem>(new TListItem(FView));
    TListItem *Raw = Item.get();
    // FItems owns the TListItem; the widget holds its QTreeWidgetItem.
    FItems.insert(FItems.begin() + Index, std::move(Item));
    FView->FSettingText = true;
    FView->Host()->insertTopLevelItem(Index, Raw->FItem);
    FView->FSettingText = false;
    // Texts are written once the item is in the widget, filling every current column.
    Raw->ShowTexts();
    return Raw;
}

TListItem *TListItems::Item(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FItems[size_t(Index)].get();
}

int TListItems::IndexOf(const TListItem *Item) const
{
    for (size_t I = 0; I < FItems.size(); ++I)
        if (FItems[I].get() == Item)
            return int(I);
    return -1;
}

void TListItems::Delete(int Index)
{
    // Called only for its bounds check, so a bad index throws before anything is removed.
    Item(Index);
    // The view picks a neighbour as current item and reports the change.
    std::unique_ptr<TListItem> Gone = std::move(FItems[size_t(Index)]);
    // Erased before destruction, so while the widget reports the change, IndexOf no longer finds
    // the item.
    FItems.erase(FItems.begin() + Index);
    // Destroys the TListItem, whose destructor deletes the widget item and so removes the row.
    Gone.reset();
}

void TListItems::Clear()
{
    while (Count() > 0)
        Delete(Count() - 1);
}

void TListItems::BeginUpdate()
{
    // Only the outermost call disables repainting. After Begin, Begin, End, updates stay off until
    // the second End.
    if (FUpdateCount++ == 0)
        FView->Widget()->setUpdatesEnabled(false);
}

void TListItems::EndUpdate()
{
    // An unmatched EndUpdate leaves the count at 0 and does nothing.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        FView->Widget()->setUpdatesEnabled(true);
}

// ---- TListView -----------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TListView, P)
{
    PublishControlProps(P, ppAlign | ppAnchors | ppColor | ppDrag | ppEnabled | ppFont | ppParentColor | ppParentFont |
                               ppHints | ppPopupMenu | ppTab | ppVisible | ppClick | ppDblClick | ppFocus | ppKeys |
                               ppMouse,
                        {clWindow, false, true});
    P.Boolean("HideSelection", &TListView::HideSelection, &TListView::SetHideSelection, true);
    P.Boolean("ReadOnly", &TListView::ReadOnly, &TListView::SetReadOnly, false);
    P.Boolean("RowSelect", &TListView::RowSelect, &TListView::SetRowSelect, false);
    P.Enum("ViewStyle", &TListView::ViewStyle, &TListView::SetViewStyle, vsIcon);
    P.Event("OnChange", &TListView::OnChange, &TListView::OnChange);
    P.Event("OnEdited", &TListView::OnEdited, &TListView::OnEdited);
    P.Event("OnEditing", &TListView::OnEditing, &TListView::OnEditing);
}

TListView::TListView(TComponent *AOwner) : TWinControl(AOwner), FItems(std::make_unique<TListItems>(this))
{
    auto *W = new TListHost(this);
    SetWidget(W, W);
    // No branch decoration and no expanding make the tree widget look like a flat list.
    W->setRootIsDecorated(false);
    W->setItemsExpandable(false);
    W->setColumnCount(1);
    W->headerItem()->setText(0, QString());
    W->header()->setStretchLastSection(false);
    W->header()->setSectionsMovable(false);
    W->setSelectionMode(QAbstractItemView::SingleSelection);
    // An editor opens on a click on the already-selected item or on the platform edit key; MayEdit
    // still gates it.
    W->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    SetBounds(0, 0, 250, 150);
    // Called explicitly, because the field's default alone does not adjust the palette.
    SetHideSelection(true);
    // No OnChange fires when the new current item is null.
    QObject::connect(W, &QTreeWidget::currentItemChanged, [this](QTreeWidgetItem *Current) {
        if (TListItem *I = ItemOf(Current))
            OnChange(this, I, ctState);
    });
    // Qt emits itemChanged for any data change, not only user edits. Edited filters out the rest.
    QObject::connect(W, &QTreeWidget::itemChanged, [this](QTreeWidgetItem *Item) { Edited(Item); });
}

TListView::~TListView()
{
    // Items go without events: the view is being destroyed.
    Widget()->blockSignals(true);
    FItems.reset();
}

TListHost *TListView::Host() const
{
    return static_cast<TListHost *>(Widget());
}

TListItem *TListView::ItemOf(QTreeWidgetItem *Item) const
{
    // A null item, or one whose role was cleared, yields null.
    return Item ? reinterpret_cast<TListItem *>(Item->data(0, ItemRole).value<quintptr>()) : nullptr;
}

TListColumn *TListView::AddColumn(const String &Caption, int Width)
{
    // The new column takes ColumnCount() as read before the push. The widget is then given the
    // count read after it.
    FColumns.push_back(std::unique_ptr<TListColumn>(new TListColumn(this, ColumnCount())));
    Host()->setColumnCount(ColumnCount());
    TListColumn *C = FColumns.back().get();
    C->SetCaption(Caption);
    C->SetWidth(Width);
    // Every existing item is rewritten so that the new column shows its sub-item text.
    for (int I = 0; I < FItems->Count(); ++I)
        FItems->Item(I)->ShowTexts();
    return C;
}

TListColumn *TListView::Column(int Index) const
{
    if (Index < 0 || Index >= ColumnCount())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FColumns[size_t(Index)].get();
}

TListItem *TListView::ItemFocused() const
{
    return ItemOf(Host()->currentItem());
}

void TListView::SetItemFocused(TListItem *Value)
{
    Host()->setCurrentItem(Value ? Value->FItem : nullptr);
}

TListItem *TListView::Selected() const
{
    // Returns the first selected item in list order, or null.
    for (int I = 0; I < FItems->Count(); ++I)
        if (FItems->Item(I)->Selected())
            return FItems->Item(I);
    return nullptr;
}

void TListView::SetSelected(TListItem *Value)
{
    // Clears any old selection first, so at most Value stays selected.
    Host()->clearSelection();
    if (Value) {
        Value->SetSelected(true);
        SetItemFocused(Value);
    }
}

bool TListView::IsEditing() const
{
    return Host()->Editing();
}

void TListView::SetRowSelect(bool Value)
{
    FRowSelect = Value;
    Host()->setSelectionBehavior(Value ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void TListView::SetHideSelection(bool Value)
{
    FHideSelection = Value;
    // A selection that stays visible keeps the active colours when the view loses focus.
    QPalette P = Widget()->palette();
    for (QPalette::ColorRole Role : {QPalette::Highlight, QPalette::HighlightedText})
        P.setColor(QPalette::Inactive, Role,
                   Value ? P.color(QPalette::Inactive, QPalette::Base) : P.color(QPalette::Active, Role));
    if (Value)
        P.setColor(QPalette::Inactive, QPalette::HighlightedText, P.color(QPalette::Inactive, QPalette::Text));
    Widget()->setPalette(P);
}

TRect TListView::ClientRect() const
{
    // Measured on the viewport, so the header and scroll bars are excluded.
    const QWidget *V = Host()->viewport();
    return {0, 0, V->width(), V->height()};
}

bool TListView::CanEdit(TListItem *Item)
{
    // ReadOnly or a null item refuses the edit without firing OnEditing.
    if (FReadOnly || !Item)
        return false;
    bool Allow = true;
    OnEditing(this, Item, Allow);
    return Allow;
}

// The typed text goes through OnEdited, which may change it before it becomes the caption.
void TListView::Edited(QTreeWidgetItem *QItem)
{
    TListItem *Item = ItemOf(QItem);
    if (FSettingText || !Item)
        return;
    // FCaption is passed as the kept value, so text confirmed unchanged keeps its bytes.
    String S = Str(QItem->text(0), Item->FCaption);
    OnEdited(this, Item, S);
    // The handler may have rebuilt the list.
    if (FItems->IndexOf(Item) < 0)
        return;
    // SetCaption rewrites the texts under FSettingText, so this write-back does not call Edited
    // again.
    Item->SetCaption(S);
    OnChange(this, Item, ctText);
}
