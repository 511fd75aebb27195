// Tree views: nodes with text and data over a Qt tree widget, in-place label editing with the
// editing and edited events, selection with the changing and change events.
#include "ComCtrls.h"

#include "ItemEditHost.h"

#include <QHeaderView>

namespace {

// Data role on column 0 where each widget item stores its TTreeNode's address.
constexpr int NodeRole = Qt::UserRole + 1;

TTreeNode *NodeFromItem(QTreeWidgetItem *Item)
{
    // Returns null for a null item or for one whose role was cleared in TTreeNodes::Delete.
    return Item ? reinterpret_cast<TTreeNode *>(Item->data(0, NodeRole).value<quintptr>()) : nullptr;
}

} // namespace

class TTreeHost : public TItemEditHost {
public:
    explicit TTreeHost(TTreeView *View) : TItemEditHost(View), FView(View) {}

protected:
    // A null node makes CanEdit return false without firing OnEditing.
    bool MayEdit(const QModelIndex &Index) override { return FView->CanEdit(NodeFromItem(itemFromIndex(Index))); }

private:
    TTreeView *FView;
};

// ---- TTreeNode --------------------------------------------------------------------------------------------

String TTreeNode::Text() const
{
    return Str(FItem->text(0), FKeptText);
}

void TTreeNode::SetText(const String &Value)
{
    TTreeView *V = TreeView();
    // Updated before the widget, so Text() returns these bytes while the label still shows them.
    FKeptText = Value;
    // setText emits itemChanged; this flag makes Edited ignore it.
    V->FSettingText = true;
    FItem->setText(0, QStr(Value));
    V->FSettingText = false;
}

TTreeNode *TTreeNode::Parent() const
{
    // Top-level items have no parent item, so top-level nodes return null.
    return NodeFromItem(FItem->parent());
}

int TTreeNode::Count() const
{
    return FItem->childCount();
}

TTreeNode *TTreeNode::Item(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return NodeFromItem(FItem->child(Index));
}

int TTreeNode::Index() const
{
    if (QTreeWidgetItem *P = FItem->parent())
        return P->indexOfChild(FItem);
    // Top-level nodes are positioned among the widget's top-level items.
    return FItem->treeWidget()->indexOfTopLevelItem(FItem);
}

int TTreeNode::AbsoluteIndex() const
{
    // Walks the whole tree from the first node; -1 if this node is not reached.
    int I = 0;
    for (TTreeNode *N = FOwner->GetFirstNode(); N; N = N->GetNext(), ++I)
        if (N == this)
            return I;
    return -1;
}

int TTreeNode::Level() const
{
    int L = 0;
    // Top-level nodes are at level 0, and their children at level 1.
    for (QTreeWidgetItem *P = FItem->parent(); P; P = P->parent())
        ++L;
    return L;
}

TTreeView *TTreeNode::TreeView() const
{
    return FOwner->Owner();
}

bool TTreeNode::Selected() const
{
    return FItem->treeWidget()->currentItem() == FItem;
}

void TTreeNode::SetSelected(bool Value)
{
    if (Value)
        TreeView()->SetSelected(this);
    else if (Selected())
        TreeView()->SetSelected(nullptr);
}

bool TTreeNode::Expanded() const
{
    return FItem->isExpanded();
}

void TTreeNode::SetExpanded(bool Value)
{
    FItem->setExpanded(Value);
}

TTreeNode *TTreeNode::GetNextSibling() const
{
    const int I = Index();
    QTreeWidgetItem *P = FItem->parent();
    QTreeWidget *W = FItem->treeWidget();
    // Past the last sibling, child and topLevelItem return null, and so does this method.
    QTreeWidgetItem *Next = P ? P->child(I + 1) : W->topLevelItem(I + 1);
    return NodeFromItem(Next);
}

TTreeNode *TTreeNode::GetPrevSibling() const
{
    const int I = Index();
    // The first sibling has no previous one, and I-1 would be -1.
    if (I == 0)
        return nullptr;
    QTreeWidgetItem *P = FItem->parent();
    return NodeFromItem(P ? P->child(I - 1) : FItem->treeWidget()->topLevelItem(I - 1));
}

