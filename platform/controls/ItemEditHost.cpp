/*
 * Wraps a QTreeWidget so that user-started editing opens only if MayEdit agrees, while
 * EditApproved skips that check. A delegate records each editor it creates, so FinishEdit can
 * later commit or discard the text and close that editor.
 */
#include "ItemEditHost.h"

#include <QStyledItemDelegate>

class TItemEditHost::TEditorDelegate : public QStyledItemDelegate {
public:
    explicit TEditorDelegate(TItemEditHost *Host) : QStyledItemDelegate(Host), FHost(Host) {}
    QWidget *createEditor(QWidget *Parent, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        QWidget *E = QStyledItemDelegate::createEditor(Parent, Option, Index);
        FHost->FEditor = E;
        return E;
    }

private:
    TItemEditHost *FHost;
};

TItemEditHost::TItemEditHost(TWinControl *AControl) : THost<QTreeWidget>(AControl)
{
    setItemDelegate(new TEditorDelegate(this));
}

void TItemEditHost::FinishEdit(bool Cancel)
{
    // A local QPointer keeps the editor for both calls below and becomes null if the widget is
    // destroyed.
    QPointer<QWidget> Editor = FEditor;
    if (!Editor)
        return;
    if (!Cancel)
        commitData(Editor);
    closeEditor(Editor, QAbstractItemDelegate::NoHint);
    FEditor = nullptr;
}

void TItemEditHost::EditApproved(QTreeWidgetItem *Item)
{
    FApproved = true;
    editItem(Item, 0);
    FApproved = false;
}

bool TItemEditHost::edit(const QModelIndex &Index, EditTrigger Trigger, QEvent *Event)
{
    // Requests with NoEditTriggers, and those made inside EditApproved, skip MayEdit.
    if (Trigger != QAbstractItemView::NoEditTriggers && !FApproved && !MayEdit(Index))
        return false;
    return QTreeWidget::edit(Index, Trigger, Event);
}
