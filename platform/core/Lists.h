// TList: an ordered list of untyped pointers, with index checks that raise EListError.
#pragma once

#include "SysUtils.h"

#include <functional>
#include <vector>

class TList {
public:
    virtual ~TList() = default;

    int Count() const { return int(FItems.size()); }
    void *Items(int Index) const;
    void SetItem(int Index, void *Item);
    void *operator[](int Index) const { return Items(Index); }
    int Add(void *Item);
    void Insert(int Index, void *Item);
    void Delete(int Index);
    // Removes the first occurrence of Item; answers its index or -1.
    int Remove(void *Item);
    int IndexOf(const void *Item) const;
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    void *First() const { return Items(0); }
    void *Last() const { return Items(Count() - 1); }
    // Removes null entries.
    void Pack();
    void Clear() { FItems.clear(); }
    // Compare answers <0, 0 or >0.
    void Sort(const std::function<int(void *, void *)> &Compare);
    const std::vector<void *> &List() const { return FItems; }

private:
    void Check(int Index) const;
    std::vector<void *> FItems;
};
