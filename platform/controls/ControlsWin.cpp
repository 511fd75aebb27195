// TWinControl: the control with a widget, its children, alignment, anchors, focus and keys.
#include "Controls.h"

#include "platform/graphics/CanvasQt.h"
#include "ControlsHost.h"

#include <QPixmap>

#include <algorithm>
#include <unordered_map>

namespace {

// Process-wide map from widget handle to control. SetWidget fills it, the destructor erases the
// entry and FindControl reads it. It is built on first use.
std::unordered_map<HWND, TWinControl *> &HandleMap()
{
    static std::unordered_map<HWND, TWinControl *> Map;
    return Map;
}

template <class T>
void EraseFrom(std::vector<T *> &List, const void *Item)
{
    // Removes every copy of Item by pointer comparison; an item not in the list leaves it
    // unchanged.
    List.erase(std::remove(List.begin(), List.end(), Item), List.end());
}

} // namespace

PLAKORA_PUBLISH(TWinControl, P) {}

TWinControl::TWinControl(TComponent *AOwner) : TControl(AOwner)
{
    // Makes sure the Qt application exists before any widget of this control is created.
    EnsureGuiApplication();
}

TWinControl::~TWinControl()
{
    Destroying();
    // Owned components first, while this control is whole; then children owned elsewhere.
    DestroyComponents();
    // Windowed children go first, then the others, each from the back. RemoveControl clears the
    // child's parent before the delete, so the child's destructor does not call back into this
    // control.
    while (!FWinControls.empty() || !FControls.empty()) {
        TControl *C = !FWinControls.empty() ? static_cast<TControl *>(FWinControls.back()) : FControls.back();
        RemoveControl(C);
        delete C;
    }
    if (FParent)
        FParent->RemoveControl(this);
    if (FWidget) {
        // The map entry and the host's back pointer are cleared before the widget is deleted, so
        // FindControl and the host no longer lead to this control.
        HandleMap().erase(FHandle);
        FHost->Control = nullptr;
        // The control is gone: nothing the widget reports while it is deleted may reach it.
        FWidget->blockSignals(true);
        QObject::disconnect(FWidget, nullptr, nullptr, nullptr);
        delete FWidget;
        FWidget = nullptr;
    }
}

TWinControl *TWinControl::FindControl(HWND Window)
{
    auto It = HandleMap().find(Window);
    return It == HandleMap().end() ? nullptr : It->second;
}

// The widget pointer itself serves as the handle. UpdateWidget then pushes the current geometry,
// state, colours and font onto the fresh widget.
void TWinControl::SetWidget(QWidget *Widget, TWidgetHost *Host)
{
    FWidget = Widget;
    FHost = Host;
    FHandle = Widget;
    HandleMap()[FHandle] = this;
    Widget->setAutoFillBackground(true);
    RelayPartsInput(*Host);
    UpdateWidget();
}

