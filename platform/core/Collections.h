// TCollection: an owned, ordered list of items of one class (TCollectionItem), streamed as a
// collection value with each item's published properties.
#pragma once

#include "Classes.h"

class TCollectionItem;

class TCollection : public TPersistent {
    PLAKORA_CLASS(TCollection, TPersistent)
public:
    // ItemClass must have a constructor taking the collection (a TCollectionItem descendant).
    explicit TCollection(const TClassInfo &ItemClass);
    ~TCollection() override;

    const TClassInfo &ItemClass() const { return *FItemClass; }
    int Count() const { return int(FItems.size()); }
    TCollectionItem *Items(int Index) const;   // EListError when out of range
    TCollectionItem *Add();
    TCollectionItem *Insert(int Index);
    void Delete(int Index);
    void Clear();
    TCollectionItem *FindItemID(int ID) const;
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    // Assign copies the items of another collection item by item.
    void Assign(TPersistent *Source) override;
    String GetNamePath() const override;

    TNotifyEvent OnChange;

protected:
    // Called after every change (with the item that changed, or null for many).
    virtual void Update(TCollectionItem *Item);
    void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem *Item);
    void RemoveItem(TCollectionItem *Item);

    const TClassInfo *FItemClass;
    std::vector<TCollectionItem *> FItems;
    int FNextID = 0;
    int FUpdateCount = 0;
};

// A collection that names an owner (the component whose property it is) for name paths.
class TOwnedCollection : public TCollection {
    PLAKORA_CLASS(TOwnedCollection, TCollection)
public:
    TOwnedCollection(TPersistent *Owner, const TClassInfo &ItemClass) : TCollection(ItemClass), FOwner(Owner) {}
    TPersistent *GetOwner() const override { return FOwner; }

private:
    TPersistent *FOwner;
};

class TCollectionItem : public TPersistent {
    PLAKORA_CLASS(TCollectionItem, TPersistent)
public:
    // Joins Collection (when not null) at its end.
    explicit TCollectionItem(TCollection *Collection);
    ~TCollectionItem() override;

    TCollection *Collection() const { return FCollection; }
    void SetCollection(TCollection *Value);
    int Index() const;
    void SetIndex(int Value);
    int ID() const { return FID; }
    virtual String DisplayName() const { return ClassName(); }
    TPersistent *GetOwner() const override { return FCollection; }
    String GetNamePath() const override;

protected:
    // Tells the collection this item changed.
    void Changed(bool AllItems = false);

private:
    friend class TCollection;
    TCollection *FCollection = nullptr;
    int FID = 0;
};
