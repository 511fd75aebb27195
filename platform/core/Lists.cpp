/*
 * A vector of untyped pointers with index checks. Indexed access goes through Check, which raises
 * EListError naming the bad index. Removing entries does not free what they point to.
 */
#include "Lists.h"

#include <algorithm>

void TList::Check(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
}

void *TList::Items(int Index) const
{
    Check(Index);
    return FItems[size_t(Index)];
}

void TList::SetItem(int Index, void *Item)
{
    Check(Index);
    FItems[size_t(Index)] = Item;
}

int TList::Add(void *Item)
{
    FItems.push_back(Item);
    return Count() - 1;
}

void TList::Insert(int Index, void *Item)
{
    // Index may equal Count, which appends.
    if (Index < 0 || Index > Count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    FItems.insert(FItems.begin() + Index, Item);
}

void TList::Delete(int Index)
{
    Check(Index);
    FItems.erase(FItems.begin() + Index);
}

int TList::Remove(void *Item)
{
    const int Index = IndexOf(Item);
    if (Index >= 0)
        Delete(Index);
    return Index;
}

int TList::IndexOf(const void *Item) const
{
    auto It = std::find(FItems.begin(), FItems.end(), Item);
    return It == FItems.end() ? -1 : int(It - FItems.begin());
}

void TList::Exchange(int Index1, int Index2)
{
    Check(Index1);
    Check(Index2);
    std::swap(FItems[size_t(Index1)], FItems[size_t(Index2)]);
}

// NewIndex is the item's final position. In [A,B,C], Move(0,2) first erases A to give [B,C], then
// inserts it at 2, giving [B,C,A].
void TList::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    Check(CurIndex);
    Check(NewIndex);
    void *Item = FItems[size_t(CurIndex)];
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, Item);
}

void TList::Pack()
{
    FItems.erase(std::remove(FItems.begin(), FItems.end(), nullptr), FItems.end());
}

// stable_sort keeps items that Compare calls equal in their current order.
void TList::Sort(const std::function<int(void *, void *)> &Compare)
{
    std::stable_sort(FItems.begin(), FItems.end(), [&](void *A, void *B) { return Compare(A, B) < 0; });
}
