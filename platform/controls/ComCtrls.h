// Common controls: page controls with tab sheets (tabs may be hidden), tree views whose entries
// carry data and can be renamed in place, progress bars, track bars and status bars.
#pragma once

#include "platform/core/Collections.h"
#include "Controls.h"

#include <memory>

class TPageControl;
class TTreeView;
class QTreeWidgetItem;

// One page of a TPageControl. Because the page control declares this class a friend, a sheet can
// reach its private page-list methods such as InsertPage and RemovePage.
class TTabSheet : public TWinControl {
    PLAKORA_CLASS(TTabSheet, TWinControl)
public:
    explicit TTabSheet(TComponent *AOwner);
    TPageControl *PageControl() const;
    void SetPageControl(TPageControl *Value);
    // Place among the pages of its page control; -1 without one.
    int PageIndex() const;
    void SetPageIndex(int Value);
    // Whether the page has a tab; a page without one can still be the active page.
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value) { FImageIndex = Value; }

protected:
    // Overridden so that a caption change can reach the owning page control. UpdateTabs is the
    // entry point for caption and tab-visibility changes.
    void TextChanged(const String &Value) override;
    void VisibleChanged() override;

private:
    // New sheets start with a tab. Clearing this flag leaves the page in FPages but takes it out
    // of the tab bar.
    bool FTabVisible = true;
    // Stored only; the inline setter writes no widget state.
    int FImageIndex = 0;
};

using TTabChangingEvent = TEvent<TObject *, bool &>;

// Holds every page in page order in FPages and tracks the active page. It shows a Qt tab bar with
// a tab only for pages whose TabVisible is set. Tab positions and page positions can therefore
// differ, and FTabPages maps one to the other.
class TPageControl : public TCustomControl {
    PLAKORA_CLASS(TPageControl, TCustomControl)
public:
    explicit TPageControl(TComponent *AOwner);
    ~TPageControl() override;
    // Counts all pages, including those whose tab is hidden.
    int PageCount() const { return int(FPages.size()); }
    TTabSheet *Pages(int Index) const;
    TTabSheet *ActivePage() const { return FActivePage; }
    void SetActivePage(TTabSheet *Value);
    int ActivePageIndex() const;
    void SetActivePageIndex(int Value);
    // The page after (or before) Current among those with a visible tab, wrapping around.
    TTabSheet *FindNextPage(TTabSheet *Current, bool GoForward, bool CheckTabVisible) const;
    void SelectNextPage(bool GoForward);
    TRect DisplayRect() const;
    // Fired after the active page has changed.
    TNotifyEvent OnChange;
    // The bool is passed by reference, so a handler can write back its answer before the active
    // page changes.
    TTabChangingEvent OnChanging;

    void GetChildren(const TGetChildProc &Proc, TComponent *Root) override;
    void Loaded() override;
    // Platform use: a page's caption or tab visibility changed.
    void UpdateTabs();

protected:
    void PaintQt(QPainter &Painter) override;
    void Dispatch(TMessage &Message) override;
    void AlignControls(TControl *AControl, TRect &Rect) override;
    void BoundsChanged() override;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet *Page);
    void RemovePage(TTabSheet *Page);
    void ShowActivePage();
    void LayoutPages();
    // Receives a tab-bar position, not a page index; the page is found through FTabPages.
    void TabClicked(int TabIndex);
    bool HasVisibleTabs() const;

    // Every page in page order, whether its tab is visible or not. PageIndex is a position in this
    // vector.
    std::vector<TTabSheet *> FPages;
    TTabSheet *FActivePage = nullptr;
    class QTabBar *FTabBar = nullptr;
    // For example, with pages A, B, C and B's tab hidden, this holds {A, C}, so tab 1 is page C at
    // page index 2.
    std::vector<TTabSheet *> FTabPages;   // the page of each tab shown
    bool FUpdatingTabs = false;
};

class TTreeNodes;

// Wraps one QTreeWidgetItem, whose data in NodeRole holds this node's address. Only TTreeNodes and
// TTreeView can construct it, because the constructor is private. The node never frees FData.
class TTreeNode {
public:
    // Copying is deleted because the widget item records this exact object's address; a copy would
    // not be found from the item.
    TTreeNode(const TTreeNode &) = delete;
    TTreeNode &operator=(const TTreeNode &) = delete;