// Depth-first pre-order: first child, else the next sibling of the nearest ancestor that has one.
// In the tree A(B, C), D, a call on C finds no child and no sibling of C, then returns A's sibling
// D.
TTreeNode *TTreeNode::GetNext() const
{
    if (Count() > 0)
        return Item(0);
    for (const TTreeNode *N = this; N; N = N->Parent())
        if (TTreeNode *S = N->GetNextSibling())
            return S;
    return nullptr;
}

bool TTreeNode::EditText()
{
    TTreeView *V = TreeView();
    // OnEditing runs here, so a refusal returns false before the node becomes current.
    if (!V->CanEdit(this))
        return false;
    auto *W = static_cast<TTreeHost *>(V->Widget());
    W->setCurrentItem(FItem);
    W->EditApproved(FItem);
    // False also covers an editor that did not open.
    return W->Editing();
}

void TTreeNode::EndEdit(bool Cancel)
{
    static_cast<TTreeHost *>(TreeView()->Widget())->FinishEdit(Cancel);
}

bool TTreeNode::IsEditing() const
{
    auto *W = static_cast<TTreeHost *>(TreeView()->Widget());
    // True only when an editor is open and this node's item is the current one.
    return W->Editing() && W->currentItem() == FItem;
}

void TTreeNode::MakeVisible()
{
    FItem->treeWidget()->scrollToItem(FItem);
}

void TTreeNode::Delete()
{
    FOwner->Delete(this);
}

// ---- TTreeNodes --------------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TTreeNodes, P) {}

TTreeNodes::TTreeNodes(TTreeView *Owner) : FOwner(Owner) {}

TTreeNodes::~TTreeNodes() = default;

int TTreeNodes::Count() const
{
    // A full walk on every call.
    int N = 0;
    for (TTreeNode *Node = GetFirstNode(); Node; Node = Node->GetNext())
        ++N;
    return N;
}

TTreeNode *TTreeNodes::Item(int Index) const
{
    int I = 0;
    for (TTreeNode *Node = GetFirstNode(); Node; Node = Node->GetNext(), ++I)
        if (I == Index)
            return Node;
    // Reached when Index is negative or at least the node count.
    throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
}

TTreeNode *TTreeNodes::GetFirstNode() const
{
    return NodeFromItem(static_cast<QTreeWidget *>(FOwner->Widget())->topLevelItem(0));
}

TTreeNode *TTreeNodes::NodeOf(QTreeWidgetItem *Item) const
{
    return NodeFromItem(Item);
}

TTreeNode *TTreeNodes::Make(QTreeWidgetItem *Parent, int Index, const String &S, void *Data)
{
    auto *Item = new QTreeWidgetItem(QStringList(QStr(S)));
    auto *Node = new TTreeNode(this, Item);
    Node->FData = Data;
    // The starting text is kept, so Text() returns these bytes until the label is changed.
    Node->FKeptText = S;
    // Lets NodeFromItem map the item back to this node.
    Item->setData(0, NodeRole, QVariant::fromValue(quintptr(Node)));
    Item->setFlags(Item->flags() | Qt::ItemIsEditable);
    auto *W = static_cast<QTreeWidget *>(FOwner->Widget());
    // Insertion can emit itemChanged, which Edited must ignore.
    FOwner->FSettingText = true;
    if (Parent)
        Parent->insertChild(Index < 0 ? Parent->childCount() : Index, Item);
    else
        W->insertTopLevelItem(Index < 0 ? W->topLevelItemCount() : Index, Item);
    FOwner->FSettingText = false;
    return Node;
}

TTreeNode *TTreeNodes::AddObject(TTreeNode *Sibling, const String &S, void *Data)
{
    // A null or top-level Sibling appends at top level; otherwise the node is appended to
    // Sibling's parent.
    return Make(Sibling && Sibling->FItem->parent() ? Sibling->FItem->parent() : nullptr, -1, S, Data);
}

