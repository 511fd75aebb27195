// List boxes, combo boxes and scroll bars.
#include "StdCtrls.h"

#include "ControlsHost.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>

namespace {

// The role holding the bytes an item was given, written back while it shows them unchanged.
constexpr int KeptTextRole = Qt::UserRole + 1;

// Items of a Qt list (QListWidget or QComboBox) as TStrings; objects ride in the item's data.
template <class W>
class TWidgetStrings : public TStrings {
public:
    // Only keeps the widget pointer, and nothing in this class deletes the widget, so every call
    // assumes the widget is still alive.
    explicit TWidgetStrings(W *Widget) : FWidget(Widget) {}
    int Count() const override { return int(FWidget->count()); }
    String Get(int Index) const override
    {
        CheckIndex(Index, Count());
        // An item inserted straight into the widget has no kept bytes here, so Str gets an empty
        // byte array alongside the shown text.
        const QByteArray Kept = DataAt(Index, KeptTextRole).toByteArray();
        // Str is given both the shown text and the bytes stored by Put or Insert, so it can hand
        // back the stored bytes while the item still shows them.
        return Str(TextAt(Index), String(Kept.constData(), size_t(Kept.size())));
    }
    void Put(int Index, const String &S) override
    {
        CheckIndex(Index, Count());
        // The shown text is set first and the bytes after it, so that both describe the same
        // string once Put returns.
        SetTextAt(Index, QStr(S));
        SetKeptText(Index, S);
    }
    TObject *GetObject(int Index) const override
    {
        CheckIndex(Index, Count());
        // The pointer is stored as a quintptr in Qt::UserRole. An item that was never given an
        // object holds an invalid QVariant, whose value<quintptr>() is 0, so this returns nullptr.
        return reinterpret_cast<TObject *>(DataAt(Index, Qt::UserRole).template value<quintptr>());
    }
    void PutObject(int Index, TObject *AObject) override
    {
        CheckIndex(Index, Count());
        SetDataAt(Index, Qt::UserRole, QVariant::fromValue(quintptr(AObject)));
    }
    void Insert(int Index, const String &S) override
    {
        // The bound is Count() + 1 rather than Count(), so Index may equal Count to append. With 3
        // items, indexes 0 to 3 are accepted.
        CheckIndex(Index, Count() + 1);
        InsertAt(Index, QStr(S));
        SetKeptText(Index, S);
    }
    void Delete(int Index) override
    {
        CheckIndex(Index, Count());
        RemoveAt(Index);
    }
    void Clear() override { FWidget->clear(); }
    // Set by the owning control's SetSorted. Only Add reads it, so Insert and Put place text
    // exactly where they are told, even in a sorted list.
    bool Sorted = false;

    // A sorted list puts new lines in their place.
    int Add(const String &S) override
    {
        // With Sorted false this stays at Count, and the line is appended.
        int Index = Count();
        if (Sorted)
            for (int I = 0; I < Count(); ++I)
                if (CompareText(S, Get(I)) < 0) {
                    Index = I;
                    break;
                }
        Insert(Index, S);
        return Index;
    }

private:
    QString TextAt(int I) const;
    void SetTextAt(int I, const QString &S);
    QVariant DataAt(int I, int Role) const;
    void SetDataAt(int I, int Role, const QVariant &V);
    // Stores the raw bytes of S, not a conversion, so Get can return exactly what was given.
    void SetKeptText(int I, const String &S) { SetDataAt(I, KeptTextRole, QByteArray(S.data(), qsizetype(S.size()))); }
    void InsertAt(int I, const QString &S);
    void RemoveAt(int I);
    W *FWidget;
};

template <>
QString TWidgetStrings<QListWidget>::TextAt(int I) const { return FWidget->item(I)->text(); }
template <>
void TWidgetStrings<QListWidget>::SetTextAt(int I, const QString &S) { FWidget->item(I)->setText(S); }
template <>
QVariant TWidgetStrings<QListWidget>::DataAt(int I, int Role) const { return FWidget->item(I)->data(Role); }
template <>
void TWidgetStrings<QListWidget>::SetDataAt(int I, int Role, const QVariant &V) { FWidget->item(I)->setData(Role, V); }
template <>
void TWidgetStrings<QListWidget>::InsertAt(int I, const QString &S) { FWidget->insertItem(I, S); }
// takeItem removes the item and hands it to the caller, so it must be deleted here or it would
// leak.
template <>
void TWidgetStrings<QListWidget>::RemoveAt(int I) { delete FWidget->takeItem(I); }

template <>
QString TWidgetStrings<QComboBox>::TextAt(int I) const { return FWidget->itemText(I); }
template <>
void TWidgetStrings<QComboBox>::SetTextAt(int I, const QString &S) { FWidget->setItemText(I, S); }
template <>
QVariant TWidgetStrings<QComboBox>::DataAt(int I, int Role) const { return FWidget->itemData(I, Role); }
template <>
void TWidgetStrings<QComboBox>::SetDataAt(int I, int Role, const QVariant &V) { FWidget->setItemData(I, V, Role); }
template <>
void TWidgetStrings<QComboBox>::InsertAt(int I, const QString &S)
{
    // Inserting into an empty editable combo box would select the item and change the text.
    const QString Text = FWidget->currentText();
    // Both the text and the index are read before the insert, because the insert itself may change
    // them.
    const int Current = FWidget->currentIndex();
    // Blocking signals keeps editTextChanged and activated from reaching TComboBox's handlers, so
    // a programmatic insert never fires OnChange.
    const QSignalBlocker Block(FWidget);
    FWidget->insertItem(I, S);
    // Only when nothing was selected is the old state put back. An existing selection is left as
    // Qt moved it.
    if (Current < 0) {
        FWidget->setCurrentIndex(-1);
        if (FWidget->isEditable())
            FWidget->setEditText(Text);
    }
}
template <>
void TWidgetStrings<QComboBox>::RemoveAt(int I) { FWidget->removeItem(I); }

} // namespace