    String Text() const;
    void SetText(const String &Value);
    void *Data() const { return FData; }
    void SetData(void *Value) { FData = Value; }
    TTreeNode *Parent() const;
    // Direct children only, read from the widget item. TTreeNodes::Count instead counts the whole
    // tree.
    int Count() const;
    TTreeNode *Item(int Index) const;
    // Place among its siblings.
    int Index() const;
    // Place in the whole tree, depth first.
    int AbsoluteIndex() const;
    int Level() const;
    bool HasChildren() const { return Count() > 0; }
    // True when this node's item is the widget's current item, not based on Qt's selection flags.
    bool Selected() const;
    void SetSelected(bool Value);
    bool Expanded() const;
    void SetExpanded(bool Value);
    // ImageIndex and SelectedIndex are only stored; their setters touch no widget item.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value) { FImageIndex = Value; }
    int SelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(int Value) { FSelectedIndex = Value; }
    // Returns null after the last sibling.
    TTreeNode *GetNextSibling() const;
    TTreeNode *GetPrevSibling() const;
    TTreeNode *GetFirstChild() const { return Count() > 0 ? Item(0) : nullptr; }
    // Next node depth first, or null.
    TTreeNode *GetNext() const;
    // The collection that created the node; TreeView() reaches the view through it.
    TTreeNodes *Owner() const { return FOwner; }
    TTreeView *TreeView() const;
    // Starts in-place editing of the label; false when the tree is read-only or OnEditing refused.
    bool EditText();
    // Ends the editing: the typed text is offered to OnEdited unless Cancel.
    void EndEdit(bool Cancel);
    bool IsEditing() const;
    void MakeVisible();
    // Removes the node with its children (OnDeletion runs for each).
    void Delete();

private:
    friend class TTreeNodes;
    friend class TTreeView;
    // Private: nodes are made only by TTreeNodes::Make, which also stores the node's address in
    // the item.
    TTreeNode(TTreeNodes *Owner, QTreeWidgetItem *Item) : FOwner(Owner), FItem(Item) {}
    TTreeNodes *FOwner;
    // Deleted together with the node in TTreeNodes::Delete. In the view's destructor it is freed
    // by clearing the widget.
    QTreeWidgetItem *FItem;
    void *FData = nullptr;
    // The bytes the label was given, written back while it shows them unchanged.
    String FKeptText;
    // -1 means no image until a caller sets one.
    int FImageIndex = -1;
    int FSelectedIndex = -1;
};

// Keeps no list of its own. Every query walks the widget's items depth first, so Count and
// Item(Index) take time in proportion to the number of nodes each time they are called.
class TTreeNodes : public TPersistent {
    PLAKORA_CLASS(TTreeNodes, TPersistent)
public:
    explicit TTreeNodes(TTreeView *Owner);
    ~TTreeNodes() override;
    // All nodes, depth first.
    int Count() const;
    // Throws EListError when Index is negative or not below Count().
    TTreeNode *Item(int Index) const;
    TTreeNode *GetFirstNode() const;
    // A new last sibling of Sibling (a new last top-level node when Sibling is null).
    TTreeNode *Add(TTreeNode *Sibling, const String &S) { return AddObject(Sibling, S, nullptr); }
    TTreeNode *AddObject(TTreeNode *Sibling, const String &S, void *Data);
    // Like Add, but the new node goes first among Sibling's siblings.
    TTreeNode *AddFirst(TTreeNode *Sibling, const String &S);
    // A new last child of Parent (top level when null).
    TTreeNode *AddChild(TTreeNode *Parent, const String &S) { return AddChildObject(Parent, S, nullptr); }
    TTreeNode *AddChildObject(TTreeNode *Parent, const String &S, void *Data);
    // Like AddChild, but the new node goes first among Parent's children.
    TTreeNode *AddChildFirst(TTreeNode *Parent, const String &S);
    // A new node right before Sibling (last at top level when null).
    TTreeNode *Insert(TTreeNode *Sibling, const String &S) { return InsertObject(Sibling, S, nullptr); }
    TTreeNode *InsertObject(TTreeNode *Sibling, const String &S, void *Data);
    void Delete(TTreeNode *Node);
    void Clear();
    // Calls nest; only the outermost pair switches widget repainting off and on.
    void BeginUpdate();
    void EndUpdate();
    TTreeView *Owner() const { return FOwner; }
    // Platform use: the node of an item.
    TTreeNode *NodeOf(QTreeWidgetItem *Item) const;

private:
    friend class TTreeNode;
    // Index -1 appends after the existing children or top-level items. Parent null means top
    // level.
    TTreeNode *Make(QTreeWidgetItem *Parent, int Index, const String &S, void *Data);
    TTreeView *FOwner;
    // Nesting depth of BeginUpdate calls not yet matched by EndUpdate.
    int FUpdateCount = 0;
};

