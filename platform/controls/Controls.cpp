/*
 * Implements the base control: its place on a parent, its settings that can follow the parent, and
 * the path its messages take. Setters store the new value and then announce it in a fixed order: a
 * virtual hook, a CM_ message sent through Perform, then a repaint or re-alignment done by the
 * parent. Color, font and ShowHint can follow the parent; a CM_PARENT… message copies the parent's
 * value and leaves the Parent flag set, while an explicit set clears it. Mouse messages go from
 * WindowProc to WndProc, where a designer gets the first look, and then Dispatch turns presses and
 * releases into click and mouse events.
 */
#include "Controls.h"

#include "ControlsHost.h"
#include "Forms.h"
#include "Menus.h"

#include <algorithm>

// Gives each cursor constant its name, for the published Cursor property and for DragCursor in
// PublishControlProps.
const TIdentMap CursorIdents = {
    {crDefault, "crDefault"},     {crNone, "crNone"},         {crArrow, "crArrow"},
    {crCross, "crCross"},         {crIBeam, "crIBeam"},       {crSize, "crSize"},
    {crSizeNESW, "crSizeNESW"},   {crSizeNS, "crSizeNS"},     {crSizeNWSE, "crSizeNWSE"},
    {crSizeWE, "crSizeWE"},       {crUpArrow, "crUpArrow"},   {crHourGlass, "crHourGlass"},
    {crDrag, "crDrag"},           {crNoDrop, "crNoDrop"},     {crHSplit, "crHSplit"},
    {crVSplit, "crVSplit"},       {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"},
    {crNo, "crNo"},               {crAppStart, "crAppStart"}, {crHelp, "crHelp"},
    {crHandPoint, "crHandPoint"}, {crSizeAll, "crSizeAll"},
};

// Cursors keep their numbers in form streams; the names serve the inspector and text access.
PLAKORA_PUBLISH(TControl, P)
{
    P.Integer("Left", &TControl::Left, &TControl::SetLeft);
    P.Integer("Top", &TControl::Top, &TControl::SetTop);
    P.Integer("Width", &TControl::Width, &TControl::SetWidth);
    P.Integer("Height", &TControl::Height, &TControl::SetHeight);
    P.Integer("Cursor", &TControl::Cursor, &TControl::SetCursor, crDefault).Idents(CursorIdents, false);
    P.String("Hint", &TControl::Hint, &TControl::SetHint);
    P.Integer("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext, 0);
}

TControl::TControl(TComponent *AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>())
{
    // The lambda calls WndProc virtually when a message arrives, so the most derived override runs
    // even though the lambda is bound in this base constructor.
    WindowProc = [this](TMessage &M) { WndProc(M); };
    // Any change made to the font by user code turns ParentFont off; CMParentFontChanged raises
    // FFontFromParent around its Assign so that a copy from the parent keeps ParentFont on.
    FFont->OnChange = TNotifyEvent(this, [this](TObject *) {
        if (!FFontFromParent)
            FParentFont = false;
        FontChanged();
        Perform(CM_FONTCHANGED);
    });
}

TControl::~TControl()
{
    Destroying();
    // Unhooks the font's change handler so that no later change of FFont calls a lambda bound to
    // this control.
    FFont->OnChange = nullptr;
    // Leaves the parent's child lists so the parent holds no pointer to a freed control.
    if (FParent)
        FParent->RemoveControl(this);
}

// ---- place ----------------------------------------------------------------------------------

void TControl::SetParent(TWinControl *AParent)
{
    if (FParent == AParent)
        return;
    // Walks up from the new parent; meeting this control means the new parent is this control or
    // one of its descendants, which would make a cycle. Example: if A holds B, then
    // A->SetParent(B) visits B, then A, and throws.
    for (const TControl *C = AParent; C; C = C->FParent)
        if (C == this)
            throw EInvalidOperation("A control cannot have itself or one of its children as its parent");
    // The old parent is always left before the new one is joined; a null AParent only detaches the
    // control.
    if (FParent)
        FParent->RemoveControl(this);
    if (AParent)
        AParent->InsertControl(this);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    // The comparison runs after clamping, so SetWidth(-5) on a zero-width control changes nothing.
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    const bool Resized = AWidth != FWidth || AHeight != FHeight;
    // Outside the parent's own alignment pass, the new bounds become the place the anchors measure
    // from; moves made by Realign are not recorded.
    if (FParent && !FParent->FAligning)
        FParent->RememberAnchorPlace(this, Bounds(ALeft, ATop, AWidth, AHeight));
    // The old rectangle is taken before the fields change, so both the vacated area and the new
    // area get repainted.
    const TRect Old = BoundsRect();
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    BoundsChanged();
    if (FParent) {
        // The parent repaints unless this is a windowed control whose parent already has a widget;
        // a graphic control is painted by its parent, so it always needs this.
        if (!FParent->HandleAllocated() || !dynamic_cast<TWinControl *>(this))
            FParent->InvalidateRect(Old), FParent->InvalidateRect(BoundsRect());
        // An aligned control that moves or resizes changes where its aligned siblings go.
        if (FAlign != alNone)
            FParent->Realign();
    }
    // A pure move does not fire OnResize.
    if (Resized)
        Resize();
}

// Unlike SetBounds, this skips the clamp, BoundsChanged, the anchor record and the parent's
// repaint, so geometry reported by the widget is not pushed back to it.
void TControl::UpdateBoundsFromWindow(int ALeft, int ATop, int AWidth, int AHeight)
{
    const bool Resized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (Resized)
        Resize();
}

void TControl::SetClientSize(int AWidth, int AHeight)
{
    const TRect C = ClientRect();
    // Keeps the gap between the outer size and the client size. Example: Width 100 with a client
    // width of 96, asked for 200, gives a new Width of 100 + 200 - 96 = 204.
    SetBounds(FLeft, FTop, FWidth + AWidth - C.Width(), FHeight + AHeight - C.Height());
}

TPoint TControl::ClientOrigin() const
{
    if (!FParent)
        return {FLeft, FTop};
    // Adds Left and Top to the origin of each parent in turn. Example: a parent origin of (10,20)
    // with Left 5 and Top 7 gives (15,27).
    const TPoint P = FParent->ClientOrigin();
    return {P.X + FLeft, P.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint P) const
{
    const TPoint O = ClientOrigin();
    return {P.X + O.X, P.Y + O.Y};
}

TPoint TControl::ScreenToClient(TPoint P) const
{
    const TPoint O = ClientOrigin();
    return {P.X - O.X, P.Y - O.Y};
}

void TControl::SetAlign(TAlign Value)
{
    if (FAlign == Value)
        return;
    FAlign = Value;
    if (FParent)
        FParent->Realign();
}

void TControl::SetAnchors(TAnchors Value)
{
    // The value is stored without an equality check, and the current bounds are recorded as the
    // place the anchors measure from.
    FAnchors = Value;
    if (FParent)
        FParent->RememberAnchorPlace(this, BoundsRect());
}

void TControl::BringToFront()
{
    if (FParent)
        FParent->SetZOrder(this, true);
}

void TControl::SendToBack()
{
    if (FParent)
        FParent->SetZOrder(this, false);
}

void TControl::Resize()
{
    OnResize(this);
}

// ---- state ----------------------------------------------------------------------------------

void TControl::SetVisible(bool Value)
{
    if (FVisible == Value)
        return;
    FVisible = Value;
    VisibleChanged();
    // The WParam carries the new visibility as 1 or 0.
    Perform(CM_VISIBLECHANGED, WPARAM(Value));
    if (FParent) {
        FParent->InvalidateRect(BoundsRect());
        if (FAlign != alNone)
            FParent->Realign();
    }
}

bool TControl::Showing() const
{
    // Without a parent this returns false, whatever Visible says.
    return FVisible && FParent && FParent->Showing();
}

void TControl::SetEnabled(bool Value)
{
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    EnabledChanged();
    Perform(CM_ENABLEDCHANGED);
    Invalidate();
}

void TControl::SetText(const String &Value)
{
    // Compares against GetText, so a subclass that keeps its text elsewhere compares against its
    // own value; TextChanged does the storing.
    if (GetText() == Value)
        return;
    TextChanged(Value);
    Perform(CM_TEXTCHANGED);
    Invalidate();
}

void TControl::SetColor(TColor Value)
{
    if (FColor != Value) {
        FColor = Value;
        ColorChanged();
        Perform(CM_COLORCHANGED);
        Invalidate();
    }
    // Any explicit color, even an unchanged one, turns ParentColor off; CMParentColorChanged sets
    // it back to true after its own SetColor.
    FParentColor = false;
}

void TControl::SetParentColor(bool Value)
{
    if (FParentColor == Value)
        return;
    FParentColor = Value;
    // Turning ParentColor on copies the parent's color at once; turning it off keeps the current
    // color.
    if (Value && FParent)
        Perform(CM_PARENTCOLORCHANGED);
}

void TControl::CMParentColorChanged(TMessage &Message)
{
    if (FParentColor && FParent) {
        SetColor(FParent->Color());
        FParentColor = true;
    }
    DefaultHandler(Message);
}

void TControl::SetParentFont(bool Value)
{
    if (FParentFont == Value)
        return;
    FParentFont = Value;
    if (Value && FParent)
        Perform(CM_PARENTFONTCHANGED);
}

void TControl::CMParentFontChanged(TMessage &Message)
{
    if (FParentFont && FParent) {
        // Keeps the font's OnChange handler from clearing ParentFont during this copy.
        FFontFromParent = true;
        FFont->Assign(FParent->Font());
        FFontFromParent = false;
    }
    DefaultHandler(Message);
}

void TControl::FontChanged()
{
    Invalidate();
}

void TControl::SetShowHint(bool Value)
{
    FShowHint = Value;
    // An explicit ShowHint stops this control from following its parent, and children that follow
    // this control receive the new value.
    FParentShowHint = false;
    PassShowHintOn();
}

// Children that follow their parent's ShowHint follow this control's new one.
void TControl::PassShowHintOn()
{
    if (auto *W = dynamic_cast<TWinControl *>(this))
        W->NotifyControls(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool Value)
{
    if (FParentShowHint == Value)
        return;
    FParentShowHint = Value;
    if (Value && FParent)
        Perform(CM_PARENTSHOWHINTCHANGED);
}

void TControl::CMParentShowHintChanged(TMessage &Message)
{
    if (FParentShowHint && FParent) {
        FShowHint = FParent->ShowHint();
        // Restores the flag, because a following control's ShowHint keeps ParentShowHint on, and
        // then passes the value down the tree.
        FParentShowHint = true;
        PassShowHintOn();
    }
    DefaultHandler(Message);
}

void TControl::SetCursor(TCursor Value)
{
    if (FCursor == Value)
        return;
    FCursor = Value;
    Perform(CM_CURSORCHANGED);
}

void TControl::SetPopupMenu(TPopupMenu *Value)
{
    if (FPopupMenu == Value)
        return;
    // Moves the free notification from the old menu to the new one, so Notification clears
    // FPopupMenu when the menu is freed.
    if (FPopupMenu)
        FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TControl::Notification(TComponent *AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupMenu)
        FPopupMenu = nullptr;
}

void TControl::SetName(const String &NewName)
{
    const String Old = Name();
    // The caption follows the name only when csSetCaption is set, the text still equals the old
    // name, and neither the control nor its owner is loading. Example: Button1 captioned "Button1"
    // and renamed OK gets the caption "OK"; captioned "Cancel", it keeps that.
    const bool FollowName = FControlStyle.Contains(csSetCaption) && GetText() == Old &&
                            !ComponentState().Contains(csLoading) && (!Owner() || !Owner()->ComponentState().Contains(csLoading));
    inherited::SetName(NewName);
    if (FollowName && Old != NewName)
        SetText(NewName);
}

TComponent *TControl::GetParentComponent() const
{
    return FParent;
}

void TControl::SetParentComponent(TComponent *Value)
{
    // A parent component that is not a windowed control is ignored.
    if (auto *W = dynamic_cast<TWinControl *>(Value))
        SetParent(W);
}

TCustomForm *TControl::ParentForm() const
{
    return GetParentForm(this);
}

// ---- painting -------------------------------------------------------------------------------

void TControl::Invalidate()
{
    // The parent repaints the bounds in its own client coordinates; a control without a parent
    // does nothing.
    if (FParent)
        FParent->InvalidateRect(BoundsRect());
}

void TControl::Update()
{
    if (FParent)
        FParent->Update();
}

// ---- messages -------------------------------------------------------------------------------

LRESULT TControl::Perform(uint32_t Msg, WPARAM WParam, LPARAM LParam)
{
    TMessage M;
    M.Msg = Msg;
    M.WParam = WParam;
    M.LParam = LParam;
    // Goes through WindowProc, so a replaced window procedure also sees messages sent with
    // Perform.
    WindowProc(M);
    return M.Result;
}

namespace {

bool IsMouseMessage(uint32_t Msg)
{
    return Msg >= WM_MOUSEMOVE && Msg <= WM_MBUTTONDBLCLK;
}

bool IsKeyMessage(uint32_t Msg)
{
    return Msg >= WM_KEYDOWN && Msg <= WM_SYSKEYUP;
}

TShiftState ShiftFromKeys(WPARAM Keys)
{
    TShiftState S;
    // Only these five key bits are mapped; ssAlt is never set here.
    if (Keys & MK_SHIFT)
        S += ssShift;
    if (Keys & MK_CONTROL)
        S += ssCtrl;
    if (Keys & MK_LBUTTON)
        S += ssLeft;
    if (Keys & MK_RBUTTON)
        S += ssRight;
    if (Keys & MK_MBUTTON)
        S += ssMiddle;
    return S;
}

} // namespace

void TControl::WndProc(TMessage &Message)
{
    // While designing, only mouse and key messages go to the designer first; one it handles never
    // reaches the control, including the left-button tracking below.
    if (ComponentState().Contains(csDesigning) && (IsMouseMessage(Message.Msg) || IsKeyMessage(Message.Msg))) {
        if (TDesignerHook *D = DesignerOf(this); D && D->IsDesignMsg(this, Message))
            return;
    }
    if (IsMouseMessage(Message.Msg)) {
        // csLButtonDown is updated before Dispatch, so the handlers see the button's current
        // state.
        if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK)
            FControlState += csLButtonDown;
        else if (Message.Msg == WM_LBUTTONUP)
            FControlState -= csLButtonDown;
    }
    Dispatch(Message);
}

void TControl::Dispatch(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDOWN: WMMouseDown(Message, mbLeft, false); break;
    case WM_RBUTTONDOWN: WMMouseDown(Message, mbRight, false); break;
    case WM_MBUTTONDOWN: WMMouseDown(Message, mbMiddle, false); break;
    case WM_LBUTTONDBLCLK: WMMouseDown(Message, mbLeft, true); break;
    case WM_RBUTTONDBLCLK: WMMouseDown(Message, mbRight, true); break;
    case WM_MBUTTONDBLCLK: WMMouseDown(Message, mbMiddle, true); break;
    case WM_LBUTTONUP: WMMouseUp(Message, mbLeft); break;
    case WM_RBUTTONUP: WMMouseUp(Message, mbRight); break;
    case WM_MBUTTONUP: WMMouseUp(Message, mbMiddle); break;
    case WM_MOUSEMOVE: WMMouseMove(Message); break;
    case CM_MOUSEENTER: CMMouseEnter(Message); break;
    case CM_MOUSELEAVE: CMMouseLeave(Message); break;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(Message); break;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); break;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(Message); break;
    // Everything else goes to DefaultHandler, which is empty in TControl.
    default: DefaultHandler(Message); break;
    }
}

void TControl::DefaultHandler(TMessage &) {}

void TControl::WMMouseDown(TMessage &Message, TMouseButton Button, bool Double)
{
    const TWMMouse M(Message);
    TShiftState Shift = ShiftFromKeys(M.Keys());
    if (Double)
        Shift += ssDouble;
    // csClicked marks a left press that can become a Click on release.
    if (Button == mbLeft && FControlStyle.Contains(csClickEvents))
        FControlState += csClicked;
    // On a double click, DblClick runs before the MouseDown of that press.
    if (Double && Button == mbLeft && FControlStyle.Contains(csDoubleClicks))
        DblClick();
    MouseDown(Button, Shift, M.XPos(), M.YPos());
    DefaultHandler(Message);
}

void TControl::WMMouseUp(TMessage &Message, TMouseButton Button)
{
    const TWMMouse M(Message);
    if (Button == mbLeft && FControlState.Contains(csClicked)) {
        FControlState -= csClicked;
        // A release outside the client area drops the click. Example: on a 50x20 control, a
        // release at (60,5) fires no Click.
        if (ClientRect().Contains({M.XPos(), M.YPos()}))
            Click();
    }
    MouseUp(Button, ShiftFromKeys(M.Keys()), M.XPos(), M.YPos());
    DefaultHandler(Message);
}

void TControl::WMMouseMove(TMessage &Message)
{
    const TWMMouse M(Message);
    MouseMove(ShiftFromKeys(M.Keys()), M.XPos(), M.YPos());
    DefaultHandler(Message);
}

void TControl::CMMouseEnter(TMessage &Message)
{
    OnMouseEnter(this);
    DefaultHandler(Message);
}

void TControl::CMMouseLeave(TMessage &Message)
{
    OnMouseLeave(this);
    DefaultHandler(Message);
}

void TControl::Click()
{
    OnClick(this);
}

void TControl::DblClick()
{
    OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
    OnMouseMove(this, Shift, X, Y);
}

// ---- helpers --------------------------------------------------------------------------------

TCustomForm *GetParentForm(const TControl *Control)
{
    const TControl *C = Control;
    // Climbs to the topmost parent; the result is null unless that top control is a form, and a
    // parentless form returns itself.
    while (C && C->Parent())
        C = C->Parent();
    return const_cast<TCustomForm *>(dynamic_cast<const TCustomForm *>(C));
}

TDesignerHook *DesignerOf(const TControl *Control)
{
    TCustomForm *F = GetParentForm(Control);
    return F ? F->Designer() : nullptr;
}

// ---- TGraphicControl --------------------------------------------------------------------------

PLAKORA_PUBLISH(TGraphicControl, P) {}

TGraphicControl::TGraphicControl(TComponent *AOwner) : TControl(AOwner) {}

TGraphicControl::~TGraphicControl() = default;
