/*
 * Keeps a notebook's pages in an ordered list of their own, apart from its child list, and shows
 * the page at PageIndex while hiding the rest. Pages enter and leave that list only through the
 * control-list notifications that parenting sends, so making, parenting and deleting a page all
 * pass through PageAdded and PageRemoved. InsertPage hands its wanted position to PageAdded
 * through FInsertAt. TPageAccess presents the list as captions and reorders it directly. While a
 * stream loads, the index stays as read until Loaded clamps it and shows the page.
 */
#include "Notebook.h"

#include "platform/core/Filer.h"

#include <algorithm>

// ---- TPage -----------------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TPage, P)
{
    PublishControlProps(P, ppCaption);
}

TPage::TPage(TComponent *AOwner) : TCustomControl(AOwner)
{
    FControlStyle = TControlStyle{csAcceptsControls};
    SetVisible(false);   // the notebook shows its active page
    // Each page fills the notebook's client area, so the one shown covers it.
    SetAlign(alClient);
}

TNotebook *TPage::Notebook() const
{
    // Null while the page has no parent or its parent is not a notebook.
    return dynamic_cast<TNotebook *>(Parent());
}

// ---- the Pages list --------------------------------------------------------------------------------------

// The captions of a notebook's pages, each line standing for its page.
class TPageAccess : public TStrings {
public:
    explicit TPageAccess(TNotebook &Notebook) : FNotebook(Notebook) {}
    int Count() const override { return FNotebook.PageCount(); }
    String Get(int Index) const override { return FNotebook.Page(Index)->Caption(); }
    void Put(int Index, const String &S) override { FNotebook.Page(Index)->SetCaption(S); }
    TObject *GetObject(int Index) const override { return FNotebook.Page(Index); }
    void Insert(int Index, const String &S) override
    {
        // Index may equal Count, which appends; the check runs before any page is made.
        CheckIndex(Index, Count() + 1);
        FNotebook.InsertPage(Index, S);
    }
    // The page's removal reaches the notebook through PageRemoved as it leaves its parent.
    void Delete(int Index) override { delete FNotebook.Page(Index); }
    void Clear() override
    {
        while (Count() > 0)
            Delete(Count() - 1);
    }
    // Assigning captions renames the pages there are, keeping what they hold, and adds or removes
    // pages at the end.
    void Assign(TPersistent *Source) override
    {
        auto *Other = dynamic_cast<TStrings *>(Source);
        if (!Other)
            return TStrings::Assign(Source);
        const std::vector<String> Captions = [&] {
            std::vector<String> L;   // read first: Source may be this list
            for (int I = 0; I < Other->Count(); ++I)
                L.push_back(Other->Get(I));
            return L;
        }();
        // With 3 pages and 2 captions, page 2 is deleted and pages 0 and 1 are renamed; with 4
        // captions, 3 pages are renamed and one is inserted at index 3.
        while (Count() > int(Captions.size()))
            Delete(Count() - 1);
        for (int I = 0; I < int(Captions.size()); ++I)
            if (I < Count())
                Put(I, Captions[size_t(I)]);
            else
                Insert(I, Captions[size_t(I)]);
    }
    // Exchange and Move reorder the pages themselves, with what they hold; the page shown stays.
    void Exchange(int Index1, int Index2) override
    {
        FNotebook.Page(Index1);   // range checks
        FNotebook.Page(Index2);
        // Taken before the swap so that KeepShown can find the same page again afterwards.
        TPage *Shown = FNotebook.ShownPage();
        std::swap(FNotebook.FPages[size_t(Index1)], FNotebook.FPages[size_t(Index2)]);
        FNotebook.KeepShown(Shown);
    }
    void Move(int CurIndex, int NewIndex) override
    {
        TPage *Page = FNotebook.Page(CurIndex);
        CheckIndex(NewIndex, Count());
        TPage *Shown = FNotebook.ShownPage();
        std::vector<TPage *> &L = FNotebook.FPages;
        // Pages A B C with Move(0, 2): the erase leaves B C, and the insert at 2 gives B C A.
        // NewIndex was checked against the count before the erase, which matches the insert
        // positions left afterwards.
        L.erase(L.begin() + CurIndex);
        L.insert(L.begin() + NewIndex, Page);
        FNotebook.KeepShown(Shown);
    }

private:
    TNotebook &FNotebook;
};

// ---- TNotebook -------------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TNotebook, P)
{
    PublishControlProps(P, ppAlign | ppAnchors | ppColor | ppDrag | ppEnabled | ppFont | ppParentColor |
                               ppParentFont | ppHints | ppPopupMenu | ppTab | ppVisible | ppClick | ppDblClick |
                               ppFocus | ppMouse,
                        {clBtnFace, false});
    // Neither ActivePage nor Pages is stored: PageIndex names the page shown, and the pages stream
    // as children.
    P.String("ActivePage", &TNotebook::ActivePage, &TNotebook::SetActivePage).Stored(false);
    P.Integer("PageIndex", &TNotebook::PageIndex, &TNotebook::SetPageIndex, 0);
    P.Object("Pages", &TNotebook::Pages, &TNotebook::SetPages).Stored(false);
    P.Event("OnPageChanged", &TNotebook::OnPageChanged, &TNotebook::OnPageChanged);
}

TNotebook::TNotebook(TComponent *AOwner) : TCustomControl(AOwner), FAccess(std::make_unique<TPageAccess>(*this))
{
    SetColor(clBtnFace);
    SetParentColor(false);
    SetBounds(0, 0, 150, 150);
    // ReadState clears this page before a stream is read, so a loaded notebook holds only the
    // stream's pages.
    InsertPage(0, "Default");
}

