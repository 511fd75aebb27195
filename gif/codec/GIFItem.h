// The base of document items and the owning list that holds them.
#pragma once

#include "GIFTypes.h"

#include "platform/core/Streams.h"

#include <vector>

class TGIFDocument;

class TGIFItem {
public:
    explicit TGIFItem(TGIFDocument *Image) : FImage(Image) {}
    virtual ~TGIFItem() = default;
    TGIFItem(const TGIFItem &) = delete;
    TGIFItem &operator=(const TGIFItem &) = delete;

    TGIFDocument *Image() const { return FImage; }
    virtual TGIFVersion GetVersion() const { return gv87a; }
    // Forwards to the document's Warning with this item as Sender.
    virtual void Warning(TGIFSeverity Severity, const String &Message);
    virtual void SaveToStream(TStream &Stream) = 0;
    virtual void LoadFromStream(TStream &Stream) = 0;
    void SaveToFile(const String &FileName);
    void LoadFromFile(const String &FileName);

protected:
    TGIFDocument *FImage;
};

// An owning list of items. Delete and Clear destroy items; Remove only takes one out.
class TGIFList {
public:
    explicit TGIFList(TGIFDocument *Image) : FImage(Image) {}
    virtual ~TGIFList();
    TGIFList(const TGIFList &) = delete;
    TGIFList &operator=(const TGIFList &) = delete;

    TGIFDocument *Image() const { return FImage; }
    int Count() const { return int(FItems.size()); }
    TGIFItem *GetItem(int Index) const;
    // Replaces the item at Index; the old one is destroyed.
    void SetItem(int Index, TGIFItem *Item);
    int Add(TGIFItem *Item);
    void Insert(int Index, TGIFItem *Item);
    void Delete(int Index);
    // Deletes the items whose index is marked, in one pass; the others keep their order.
    void DeleteMarked(const std::vector<bool> &Marked);
    void Remove(TGIFItem *Item);
    void Clear();
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    TGIFItem *First() const;
    TGIFItem *Last() const;
    int IndexOf(const TGIFItem *Item) const;

    virtual void Warning(TGIFSeverity Severity, const String &Message);
    virtual void SaveToStream(TStream &Stream);

protected:
    void CheckIndex(int Index) const;

    TGIFDocument *FImage;
    std::vector<TGIFItem *> FItems;
};