TTreeNode *TTreeNodes::AddFirst(TTreeNode *Sibling, const String &S)
{
    return Make(Sibling && Sibling->FItem->parent() ? Sibling->FItem->parent() : nullptr, 0, S, nullptr);
}

TTreeNode *TTreeNodes::AddChildObject(TTreeNode *Parent, const String &S, void *Data)
{
    return Make(Parent ? Parent->FItem : nullptr, -1, S, Data);
}

TTreeNode *TTreeNodes::AddChildFirst(TTreeNode *Parent, const String &S)
{
    return Make(Parent ? Parent->FItem : nullptr, 0, S, nullptr);
}

TTreeNode *TTreeNodes::InsertObject(TTreeNode *Sibling, const String &S, void *Data)
{
    if (!Sibling)
        return Make(nullptr, -1, S, Data);
    // Inserting at Sibling's own index places the new node just before it, pushing Sibling down
    // one.
    return Make(Sibling->FItem->parent(), Sibling->Index(), S, Data);
}

// Children go first; each node's OnDeletion runs while it is still in the tree.
void TTreeNodes::Delete(TTreeNode *Node)
{
    while (Node->Count() > 0)
        Delete(Node->Item(Node->Count() - 1));
    // Fired while the node is still in the tree, so the handler can read its Text, Data and
    // Parent.
    FOwner->OnDeletion(FOwner, Node);
    QTreeWidgetItem *Item = Node->FItem;
    // setData emits itemChanged; with the role cleared, Edited finds no node and returns.
    Item->setData(0, NodeRole, QVariant());
    delete Node;
    delete Item; // the tree picks a neighbour as current item and reports the change
}

void TTreeNodes::Clear()
{
    // Each pass removes the first top-level node with its subtree, until none is left.
    while (TTreeNode *N = GetFirstNode())
        Delete(N);
}

void TTreeNodes::BeginUpdate()
{
    if (FUpdateCount++ == 0)
        FOwner->Widget()->setUpdatesEnabled(false);
}

void TTreeNodes::EndUpdate()
{
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        FOwner->Widget()->setUpdatesEnabled(true);
}

// ---- TTreeView --------------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TTreeView, P)
{
    PublishControlProps(P, ppAlign | ppAnchors | ppColor | ppDrag | ppEnabled | ppFont | ppParentColor | ppParentFont |
                               ppHints | ppPopupMenu | ppTab | ppVisible | ppClick | ppDblClick | ppFocus | ppKeys |
                               ppMouse,
                        {clWindow, false, true});
    P.Boolean("AutoExpand", &TTreeView::AutoExpand, &TTreeView::SetAutoExpand, false);
    P.Boolean("HideSelection", &TTreeView::HideSelection, &TTreeView::SetHideSelection, true);
    P.Integer("Indent", &TTreeView::Indent, &TTreeView::SetIndent);
    P.Boolean("ReadOnly", &TTreeView::ReadOnly, &TTreeView::SetReadOnly, false);
    P.Boolean("RowSelect", &TTreeView::RowSelect, &TTreeView::SetRowSelect, false);
    P.Boolean("ShowButtons", &TTreeView::ShowButtons, &TTreeView::SetShowButtons, true);
    P.Boolean("ShowLines", &TTreeView::ShowLines, &TTreeView::SetShowLines, true);
    P.Boolean("ShowRoot", &TTreeView::ShowRoot, &TTreeView::SetShowRoot, true);
    P.Event("OnChange", &TTreeView::OnChange, &TTreeView::OnChange);
    P.Event("OnDeletion", &TTreeView::OnDeletion, &TTreeView::OnDeletion);
    P.Event("OnEdited", &TTreeView::OnEdited, &TTreeView::OnEdited);
    P.Event("OnEditing", &TTreeView::OnEditing, &TTreeView::OnEditing);
}

