// The message layer: Qt events turned into messages at the edge, message hooks, sent and posted
// messages, and the message handling of windowed, graphic and custom controls.
#include "Controls.h"

#include "Application.h"
#include "ControlsHost.h"
#include "Forms.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

// ---- hooks, sent and posted messages --------------------------------------------------------------

namespace {

// A registered hook: Id is what RemoveMessageHook matches, Kind picks which CallMessageHooks calls
// reach it, and Data is handed back to Proc as its first argument.
struct THook {
    int Id;
    TMessageHookKind Kind;
    TMessageHookProc Proc;
    void *Data;
};

// One list shared by AddMessageHook, RemoveMessageHook and CallMessageHooks, created on first use;
// hooks stay in the order they were added.
std::vector<THook> &Hooks()
{
    static std::vector<THook> List;
    return List;
}

// Carries a posted message and its target window through Qt's event queue to the control's widget;
// DeliverAsMessage recognises it by PostedMessageEventType in its default branch.
class TPostedMessageEvent : public QEvent {
public:
    TPostedMessageEvent(HWND Window, const TMessage &Message)
        : QEvent(PostedMessageEventType()), Window(Window), Message(Message)
    {
    }
    HWND Window;
    TMessage Message;
};

} // namespace

// Ids start at 1 and grow by one per call, so each registration gets its own id. Adding the same
// Proc and Data twice gives two hooks that both run.
int AddMessageHook(TMessageHookKind Kind, TMessageHookProc Proc, void *Data)
{
    static int NextId = 1;
    Hooks().push_back({NextId, Kind, Proc, Data});
    return NextId++;
}

// Drops every hook with this id; an unknown id leaves the list unchanged.
void RemoveMessageHook(int Id)
{
    auto &L = Hooks();
    L.erase(std::remove_if(L.begin(), L.end(), [Id](const THook &H) { return H.Id == Id; }), L.end());
}

// Hooks run in the order they were added and may change Message in place before the next hook and
// the control see it.
void CallMessageHooks(TMessageHookKind Kind, HWND Window, TMessage &Message)
{
    // The loop walks a copy, so a hook that adds or removes hooks cannot invalidate it. A hook
    // removed during this pass still runs in this pass if it comes later in the copy.
    const std::vector<THook> Copy = Hooks(); // a hook may remove itself
    for (const THook &H : Copy)
        if (H.Kind == Kind)
            H.Proc(H.Data, Window, Message);
}

QEvent::Type PostedMessageEventType()
{
    // Registered once, on the first call; every later call returns the same type.
    static const QEvent::Type Type = QEvent::Type(QEvent::registerEventType());
    return Type;
}

namespace {

// Runs the hooks, then the control's WindowProc; an exception is shown by the application.
void DeliverToControl(TWinControl *Control, TMessage &Message)
{
    // Hooks see the message before the control and may change it.
    CallMessageHooks(mhCallWndProc, Control->Handle(), Message);
    // Only std::exception is caught and shown; any other exception leaves this function.
    try {
        Control->WindowProc(Message);
    } catch (const std::exception &E) {
        Application->HandleException(Control, E);
    }
}

} // namespace

// Synchronous: the hooks and the control's WindowProc run before this returns, and the answer is
// M.Result. An unknown window gives 0 without running any hook, and exceptions from WindowProc
// reach the caller.
LRESULT SendMessage(HWND Window, uint32_t Msg, WPARAM WParam, LPARAM LParam)
{
    TWinControl *C = TWinControl::FindControl(Window);
    if (!C)
        return 0;
    // QtEvent is null, so the control's DefaultHandler runs no widget handling for a sent message.
    TMessage M{Msg, WParam, LParam, 0, nullptr};
    CallMessageHooks(mhCallWndProc, Window, M);
    C->WindowProc(M);
    return M.Result;
}

