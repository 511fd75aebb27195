// Controls: TControl, the visible component with a place on its parent; TWinControl, a control
// with a window of its own (a Qt widget) that can hold other controls; TGraphicControl, a control
// its parent paints; TCustomControl, a windowed control that paints itself.
//
// Parent (where a control is shown) and Owner (who frees it) are separate relations. Everything a
// control learns from the windowing system arrives as a message (Messages.h) through WindowProc,
// then Dispatch, then the message's handler, and finally DefaultHandler, which lets the widget do
// its own processing of the event the message came from.
#pragma once

#include "platform/core/Classes.h"
#include "platform/core/ControlsTypes.h"
#include "platform/graphics/GraphicsTools.h"
#include "Messages.h"
#include "Menus.h"
#include "platform/core/Properties.h"

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QWidget;
class TWinControl;
class TCustomForm;
class TPopupMenu;
class TWidgetHost;

using TWndMethod = std::function<void(TMessage &)>;
using TMouseEvent = TEvent<TObject *, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TEvent<TObject *, TShiftState, int, int>;
using TKeyEvent = TEvent<TObject *, uint16_t &, TShiftState>;
using TKeyPressEvent = TEvent<TObject *, char &>;

// What a run-time form designer sees of the forms it designs: it gets the first look at every
// message of a control being designed, and hears of changes.
class TDesignerHook {
public:
    virtual ~TDesignerHook() = default;
    // True when the designer handled Message (the control then does not).
    virtual bool IsDesignMsg(class TControl *Sender, TMessage &Message) = 0;
    virtual void Modified() {}
    virtual void Notification(TComponent *AComponent, TOperation Operation) {}
    // Paints the grid onto the designed form's client area (after the form's own paint).
    virtual void PaintGrid() {}
};

class TControl : public TComponent {
    PLAKORA_CLASS(TControl, TComponent)
public:
    explicit TControl(TComponent *AOwner);
    ~TControl() override;

    // ---- place -------------------------------------------------------------------------------
    TWinControl *Parent() const { return FParent; }
    virtual void SetParent(TWinControl *AParent);
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    // Place and size in the parent's client coordinates; negative sizes become 0.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
    void SetBoundsRect(const TRect &R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
    virtual TRect ClientRect() const { return {0, 0, FWidth, FHeight}; }
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    void SetClientWidth(int Value) { SetClientSize(Value, ClientHeight()); }
    void SetClientHeight(int Value) { SetClientSize(ClientWidth(), Value); }
    virtual void SetClientSize(int AWidth, int AHeight);
    TPoint ClientOrigin() const;                 // client area's top-left in screen coordinates
    TPoint ClientToScreen(TPoint P) const;
    TPoint ScreenToClient(TPoint P) const;
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value);
    void BringToFront();
    void SendToBack();

    // ---- state ------------------------------------------------------------------------------
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible and on a visible parent all the way up to a shown window.
    virtual bool Showing() const;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    String Caption() const { return GetText(); }
    void SetCaption(const String &Value) { SetText(Value); }
    String Text() const { return GetText(); }
    void SetText(const String &Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    // The control's font; changing it clears ParentFont. With ParentFont the parent's font is used.
    TFont *Font() const { return FFont.get(); }
    void SetFont(TFont *Value) { FFont->Assign(Value); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    bool IsFontStored() const { return !FParentFont; }
    String Hint() const { return FHint; }
    void SetHint(const String &Value) { FHint = Value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool Value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    TPopupMenu *PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu *Value);
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int Value) { FHelpContext = Value; }
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode Value) { FDragMode = Value; }
    TCursor DragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor Value) { FDragCursor = Value; }
    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
    TControlState ControlState() const { return FControlState; }
    void SetControlState(TControlState Value) { FControlState = Value; }
    bool IsColorStored() const { return !FParentColor; }
    bool IsShowHintStored() const { return !FParentShowHint; }

    // ---- painting ---------------------------------------------------------------------------
    virtual void Invalidate();
    // Paints what is invalid now.
    virtual void Update();
    void Repaint() { Invalidate(); Update(); }
    void Refresh() { Repaint(); }

    // ---- messages ---------------------------------------------------------------------------
    // Where messages enter; a component may replace it to watch or change a control's messages
    // (keeping the old value to pass on to). Starts as WndProc.
    TWndMethod WindowProc;
    LRESULT Perform(uint32_t Msg, WPARAM WParam = 0, LPARAM LParam = 0);
    virtual void WndProc(TMessage &Message);
    // Calls the handler of Message.Msg; classes with message maps override it and pass the rest on.
    virtual void Dispatch(TMessage &Message);
    // What happens to a message no handler took: the widget's own handling of its event.
    virtual void DefaultHandler(TMessage &Message);

    // ---- user actions -----------------------------------------------------------------------
    virtual void Click();
    virtual void DblClick();
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnResize;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    // ---- component ---------------------------------------------------------------------------
    void SetName(const String &NewName) override;
    bool HasParent() const override { return true; }
    TComponent *GetParentComponent() const override;
    void SetParentComponent(TComponent *Value) override;
    void Notification(TComponent *AComponent, TOperation Operation) override;

