/*
 * Keeps a collection's item list and each item's back pointer in step. An item joins or leaves
 * only through SetCollection, which calls InsertItem or RemoveItem, so constructing or deleting an
 * item is enough to add or remove it. Each insertion takes an ID from a counter that never goes
 * back, so IDs stay unique after deletions. Changes reach Update and OnChange only while the
 * update count is zero, and a BeginUpdate/EndUpdate pair turns a batch into one Changed at the
 * outermost EndUpdate.
 */
#include "Collections.h"

#include "Properties.h"

#include <algorithm>

PLAKORA_PUBLISH(TCollection, P) {}
PLAKORA_PUBLISH(TOwnedCollection, P) {}
PLAKORA_PUBLISH(TCollectionItem, P) {}

TCollection::TCollection(const TClassInfo &ItemClass) : FItemClass(&ItemClass)
{
    // Checked up front, so NewItem in Add always builds a TCollectionItem descendant.
    if (!ItemClass.InheritsFrom(TCollectionItem::StaticClass()))
        throw EInvalidOperation(ItemClass.Name + " is not a collection item class");
}

TCollection::~TCollection()
{
    FUpdateCount = 1; // no change notifications while the items go
    Clear();
}

TCollectionItem *TCollection::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FItems[size_t(Index)];
}

TCollectionItem *TCollection::Add()
{
    if (!FItemClass->NewItem)
        throw EInvalidOperation("Cannot create items of class " + FItemClass->Name);
    // The item's constructor joins this collection, so the new item is already last when it is
    // returned.
    return FItemClass->NewItem(this);
}

TCollectionItem *TCollection::Insert(int Index)
{
    TCollectionItem *Item = Add();
    // With 3 items, Insert(0) leaves the new item at 0 of 4; an index too large is clamped,
    // leaving it at the end.
    Item->SetIndex(Index);
    return Item;
}

void TCollection::Delete(int Index)
{
    // The item's destructor takes it out of the list.
    delete Items(Index);
}

void TCollection::Clear()
{
    if (FItems.empty())
        return;
    BeginUpdate();
    while (!FItems.empty())
        delete FItems.back();
    EndUpdate();
}

TCollectionItem *TCollection::FindItemID(int ID) const
{
    for (TCollectionItem *Item : FItems)
        if (Item->FID == ID)
            return Item;
    return nullptr;
}

void TCollection::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Changed();
}

void TCollection::Assign(TPersistent *Source)
{
    auto *Other = dynamic_cast<TCollection *>(Source);
    if (!Other) {
        TPersistent::Assign(Source);
        return;
    }
    BeginUpdate();
    try {
        Clear();
        for (TCollectionItem *Item : Other->FItems)
            Add()->Assign(Item);
    } catch (...) {
        // On failure the items copied so far stay, and the bracket is still closed.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

String TCollection::GetNamePath() const
{
    TPersistent *Owner = GetOwner();
    if (!Owner)
        return ClassName();
    // The owner's property holding this collection is found through its table.
    for (const TPropInfo &P : Owner->ClassInfo().Properties)
        if (P.Kind == pkClass && P.GetObject(Owner) == this)
            return Owner->GetNamePath() + "." + P.Name;
    return ClassName();
}

void TCollection::Update(TCollectionItem *) {}

void TCollection::Changed()
{
    if (FUpdateCount == 0) {
        Update(nullptr);
        OnChange(this);
    }
}

void TCollection::InsertItem(TCollectionItem *Item)
{
    FItems.push_back(Item);
    Item->FCollection = this;
    // With items holding IDs 0, 1 and 2, deleting ID 1 and adding again gives ID 3.
    Item->FID = FNextID++;
    Changed();
}

void TCollection::RemoveItem(TCollectionItem *Item)
{
    auto It = std::find(FItems.begin(), FItems.end(), Item);
    if (It != FItems.end())
        FItems.erase(It);
    Item->FCollection = nullptr;
    Changed();
}

TCollectionItem::TCollectionItem(TCollection *Collection)
{
    SetCollection(Collection);
}

TCollectionItem::~TCollectionItem()
{
    SetCollection(nullptr);
}

void TCollectionItem::SetCollection(TCollection *Value)
{
    if (FCollection == Value)
        return;
    if (FCollection)
        FCollection->RemoveItem(this);
    if (Value)
        Value->InsertItem(this);
}

int TCollectionItem::Index() const
{
    if (!FCollection)
        return -1;
    const auto &L = FCollection->FItems;
    return int(std::find(L.begin(), L.end(), this) - L.begin());
}

void TCollectionItem::SetIndex(int Value)
{
    const int Current = Index();
    if (Current < 0)
        return;
    auto &L = FCollection->FItems;
    Value = std::clamp(Value, 0, int(L.size()) - 1);
    if (Value == Current)
        return;
    L.erase(L.begin() + Current);
    L.insert(L.begin() + Value, this);
    // A move shifts other items' indices, so it reports a change to all items.
    Changed(true);
}

String TCollectionItem::GetNamePath() const
{
    if (!FCollection)
        return ClassName();
    // The third item of that collection gives "Form1.Grid1.Columns[2]".
    return FCollection->GetNamePath() + "[" + IntToStr(Index()) + "]";
}

void TCollectionItem::Changed(bool AllItems)
{
    if (FCollection && FCollection->FUpdateCount == 0) {
        FCollection->Update(AllItems ? nullptr : this);
        FCollection->OnChange(FCollection);
    }
}