// Returns false for an unknown window. Otherwise the message is queued to the control's widget; Qt
// owns the event, and DeliverAsMessage handles it later on the event loop, running the
// mhGetMessage hooks before delivery.
bool PostMessage(HWND Window, uint32_t Msg, WPARAM WParam, LPARAM LParam)
{
    TWinControl *C = TWinControl::FindControl(Window);
    if (!C)
        return false;
    QCoreApplication::postEvent(C->Widget(), new TPostedMessageEvent(Window, TMessage{Msg, WParam, LParam, 0, nullptr}));
    return true;
}

// ---- Qt events to messages ------------------------------------------------------------------------

namespace {

// Folds Qt's buttons and modifiers into MK_ flags; for example, left button with Shift held gives
// MK_LBUTTON | MK_SHIFT. Alt has no flag here.
WPARAM MouseKeys(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Mods)
{
    WPARAM K = 0;
    if (Buttons & Qt::LeftButton)
        K |= MK_LBUTTON;
    if (Buttons & Qt::RightButton)
        K |= MK_RBUTTON;
    if (Buttons & Qt::MiddleButton)
        K |= MK_MBUTTON;
    if (Mods & Qt::ShiftModifier)
        K |= MK_SHIFT;
    if (Mods & Qt::ControlModifier)
        K |= MK_CONTROL;
    return K;
}

uint32_t MouseMessage(QEvent::Type Type, Qt::MouseButton Button)
{
    // Relies on each button's down, up and double-click messages being consecutive: a right
    // release gives WM_RBUTTONDOWN + 1. Any button other than right or middle, including none,
    // uses the left button's messages.
    const int Base = Button == Qt::RightButton ? WM_RBUTTONDOWN : Button == Qt::MiddleButton ? WM_MBUTTONDOWN
                                                                                              : WM_LBUTTONDOWN;
    switch (Type) {
    case QEvent::MouseButtonPress: return uint32_t(Base);
    case QEvent::MouseButtonRelease: return uint32_t(Base + 1);
    case QEvent::MouseButtonDblClick: return uint32_t(Base + 2);
    // Every type other than press, release and double-click counts as a move.
    default: return WM_MOUSEMOVE;
    }
}

// The virtual key code of a Qt key.
uint16_t VirtualKey(int Key)
{
    // Qt's letter and digit keys are contiguous, so they map to their uppercase ASCII codes; Key_C
    // gives 'C'. Keys not listed give 0, which DeliverKey treats as having no virtual key.
    if (Key >= Qt::Key_A && Key <= Qt::Key_Z)
        return uint16_t('A' + (Key - Qt::Key_A));
    if (Key >= Qt::Key_0 && Key <= Qt::Key_9)
        return uint16_t('0' + (Key - Qt::Key_0));
    if (Key >= Qt::Key_F1 && Key <= Qt::Key_F12)
        return uint16_t(VK_F1 + (Key - Qt::Key_F1));
    switch (Key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
    }
}

LPARAM KeyData(const QKeyEvent *E)
{
    // A repeat count of one in the low bits, with bit 29 set when Alt is held; all other bits stay
    // zero.
    LPARAM Data = 1;
    if (E->modifiers() & Qt::AltModifier)
        Data |= LPARAM(1) << 29;
    return Data;
}

bool RunMessage(TWidgetHost &Host, TMessage &M)
{
    // Cleared first so the flags describe this message only.
    Host.DefaultRan = false;
    Host.DefaultResult = false;
    QPointer<QWidget> Guard(Host.AsWidget());
    DeliverToControl(Host.Control, M);
    // The host is the widget itself, so if the control's handling destroyed the widget, nothing of
    // Host may be touched; the event counts as handled.
    if (!Guard)
        return true;
    // When the control's handling never let the default run, the event counts as taken (true) and
    // the widget class never sees it.
    return Host.DefaultRan ? Host.DefaultResult : true;
}

// W lies inside Host's widget and belongs to no other control on the way.
bool IsPartOf(QWidget *Host, QWidget *W)
{
    // A widget in another top-level window is never a part.
    if (!W || W->window() != Host->window())
        return false;
    // Any control's widget met before reaching Host means W belongs to that control. Host is
    // itself a control's widget, but the walk stops on reaching it.
    for (; W && W != Host; W = W->parentWidget())
        if (dynamic_cast<TWidgetHost *>(W))
            return false;
    return W == Host;
}

// The key message carries no Qt event, so its handling never runs the widget's own key handling;
// that runs only through the WM_CHAR message or at the RunDefault call below.
bool DeliverKey(TWidgetHost &Host, QKeyEvent *E)
{
    const bool Down = E->type() == QEvent::KeyPress;
    const bool Alt = E->modifiers() & Qt::AltModifier;
    const uint16_t Key = VirtualKey(E->key());
    // Alt picks the SYS variants, as the key data's bit 29 does.
    TMessage K{Down ? (Alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (Alt ? WM_SYSKEYUP : WM_KEYUP), Key, KeyData(E), 0,
               nullptr};
    QPointer<QWidget> Guard(Host.AsWidget());
    DeliverToControl(Host.Control, K);
    // The widget was destroyed, or the control detached, while the key was handled.
    if (!Guard || !Host.Control)
        return true;
    // A handler that cleared the key took it; keys without a virtual key code (punctuation) go on
    // to become characters.
    if (Key != 0 && K.WParam == 0) {
        E->accept();
        return true;
    }
    // Only a key-down with exactly one Latin-1 character becomes WM_CHAR; key-ups, keys without
    // text and multi-character text go straight to the widget class.
    const QByteArray Text = E->text().toLatin1();
    if (!Down || Text.size() != 1) {
        return Host.RunDefault(E);
    }
    // The byte is widened as unsigned, so a Latin-1 character above 127 stays positive. The Qt
    // event rides along, so the control's default handling of the character runs the widget's own
    // key handling.
    TMessage C{WM_CHAR, WPARAM(uint8_t(Text[0])), KeyData(E), 0, E};
    return RunMessage(Host, C);
}

String ShortHint(const String &Hint)
{
    // The text before the first "|", or the whole hint when there is none: "Save|Saves the file"
    // gives "Save".
    return Hint.substr(0, Hint.find('|'));
}

// The hint of the control under the mouse (a graphic child, or the control itself): its own Hint
// or else the nearest parent's, up to a "|" (what follows is the long hint). Shown only when that
// control's ShowHint is on, never while designing.
bool ShowHintAt(TWinControl &Control, QWidget *W, QHelpEvent *E)
{
    QPoint P = E->pos();
    // An event from the outer widget is mapped into the client widget before looking up a graphic
    // child there.
    if (W != Control.ClientWidget() && Control.ClientWidget())
        P = Control.ClientWidget()->mapFrom(W, P);
    TControl *Target = Control.ControlAtPos({P.x(), P.y()});
    if (!Target)
        Target = &Control;
    String Hint;
    // The first non-empty short hint going up the parents wins, but ShowHint is read from Target
    // itself.
    for (const TControl *T = Target; T && Hint.empty(); T = T->Parent())
        Hint = ShortHint(T->Hint());
    // Returning true even here keeps the widget class's own tooltip handling from running.
    if (Hint.empty() || !Target->ShowHint() || Target->ComponentState().Contains(csDesigning)) {
        QToolTip::hideText();
        E->ignore();
        return true;
    }
    QToolTip::showText(E->globalPos(), QStr(Hint), W);
    return true;
}

// Paint needs RoutePaint, Resize, Move and Close need RouteFrame, and a posted message passes on
// any route bit. Every other type counts as input, including types DeliverAsMessage then declines.
// Example: a widget with Routes = RouteFrame gets a Paint; RoutePaint & RouteFrame is 0, so the
// widget paints itself.
unsigned RouteOf(QEvent::Type Type)
{
    switch (Type) {
    case QEvent::Paint: return TWidgetHost::RoutePaint;
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Close: return TWidgetHost::RouteFrame;
    default: return Type == PostedMessageEventType() ? TWidgetHost::RouteAll : TWidgetHost::RouteInput;
    }
}

} // namespace

bool TWidgetHost::RunDefault(QEvent *Event)
{
    DefaultRan = true;
    // While relaying, the host widget's base handler never sees the copied event; only the
    // permission is recorded, and the relay reads DefaultRan to let the part handle its own event.
    DefaultResult = Relaying ? false : BaseEvent(Event);
    return DefaultResult;
}

// ---- parts of a widget ------------------------------------------------------------------------------

namespace {

// Only the mouse, wheel, tooltip and context-menu events of parts are relayed; their keys and
// focus changes stay with the part.
bool IsRelayedInput(QEvent::Type Type)
{
    switch (Type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ToolTip:
    case QEvent::ContextMenu: return true;
    default: return false;
    }
}

// A copy of a part's input event placed in the host widget's coordinates.
std::unique_ptr<QEvent> InHostCoordinates(QWidget *Host, QEvent *Event)
{
    // Each copy takes its position from the global position mapped into Host; everything else is
    // copied. A click at (5, 5) in a viewport placed at (2, 2) inside Host becomes (7, 7).
    switch (Event->type()) {
    case QEvent::Wheel: {
        auto *E = static_cast<QWheelEvent *>(Event);
        return std::make_unique<QWheelEvent>(Host->mapFromGlobal(E->globalPosition()), E->globalPosition(),
                                             E->pixelDelta(), E->angleDelta(), E->buttons(), E->modifiers(),
                                             E->phase(), E->inverted());
    }
    case QEvent::ToolTip: {
        auto *E = static_cast<QHelpEvent *>(Event);
        return std::make_unique<QHelpEvent>(QEvent::ToolTip, Host->mapFromGlobal(E->globalPos()), E->globalPos());
    }
    case QEvent::ContextMenu: {
        auto *E = static_cast<QContextMenuEvent *>(Event);
        return std::make_unique<QContextMenuEvent>(E->reason(), Host->mapFromGlobal(E->globalPos()), E->globalPos(),
                                                   E->modifiers());
    }
    // Only the four mouse types reach here, because the caller first checks IsRelayedInput.
    default: {
        auto *E = static_cast<QMouseEvent *>(Event);
        return std::make_unique<QMouseEvent>(E->type(), Host->mapFromGlobal(E->globalPosition()),
                                             E->globalPosition(), E->button(), E->buttons(), E->modifiers());
    }
    }
}

// Parented to the host widget, so Qt deletes it with the host. It filters every watched part and
// also the host, whose ChildAdded events bring in later parts.
class TPartsRelay : public QObject {
public:
    TPartsRelay(TWidgetHost &Host) : QObject(Host.AsWidget()), FHost(Host) {}

