// The tree widget behind tree views and list views (platform code only): it asks its control
// before an in-place editor opens and remembers the open editor, so that code can end the editing
// as the user would.
#pragma once

#include "ControlsHost.h"

#include <QPointer>
#include <QTreeWidget>

class TItemEditHost : public THost<QTreeWidget> {
public:
    explicit TItemEditHost(TWinControl *AControl);

    // Ends the open editor: its text is committed unless Cancel.
    void FinishEdit(bool Cancel);
    bool Editing() const { return state() == QAbstractItemView::EditingState; }
    // Opens the editor on Item for code that already asked the control.
    void EditApproved(QTreeWidgetItem *Item);
    QWidget *Editor() const { return FEditor; }

protected:
    // Whether the user may start editing at Index (the control's editing event).
    virtual bool MayEdit(const QModelIndex &Index) = 0;
    bool edit(const QModelIndex &Index, EditTrigger Trigger, QEvent *Event) override;

private:
    class TEditorDelegate;
    QPointer<QWidget> FEditor;
    bool FApproved = false;
};
