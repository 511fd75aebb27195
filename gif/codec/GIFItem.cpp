/*
 * TGIFItem forwards warnings to its document and loads or saves itself through streams. TGIFList
 * owns item pointers: SetItem, Delete, DeleteMarked, Clear and the destructor delete items, while
 * Remove only takes one out. Index checks throw EListError. Saving the list writes each item in
 * order.
 */
#include "GIFItem.h"

#include "GIFDocument.h"

#include <algorithm>

void TGIFItem::Warning(TGIFSeverity Severity, const String &Message)
{
    // Without a document the warning is dropped.
    if (FImage)
        FImage->Warning(this, Severity, Message);
}

void TGIFItem::SaveToFile(const String &FileName)
{
    TMemoryStream Data;
    // The whole item is written to memory first, so an exception from SaveToStream leaves no file
    // written.
    SaveToStream(Data);
    Data.SaveToFile(FileName);
}

void TGIFItem::LoadFromFile(const String &FileName)
{
    TFileStream Stream(FileName, fmOpenRead);
    LoadFromStream(Stream);
}

TGIFList::~TGIFList()
{
    Clear();
}

void TGIFList::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

TGIFItem *TGIFList::GetItem(int Index) const
{
    CheckIndex(Index);
    return FItems[size_t(Index)];
}

void TGIFList::SetItem(int Index, TGIFItem *Item)
{
    CheckIndex(Index);
    TGIFItem *Old = FItems[size_t(Index)];
    // Storing the same pointer must not delete it, or the list would keep a destroyed item.
    if (Old == Item)
        return;
    FItems[size_t(Index)] = Item;
    delete Old;
}

int TGIFList::Add(TGIFItem *Item)
{
    FItems.push_back(Item);
    // The new item's index: a list of 3 answers 3.
    return Count() - 1;
}

void TGIFList::Insert(int Index, TGIFItem *Item)
{
    // Index == Count is allowed and appends.
    if (Index < 0 || Index > Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    FItems.insert(FItems.begin() + Index, Item);
}

void TGIFList::Delete(int Index)
{
    CheckIndex(Index);
    // Take the item out first: its destructor removes it from this list again, harmlessly.
    TGIFItem *Item = FItems[size_t(Index)];
    FItems.erase(FItems.begin() + Index);
    delete Item;
}

void TGIFList::DeleteMarked(const std::vector<bool> &Marked)
{
    std::vector<TGIFItem *> Kept, Dropped;
    for (size_t I = 0; I < FItems.size(); ++I)
        (I < Marked.size() && Marked[I] ? Dropped : Kept).push_back(FItems[I]);
    // The list is empty while the marked items go, so each destructor's self-removal has nothing
    // to search: deleting many items stays linear.
    FItems.clear();
    for (TGIFItem *Item : Dropped)
        delete Item;
    FItems.swap(Kept);
}

void TGIFList::Remove(TGIFItem *Item)
{
    const auto It = std::find(FItems.begin(), FItems.end(), Item);
    if (It != FItems.end())
        FItems.erase(It);
}

void TGIFList::Clear()
{
    // Detach all items first, so each destructor's self-removal finds nothing to do.
    std::vector<TGIFItem *> Items;
    Items.swap(FItems);
    for (TGIFItem *Item : Items)
        delete Item;
}

void TGIFList::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FItems[size_t(Index1)], FItems[size_t(Index2)]);
}

void TGIFList::Move(int CurIndex, int NewIndex)
{
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    TGIFItem *Item = FItems[size_t(CurIndex)];
    // The item ends at NewIndex in the final order: Move(0, 2) on A,B,C gives B,C,A.
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, Item);
}

TGIFItem *TGIFList::First() const
{
    return FItems.empty() ? nullptr : FItems.front();
}

TGIFItem *TGIFList::Last() const
{
    return FItems.empty() ? nullptr : FItems.back();
}

int TGIFList::IndexOf(const TGIFItem *Item) const
{
    const auto It = std::find(FItems.begin(), FItems.end(), Item);
    // Answers -1 when the item is not in the list.
    return It == FItems.end() ? -1 : int(It - FItems.begin());
}

void TGIFList::Warning(TGIFSeverity Severity, const String &Message)
{
    if (FImage)
        FImage->Warning(this, Severity, Message);
}

void TGIFList::SaveToStream(TStream &Stream)
{
    for (TGIFItem *Item : FItems)
        Item->SaveToStream(Stream);
}