    // Recursive: every descendant widget is watched except a control's own widget and everything
    // inside it. Mouse tracking lets moves without a pressed button reach the filter.
    void Watch(QWidget *Part)
    {
        if (dynamic_cast<TWidgetHost *>(Part))
            return; // a control of its own
        Part->installEventFilter(this);
        Part->setMouseTracking(true);
        for (QObject *Child : Part->children())
            if (auto *W = qobject_cast<QWidget *>(Child))
                Watch(W);
    }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        QWidget *Host = FHost.AsWidget();
        // A child added to the host or to any watched part is watched too; the event itself goes
        // on to Qt unchanged.
        if (Event->type() == QEvent::ChildAdded) {
            if (auto *W = qobject_cast<QWidget *>(static_cast<QChildEvent *>(Event)->child()))
                Watch(W);
            return false;
        }
        auto *Part = qobject_cast<QWidget *>(Watched);
        // The host's own events already come through its event(); a detached control, other event
        // types and widgets of other controls pass through untouched.
        if (Watched == Host || !FHost.Control || !IsRelayedInput(Event->type()) || !IsPartOf(Host, Part))
            return false;
        std::unique_ptr<QEvent> Copy = InHostCoordinates(Host, Event);
        QPointer<QWidget> Guard(Host);
        FHost.Relaying = true;
        bool Result = false;
        const bool Delivered = DeliverAsMessage(FHost, Copy.get(), Result);
        // The host was destroyed during delivery, so the part's event is dropped.
        if (!Guard)
            return true;
        FHost.Relaying = false;
        // The part handles its own event only when the control let the default run.
        return Delivered && !FHost.DefaultRan;
    }

private:
    TWidgetHost &FHost;
};

} // namespace