protected:
    virtual String GetText() const { return FText; }
    virtual void TextChanged(const String &Value) { FText = Value; }
    virtual void ColorChanged() {}
    virtual void VisibleChanged() {}
    virtual void EnabledChanged() {}
    virtual void BoundsChanged() {}
    // Called after the size changed (also from the windowing system); fires OnResize.
    virtual void Resize();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    // Stores the bounds without telling anyone; used when the windowing system moved the control.
    void UpdateBoundsFromWindow(int ALeft, int ATop, int AWidth, int AHeight);

    // Message handlers; overriding ones call the inherited handler to keep the default behaviour.
    virtual void WMMouseDown(TMessage &Message, TMouseButton Button, bool Double);
    virtual void WMMouseUp(TMessage &Message, TMouseButton Button);
    virtual void WMMouseMove(TMessage &Message);
    virtual void CMMouseEnter(TMessage &Message);
    virtual void CMMouseLeave(TMessage &Message);
    virtual void CMParentColorChanged(TMessage &Message);
    virtual void CMParentFontChanged(TMessage &Message);
    // After the font changed: windowed controls give it to their widget, others repaint.
    virtual void FontChanged();
    virtual void CMParentShowHintChanged(TMessage &Message);

    TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    TControlState FControlState;

private:
    friend class TWinControl;
    TCustomForm *ParentForm() const;
    void PassShowHintOn();

    TWinControl *FParent = nullptr;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TAlign FAlign = alNone;
    TAnchors FAnchors{akLeft, akTop};
    bool FVisible = true;
    bool FEnabled = true;
    String FText;
    TColor FColor = clWindow;
    bool FParentColor = true;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    bool FFontFromParent = false;
    String FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TCursor FCursor = crDefault;
    TPopupMenu *FPopupMenu = nullptr;
    int FHelpContext = 0;
    TDragMode FDragMode = dmManual;
    TCursor FDragCursor = crDrag;
    // Where the control sat, and the parent's client size then, for its anchors.
    TRect FAnchorPlace;
    int FAnchorParentWidth = -1, FAnchorParentHeight = -1;
};

// A control with its own widget. The widget is made by the concrete class's constructor (through
// SetWidget) and mirrors the control's properties; children's widgets sit inside ClientWidget().
class TWinControl : public TControl {
    PLAKORA_CLASS(TWinControl, TControl)
public:
    explicit TWinControl(TComponent *AOwner);
    ~TWinControl() override;

    // ---- children ---------------------------------------------------------------------------
    // Graphic controls first, then windowed ones, each in z-order from the back.
    int ControlCount() const { return int(FControls.size() + FWinControls.size()); }
    TControl *Controls(int Index) const;
    void InsertControl(TControl *AControl);
    void RemoveControl(TControl *AControl);
    bool ContainsControl(const TControl *AControl) const;
    // The child enabled and visible at client point P (graphic controls only when AllowWin is
    // false and a windowed child covers nothing there); null when none.
    TControl *ControlAtPos(TPoint P, bool AllowDisabled = false, bool AllowWinControls = false) const;
    void GetChildren(const TGetChildProc &Proc, TComponent *Root) override;
    // Lays out the children with an Align other than alNone, then applies anchors.
    void Realign();
    void DisableAlign() { ++FAlignLevel; }
    void EnableAlign();

    // ---- window -----------------------------------------------------------------------------
    HWND Handle() const { return FHandle; }
    bool HandleAllocated() const { return FWidget != nullptr; }
    // The windowed control with handle Window, or null.
    static TWinControl *FindControl(HWND Window);
    int TabOrder() const;
    void SetTabOrder(int Value);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    bool Focused() const;
    virtual bool CanFocus() const;
    virtual void SetFocus();
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

    bool Showing() const override;
    void Invalidate() override;
    void Update() override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // Paints the control with its children into Bitmap (resized to the client area).
    void PaintTo(class TBitmap &Bitmap);