using TTVChangedEvent = TEvent<TObject *, TTreeNode *>;
using TTVEditingEvent = TEvent<TObject *, TTreeNode *, bool &>;
using TTVEditedEvent = TEvent<TObject *, TTreeNode *, String &>;

// Tree control over a Qt tree widget. The current item is the selection. In-place label edits are
// gated by ReadOnly and OnEditing, and the typed text passes through OnEdited.
class TTreeView : public TWinControl {
    PLAKORA_CLASS(TTreeView, TWinControl)
public:
    explicit TTreeView(TComponent *AOwner);
    ~TTreeView() override;
    TTreeNodes *Items() const { return FItems.get(); }
    // The node of the widget's current item, or null.
    TTreeNode *Selected() const;
    void SetSelected(TTreeNode *Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    int Indent() const { return FIndent; }
    void SetIndent(int Value);
    bool ShowButtons() const { return FShowButtons; }
    void SetShowButtons(bool Value);
    bool ShowLines() const { return FShowLines; }
    // ShowLines, RowSelect and AutoExpand are only stored; these inline setters call no widget
    // method.
    void SetShowLines(bool Value) { FShowLines = Value; }
    bool ShowRoot() const { return FShowRoot; }
    void SetShowRoot(bool Value);
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool Value) { FRowSelect = Value; }
    bool AutoExpand() const { return FAutoExpand; }
    void SetAutoExpand(bool Value) { FAutoExpand = Value; }
    bool IsEditing() const;
    TTreeNode *GetNodeAt(int X, int Y) const;
    void FullExpand();
    void FullCollapse();

    // Fired with the new current node, which is null when nothing is current.
    TTVChangedEvent OnChange;
    // The bool starts true; setting it false refuses the edit.
    TTVEditingEvent OnEditing;
    // The String is passed by reference, so the handler's value becomes the label.
    TTVEditedEvent OnEdited;
    // Fired once per node, children before parent, while the node is still in the tree.
    TTVChangedEvent OnDeletion;

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    friend class TTreeHost;
    bool CanEdit(TTreeNode *Node);
    void Edited(QTreeWidgetItem *Item);
    void CurrentChanged(QTreeWidgetItem *Current);

    std::unique_ptr<TTreeNodes> FItems;
    bool FReadOnly = false;
    bool FHideSelection = true;
    // Pixels of indentation per level, passed to the widget's setIndentation.
    int FIndent = 19;
    bool FShowButtons = true;
    bool FShowLines = true;
    bool FShowRoot = true;
    bool FRowSelect = false;
    bool FAutoExpand = false;
    // Set while the code itself writes item text. Edited then ignores the resulting itemChanged
    // signals instead of treating them as user edits.
    bool FSettingText = false;
};

enum TProgressBarOrientation { pbHorizontal, pbVertical };
PLAKORA_ENUM_NAMES(TProgressBarOrientation, "pbHorizontal", "pbVertical")