// ---- TListBox ------------------------------------------------------------------------------------------

class TListBox::TListBoxStrings : public TWidgetStrings<QListWidget> {
    using TWidgetStrings::TWidgetStrings;
};

// Lists the properties streamed for a list box, with their getters and setters.
PLAKORA_PUBLISH(TListBox, P)
{
    PublishControlProps(P, ppAlign | ppAnchors | ppColor | ppDrag | ppEnabled | ppFont | ppParentColor | ppParentFont |
                               ppHints | ppPopupMenu | ppTab | ppVisible | ppClick | ppDblClick | ppFocus | ppKeys |
                               ppMouse,
                        {clWindow, false, true});
    P.Integer("Columns", &TListBox::Columns, &TListBox::SetColumns, 0);
    P.Boolean("ExtendedSelect", &TListBox::ExtendedSelect, &TListBox::SetExtendedSelect, true);
    P.Boolean("IntegralHeight", &TListBox::IntegralHeight, &TListBox::SetIntegralHeight, false);
    P.Integer("ItemHeight", &TListBox::ItemHeight, &TListBox::SetItemHeight, 13);
    P.Object("Items", &TListBox::Items, &TListBox::SetItems);
    P.Boolean("MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect, false);
    P.Boolean("Sorted", &TListBox::Sorted, &TListBox::SetSorted, false);
}

// The list widget is created as this control's widget, and FItems writes straight into its items.
TListBox::TListBox(TComponent *AOwner) : TWinControl(AOwner)
{
    auto *W = new THost<QListWidget>(this);
    SetWidget(W, W);
    // FItems has no storage of its own: reading or changing Items reads or changes the QListWidget
    // rows.
    FItems = std::make_unique<TListBoxStrings>(W);
    FControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 97);
    // Brings the widget's selection mode into line with the current MultiSelect and ExtendedSelect
    // values.
    ApplySelectionMode();
    // The user's choice of an item is a click, as with the classic list box.
    QObject::connect(W, &QListWidget::itemClicked, [this] { Click(); });
}

TListBox::~TListBox() = default;

TStrings *TListBox::Items() const
{
    return FItems.get();
}

void TListBox::SetItems(TStrings *Value)
{
    // Copies Value's lines into the widget through the TStrings interface. Value itself is not
    // kept.
    FItems->Assign(Value);
}

int TListBox::ItemIndex() const
{
    // currentRow is -1 when no row is current.
    return static_cast<QListWidget *>(Widget())->currentRow();
}

void TListBox::SetItemIndex(int Value)
{
    auto *W = static_cast<QListWidget *>(Widget());
    // Any index out of range, -1 included, both drops the current row and clears the selection, so
    // no item stays highlighted.
    if (Value < 0 || Value >= W->count()) {
        W->setCurrentRow(-1);
        W->clearSelection();
        return;
    }
    W->setCurrentRow(Value);
}

void TListBox::ApplySelectionMode()
{
    auto *W = static_cast<QListWidget *>(Widget());
    // MultiSelect off gives single selection. When it is on, ExtendedSelect picks Qt's shift/ctrl
    // range selection, and otherwise a plain click toggles each item.
    W->setSelectionMode(!FMultiSelect     ? QAbstractItemView::SingleSelection
                        : FExtendedSelect ? QAbstractItemView::ExtendedSelection
                                          : QAbstractItemView::MultiSelection);
}