    // Platform use: the widget behind the control and the one its children live in.
    QWidget *Widget() const { return FWidget; }
    virtual QWidget *ClientWidget() const { return FWidget; }
    // Platform use: delivers a message that came from the widget's event.
    void DefaultHandler(TMessage &Message) override;

protected:
    // Makes Widget the control's window (done once, by the concrete class's constructor).
    void SetWidget(QWidget *Widget, TWidgetHost *Host);
    TWidgetHost *Host() const { return FHost; }
    // Pushes the control's properties into the widget; classes extend it for their own.
    virtual void UpdateWidget();
    void WndProc(TMessage &Message) override;
    void Dispatch(TMessage &Message) override;
    virtual void PaintHandler(TMessage &Message);
    // Paints the graphic children onto the widget being painted.
    void PaintControls(TMessage &Message);
    virtual void KeyDown(uint16_t &Key, TShiftState Shift);
    virtual void KeyUp(uint16_t &Key, TShiftState Shift);
    virtual void KeyPress(char &Key);
    virtual void DoEnter();
    virtual void DoExit();
    virtual void AlignControls(TControl *AControl, TRect &Rect);
    void VisibleChanged() override;
    void EnabledChanged() override;
    void ColorChanged() override;
    void FontChanged() override;
    void BoundsChanged() override;
    // Puts the control's bounds on its widget (BoundsChanged and UpdateWidget).
    virtual void ApplyWidgetGeometry();
    // Widgets' own parent chain follows the controls' one.
    virtual void ParentWidgetChanged();
    // Sends Msg to every child.
    void NotifyControls(uint32_t Msg);

    // The widget's geometry for the control's bounds, and back when the windowing system changed it.
    virtual TRect WidgetGeometry() const { return BoundsRect(); }
    virtual void WidgetGeometryChanged();
    void InvalidateRect(const TRect &R);

private:
    friend class TControl;
    bool IsControlMouseMsg(TMessage &Message);
    void RememberAnchorPlace(TControl *AControl, const TRect &Place);
    void ApplyAnchors();
    void ClientSizeChanged();
    void SetZOrder(TControl *AControl, bool TopMost);
    void UpdateTabOrder();
    void WMKey(TMessage &Message);
    void WMFocus(TMessage &Message, bool Gained);
    void WMContextMenu(TMessage &Message);

    QWidget *FWidget = nullptr;
    TWidgetHost *FHost = nullptr;
    HWND FHandle = nullptr;
    std::vector<TControl *> FControls;       // graphic controls
    std::vector<TWinControl *> FWinControls; // windowed controls, tab order = this order
    std::vector<TWinControl *> FTabList;
    bool FTabStop = false;
    bool FRepaintAsked = false; // a whole repaint asked for while a state was read into it
    int FAlignLevel = 0;
    bool FAligning = false;
    TControl *FMouseControl = nullptr;       // graphic child under the mouse
    TControl *FCaptureControl = nullptr;     // graphic child holding the mouse while a button is down
};

// A control without a window, painted by its parent onto the parent's widget.
class TGraphicControl : public TControl {
    PLAKORA_CLASS(TGraphicControl, TControl)
public:
    explicit TGraphicControl(TComponent *AOwner);
    ~TGraphicControl() override;
    // The canvas of the paint in progress (Paint only).
    class TCanvas *Canvas() const { return FCanvas; }

protected:
    virtual void Paint() {}
    // Platform use: paints onto Painter (origin at the control's top-left); the default runs Paint
    // with Canvas drawing through Painter.
    virtual void PaintQt(QPainter &Painter);
    void Dispatch(TMessage &Message) override;

private:
    TCanvas *FCanvas = nullptr;
};

// A windowed control that paints itself through Paint on Canvas.
class TCustomControl : public TWinControl {
    PLAKORA_CLASS(TCustomControl, TWinControl)
public:
    explicit TCustomControl(TComponent *AOwner);
    ~TCustomControl() override;
    class TCanvas *Canvas() const { return FCanvas; }

protected:
    virtual void Paint() {}
    // Platform use: paints onto Painter; the default runs Paint with Canvas drawing through Painter.
    virtual void PaintQt(QPainter &Painter);
    void PaintHandler(TMessage &Message) override;

private:
    TCanvas *FCanvas = nullptr;
};

// The form a control sits on (its top parent when that is a form), or null.
TCustomForm *GetParentForm(const TControl *Control);
// The designer of the form Control sits on while it is being designed, or null.
TDesignerHook *DesignerOf(const TControl *Control);

