// TNotebook: a stack of pages of which one shows at a time, each page (TPage) holding controls.
// Pages lists the captions: adding a line adds a page, deleting one removes the page with what it
// holds. PageIndex, or ActivePage by caption, chooses the page shown. In form streams the pages
// are children of the notebook, each with its caption and its controls.
#pragma once

#include "Controls.h"
#include "platform/core/StringList.h"

#include <memory>

class TNotebook;

class TPage : public TCustomControl {
    PLAKORA_CLASS(TPage, TCustomControl)
public:
    explicit TPage(TComponent *AOwner);
    TNotebook *Notebook() const;
};

class TNotebook : public TCustomControl {
    PLAKORA_CLASS(TNotebook, TCustomControl)
public:
    explicit TNotebook(TComponent *AOwner);
    ~TNotebook() override;
    TStrings *Pages() const { return FAccess.get(); }
    void SetPages(TStrings *Value) { FAccess->Assign(Value); }
    int PageCount() const { return int(FPages.size()); }
    TPage *Page(int Index) const;   // EListError out of range
    // The page shown; -1 only without pages. An index out of range is ignored.
    int PageIndex() const { return FPageIndex; }
    void SetPageIndex(int Value);
    // The caption of the page shown; setting an unknown caption is ignored.
    String ActivePage() const;
    void SetActivePage(const String &Value);
    TNotifyEvent OnPageChanged;

    void GetChildren(const TGetChildProc &Proc, TComponent *Root) override;
    TComponent *GetChildOwner() override { return this; }
    void ReadState(TReader &Reader) override;
    void Loaded() override;

protected:
    void Dispatch(TMessage &Message) override;

private:
    friend class TPageAccess;
    TPage *InsertPage(int Index, const String &Caption);
    void PageAdded(TPage *Page);
    void PageRemoved(TControl *Page);
    TPage *ShownPage() const;       // null without pages (or before Loaded clamps the index)
    void KeepShown(TPage *Shown);   // after a reordering
    void ShowActivePage();

    std::vector<TPage *> FPages;
    std::unique_ptr<TStrings> FAccess;
    int FPageIndex = -1;
    int FInsertAt = -1;   // where the page being parented goes; -1 at the end
};