void RelayPartsInput(TWidgetHost &Host)
{
    // Owned by the host widget through its QObject parent.
    auto *Relay = new TPartsRelay(Host);
    QWidget *W = Host.AsWidget();
    W->installEventFilter(Relay); // for parts added later
    for (QObject *Child : W->children())
        if (auto *Part = qobject_cast<QWidget *>(Child))
            Relay->Watch(Part);
}

// Expects Host.Control to be non-null; the host widget's event() and the relay check it first.
// False means the widget handles the event itself: the control is being destroyed, the route is
// off for this widget, or the type has no message.
bool DeliverAsMessage(TWidgetHost &Host, QEvent *Event, bool &Result)
{
    TWinControl *C = Host.Control;
    if (C->ComponentState().Contains(csDestroying))
        return false;
    if (!(Host.Routes & RouteOf(Event->type())))
        return false;
    TMessage M;
    // Kept so the control's DefaultHandler can hand the event back to the widget class.
    M.QtEvent = Event;
    QWidget *W = Host.AsWidget();
    switch (Event->type()) {
    case QEvent::Paint:
        M.Msg = WM_PAINT;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto *E = static_cast<QMouseEvent *>(Event);
        QPoint P = E->position().toPoint();
        if (W != C->ClientWidget() && C->ClientWidget())
            P = C->ClientWidget()->mapFrom(W, P);
        M.Msg = MouseMessage(Event->type(), E->button());
        // On a press, buttons() already holds the pressed button; on a release the released button
        // is removed again. A left release while right is held gives just MK_RBUTTON, which lets
        // IsControlMouseMsg end a capture when no button is left.
        M.WParam = MouseKeys(E->buttons() | E->button(), E->modifiers());
        if (Event->type() == QEvent::MouseButtonRelease)
            M.WParam &= ~MouseKeys(E->button(), {});
        M.LParam = MakeLParam(P.x(), P.y());
        break;
    }
    case QEvent::Wheel: {
        auto *E = static_cast<QWheelEvent *>(Event);
        M.Msg = WM_MOUSEWHEEL;
        // The vertical angle delta is cut to 16 bits in the high word: one notch up of 120 gives
        // 0x0078, one down gives 0xFF88. The position is the receiving widget's, not mapped to the
        // client widget.
        M.WParam = MouseKeys(E->buttons(), E->modifiers()) | (WPARAM(uint16_t(E->angleDelta().y())) << 16);
        M.LParam = MakeLParam(int(E->position().x()), int(E->position().y()));
        break;
    }
    case QEvent::Enter: M.Msg = CM_MOUSEENTER; break;
    case QEvent::Leave: M.Msg = CM_MOUSELEAVE; break;
    case QEvent::FocusIn: M.Msg = WM_SETFOCUS; break;
    case QEvent::FocusOut: M.Msg = WM_KILLFOCUS; break;
    case QEvent::Resize: M.Msg = WM_SIZE; break;
    case QEvent::Move: M.Msg = WM_MOVE; break;
    case QEvent::Close: M.Msg = WM_CLOSE; break;
    case QEvent::ContextMenu: {
        const QPoint G = static_cast<QContextMenuEvent *>(Event)->globalPos();
        M.Msg = WM_CONTEXTMENU;
        M.LParam = MakeLParam(G.x(), G.y()); // screen coordinates
        break;
    }
    case QEvent::ToolTip:
        // A tooltip never becomes a message; ShowHintAt decides everything and always reports it
        // handled.
        Result = ShowHintAt(*C, W, static_cast<QHelpEvent *>(Event));
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        DeliverKey(Host, static_cast<QKeyEvent *>(Event));
        // A key belongs to the focused control alone: it does not travel on to the controls it sits
        // on (a form sees its controls' keys through KeyPreview).
        Event->accept();
        Result = true;
        return true;
    default:
        // Other event types stay with the widget class.
        if (Event->type() != PostedMessageEventType())
            return false;
        auto *E = static_cast<TPostedMessageEvent *>(Event);
        // A copy, so hooks and the control may change it freely; the posted message passes the
        // mhGetMessage hooks here and the mhCallWndProc hooks inside DeliverToControl.
        TMessage Posted = E->Message;
        CallMessageHooks(mhGetMessage, E->Window, Posted);
        DeliverToControl(C, Posted);
        Result = true;
        return true;
    }
    Result = RunMessage(Host, M);
    return true;
}