// Publishing the properties classic controls share. Each class chooses what it publishes.
enum TControlPropGroup : unsigned {
    ppAlign = 1u << 0,
    ppAnchors = 1u << 1,
    ppCaption = 1u << 2,
    ppText = 1u << 3,
    ppColor = 1u << 4,
    ppEnabled = 1u << 5,
    ppFont = 1u << 6,
    ppParentColor = 1u << 7,
    ppParentFont = 1u << 8,
    ppHints = 1u << 9,          // Hint is always published; this adds ShowHint and ParentShowHint
    ppPopupMenu = 1u << 10,
    ppVisible = 1u << 11,
    ppClick = 1u << 12,         // OnClick
    ppDblClick = 1u << 13,      // OnDblClick
    ppMouse = 1u << 14,         // OnMouseDown, OnMouseMove, OnMouseUp
    ppTab = 1u << 15,           // TabOrder, TabStop
    ppFocus = 1u << 16,         // OnEnter, OnExit
    ppKeys = 1u << 17,          // OnKeyDown, OnKeyPress, OnKeyUp
    ppDrag = 1u << 18,          // DragCursor, DragMode
    ppResize = 1u << 19,        // OnResize
    ppMouseHover = 1u << 20,    // OnMouseEnter, OnMouseLeave
};

// The defaults of a class's shared properties where classes differ.
struct TControlDefaults {
    TColor Color = clWindow;
    bool ParentColor = true;
    bool TabStop = false;
};

template <class C>
void PublishControlProps(TPublisher<C> &P, unsigned Which, TControlDefaults D = {})
{
    if (Which & ppAlign)
        P.Enum("Align", &TControl::Align, &TControl::SetAlign, alNone);
    if (Which & ppAnchors)
        P.Set("Anchors", &TControl::Anchors, &TControl::SetAnchors, TAnchors{akLeft, akTop});
    if (Which & ppCaption)
        P.String("Caption", &TControl::Caption, &TControl::SetCaption);
    if (Which & ppText)
        P.String("Text", &TControl::Text, &TControl::SetText);
    if (Which & ppColor)
        P.Color("Color", &TControl::Color, &TControl::SetColor, D.Color).Stored(&TControl::IsColorStored);
    if (Which & ppDrag) {
        P.Integer("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, crDrag)
            .Idents(CursorIdents, false);
        P.Enum("DragMode", &TControl::DragMode, &TControl::SetDragMode, dmManual);
    }
    if (Which & ppEnabled)
        P.Boolean("Enabled", &TControl::Enabled, &TControl::SetEnabled, true);
    if (Which & ppFont)
        P.Object("Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored);
    if (Which & ppParentFont)
        P.Boolean("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true);
    if (Which & ppParentColor)
        P.Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, D.ParentColor);
    if (Which & ppHints) {
        P.Boolean("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true);
        P.Boolean("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false)
            .Stored(&TControl::IsShowHintStored);
    }
    if (Which & ppPopupMenu)
        P.Component("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
    if constexpr (std::is_base_of_v<TWinControl, C>) {
        if (Which & ppTab) {
            P.Integer("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder);
            P.Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, D.TabStop);
        }
    }
    if (Which & ppVisible)
        P.Boolean("Visible", &TControl::Visible, &TControl::SetVisible, true);
    if (Which & ppClick)
        P.Event("OnClick", &TControl::OnClick, &TControl::OnClick);
    if (Which & ppDblClick)
        P.Event("OnDblClick", &TControl::OnDblClick, &TControl::OnDblClick);
    if constexpr (std::is_base_of_v<TWinControl, C>) {
        if (Which & ppFocus) {
            P.Event("OnEnter", &TWinControl::OnEnter, &TWinControl::OnEnter);
            P.Event("OnExit", &TWinControl::OnExit, &TWinControl::OnExit);
        }
        if (Which & ppKeys) {
            P.Event("OnKeyDown", &TWinControl::OnKeyDown, &TWinControl::OnKeyDown);
            P.Event("OnKeyPress", &TWinControl::OnKeyPress, &TWinControl::OnKeyPress);
            P.Event("OnKeyUp", &TWinControl::OnKeyUp, &TWinControl::OnKeyUp);
        }
    }
    if (Which & ppMouse) {
        P.Event("OnMouseDown", &TControl::OnMouseDown, &TControl::OnMouseDown);
        P.Event("OnMouseMove", &TControl::OnMouseMove, &TControl::OnMouseMove);
        P.Event("OnMouseUp", &TControl::OnMouseUp, &TControl::OnMouseUp);
    }
    if (Which & ppMouseHover) {
        P.Event("OnMouseEnter", &TControl::OnMouseEnter, &TControl::OnMouseEnter);
        P.Event("OnMouseLeave", &TControl::OnMouseLeave, &TControl::OnMouseLeave);
    }
    if (Which & ppResize)
        P.Event("OnResize", &TControl::OnResize, &TControl::OnResize);
}

// A control of class T made in code, as a form's construction makes its children: owned by
// Owner, named, placed on Parent at the given bounds.
template <class T>
T *MakeControl(TComponent *Owner, TWinControl *Parent, const char *Name, int Left, int Top, int Width, int Height)
{
    T *C = new T(Owner);
    C->SetName(Name);
    C->SetParent(Parent);
    C->SetBounds(Left, Top, Width, Height);
    return C;
}