class TProgressBar : public TWinControl {
    PLAKORA_CLASS(TProgressBar, TWinControl)
public:
    explicit TProgressBar(TComponent *AOwner);
    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);
    // Kept within Min..Max.
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    int Step() const { return FStep; }
    void SetStep(int Value) { FStep = Value; }
    bool Smooth() const { return FSmooth; }
    void SetSmooth(bool Value) { FSmooth = Value; }
    TProgressBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TProgressBarOrientation Value);
    // Goes through SetPosition, which keeps the result within Min..Max. For example, at Position
    // 95 with Step 10 and the default Max of 100, the bar ends at 100.
    void StepIt() { SetPosition(FPosition + FStep); }
    void StepBy(int Delta) { SetPosition(FPosition + Delta); }

private:
    void Apply();
    // Defaults: range 0..100, starting at 0, with StepIt adding 10.
    int FMin = 0, FMax = 100, FPosition = 0, FStep = 10;
    bool FSmooth = false;
    TProgressBarOrientation FOrientation = pbHorizontal;
};

enum TTrackBarOrientation { trHorizontal, trVertical };
PLAKORA_ENUM_NAMES(TTrackBarOrientation, "trHorizontal", "trVertical")
enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };
PLAKORA_ENUM_NAMES(TTickMark, "tmBottomRight", "tmTopLeft", "tmBoth")
enum TTickStyle { tsNone, tsAuto, tsManual };
PLAKORA_ENUM_NAMES(TTickStyle, "tsNone", "tsAuto", "tsManual")

class TTrackBar : public TWinControl {
    PLAKORA_CLASS(TTrackBar, TWinControl)
public:
    explicit TTrackBar(TComponent *AOwner);
    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    int Frequency() const { return FFrequency; }
    void SetFrequency(int Value);
    int LineSize() const { return FLineSize; }
    void SetLineSize(int Value);
    int PageSize() const { return FPageSize; }
    void SetPageSize(int Value);
    TTrackBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TTrackBarOrientation Value);
    TTickMark TickMarks() const { return FTickMarks; }
    void SetTickMarks(TTickMark Value);
    TTickStyle TickStyle() const { return FTickStyle; }
    void SetTickStyle(TTickStyle Value);
    TNotifyEvent OnChange;

private:
    void Apply();
    // Defaults: range 0..10, with the keyboard moving 1 per line and 2 per page.
    int FMin = 0, FMax = 10, FPosition = 0, FFrequency = 1, FLineSize = 1, FPageSize = 2;
    TTrackBarOrientation FOrientation = trHorizontal;
    TTickMark FTickMarks = tmBottomRight;
    TTickStyle FTickStyle = tsAuto;
};

enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };
PLAKORA_ENUM_NAMES(TStatusPanelBevel, "pbNone", "pbLowered", "pbRaised")

class TStatusPanel : public TCollectionItem {
    PLAKORA_CLASS(TStatusPanel, TCollectionItem)
public:
    explicit TStatusPanel(TCollection *Collection);
    String Text() const { return FText; }
    void SetText(const String &Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TStatusPanelBevel Bevel() const { return FBevel; }
    void SetBevel(TStatusPanelBevel Value);

private:
    String FText;
    // Width in pixels when the panel is first created.
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
    TStatusPanelBevel FBevel = pbLowered;
};

// Draws its own content and owns a collection of TStatusPanel items. SimplePanel and SimpleText
// govern a single-text mode.
class TStatusBar : public TCustomControl {
    PLAKORA_CLASS(TStatusBar, TCustomControl)
public:
    explicit TStatusBar(TComponent *AOwner);
    ~TStatusBar() override;
    TCollection *Panels() const { return FPanels.get(); }
    // Copies Value's items into the owned collection through Assign. The FPanels object itself is
    // kept, and Value stays the caller's.
    void SetPanels(TCollection *Value) { FPanels->Assign(Value); }
    TStatusPanel *Panel(int Index) const;
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool Value);
    String SimpleText() const { return FSimpleText; }
    void SetSimpleText(const String &Value);
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool Value);

protected:
    void PaintQt(QPainter &Painter) override;

private:
    // Owned by the bar and created with it, so Panels() is never null while the bar exists.
    std::unique_ptr<TOwnedCollection> FPanels;
    bool FSimplePanel = false;
    String FSimpleText;
    bool FSizeGrip = true;
};