// ---- TWinControl's messages -------------------------------------------------------------------------

void TWinControl::WndProc(TMessage &Message)
{
    // A mouse message taken by a graphic child stops here and never reaches this control's own
    // handling.
    if (IsControlMouseMsg(Message))
        return;
    inherited::WndProc(Message);
}

void TWinControl::Dispatch(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_PAINT: PaintHandler(Message); break;
    case WM_SIZE:
    case WM_MOVE:
        // Geometry is brought up to date before the widget class handles the resize or move.
        WidgetGeometryChanged();
        DefaultHandler(Message);
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR: WMKey(Message); break;
    case WM_SETFOCUS: WMFocus(Message, true); break;
    case WM_CONTEXTMENU: WMContextMenu(Message); break;
    case WM_KILLFOCUS: WMFocus(Message, false); break;
    case CM_MOUSELEAVE:
        if (FMouseControl) {
            TControl *Old = FMouseControl;
            // Cleared before Perform, so any message the old child causes sees no stale mouse
            // child.
            FMouseControl = nullptr;
            Old->Perform(CM_MOUSELEAVE);
        }
        inherited::Dispatch(Message);
        break;
    default: inherited::Dispatch(Message); break;
    }
}

void TWinControl::DefaultHandler(TMessage &Message)
{
    // The widget class runs only for messages built from a Qt event, and at most once per
    // delivery; sent and posted messages carry no event and get no default.
    if (Message.QtEvent && FHost && !FHost->DefaultRan)
        FHost->RunDefault(Message.QtEvent);
}

