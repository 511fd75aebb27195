// Page controls and tab sheets, progress bars, track bars and status bars.
#include "ComCtrls.h"

#include "ControlsHost.h"
#include "ControlsPaint.h"

#include <QProgressBar>
#include <QSlider>
#include <QTabBar>

#include <algorithm>

namespace {

// This is the height of the tab strip. The tab bar's geometry, DisplayRect and the raised edge in
// PaintQt all depend on it.
constexpr int TabBarHeight = 20;

} // namespace

// ---- TTabSheet -------------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TTabSheet, P)
{
    PublishControlProps(P, ppCaption | ppEnabled | ppFont | ppParentFont | ppHints | ppPopupMenu | ppClick |
                               ppDblClick | ppMouse | ppResize | ppFocus,
                        {clBtnFace, false});
    P.Integer("ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex, 0);
    // PageIndex is not written to the stream. The order comes back from the order in which
    // GetChildren writes the pages and InsertPage appends them while loading.
    P.Integer("PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex).Stored(false);
    P.Boolean("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible, true);
}

TTabSheet::TTabSheet(TComponent *AOwner) : TWinControl(AOwner)
{
    // The sheet starts hidden. Only ShowActivePage of its page control makes the active page's
    // widget visible.
    auto *W = new THost<QWidget>(this);
    SetWidget(W, W);
    FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    SetColor(clBtnFace);
    W->hide();
}

TPageControl *TTabSheet::PageControl() const
{
    // A sheet whose parent is not a page control has no page control, so PageIndex reports -1 and
    // SetPageIndex does nothing.
    return dynamic_cast<TPageControl *>(Parent());
}

void TTabSheet::SetPageControl(TPageControl *Value)
{
    SetParent(Value);
}

int TTabSheet::PageIndex() const
{
    TPageControl *P = PageControl();
    if (!P)
        return -1;
    auto It = std::find(P->FPages.begin(), P->FPages.end(), this);
    return It == P->FPages.end() ? -1 : int(It - P->FPages.begin());
}

void TTabSheet::SetPageIndex(int Value)
{
    TPageControl *P = PageControl();
    if (!P)
        return;
    auto &L = P->FPages;
    // The page is taken out and reinserted at the clamped index. With three pages, moving the
    // first to index 5 clamps to 2, the size after the erase, so it becomes the last page.
    L.erase(std::find(L.begin(), L.end(), this));
    L.insert(L.begin() + std::clamp(Value, 0, int(L.size())), this);
    P->UpdateTabs();
}

void TTabSheet::SetTabVisible(bool Value)
{
    if (FTabVisible == Value)
        return;
    FTabVisible = Value;
    if (TPageControl *P = PageControl())
        P->UpdateTabs();
}

void TTabSheet::TextChanged(const String &Value)
{
    inherited::TextChanged(Value);
    if (TPageControl *P = PageControl())
        P->UpdateTabs();
}

// The page control alone decides which page is shown.
void TTabSheet::VisibleChanged()
{
    // This does not call the inherited handler; it only asks the page control to recompute which
    // page widget is visible.
    if (TPageControl *P = PageControl())
        P->ShowActivePage();
}

// ---- TPageControl ----------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TPageControl, P)
{
    PublishControlProps(P, ppAlign | ppAnchors | ppDrag | ppEnabled | ppFont | ppParentFont | ppHints | ppPopupMenu |
                               ppTab | ppVisible | ppFocus | ppMouse,
                        {clBtnFace, false, true});
    P.Component("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
    P.Event("OnChange", &TPageControl::OnChange, &TPageControl::OnChange);
    P.Event("OnChanging", &TPageControl::OnChanging, &TPageControl::OnChanging);
}

TPageControl::TPageControl(TComponent *AOwner) : TCustomControl(AOwner)
{
    FControlStyle = TControlStyle{csAcceptsControls, csDoubleClicks};
    FTabBar = new QTabBar(Widget());
    FTabBar->setDrawBase(false);
    FTabBar->setExpanding(false);
    // Both signals go to TabClicked. That handler ignores a click on the tab of the page that is
    // already active, so a change that raises both is handled once.
    QObject::connect(FTabBar, &QTabBar::currentChanged, [this](int Index) { TabClicked(Index); });
    // A click on the tab of a page shown without a tab selected is not a change of the bar.
    QObject::connect(FTabBar, &QTabBar::tabBarClicked, [this](int Index) { TabClicked(Index); });
    SetColor(clBtnFace);
    SetParentColor(false);
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl()
{
    // Pages are destroyed as components or children; the tab bar must not call back meanwhile.
    FTabBar->blockSignals(true);
    FPages.clear();
    FTabPages.clear();
    FActivePage = nullptr;
}

TTabSheet *TPageControl::Pages(int Index) const
{
    // Unlike SetActivePageIndex, an index out of range throws here instead of giving null.
    if (Index < 0 || Index >= PageCount())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FPages[size_t(Index)];
}

void TPageControl::GetChildren(const TGetChildProc &Proc, TComponent *Root)
{
    // Pages are streamed in their tab order, and only those owned by Root.
    for (TTabSheet *P : FPages)
        if (P->Owner() == Root)
            Proc(P);
}

void TPageControl::Dispatch(TMessage &Message)
{
    if (Message.Msg == CM_CONTROLLISTCHANGE) {
        // A page leaving may already be partly destroyed: it is found by its address.
        auto *C = reinterpret_cast<TControl *>(Message.WParam);
        // A non-zero LParam reports a control being added; zero reports one being removed.
        if (Message.LParam) {
            if (auto *Page = dynamic_cast<TTabSheet *>(C))
                InsertPage(Page);
        } else {
            for (TTabSheet *Page : FPages)
                if (static_cast<TControl *>(Page) == C) {
                    RemovePage(Page);
                    break;
                }
        }
    }
    inherited::Dispatch(Message);
}

void TPageControl::InsertPage(TTabSheet *Page)
{
    if (std::find(FPages.begin(), FPages.end(), Page) != FPages.end())
        return;
    FPages.push_back(Page);
    LayoutPages();
    UpdateTabs();
    // While loading, the first page is not made active; Loaded picks the front page if no
    // ActivePage was read.
    if (!FActivePage && !ComponentState().Contains(csLoading))
        SetActivePage(Page);
    else
        ShowActivePage();
}

void TPageControl::RemovePage(TTabSheet *Page)
{
    auto It = std::find(FPages.begin(), FPages.end(), Page);
    if (It == FPages.end())
        return;
    const bool WasActive = Page == FActivePage;
    // The successor is looked up before the erase, because FindNextPage needs the page's position
    // in the list. When it is the only page, the search comes back to the page itself, and the
    // next line turns that into no active page.
    TTabSheet *Next = WasActive ? FindNextPage(Page, true, false) : nullptr;
    FPages.erase(It);
    if (WasActive)
        FActivePage = Next == Page ? nullptr : Next;
    // While the control itself is being destroyed, the tab bar and page widgets are left alone.
    if (!ComponentState().Contains(csDestroying)) {
        UpdateTabs();
        ShowActivePage();
    }
}

void TPageControl::SetActivePage(TTabSheet *Value)
{
    // A page of another control is ignored. Null is accepted and leaves every page hidden.
    if (Value && Value->PageControl() != this)
        return;
    FActivePage = Value;
    ShowActivePage();
    UpdateTabs();
}

int TPageControl::ActivePageIndex() const
{
    return FActivePage ? FActivePage->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int Value)
{
    // An index outside 0..PageCount()-1 leaves no page active.
    SetActivePage(Value >= 0 && Value < PageCount() ? FPages[size_t(Value)] : nullptr);
}

TTabSheet *TPageControl::FindNextPage(TTabSheet *Current, bool GoForward, bool CheckTabVisible) const
{
    const int N = PageCount();
    if (N == 0)
        return nullptr;
    auto It = std::find(FPages.begin(), FPages.end(), Current);
    // For a page that is not in the list, the start is placed one step before the end it should
    // begin from. With N 3 and going forward, Start is 2 and the first step lands on page 0; going
    // backward, the first step lands on page 2.
    int Start = It == FPages.end() ? (GoForward ? N - 1 : 0) : int(It - FPages.begin());
    int I = Start;
    // At most N steps are taken, so the last candidate is Current itself. That is how a single
    // visible page finds itself.
    for (int Step = 0; Step < N; ++Step) {
        I = GoForward ? (I + 1) % N : (I + N - 1) % N;
        if (!CheckTabVisible || FPages[size_t(I)]->TabVisible())
            return FPages[size_t(I)];
    }
    return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward)
{
    TTabSheet *Next = FindNextPage(FActivePage, GoForward, true);
    // The search returns the active page itself when it holds the only visible tab; nothing
    // changes then.
    if (!Next || Next == FActivePage)
        return;
    bool Allow = true;
    // OnChanging may clear Allow to veto the switch, in which case OnChange is not raised either.
    OnChanging(this, Allow);
    if (!Allow)
        return;
    SetActivePage(Next);
    OnChange(this);
}

bool TPageControl::HasVisibleTabs() const
{
    return std::any_of(FPages.begin(), FPages.end(), [](TTabSheet *P) { return P->TabVisible(); });
}

// Without any visible tab the pages fill the whole control, which shows as a plain area.
TRect TPageControl::DisplayRect() const
{
    if (!HasVisibleTabs())
        return ClientRect();
    // The pages sit inside a 2-pixel border below the tab strip. The max calls keep a tiny control
    // from giving a negative size. At 289x193 the rectangle is {2, 22, 287, 191}.
    return {2, TabBarHeight + 2, std::max(Width() - 2, 2), std::max(Height() - 2, TabBarHeight + 2)};
}

void TPageControl::UpdateTabs()
{
    if (!FTabBar)
        return;
    // FUpdatingTabs and the signal blocker both keep the rebuild from reaching TabClicked as a
    // user choice.
    FUpdatingTabs = true;
    const QSignalBlocker Block(FTabBar);
    while (FTabBar->count() > 0)
        FTabBar->removeTab(0);
    // FTabPages maps each tab index to its page. Pages with TabVisible false get no tab, so tab
    // indexes can differ from page indexes.
    FTabPages.clear();
    for (TTabSheet *P : FPages)
        if (P->TabVisible()) {
            FTabBar->addTab(QStr(P->Caption()));
            FTabPages.push_back(P);
        }
    auto It = std::find(FTabPages.begin(), FTabPages.end(), FActivePage);
    // The current tab is set only when the active page has a tab of its own.
    if (It != FTabPages.end())
        FTabBar->setCurrentIndex(int(It - FTabPages.begin()));
    FTabBar->setVisible(!FTabPages.empty());
    FTabBar->setGeometry(0, 0, Width(), TabBarHeight);
    FUpdatingTabs = false;
    LayoutPages();
    Invalidate();
}

void TPageControl::TabClicked(int TabIndex)
{
    // Clicks that arrive while the tabs are being rebuilt, and indexes without a page, are
    // ignored.
    if (FUpdatingTabs || TabIndex < 0 || TabIndex >= int(FTabPages.size()))
        return;
    TTabSheet *Page = FTabPages[size_t(TabIndex)];
    if (Page == FActivePage)
        return;
    bool Allow = true;
    OnChanging(this, Allow);
    if (!Allow) {
        // After a veto, the tabs are rebuilt so the bar highlights the active page again instead
        // of the tab that was clicked.
        UpdateTabs();
        return;
    }
    SetActivePage(Page);
    OnChange(this);
}

void TPageControl::ShowActivePage()
{
    const bool Designing = ComponentState().Contains(csDesigning);
    for (TTabSheet *P : FPages)
        if (P->Widget())
            P->Widget()->setVisible(P == FActivePage && (P->Visible() || Designing));
}

void TPageControl::LayoutPages()
{
    const TRect R = DisplayRect();
    // Every page gets the same display rectangle; only the active one is visible.
    for (TTabSheet *P : FPages)
        P->SetBounds(R.Left, R.Top, R.Width(), R.Height());
}

void TPageControl::AlignControls(TControl *AControl, TRect &Rect)
{
    // Pages are laid out before the inherited alignment runs on the other children.
    LayoutPages();
    inherited::AlignControls(AControl, Rect);
}

void TPageControl::BoundsChanged()
{
    inherited::BoundsChanged();
    if (FTabBar)
        FTabBar->setGeometry(0, 0, Width(), TabBarHeight);
    LayoutPages();
}

void TPageControl::Loaded()
{
    // UpdateTabs runs after the inherited Loaded, once the pages and their captions have all been
    // read.
    inherited::Loaded();
    UpdateTabs();
    // If the stream gave no ActivePage, the first page becomes active. It is set directly, so
    // neither OnChanging nor OnChange is raised.
    if (!FActivePage && !FPages.empty())
        FActivePage = FPages.front();
    ShowActivePage();
}

void TPageControl::PaintQt(QPainter &Painter)
{
    FillRect(Painter, ClientRect(), Color());
    // With no visible tab only the background is painted, and the pages cover the whole control.
    if (!HasVisibleTabs())
        return;
    TRect R = {0, TabBarHeight, Width(), Height()};
    DrawRaisedEdge(Painter, R);
}

// ---- TProgressBar ---------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TProgressBar, P)
{
    PublishControlProps(P, ppAlign | ppAnchors | ppDrag | ppEnabled | ppHints | ppPopupMenu | ppTab | ppVisible |
                               ppMouse,
                        {});
    P.Integer("Max", &TProgressBar::Max, &TProgressBar::SetMax, 100);
    P.Integer("Min", &TProgressBar::Min, &TProgressBar::SetMin, 0);
    P.Enum("Orientation", &TProgressBar::Orientation, &TProgressBar::SetOrientation, pbHorizontal);
    P.Integer("Position", &TProgressBar::Position, &TProgressBar::SetPosition, 0);
    P.Boolean("Smooth", &TProgressBar::Smooth, &TProgressBar::SetSmooth, false);
    P.Integer("Step", &TProgressBar::Step, &TProgressBar::SetStep, 10);
}

TProgressBar::TProgressBar(TComponent *AOwner) : TWinControl(AOwner)
{
    auto *W = new THost<QProgressBar>(this);
    SetWidget(W, W);
    // The percentage text of the Qt bar is hidden.
    W->setTextVisible(false);
    SetBounds(0, 0, 150, 16);
    Apply();
}

void TProgressBar::SetMin(int Value)
{
    FMin = Value;
    // Raising Min above Max raises Max with it. SetMin(120) with Max 100 gives a range of
    // 120..120, and Apply then clamps Position to 120.
    FMax = std::max(FMax, FMin);
    Apply();
}

void TProgressBar::SetMax(int Value)
{
    FMax = Value;
    FMin = std::min(FMin, FMax);
    Apply();
}

void TProgressBar::SetPosition(int Value)
{
    FPosition = Value;
    Apply();
}

void TProgressBar::SetOrientation(TProgressBarOrientation Value)
{
    FOrientation = Value;
    Apply();
}

void TProgressBar::Apply()
{
    // The stored position is clamped, not only the displayed one, so SetPosition(150) with Max 100
    // leaves Position at 100.
    FPosition = std::clamp(FPosition, FMin, FMax);
    auto *W = static_cast<QProgressBar *>(Widget());
    W->setRange(FMin, FMax);
    W->setValue(FPosition);
    W->setOrientation(FOrientation == pbHorizontal ? Qt::Horizontal : Qt::Vertical);
}

// ---- TTrackBar ------------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TTrackBar, P)
{
    PublishControlProps(P, ppAlign | ppAnchors | ppDrag | ppEnabled | ppHints | ppPopupMenu | ppTab | ppVisible |
                               ppFocus | ppKeys,
                        {clWindow, true, true});
    P.Integer("Frequency", &TTrackBar::Frequency, &TTrackBar::SetFrequency, 1);
    P.Integer("LineSize", &TTrackBar::LineSize, &TTrackBar::SetLineSize, 1);
    P.Integer("Max", &TTrackBar::Max, &TTrackBar::SetMax, 10);
    P.Integer("Min", &TTrackBar::Min, &TTrackBar::SetMin, 0);
    P.Enum("Orientation", &TTrackBar::Orientation, &TTrackBar::SetOrientation, trHorizontal);
    P.Integer("PageSize", &TTrackBar::PageSize, &TTrackBar::SetPageSize, 2);
    P.Integer("Position", &TTrackBar::Position, &TTrackBar::SetPosition, 0);
    P.Enum("TickMarks", &TTrackBar::TickMarks, &TTrackBar::SetTickMarks, tmBottomRight);
    P.Enum("TickStyle", &TTrackBar::TickStyle, &TTrackBar::SetTickStyle, tsAuto);
    P.Event("OnChange", &TTrackBar::OnChange, &TTrackBar::OnChange);
}

TTrackBar::TTrackBar(TComponent *AOwner) : TWinControl(AOwner)
{
    auto *W = new THost<QSlider>(this);
    SetWidget(W, W);
    SetTabStop(true);
    SetBounds(0, 0, 150, 45);
    Apply();
    // This runs only for changes made in the widget itself, such as a drag or a key, because Apply
    // blocks the widget's signals. OnChange fires only when the value really differs.
    QObject::connect(W, &QSlider::valueChanged, [this](int V) {
        if (V != FPosition) {
            FPosition = V;
            OnChange(this);
        }
    });
}

void TTrackBar::SetMin(int Value)
{
    FMin = Value;
    FMax = std::max(FMax, FMin);
    Apply();
}

void TTrackBar::SetMax(int Value)
{
    FMax = Value;
    FMin = std::min(FMin, FMax);
    Apply();
}

void TTrackBar::SetPosition(int Value)
{
    // The value is clamped to the range first, and a value equal to the current one raises no
    // OnChange.
    Value = std::clamp(Value, FMin, FMax);
    if (Value == FPosition)
        return;
    FPosition = Value;
    Apply();
    OnChange(this);
}

void TTrackBar::SetFrequency(int Value)
{
    // The tick interval is kept at 1 or more.
    FFrequency = std::max(Value, 1);
    Apply();
}

void TTrackBar::SetLineSize(int Value)
{
    FLineSize = Value;
    Apply();
}

void TTrackBar::SetPageSize(int Value)
{
    FPageSize = Value;
    Apply();
}

// A new orientation turns the bar round, unless it is being read from a form.
void TTrackBar::SetOrientation(TTrackBarOrientation Value)
{
    if (FOrientation == Value)
        return;
    FOrientation = Value;
    Apply();
    if (!ComponentState().Contains(csLoading))
        SetBounds(Left(), Top(), Height(), Width());
}

void TTrackBar::SetTickMarks(TTickMark Value)
{
    FTickMarks = Value;
    Apply();
}

void TTrackBar::SetTickStyle(TTickStyle Value)
{
    FTickStyle = Value;
    Apply();
}

void TTrackBar::Apply()
{
    auto *W = static_cast<QSlider *>(Widget());
    // With signals blocked, the range and value pushed here never reach the valueChanged handler.
    // SetPosition raises OnChange itself instead.
    const QSignalBlocker Block(W);
    FPosition = std::clamp(FPosition, FMin, FMax);
    W->setRange(FMin, FMax);
    W->setValue(FPosition);
    W->setSingleStep(FLineSize);
    W->setPageStep(FPageSize);
    W->setTickInterval(FFrequency);
    W->setOrientation(FOrientation == trHorizontal ? Qt::Horizontal : Qt::Vertical);
    // Top/left marks go above a horizontal bar and left of a vertical one; bottom/right marks go
    // below or to the right. Any style but tsNone draws ticks every Frequency steps.
    const bool Below = FOrientation == trHorizontal;
    QSlider::TickPosition T = QSlider::NoTicks;
    if (FTickStyle != tsNone)
        T = FTickMarks == tmBoth ? QSlider::TicksBothSides
            : FTickMarks == tmTopLeft ? (Below ? QSlider::TicksAbove : QSlider::TicksLeft)
                                      : (Below ? QSlider::TicksBelow : QSlider::TicksRight);
    W->setTickPosition(T);
}

// ---- TStatusBar -----------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TStatusPanel, P)
{
    P.Enum("Alignment", &TStatusPanel::Alignment, &TStatusPanel::SetAlignment, taLeftJustify);
    P.Enum("Bevel", &TStatusPanel::Bevel, &TStatusPanel::SetBevel, pbLowered);
    P.String("Text", &TStatusPanel::Text, &TStatusPanel::SetText);
    P.Integer("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth, 50);
}

TStatusPanel::TStatusPanel(TCollection *Collection) : TCollectionItem(Collection) {}

void TStatusPanel::SetText(const String &Value)
{
    FText = Value;
    // Changed reports to the owning collection, whose OnChange the status bar sets to repaint
    // itself.
    Changed();
}

void TStatusPanel::SetWidth(int Value)
{
    FWidth = Value;
    Changed();
}

void TStatusPanel::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    Changed();
}

void TStatusPanel::SetBevel(TStatusPanelBevel Value)
{
    FBevel = Value;
    Changed();
}

PLAKORA_PUBLISH(TStatusBar, P)
{
    PublishControlProps(P, ppAnchors | ppColor | ppDrag | ppEnabled | ppFont | ppParentColor | ppParentFont | ppHints |
                               ppPopupMenu | ppVisible | ppClick | ppDblClick | ppMouse | ppResize,
                        {clBtnFace, false});
    P.Enum("Align", &TStatusBar::Align, &TStatusBar::SetAlign, alBottom);
    P.Object("Panels", &TStatusBar::Panels, &TStatusBar::SetPanels);
    P.Boolean("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel, false);
    P.String("SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText);
    P.Boolean("SizeGrip", &TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip, true);
}

TStatusBar::TStatusBar(TComponent *AOwner)
    : TCustomControl(AOwner), FPanels(std::make_unique<TOwnedCollection>(this, TStatusPanel::StaticClass()))
{
    FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
    // Any change to the panels, or to a panel's text, width, alignment or bevel, repaints the bar.
    FPanels->OnChange = TNotifyEvent(this, [this](TObject *) { Invalidate(); });
    SetColor(clBtnFace);
    SetBounds(0, 0, 200, 19);
    SetAlign(alBottom);
}

TStatusBar::~TStatusBar()
{
    // The handler is cleared first, so changes the collection reports while it is being destroyed
    // do not reach a bar that is going away.
    FPanels->OnChange = nullptr;
}

TStatusPanel *TStatusBar::Panel(int Index) const
{
    // The index is passed straight to the collection, which decides what happens when it is out of
    // range.
    return static_cast<TStatusPanel *>(FPanels->Items(Index));
}

void TStatusBar::SetSimplePanel(bool Value)
{
    FSimplePanel = Value;
    Invalidate();
}

void TStatusBar::SetSimpleText(const String &Value)
{
    FSimpleText = Value;
    Invalidate();
}

void TStatusBar::SetSizeGrip(bool Value)
{
    FSizeGrip = Value;
    Invalidate();
}

void TStatusBar::PaintQt(QPainter &Painter)
{
    FillRect(Painter, ClientRect(), Color());
    Painter.setFont(Widget()->font());
    Painter.setPen(ToQColor(clBtnText));
    auto Cell = [&](TRect R, const String &Text, TAlignment A, TStatusPanelBevel Bevel) {
        // A lowered bevel draws the shadow at the top left and the highlight at the bottom right;
        // a raised bevel swaps them.
        if (Bevel != pbNone)
            Frame3D(Painter, R, Bevel == pbLowered ? clBtnShadow : clBtnHighlight,
                    Bevel == pbLowered ? clBtnHighlight : clBtnShadow, 1);
        // The text is inset 2 pixels on either side within its cell.
        DrawControlText(Painter, {R.Left + 2, R.Top, R.Right - 2, R.Bottom}, Text, A, true, false, Enabled(), true);
    };
    // In simple mode, or with no panels, the whole bar is one lowered cell showing SimpleText.
    if (FSimplePanel || FPanels->Count() == 0) {
        Cell({0, 2, Width(), Height()}, FSimpleText, taLeftJustify, pbLowered);
        return;
    }
    int X = 0;
    for (int I = 0; I < FPanels->Count(); ++I) {
        const TStatusPanel *P = Panel(I);
        const bool Last = I == FPanels->Count() - 1;
        // The last panel stretches to the right edge whatever its Width, and 2 pixels separate the
        // cells. On a bar 200 wide with widths 50 and 80, the cells are 0..50, then 52..200.
        const int Right = Last ? Width() : X + P->Width();
        Cell({X, 2, Right, Height()}, P->Text(), P->Alignment(), P->Bevel());
        X = Right + 2;
    }
}