TTreeView::TTreeView(TComponent *AOwner) : TWinControl(AOwner), FItems(std::make_unique<TTreeNodes>(this))
{
    auto *W = new TTreeHost(this);
    SetWidget(W, W);
    // A single column with no header shows only labels.
    W->setHeaderHidden(true);
    W->setColumnCount(1);
    W->setSelectionMode(QAbstractItemView::SingleSelection);
    W->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    W->setIndentation(FIndent);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 97);
    QObject::connect(W, &QTreeWidget::currentItemChanged, [this](QTreeWidgetItem *Current) { CurrentChanged(Current); });
    QObject::connect(W, &QTreeWidget::itemChanged, [this](QTreeWidgetItem *Item) { Edited(Item); });
}

TTreeView::~TTreeView()
{
    // Nodes go without events: the view is being destroyed.
    auto *W = static_cast<QTreeWidget *>(Widget());
    // Blocked so that clearing the items fires neither CurrentChanged nor Edited.
    W->blockSignals(true);
    OnDeletion = nullptr;
    std::vector<TTreeNode *> Nodes;
    // Collected before clear(), because GetNext walks the widget items that clear() deletes.
    for (TTreeNode *N = FItems->GetFirstNode(); N; N = N->GetNext())
        Nodes.push_back(N);
    W->clear();
    // The nodes are freed after their items, which already carry no reference that could reach
    // them.
    for (TTreeNode *N : Nodes)
        delete N;
}

TTreeNode *TTreeView::Selected() const
{
    return NodeFromItem(static_cast<QTreeWidget *>(Widget())->currentItem());
}

void TTreeView::SetSelected(TTreeNode *Value)
{
    auto *W = static_cast<QTreeWidget *>(Widget());
    // Null leaves no current item, so Selected() returns null.
    W->setCurrentItem(Value ? Value->FItem : nullptr);
}

void TTreeView::CurrentChanged(QTreeWidgetItem *Current)
{
    // The null node is passed on when the current item goes away.
    OnChange(this, NodeFromItem(Current));
}

bool TTreeView::CanEdit(TTreeNode *Node)
{
    if (FReadOnly || !Node)
        return false;
    bool Allow = true;
    OnEditing(this, Node, Allow);
    return Allow;
}

// The typed text goes through OnEdited, which may change it before it becomes the label.
void TTreeView::Edited(QTreeWidgetItem *Item)
{
    TTreeNode *Node = NodeFromItem(Item);
    if (FSettingText || !Node)
        return;
    // Text confirmed unchanged keeps its bytes.
    String S = Str(Item->text(0), Node->FKeptText);
    OnEdited(this, Node, S);
    // SetText runs under FSettingText, so this write-back does not trigger Edited again.
    Node->SetText(S);
}

bool TTreeView::IsEditing() const
{
    return static_cast<TTreeHost *>(Widget())->Editing();
}

TTreeNode *TTreeView::GetNodeAt(int X, int Y) const
{
    auto *W = static_cast<QTreeWidget *>(Widget());
    // X and Y are widget coordinates, while itemAt takes viewport coordinates, so the point is
    // mapped first.
    const QPoint P = W->viewport()->mapFrom(W, QPoint(X, Y));
    return NodeFromItem(W->itemAt(P));
}

void TTreeView::SetReadOnly(bool Value)
{
    // Only stored; CanEdit checks it each time an edit is about to start.
    FReadOnly = Value;
}

void TTreeView::SetHideSelection(bool Value)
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

void TTreeView::SetIndent(int Value)
{
    // Negative indents become 0.
    FIndent = std::max(Value, 0);
    static_cast<QTreeWidget *>(Widget())->setIndentation(FIndent);
}

void TTreeView::SetShowButtons(bool Value)
{
    FShowButtons = Value;
    // With buttons off, the widget does not let the user expand or collapse items.
    static_cast<QTreeWidget *>(Widget())->setItemsExpandable(Value);
}

void TTreeView::SetShowRoot(bool Value)
{
    FShowRoot = Value;
    // Controls whether top-level items get branch decoration.
    static_cast<QTreeWidget *>(Widget())->setRootIsDecorated(Value);
}

void TTreeView::FullExpand()
{
    static_cast<QTreeWidget *>(Widget())->expandAll();
}

void TTreeView::FullCollapse()
{
    static_cast<QTreeWidget *>(Widget())->collapseAll();
}