void TWinControl::UpdateWidget()
{
    // Does nothing until a widget exists. With TabStop off, the widget can still take focus by a
    // click, but not by Tab.
    if (!FWidget)
        return;
    ApplyWidgetGeometry();
    FWidget->setEnabled(Enabled());
    ColorChanged();
    FontChanged();
    FWidget->setFocusPolicy(FTabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

// ---- children -------------------------------------------------------------------------------

TControl *TWinControl::Controls(int Index) const
{
    // Indexes run over the non-windowed controls first, then the windowed ones. With 2 of the
    // first kind and 3 of the second, index 3 is FWinControls[1].
    if (Index < 0 || Index >= ControlCount())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    if (size_t(Index) < FControls.size())
        return FControls[size_t(Index)];
    return FWinControls[size_t(Index) - FControls.size()];
}

bool TWinControl::ContainsControl(const TControl *AControl) const
{
    // Walks up the parent chain, so a control counts as containing itself.
    for (const TControl *C = AControl; C; C = C->Parent())
        if (C == this)
            return true;
    return false;
}

void TWinControl::InsertControl(TControl *AControl)
{
    AControl->FParent = this;
    // Windowed children also join the end of the tab order, and their widgets are moved under this
    // control's client widget. Other controls only repaint their area.
    if (auto *W = dynamic_cast<TWinControl *>(AControl)) {
        FWinControls.push_back(W);
        FTabList.push_back(W);
        W->ParentWidgetChanged();
    } else {
        FControls.push_back(AControl);
        AControl->Invalidate();
    }
    if (AControl->ParentColor())
        AControl->Perform(CM_PARENTCOLORCHANGED);
    if (AControl->ParentFont())
        AControl->Perform(CM_PARENTFONTCHANGED);
    if (AControl->ParentShowHint())
        AControl->Perform(CM_PARENTSHOWHINTCHANGED);
    // Records the bounds against the current client size; ApplyAnchors later shifts the control
    // from this reference.
    RememberAnchorPlace(AControl, AControl->BoundsRect());
    if (AControl->Align() != alNone)
        Realign();
    // The last argument tells listeners the kind of change: 1 here for an insert, 0 in
    // RemoveControl.
    Perform(CM_CONTROLLISTCHANGE, WPARAM(AControl), 1);
}

void TWinControl::RemoveControl(TControl *AControl)
{
    // Ignores a control that belongs to another parent.
    if (AControl->FParent != this)
        return;
    // Repaints the old area before the control leaves the lists, while its bounds still belong
    // here.
    InvalidateRect(AControl->BoundsRect());
    EraseFrom(FControls, AControl);
    EraseFrom(FWinControls, AControl);
    EraseFrom(FTabList, AControl);
    // Drops the mouse and capture pointers so they cannot point at a control that has left.
    if (FMouseControl == AControl)
        FMouseControl = nullptr;
    if (FCaptureControl == AControl)
        FCaptureControl = nullptr;
    AControl->FParent = nullptr;
    if (auto *W = dynamic_cast<TWinControl *>(AControl))
        W->ParentWidgetChanged();
    // While this control is being destroyed, its children leave one after another, so realigning
    // or notifying for each would only work on a half-emptied list.
    if (AControl->Align() != alNone && !ComponentState().Contains(csDestroying))
        Realign();
    if (!ComponentState().Contains(csDestroying))
        Perform(CM_CONTROLLISTCHANGE, WPARAM(AControl), 0);
}

void TWinControl::ParentWidgetChanged()
{
    // Reparents the widget only when its place is wrong: a control without a parent must be a
    // top-level window, and one with a parent must sit under the parent's client widget.
    // Visibility is refreshed in every case.
    if (!FWidget || FWidget->isWindow() != !FParent || (FParent && FWidget->parentWidget() != FParent->ClientWidget())) {
        if (FWidget) {
            FWidget->setParent(FParent ? FParent->ClientWidget() : nullptr);
            UpdateWidget();
        }
    }
    VisibleChanged();
}

TControl *TWinControl::ControlAtPos(TPoint P, bool AllowDisabled, bool AllowWinControls) const
{
    const bool Designing = ComponentState().Contains(csDesigning);
    auto Hit = [&](TControl *C) {
        // In design mode a hidden control can still be hit unless it has csNoDesignVisible.
        const bool Shown = C->Visible() || (Designing && !C->ControlStyle().Contains(csNoDesignVisible));
        return Shown && (C->Enabled() || AllowDisabled) && C->BoundsRect().Contains(P);
    };
    // Windowed children are tested first. Each list is scanned from the back, so the control
    // placed last (topmost by SetZOrder) wins.
    if (AllowWinControls)
        for (auto It = FWinControls.rbegin(); It != FWinControls.rend(); ++It)
            if (Hit(*It))
                return *It;
    for (auto It = FControls.rbegin(); It != FControls.rend(); ++It)
        if (Hit(*It))
            return *It;
    return nullptr;
}

void TWinControl::GetChildren(const TGetChildProc &Proc, TComponent *Root)
{
    // Hands over only the children owned by Root, in Controls index order.
    for (int I = 0; I < ControlCount(); ++I)
        if (TControl *C = Controls(I); C->Owner() == Root)
            Proc(C);
}

void TWinControl::SetZOrder(TControl *AControl, bool TopMost)
{
    // Topmost moves the control to the end of its list, where hit tests look first; bottom moves
    // it to the front. A control that is not in a list leaves that list unchanged.
    auto Move = [&](auto &List) {
        auto It = std::find(List.begin(), List.end(), AControl);
        if (It == List.end())
            return;
        auto *Item = *It;
        List.erase(It);
        if (TopMost)
            List.push_back(Item);
        else
            List.insert(List.begin(), Item);
    };
    Move(FControls);
    Move(FWinControls);
    if (auto *W = dynamic_cast<TWinControl *>(AControl); W && W->FWidget) {
        if (TopMost)
            W->FWidget->raise();
        else
            W->FWidget->lower();
    }
    InvalidateRect(AControl->BoundsRect());
}

// ---- alignment and anchors --------------------------------------------------------------------

void TWinControl::EnableAlign()
{
    // Realigns when the last nested disable ends; at level zero the call does nothing.
    if (FAlignLevel > 0 && --FAlignLevel == 0)
        Realign();
}

void TWinControl::Realign()
{
    // Skips while alignment is disabled, and also while it is already running, since bounds
    // changes made during alignment can lead back here.
    if (FAlignLevel > 0 || FAligning)
        return;
    FAligning = true;
    TRect R = ClientRect();
    // Moves the client rectangle to the origin, because children are placed in client coordinates.
    R = {0, 0, R.Width(), R.Height()};
    try {
        AlignControls(nullptr, R);
        ApplyAnchors();
    } catch (...) {
        FAligning = false;
        throw;
    }
    FAligning = false;
}

void TWinControl::AlignControls(TControl *, TRect &Rect)
{
    const bool Designing = ComponentState().Contains(csDesigning);
    // Sides are served in this order, each taking a strip off Rect. With a 200x100 client, a top
    // control 20 high gets (0,0,200,20), and a left control 50 wide then gets left 0, top 20,
    // width 50, height 80. Every alClient control receives the whole remainder.
    for (TAlign A : {alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<TControl *> List;
        for (int I = 0; I < ControlCount(); ++I)
            if (TControl *C = Controls(I); C->Align() == A && (C->Visible() || Designing))
                List.push_back(C);
        // Controls of one side keep their order along it.
        std::stable_sort(List.begin(), List.end(), [A](TControl *X, TControl *Y) {
            switch (A) {
            case alTop: return X->Top() < Y->Top();
            // Bottom-aligned controls are sorted lowest bottom edge first, so the lowest one is
            // placed against the bottom. Right-aligned controls follow the same rule with their
            // right edges.
            case alBottom: return X->Top() + X->Height() > Y->Top() + Y->Height();
            case alLeft: return X->Left() < Y->Left();
            case alRight: return X->Left() + X->Width() > Y->Left() + Y->Width();
            default: return false;
            }
        });
        for (TControl *C : List) {
            // Size is read before the move, so each control keeps its own height (top and bottom)
            // or width (left and right).
            const int W = C->Width(), H = C->Height();
            switch (A) {
            case alTop: C->SetBounds(Rect.Left, Rect.Top, Rect.Width(), H); Rect.Top += H; break;
            case alBottom: C->SetBounds(Rect.Left, Rect.Bottom - H, Rect.Width(), H); Rect.Bottom -= H; break;
            case alLeft: C->SetBounds(Rect.Left, Rect.Top, W, Rect.Height()); Rect.Left += W; break;
            case alRight: C->SetBounds(Rect.Right - W, Rect.Top, W, Rect.Height()); Rect.Right -= W; break;
            default: C->SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height()); break;
            }
        }
    }
}

void TWinControl::RememberAnchorPlace(TControl *AControl, const TRect &Place)
{
    AControl->FAnchorPlace = Place;
    AControl->FAnchorParentWidth = ClientWidth();
    AControl->FAnchorParentHeight = ClientHeight();
}

void TWinControl::ApplyAnchors()
{
    // Not applied while loading, since recorded places and client sizes are still changing.
    if (ComponentState().Contains(csLoading))
        return;
    const int PW = ClientWidth(), PH = ClientHeight();
    for (int I = 0; I < ControlCount(); ++I) {
        TControl *C = Controls(I);
        const TAnchors A = C->Anchors();
        // Skips aligned controls, controls with a negative recorded width, and controls anchored
        // only left and top, which keep their place.
        if (C->Align() != alNone || C->FAnchorParentWidth < 0 || (!A.Contains(akRight) && !A.Contains(akBottom)))
            continue;
        TRect R = C->FAnchorPlace;
        // With a reference at client width 300 and a width of 350 now, DX is 50. Anchored left and
        // right, the right edge moves 50 and the control widens; anchored right only, both edges
        // move.
        const int DX = PW - C->FAnchorParentWidth, DY = PH - C->FAnchorParentHeight;
        if (A.Contains(akRight)) {
            R.Right += DX;
            if (!A.Contains(akLeft))
                R.Left += DX;
        }
        if (A.Contains(akBottom)) {
            R.Bottom += DY;
            if (!A.Contains(akTop))
                R.Top += DY;
        }
        // Bounds come from the stored reference, not from the current bounds, so repeated resizes
        // do not add up.
        C->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    }
}

void TWinControl::ClientSizeChanged()
{
    Realign();
}

// ---- geometry and visibility --------------------------------------------------------------------

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Realigns only when the client size changed; a plain move leaves the children alone.
    const int OldW = ClientWidth(), OldH = ClientHeight();
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (ClientWidth() != OldW || ClientHeight() != OldH)
        ClientSizeChanged();
}

void TWinControl::BoundsChanged()
{
    if (FWidget)
        ApplyWidgetGeometry();
}

void TWinControl::ApplyWidgetGeometry()
{
    // Needs a widget; every caller checks for one first.
    const TRect G = WidgetGeometry();
    FWidget->setGeometry(G.Left, G.Top, G.Width(), G.Height());
}

void TWinControl::WidgetGeometryChanged()
{
    const QRect G = FWidget->geometry();
    // Returns when the widget already matches the bounds, so geometry that this control set itself
    // is not fed back.
    if (G.x() == Left() && G.y() == Top() && G.width() == Width() && G.height() == Height())
        return;
    const int OldW = ClientWidth(), OldH = ClientHeight();
    UpdateBoundsFromWindow(G.x(), G.y(), G.width(), G.height());
    if (ClientWidth() != OldW || ClientHeight() != OldH)
        ClientSizeChanged();
}

void TWinControl::VisibleChanged()
{
    // Controls without a parent are skipped; their visibility is not set here.
    if (!FWidget || !FParent)
        return;
    const bool Designing = ComponentState().Contains(csDesigning);
    FWidget->setVisible(Visible() || (Designing && !FControlStyle.Contains(csNoDesignVisible)));
}

void TWinControl::EnabledChanged()
{
    if (FWidget)
        FWidget->setEnabled(Enabled());
}

void TWinControl::ColorChanged()
{
    if (!FWidget)
        return;
    QPalette P = FWidget->palette();
    const QColor C = ToQColor(Color());
    // setColor without a group sets the role in every group; children are then told so they can
    // follow the parent colour.
    for (QPalette::ColorRole Role : {QPalette::Window, QPalette::Base, QPalette::Button})
        P.setColor(Role, C);
    FWidget->setPalette(P);
    for (TControl *Child : FControls)
        Child->Perform(CM_PARENTCOLORCHANGED);
    for (TControl *Child : FWinControls)
        Child->Perform(CM_PARENTCOLORCHANGED);
}

void TWinControl::FontChanged()
{
    if (!FWidget)
        return;
    FWidget->setFont(ToQFont(*Font()));
    QPalette P = FWidget->palette();
    const QColor C = ToQColor(Font()->Color());
    for (QPalette::ColorRole Role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        P.setColor(QPalette::Active, Role, C), P.setColor(QPalette::Inactive, Role, C);
    FWidget->setPalette(P);
    for (TControl *Child : FControls)
        Child->Perform(CM_PARENTFONTCHANGED);
    for (TControl *Child : FWinControls)
        Child->Perform(CM_PARENTFONTCHANGED);
    Invalidate();
}

void TWinControl::NotifyControls(uint32_t Msg)
{
    for (int I = 0; I < ControlCount(); ++I)
        Controls(I)->Perform(Msg);
}

bool TWinControl::Showing() const
{
    // False while there is no widget; otherwise Qt's own visibility, which takes hidden ancestors
    // into account.
    return FWidget && FWidget->isVisible();
}

void TWinControl::Invalidate()
{
    if (FWidget)
        FWidget->update();
}

void TWinControl::InvalidateRect(const TRect &R)
{
    QWidget *W = ClientWidget();
    if (!W)
        return;
    // While a state is read into it (a banner frame), its controls are placed and set many times
    // over: it is repainted whole, asked for once until it is painted.
    if (ComponentState().Contains(csLoading)) {
        if (!FRepaintAsked)
            W->update();
        FRepaintAsked = true;
        return;
    }
    // R is in the client widget's coordinates.
    W->update(R.Left, R.Top, R.Width(), R.Height());
}

void TWinControl::Update()
{
    // Repaints at once, and only when the widget is visible.
    if (FWidget && FWidget->isVisible())
        FWidget->repaint();
}

void TWinControl::PaintTo(TBitmap &Bitmap)
{
    QWidget *W = ClientWidget();
    // Drawn into the same memory capture after capture (a banner's frames): fresh memory for
    // each would be zeroed by the system at its first touch. A capture taken while drawing one
    // gets its own.
    static QImage Shared;
    static bool SharedInUse = false;
    QImage Own;
    // A nested capture (one taken while the shared image is being drawn) uses its own image. TUse
    // restores the flag on every exit, exceptions included.
    QImage &Image = SharedInUse ? Own : Shared;
    // The image is rebuilt only when its size differs from the widget's.
    if (Image.size() != W->size())
        Image = QImage(W->size(), QImage::Format_RGB32);
    struct TUse {
        bool &Flag;
        const bool Was = Flag;
        ~TUse() { Flag = Was; }
    } Use{SharedInUse};
    SharedInUse = true;
    // Fills with the control colour first, so any area the widgets leave unpainted shows Color.
    Image.fill(ToQColor(Color()));
    W->render(&Image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    QImageToBitmap(Image, Bitmap);
}

// ---- focus and tab order ------------------------------------------------------------------------

int TWinControl::TabOrder() const
{
    // The control's position in the parent's tab list, or -1 when it has no parent or is not in
    // the list.
    if (!FParent)
        return -1;
    const auto &L = FParent->FTabList;
    auto It = std::find(L.begin(), L.end(), this);
    return It == L.end() ? -1 : int(It - L.begin());
}

void TWinControl::SetTabOrder(int Value)
{
    if (!FParent)
        return;
    auto &L = FParent->FTabList;
    EraseFrom(L, this);
    // Out-of-range values clamp: with 3 other entries, 10 becomes 3 (the end) and -2 becomes 0.
    Value = std::clamp(Value, 0, int(L.size()));
    L.insert(L.begin() + Value, this);
    FParent->UpdateTabOrder();
}

void TWinControl::UpdateTabOrder()
{
    // Chains the widgets pairwise; a pair in which either control has no widget is skipped,
    // leaving a gap in Qt's chain.
    for (size_t I = 1; I < FTabList.size(); ++I)
        if (FTabList[I - 1]->FWidget && FTabList[I]->FWidget)
            QWidget::setTabOrder(FTabList[I - 1]->FWidget, FTabList[I]->FWidget);
}

void TWinControl::SetTabStop(bool Value)
{
    FTabStop = Value;
    if (FWidget)
        FWidget->setFocusPolicy(Value ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TWinControl::Focused() const
{
    return FWidget && FWidget->hasFocus();
}

bool TWinControl::CanFocus() const
{
    // The control and every ancestor must be visible and enabled, and the control must have a
    // widget.
    for (const TControl *C = this; C; C = C->Parent())
        if (!C->Visible() || !C->Enabled())
            return false;
    return FWidget != nullptr;
}

void TWinControl::SetFocus()
{
    if (!CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    FWidget->setFocus(Qt::OtherFocusReason);
}

void TWinControl::DoEnter()
{
    OnEnter(this);
}

void TWinControl::DoExit()
{
    OnExit(this);
}

void TWinControl::KeyDown(uint16_t &Key, TShiftState Shift)
{
    OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(uint16_t &Key, TShiftState Shift)
{
    OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char &Key)
{
    OnKeyPress(this, Key);
}