TNotebook::~TNotebook()
{
    // The pages go as components or children; they must not be looked up meanwhile.
    FPages.clear();
}

TPage *TNotebook::Page(int Index) const
{
    if (Index < 0 || Index >= PageCount())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FPages[size_t(Index)];
}

TPage *TNotebook::InsertPage(int Index, const String &Caption)
{
    auto *Page = new TPage(this);
    Page->SetCaption(Caption);
    // PageAdded, reached from SetParent, reads this. It is reset afterwards so pages parented any
    // other way go to the end.
    FInsertAt = Index;
    Page->SetParent(this);
    FInsertAt = -1;
    return Page;
}

void TNotebook::Dispatch(TMessage &Message)
{
    // While the notebook is destroyed, its pages are not tracked; the destructor has already
    // emptied FPages.
    if (Message.Msg == CM_CONTROLLISTCHANGE && !ComponentState().Contains(csDestroying)) {
        // A page leaving may already be partly destroyed: it is found by its address.
        auto *C = reinterpret_cast<TControl *>(Message.WParam);
        // LParam 0 reports a control leaving.
        if (!Message.LParam)
            PageRemoved(C);
        else if (auto *Page = dynamic_cast<TPage *>(C))
            PageAdded(Page);
    }
    inherited::Dispatch(Message);
}

void TNotebook::PageAdded(TPage *Page)
{
    // A second notification for a page already listed changes nothing.
    if (std::find(FPages.begin(), FPages.end(), Page) != FPages.end())
        return;
    // An FInsertAt that is unset or out of range puts the page at the end.
    const int At = FInsertAt >= 0 && FInsertAt <= PageCount() ? FInsertAt : PageCount();
    FPages.insert(FPages.begin() + At, Page);
    // While loading, the streamed index is kept; Loaded clamps it once all pages are in.
    if (ComponentState().Contains(csLoading))
        return;
    // Pages A B C showing B (index 1): inserting at 0 moves the index to 2, still B. The first
    // page sets -1 to 0.
    if (FPageIndex < 0)
        FPageIndex = 0;
    else if (At <= FPageIndex && PageCount() > 1)
        ++FPageIndex;   // the page shown stays the same
    ShowActivePage();
}

void TNotebook::PageRemoved(TControl *Page)
{
    auto It = std::find_if(FPages.begin(), FPages.end(), [&](TPage *P) { return static_cast<TControl *>(P) == Page; });
    if (It == FPages.end())
        return;
    const int At = int(It - FPages.begin());
    FPages.erase(It);
    if (ComponentState().Contains(csLoading))
        return;
    // Pages A B C showing C (2): removing A gives index 1, still C. Removing the shown C leaves 2
    // out of range, so it falls to 1. Removing a shown B keeps index 1, which then shows C.
    if (At < FPageIndex || FPageIndex >= PageCount())
        --FPageIndex;
    if (FPageIndex < 0 && PageCount() > 0)
        FPageIndex = 0;
    ShowActivePage();
}

void TNotebook::SetPageIndex(int Value)
{
    // The streamed value is kept unchecked until Loaded.
    if (ComponentState().Contains(csLoading)) {
        FPageIndex = Value;   // the pages come after the properties in a stream
        return;
    }
    // Out of range or unchanged values fire no OnPageChanged.
    if (Value < 0 || Value >= PageCount() || Value == FPageIndex)
        return;
    FPageIndex = Value;
    ShowActivePage();
    OnPageChanged(this);
}

String TNotebook::ActivePage() const
{
    TPage *Shown = ShownPage();
    return Shown ? Shown->Caption() : String();
}

void TNotebook::SetActivePage(const String &Value)
{
    // An unknown caption gives an index below 0, which SetPageIndex ignores.
    SetPageIndex(FAccess->IndexOf(Value));
}

TPage *TNotebook::ShownPage() const
{
    return FPageIndex >= 0 && FPageIndex < PageCount() ? FPages[size_t(FPageIndex)] : nullptr;
}

void TNotebook::KeepShown(TPage *Shown)
{
    // The shown page's new position after the reordering becomes the index.
    if (Shown)
        FPageIndex = int(std::find(FPages.begin(), FPages.end(), Shown) - FPages.begin());
    ShowActivePage();
}

void TNotebook::ShowActivePage()
{
    TPage *Shown = ShownPage();
    for (TPage *P : FPages)
        if (P != Shown)
            P->SetVisible(false);
    if (Shown) {
        Shown->SetVisible(true);
        // Raises the shown page above any other children of the notebook.
        Shown->BringToFront();
    }
}

void TNotebook::GetChildren(const TGetChildProc &Proc, TComponent *Root)
{
    // Pages are streamed in the order of FPages, so reading them back restores that order.
    for (TPage *P : FPages)
        Proc(P);
}

// A stream holds all the pages: those made by the constructor go first.
void TNotebook::ReadState(TReader &Reader)
{
    FAccess->Clear();
    inherited::ReadState(Reader);
}

void TNotebook::Loaded()
{
    inherited::Loaded();
    // For example, a streamed PageIndex of 5 with 3 pages becomes 2; without pages it is -1.
    FPageIndex = PageCount() == 0 ? -1 : std::clamp(FPageIndex, 0, PageCount() - 1);
    ShowActivePage();
}