// Both setters reapply the whole mode, so the two properties can be set in either order.
void TListBox::SetMultiSelect(bool Value)
{
    FMultiSelect = Value;
    ApplySelectionMode();
}

void TListBox::SetExtendedSelect(bool Value)
{
    FExtendedSelect = Value;
    ApplySelectionMode();
}

bool TListBox::Selected(int Index) const
{
    auto *W = static_cast<QListWidget *>(Widget());
    // Range is checked here because item(Index) would be null out of range.
    if (Index < 0 || Index >= W->count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return W->item(Index)->isSelected();
}

void TListBox::SetSelected(int Index, bool Value)
{
    auto *W = static_cast<QListWidget *>(Widget());
    if (Index < 0 || Index >= W->count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    // In single-selection mode, selecting an item also makes it the current row, so ItemIndex
    // follows the selection.
    if (!FMultiSelect && Value)
        W->setCurrentRow(Index);
    W->item(Index)->setSelected(Value);
}

int TListBox::SelCount() const
{
    // -1 signals single-selection mode. Otherwise it is the number of selected rows.
    return FMultiSelect ? int(static_cast<QListWidget *>(Widget())->selectedItems().size()) : -1;
}

void TListBox::SetSorted(bool Value)
{
    // The flag reaches FItems so that later Add calls keep the order.
    FSorted = Value;
    FItems->Sorted = Value;
    // Turning sorting on re-sorts existing rows once, with Qt's text ordering. Turning it off
    // leaves the rows where they are.
    if (Value)
        static_cast<QListWidget *>(Widget())->sortItems();
}

int TListBox::TopIndex() const
{
    auto *W = static_cast<QListWidget *>(Widget());
    // The row under viewport point (1, 1) is the first visible row. When no row is there, for
    // example in an empty list, the result is 0.
    QListWidgetItem *Item = W->itemAt(1, 1);
    return Item ? W->row(Item) : 0;
}

void TListBox::Clear()
{
    // Goes through FItems, so the rows and their stored data go with the widget's items.
    FItems->Clear();
}

// ---- TComboBox -------------------------------------------------------------------------------------------

class TComboBox::TComboStrings : public TWidgetStrings<QComboBox> {
    using TWidgetStrings::TWidgetStrings;
};

// Lists the properties and events streamed for a combo box.
PLAKORA_PUBLISH(TComboBox, P)
{
    PublishControlProps(P, ppAnchors | ppColor | ppDrag | ppEnabled | ppFont | ppParentColor | ppParentFont | ppHints |
                               ppPopupMenu | ppTab | ppVisible | ppClick | ppDblClick | ppFocus | ppKeys,
                        {clWindow, false, true});
    P.Enum("Style", &TComboBox::Style, &TComboBox::SetStyle, csDropDown);
    P.Integer("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount, 8);
    P.Integer("ItemHeight", &TComboBox::ItemHeight, &TComboBox::SetItemHeight, 13);
    P.Integer("MaxLength", &TComboBox::MaxLength, &TComboBox::SetMaxLength, 0);
    P.Boolean("Sorted", &TComboBox::Sorted, &TComboBox::SetSorted, false);
    P.String("Text", &TComboBox::Text, &TComboBox::SetText);
    P.Object("Items", &TComboBox::Items, &TComboBox::SetItems);
    P.Event("OnChange", &TComboBox::OnChange, &TComboBox::OnChange);
    P.Event("OnSelect", &TComboBox::OnSelect, &TComboBox::OnSelect);
}

TComboBox::TComboBox(TComponent *AOwner) : TWinControl(AOwner)
{
    auto *W = new THost<QComboBox>(this);
    SetWidget(W, W);
    // FItems wraps the combo's items directly, as TListBox does with its rows.
    FItems = std::make_unique<TComboStrings>(W);
    FControlStyle = TControlStyle{csSetCaption, csDoubleClicks, csFixedHeight};
    // NoInsert stops Qt from adding typed text to the list when Enter is pressed, so Items changes
    // only through code.
    W->setInsertPolicy(QComboBox::NoInsert);
    // csDropDown makes the combo editable and applies MaxLength to the new line edit.
    SetStyle(csDropDown);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    SetBounds(0, 0, 145, 21);
    // activated comes only from a user's choice, not from setCurrentIndex, and each choice fires
    // OnChange, then OnSelect, then Click, in that order.
    QObject::connect(W, QOverload<int>::of(&QComboBox::activated), [this] {
        OnChange(this);
        OnSelect(this);
        Click();
    });
    QObject::connect(W, &QComboBox::editTextChanged, [this] {
        // editTextChanged also fires for setEditText, which resets isModified, so only typing by
        // the user raises OnChange. lineEdit() is null when the combo is not editable.
        if (static_cast<QComboBox *>(Widget())->lineEdit() && static_cast<QComboBox *>(Widget())->lineEdit()->isModified())
            OnChange(this);
    });
}

TComboBox::~TComboBox() = default;

TStrings *TComboBox::Items() const
{
    return FItems.get();
}

void TComboBox::SetItems(TStrings *Value)
{
    FItems->Assign(Value);
}

int TComboBox::ItemIndex() const
{
    return static_cast<QComboBox *>(Widget())->currentIndex();
}

void TComboBox::SetItemIndex(int Value)
{
    auto *W = static_cast<QComboBox *>(Widget());
    // Signals are blocked, so setting ItemIndex in code never reaches the OnChange handlers.
    const QSignalBlocker Block(W);
    // Any index outside 0..count-1 selects nothing.
    W->setCurrentIndex(Value >= 0 && Value < W->count() ? Value : -1);
    // Only a negative Value clears the edit text. An index past the end only deselects.
    if (Value < 0 && W->isEditable())
        W->setEditText(QString());
}

// The text keeps the bytes of the item shown, or of the text given, while it is unchanged.
String TComboBox::GetText() const
{
    auto *W = static_cast<QComboBox *>(Widget());
    const int Index = W->currentIndex();
    // When the current item still shows its own text, its kept bytes are returned through Items.
    // After a user types "abd" over item "abc", the texts differ and the second branch is taken.
    if (Index >= 0 && W->itemText(Index) == W->currentText())
        return Items()->Get(Index);
    // The text last set on the control is offered to Str, so it can come back while the widget
    // still shows it.
    return Str(W->currentText(), inherited::GetText());
}

// Setting the text of a list-only combo box selects the item with that text, if any.
void TComboBox::TextChanged(const String &Value)
{
    // The base class records the new text before the widget is updated.
    inherited::TextChanged(Value);
    auto *W = static_cast<QComboBox *>(Widget());
    const QSignalBlocker Block(W);
    // MatchFixedString is Qt's exact match ignoring case, so "ABC" finds item "abc". No match
    // gives -1.
    const int Index = W->findText(QStr(Value), Qt::MatchFixedString);
    if (W->isEditable()) {
        // setCurrentIndex replaces the edit text with the item's text, or clears it on -1, so the
        // next line puts back Value as given, in its own case.
        W->setCurrentIndex(Index);
        W->setEditText(QStr(Value));
    } else {
        W->setCurrentIndex(Index);
    }
}

void TComboBox::SetStyle(TComboBoxStyle Value)
{
    FStyle = Value;
    auto *W = static_cast<QComboBox *>(Widget());
    // The text is saved before setEditable, because switching editability replaces the line edit
    // and its text.
    const QString Text = W->currentText();
    W->setEditable(Value == csDropDown || Value == csSimple);
    // When an item is selected, Qt shows that item's text. Only text that belongs to no item needs
    // putting back.
    if (W->isEditable() && W->currentIndex() < 0)
        W->setEditText(Text);
    // A line edit made by setEditable(true) has no length limit of ours, so the stored MaxLength
    // is applied again.
    SetMaxLength(FMaxLength);
}

void TComboBox::SetDropDownCount(int Value)
{
    // At least one row is always shown: 0 or a negative value becomes 1.
    FDropDownCount = std::max(Value, 1);
    static_cast<QComboBox *>(Widget())->setMaxVisibleItems(FDropDownCount);
}

void TComboBox::SetSorted(bool Value)
{
    FSorted = Value;
    FItems->Sorted = Value;
    // Sorts the model's single column in ascending order. Turning sorting off keeps the current
    // order.
    if (Value)
        static_cast<QComboBox *>(Widget())->model()->sort(0);
}

void TComboBox::SetMaxLength(int Value)
{
    // A negative value is stored as 0.
    FMaxLength = std::max(Value, 0);
    // With no line edit (a list-only style), the value is only stored until SetStyle applies it. 0
    // means no limit, which maps to QLineEdit's own default of 32767.
    if (QLineEdit *E = static_cast<QComboBox *>(Widget())->lineEdit())
        E->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
}

void TComboBox::Clear()
{
    // Removing the items alone could leave typed text in an editable combo, so the text is emptied
    // as well.
    FItems->Clear();
    SetText("");
}

// ---- TScrollBar -------------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TScrollBar, P)
{
    PublishControlProps(P, ppAlign | ppAnchors | ppDrag | ppEnabled | ppHints | ppPopupMenu | ppTab | ppVisible |
                               ppFocus | ppKeys,
                        {clWindow, true, true});
    // The defaults here match the constructor: horizontal, range 0..100, position 0.
    P.Enum("Kind", &TScrollBar::Kind, &TScrollBar::SetKind, sbHorizontal);
    P.Integer("LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange, 1);
    P.Integer("Max", &TScrollBar::Max, &TScrollBar::SetMax, 100);
    P.Integer("Min", &TScrollBar::Min, &TScrollBar::SetMin, 0);
    P.Integer("PageSize", &TScrollBar::PageSize, &TScrollBar::SetPageSize, 0);
    P.Integer("Position", &TScrollBar::Position, &TScrollBar::SetPosition, 0);
    P.Integer("SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange, 1);
    P.Event("OnChange", &TScrollBar::OnChange, &TScrollBar::OnChange);
}

TScrollBar::TScrollBar(TComponent *AOwner) : TWinControl(AOwner)
{
    // Horizontal here matches the default Kind of sbHorizontal.
    auto *W = new THost<QScrollBar>(this, Qt::Horizontal);
    SetWidget(W, W);
    FControlStyle = TControlStyle{csFramed, csDoubleClicks};
    SetTabStop(true);
    SetBounds(0, 0, 121, 16);
    // Pushes the initial range, steps and position to the widget.
    ApplyRange();
    QObject::connect(W, &QScrollBar::valueChanged, [this](int V) {
        // ApplyRange blocks signals, so only moves made in the widget arrive here. The comparison
        // drops a value equal to the stored one.
        if (V != FPosition) {
            FPosition = V;
            OnChange(this);
        }
    });
}

// A new kind turns the bar round, unless it is being read from a form.
void TScrollBar::SetKind(TScrollBarKind Value)
{
    // The same kind returns early, so setting it twice never swaps the size back.
    if (FKind == Value)
        return;
    FKind = Value;
    static_cast<QScrollBar *>(Widget())->setOrientation(Value == sbHorizontal ? Qt::Horizontal : Qt::Vertical);
    if (!ComponentState().Contains(csLoading))
        SetBounds(Left(), Top(), Height(), Width());
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax)
{
    // Nothing is changed when the range is invalid, since the check comes before any field is
    // written.
    if (AMax < AMin)
        throw EInvalidOperation("Scroll bar property out of range");
    // The position is pulled into the new range: with Min 0 and Max 100, a position of 150 becomes
    // 100.
    APosition = std::clamp(APosition, AMin, AMax);
    const bool Moved = APosition != FPosition;
    FMin = AMin;
    FMax = AMax;
    FPosition = APosition;
    ApplyRange();
    // OnChange fires only when the position really changed, and never while loading.
    if (Moved && !ComponentState().Contains(csLoading))
        OnChange(this);
}

void TScrollBar::SetSmallChange(int Value)
{
    FSmallChange = Value;
    ApplyRange();
}

void TScrollBar::SetLargeChange(int Value)
{
    FLargeChange = Value;
    ApplyRange();
}

void TScrollBar::SetPageSize(int Value)
{
    // PageSize is limited to the number of positions in the range: with Min 0 and Max 100 it stays
    // within 0..101, and an empty range forces 0.
    FPageSize = std::clamp(Value, 0, std::max(FMax - FMin + 1, 0));
    ApplyRange();
}

void TScrollBar::ApplyRange()
{
    auto *W = static_cast<QScrollBar *>(Widget());
    // Blocked so that Qt clamping the value does not reach the valueChanged handler and overwrite
    // FPosition.
    const QSignalBlocker Block(W);
    // The widget's maximum is shortened by PageSize - 1, so the whole page fits: Min 0, Max 100
    // and PageSize 10 give a widget range of 0..91. A PageSize of 0 or 1 keeps 0..100, and the
    // maximum never drops below Min.
    W->setRange(FMin, std::max(FMin, FMax - std::max(FPageSize - 1, 0)));
    W->setSingleStep(FSmallChange);
    // A page step is at least a page: LargeChange 1 with PageSize 10 gives 10.
    W->setPageStep(std::max(FLargeChange, FPageSize));
    // Qt clamps to its shortened range, so with the example above a position of 95 shows as 91
    // while FPosition stays 95.
    W->setValue(FPosition);
}