// Hands a mouse message over the client area to the graphic child under the mouse (or holding it).
bool TWinControl::IsControlMouseMsg(TMessage &Message)
{
    // Relies on the mouse button messages lying between WM_MOUSEMOVE and WM_MBUTTONDBLCLK;
    // anything outside that range goes on to the control.
    if (Message.Msg < WM_MOUSEMOVE || Message.Msg > WM_MBUTTONDBLCLK)
        return false;
    const TPoint P{LoWordSigned(Message.LParam), HiWordSigned(Message.LParam)};
    // A child holding the mouse gets every mouse message, even outside its bounds, until its
    // buttons are released.
    TControl *Target = FCaptureControl ? FCaptureControl : ControlAtPos(P, false, false);
    // Enter and leave follow moves only, so the child under the mouse changes only when the mouse
    // moves.
    if (Message.Msg == WM_MOUSEMOVE && Target != FMouseControl) {
        TControl *Old = FMouseControl;
        FMouseControl = Target;
        if (Old)
            Old->Perform(CM_MOUSELEAVE);
        if (Target)
            Target->Perform(CM_MOUSEENTER);
    }
    if (!Target)
        return false;
    // A left double-click starts capture like a press; right and middle double-clicks do not.
    const bool Down = Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_RBUTTONDOWN ||
                      Message.Msg == WM_MBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK;
    if (Down && Target->ControlStyle().Contains(csCaptureMouse))
        FCaptureControl = Target;
    const bool Up = Message.Msg == WM_LBUTTONUP || Message.Msg == WM_RBUTTONUP || Message.Msg == WM_MBUTTONUP;
    TMessage M = Message;
    M.QtEvent = nullptr;
    // The child gets coordinates relative to itself: P = (50, 30) over a child at Left 40, Top 20
    // gives (10, 10).
    M.LParam = MakeLParam(P.X - Target->Left(), P.Y - Target->Top());
    Target->WindowProc(M);
    // Reads the WParam after the child's handling, so capture ends on the release that leaves no
    // button held.
    if (Up && (M.WParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0)
        FCaptureControl = nullptr;
    Message.Result = M.Result;
    // The default never ran, so RunMessage reports the event taken and the widget class does not
    // see it.
    if (Message.QtEvent)
        Message.QtEvent->accept();
    return true;
}

void TWinControl::PaintHandler(TMessage &Message)
{
    // The widget draws itself first, and the graphic children are painted over it.
    DefaultHandler(Message);
    PaintControls(Message);
}

void TWinControl::PaintControls(TMessage &Message)
{
    // Cleared on every paint, even one without graphic children.
    FRepaintAsked = false;
    if (FControls.empty())
        return;
    QPainter Painter(ClientWidget());
    const bool Designing = ComponentState().Contains(csDesigning);
    for (TControl *C : FControls) {
        // While designing, hidden children still show unless csNoDesignVisible is set; children
        // with no width or height are never painted.
        const bool Shown = C->Visible() || (Designing && !C->ControlStyle().Contains(csNoDesignVisible));
        if (!Shown || C->Width() <= 0 || C->Height() <= 0)
            continue;
        // Saved, moved and clipped so each child draws from (0, 0) within its own bounds; restore
        // hands the next child a clean painter.
        Painter.save();
        Painter.translate(C->Left(), C->Top());
        Painter.setClipRect(0, 0, C->Width(), C->Height());
        // The painter travels in LParam, where TGraphicControl::Dispatch picks it up.
        C->Perform(WM_PAINT, 0, LPARAM(&Painter));
        Painter.restore();
    }
}

void TWinControl::WMKey(TMessage &Message)
{
    TShiftState Shift;
    // Modifiers come from the application's current state, not from the message.
    const Qt::KeyboardModifiers Mods = QGuiApplication::keyboardModifiers();
    if (Mods & Qt::ShiftModifier)
        Shift += ssShift;
    if (Mods & Qt::ControlModifier)
        Shift += ssCtrl;
    if (Mods & Qt::AltModifier)
        Shift += ssAlt;
    // A form with KeyPreview sees the keys of its controls first and may take them.
    TWinControl *Preview = nullptr;
    // A form never previews its own keys.
    if (TCustomForm *F = GetParentForm(this); F && F != this && F->KeyPreview())
        Preview = F;
    if (Message.Msg == WM_CHAR) {
        char Key = char(Message.WParam);
        // The preview form may zero the character, and then the control never sees it.
        if (Preview)
            Preview->KeyPress(Key);
        if (Key != 0)
            KeyPress(Key);
        // Written back so later code sees the changed character; a zero character stops here
        // without the widget's own handling.
        Message.WParam = uint8_t(Key);
        if (Key == 0)
            return;
    } else {
        uint16_t Key = uint16_t(Message.WParam);
        const bool Down = Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN;
        // Return and Escape go first to the parent form as CM_DIALOGKEY; a non-zero answer takes
        // the key.
        if (Down && (Key == VK_RETURN || Key == VK_ESCAPE))
            if (TCustomForm *F = GetParentForm(this); F && F->Perform(CM_DIALOGKEY, Key) != 0)
                Key = 0;
        // The preview form goes first; a key it zeroes is skipped for the control.
        for (TWinControl *Target : {Preview, static_cast<TWinControl *>(this)}) {
            if (!Target || Key == 0)
                continue;
            if (Down)
                Target->KeyDown(Key, Shift);
            else
                Target->KeyUp(Key, Shift);
        }
        // DeliverKey reads the written-back key: zero means the key was taken.
        Message.WParam = Key;
        if (Key == 0)
            return;
    }
    DefaultHandler(Message);
}

// A right click shows the popup menu of the control under the mouse (a graphic child's, else this
// control's); without one the parent is asked, and when no control has one the widget shows its own.
void TWinControl::WMContextMenu(TMessage &Message)
{
    // LParam holds screen coordinates, as DeliverAsMessage packs them.
    const TPoint Screen{LoWordSigned(Message.LParam), HiWordSigned(Message.LParam)};
    TControl *Child = ControlAtPos(ScreenToClient(Screen));
    // The graphic child comes before this control, and a menu with AutoPopup off counts as none.
    for (TControl *C : {Child, static_cast<TControl *>(this)}) {
        if (C && C->PopupMenu() && C->PopupMenu()->AutoPopup()) {
            C->PopupMenu()->PopupComponent = C;
            C->PopupMenu()->Popup(Screen.X, Screen.Y);
            Message.Result = 1;
            return;
        }
    }
    // The parent runs this same handler, so the question climbs the parent chain until some
    // control shows a menu.
    if (Parent() && Parent()->Perform(WM_CONTEXTMENU, Message.WParam, Message.LParam) != 0) {
        Message.Result = 1;
        return;
    }
    DefaultHandler(Message);
}

void TWinControl::WMFocus(TMessage &Message, bool Gained)
{
    // DoEnter or DoExit runs before the widget class handles the focus change.
    if (Gained)
        DoEnter();
    else
        DoExit();
    DefaultHandler(Message);
}

// ---- graphic and custom controls ----------------------------------------------------------------------

void TGraphicControl::Dispatch(TMessage &Message)
{
    // Only a paint carrying PaintControls's painter is drawn here; a WM_PAINT with LParam 0 goes
    // to the inherited handling.
    if (Message.Msg == WM_PAINT && Message.LParam) {
        PaintQt(*reinterpret_cast<QPainter *>(Message.LParam));
        return;
    }
    inherited::Dispatch(Message);
}

void TGraphicControl::PaintQt(QPainter &Painter)
{
    // Paint draws through FCanvas, which Scope sets to a canvas over Painter for the length of the
    // call.
    TCanvasScope Scope(FCanvas, Painter, Font());
    Paint();
}

PLAKORA_PUBLISH(TCustomControl, P) {}

TCustomControl::TCustomControl(TComponent *AOwner) : TWinControl(AOwner)
{
    // One widget is given to SetWidget in both places.
    auto *W = new THost<QWidget>(this);
    SetWidget(W, W);
}

TCustomControl::~TCustomControl() = default;

void TCustomControl::PaintHandler(TMessage &Message)
{
    {
        QPainter Painter(ClientWidget());
        PaintQt(Painter);
    }
    PaintControls(Message);
    // A form being designed draws the designer's grid over its children.
    if (ComponentState().Contains(csDesigning) && dynamic_cast<TCustomForm *>(this))
        if (TDesignerHook *D = DesignerOf(this))
            D->PaintGrid();
}

void TCustomControl::PaintQt(QPainter &Painter)
{
    // Same as the graphic control's: Paint draws through FCanvas, set to a canvas over Painter for
    // the length of the call.
    TCanvasScope Scope(FCanvas, Painter, Font());
    Paint();
}
