/*
 * Implements top-level and embedded forms on Qt widgets, and the process-wide Screen object. A
 * form's outer widget stacks an optional menu bar above a client widget. The form's bounds include
 * a computed frame (border, caption and menu), while a top-level Qt window is given only the
 * client and menu size; WidgetGeometryChanged adds the frame back. Each form joins Screen's list
 * when constructed and leaves it when destroyed. Close and ShowModal share CloseQuery and DoClose,
 * and ShowModal runs the application's message loop until a result is set and closing is allowed.
 */
#include "Forms.h"

#include "Application.h"
#include "ControlsHost.h"
#include "Menus.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// These heights only feed the frame margins that a form's bounds include.
constexpr int CaptionHeight = 19;
constexpr int ToolCaptionHeight = 15;
constexpr int MenuBarHeight = 19;

// This is the border on each side: 0 for bsNone, 4 for the sizeable styles, and 3 for all others.
int BorderWidth(TFormBorderStyle S)
{
    switch (S) {
    case bsNone: return 0;
    case bsSizeable:
    case bsSizeToolWin: return 4;
    default: return 3;
    }
}

int CaptionOf(TFormBorderStyle S)
{
    switch (S) {
    case bsNone: return 0;
    case bsToolWindow:
    case bsSizeToolWin: return ToolCaptionHeight;
    default: return CaptionHeight;
    }
}

bool Resizable(TFormBorderStyle S)
{
    return S == bsSizeable || S == bsSizeToolWin;
}

} // namespace

PLAKORA_PUBLISH(TCustomForm, P) {}

TCustomForm::TCustomForm(TComponent *AOwner) : TCustomControl(AOwner)
{
    FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    // The outer widget only routes frame events; input and painting go through the client widget
    // below the menu bar.
    Host()->Routes = TWidgetHost::RouteFrame;
    auto *Client = new THost<QWidget>(this);
    Client->Routes = TWidgetHost::RouteInput | TWidgetHost::RoutePaint;
    Client->setAutoFillBackground(true);
    auto *Layout = new QVBoxLayout(Widget());
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    // A stretch of 1 gives the client all the height the menu bar leaves.
    Layout->addWidget(Client, 1);
    FClient = Client;
    SetVisible(false);
    SetColor(clBtnFace);
    SetParentColor(false);
    SetBounds(0, 0, 320, 240);
    ApplyWindowFlags();
    // Registering here pairs with the removal in the destructor; Release and ActiveForm rely on
    // this list.
    Screen->FForms.push_back(this);
}

TCustomForm::~TCustomForm()
{
    Destroying();
    OnDestroy(this);
    if (FModal)
        FModalResult = mrCancel;
    auto &L = Screen->FForms;
    L.erase(std::remove(L.begin(), L.end(), this), L.end());
    Application->FormDestroyed(this);
    DestroyComponents();
}

void TCustomForm::DoCreate()
{
    if (ComponentState().Contains(csDesigning))
        return;
    OnCreate(this);
}

void TCustomForm::Loaded()
{
    inherited::Loaded();
    // BorderStyle, BorderIcons and FormStyle may have been streamed in, so the window flags are
    // rebuilt after loading.
    ApplyWindowFlags();
    UpdateWidget();
}

QWidget *TCustomForm::ClientWidget() const
{
    return FClient;
}

// ---- frame and geometry ------------------------------------------------------------------------------

TRect TCustomForm::FrameMargins() const
{
    const int B = BorderWidth(FBorderStyle);
    // The menu counts only when it has items. For example, bsSizeable with such a menu gives
    // margins {4, 4 + 19 + 19 = 42, 4, 4}.
    const int Menu = FMenu && FMenu->Items()->Count() > 0 ? MenuBarHeight : 0;
    return {B, B + CaptionOf(FBorderStyle) + Menu, B, B};
}

TRect TCustomForm::ClientRect() const
{
    const TRect M = FrameMargins();
    // For example, a 320x240 bsSizeable form without a menu has a 312x213 client area. Each side
    // is clamped at 0.
    return {0, 0, std::max(Width() - M.Left - M.Right, 0), std::max(Height() - M.Top - M.Bottom, 0)};
}

// The outer widget holds the menu bar and the client area; the window manager's frame is outside.
TRect TCustomForm::WidgetGeometry() const
{
    if (Parent())
        return BoundsRect();
    const int Menu = FMenu && FMenu->Items()->Count() > 0 ? MenuBarHeight : 0;
    const TRect C = ClientRect();
    // A top-level window is sized to the client area plus the menu bar, placed at the form's Left
    // and Top.
    return Bounds(Left(), Top(), C.Width(), C.Height() + Menu);
}

// A window's Left and Top are where its frame stands, as WidgetGeometryChanged reads them back:
// placing the client area there instead would move the window by its frame at every change.
void TCustomForm::ApplyWidgetGeometry()
{
    if (Parent()) {
        inherited::ApplyWidgetGeometry();
        return;
    }
    // While the geometry is locked nothing is applied; UnlockWindowGeometry applies it once the
    // count returns to zero.
    if (FGeometryLock > 0)
        return;
    const TRect G = WidgetGeometry();
    // Fixed sizes stop the user from resizing a non-sizeable window. The sizeable styles clear any
    // fixed size left from an earlier style.
    if (Resizable(FBorderStyle)) {
        Widget()->setMinimumSize(0, 0);
        Widget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        Widget()->setFixedSize(G.Width(), G.Height());
    }
    Widget()->move(G.Left, G.Top);
    Widget()->resize(G.Width(), G.Height());
}

void TCustomForm::UnlockWindowGeometry()
{
    // An unlock while the count is already zero does nothing.
    if (FGeometryLock > 0 && --FGeometryLock == 0 && Widget())
        ApplyWidgetGeometry();
}

void TCustomForm::WidgetGeometryChanged()
{
    if (Parent()) {
        inherited::WidgetGeometryChanged();
        return;
    }
    // The window still stands where it stood before the lock; the form's bounds are the new ones.
    if (FGeometryLock > 0)
        return;
    const QPoint Pos = Widget()->pos();
    const TRect M = FrameMargins();
    // The outer bounds are rebuilt from the client widget's size plus the margins. For example, a
    // 312x213 client on a bsSizeable form without a menu gives 320x240.
    const int W = FClient->width() + M.Left + M.Right;
    const int H = FClient->height() + M.Top + M.Bottom;
    // Nothing changed, so the bounds are not written back and the controls are not realigned.
    if (Pos.x() == Left() && Pos.y() == Top() && W == Width() && H == Height())
        return;
    const bool Resized = W != Width() || H != Height();
    UpdateBoundsFromWindow(Pos.x(), Pos.y(), W, H);
    // A move alone does not realign the child controls; only a size change does.
    if (Resized)
        Realign();
}

void TCustomForm::ParentWidgetChanged()
{
    // A top-level form with no parent widget skips the inherited handling.
    if (Parent() || Widget()->parentWidget())
        inherited::ParentWidgetChanged();
}

void TCustomForm::ApplyWindowFlags()
{
    if (Parent())
        return;
    // bsNone adds a frameless hint. bsDialog and the tool styles replace the base window type.
    Qt::WindowFlags F = Qt::Window | Qt::WindowTitleHint;
    switch (FBorderStyle) {
    case bsNone: F |= Qt::FramelessWindowHint; break;
    case bsDialog: F = Qt::Dialog | Qt::WindowTitleHint; break;
    case bsToolWindow:
    case bsSizeToolWin: F = Qt::Tool | Qt::WindowTitleHint; break;
    default: break;
    }
    if (FBorderIcons.Contains(biSystemMenu))
        F |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (FBorderIcons.Contains(biMinimize) && FBorderStyle != bsDialog)
        F |= Qt::WindowMinimizeButtonHint;
    if (FBorderIcons.Contains(biMaximize) && Resizable(FBorderStyle))
        F |= Qt::WindowMaximizeButtonHint;
    if (FFormStyle == fsStayOnTop)
        F |= Qt::WindowStaysOnTopHint;
    // Qt hides a visible widget when its window flags change, so a window that was showing is
    // shown again.
    const bool WasVisible = Widget()->isVisible();
    Widget()->setWindowFlags(F);
    if (WasVisible)
        Widget()->show();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value)
{
    if (FBorderStyle == Value)
        return;
    // The client area keeps its size; the outer size follows the new frame.
    const TRect C = ClientRect();
    FBorderStyle = Value;
    ApplyWindowFlags();
    SetClientSize(C.Width(), C.Height());
    UpdateWidget();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value)
{
    FBorderIcons = Value;
    ApplyWindowFlags();
}

void TCustomForm::SetFormStyle(TFormStyle Value)
{
    FFormStyle = Value;
    ApplyWindowFlags();
}

void TCustomForm::SetWindowState(TWindowState Value)
{
    FWindowState = Value;
    if (!Widget()->isVisible())
        return;
    switch (Value) {
    case wsMinimized: Widget()->showMinimized(); break;
    case wsMaximized: Widget()->showMaximized(); break;
    default: Widget()->showNormal(); break;
    }
}

void TCustomForm::SetMenu(TMainMenu *Value)
{
    if (FMenu == Value)
        return;
    // The client size is taken before the menu changes, so it can be restored after the bar is
    // added or removed.
    const TRect C = ClientRect();
    if (FMenu)
        FMenu->RemoveFreeNotification(this);
    FMenu = Value;
    if (Value)
        Value->FreeNotification(this);
    auto *Layout = static_cast<QVBoxLayout *>(Widget()->layout());
    // Only a menu bar that is a direct child of the outer widget is deleted.
    delete Widget()->findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
    if (Value) {
        QMenuBar *Bar = Value->CreateMenuBar(Widget());
        // The bar's fixed height matches MenuBarHeight, which the frame margins assume.
        Bar->setFixedHeight(MenuBarHeight);
        Layout->insertWidget(0, Bar);
    }
    // The client area keeps its size.
    SetClientSize(C.Width(), C.Height());
    UpdateWidget();
}

void TCustomForm::SetActiveControl(TWinControl *Value)
{
    FActiveControl = Value;
    if (Value && Showing() && Value->CanFocus())
        Value->SetFocus();
}

void TCustomForm::Notification(TComponent *AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == FMenu) {
        FMenu = nullptr;
        SetMenu(nullptr);
    }
    // A destroyed active control is forgotten, and the designer, if any, is told of every removal
    // as well.
    if (AComponent == FActiveControl)
        FActiveControl = nullptr;
    if (FDesigner)
        FDesigner->Notification(AComponent, Operation);
}

void TCustomForm::TextChanged(const String &Value)
{
    inherited::TextChanged(Value);
    Widget()->setWindowTitle(QStr(Value));
}

// ---- showing and closing --------------------------------------------------------------------------------

void TCustomForm::ApplyPosition()
{
    QScreen *S = QGuiApplication::primaryScreen();
    if (!S)
        return;
    const QRect Area = S->availableGeometry();
    TCustomForm *Centre = nullptr;
    switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter:
        // For example, an available area of 0,0,1920x1040 and a 320x240 form give Left 800 and Top
        // 400.
        SetBounds(Area.x() + (Area.width() - Width()) / 2, Area.y() + (Area.height() - Height()) / 2, Width(),
                  Height());
        return;
    case poMainFormCenter: Centre = Application->MainForm(); break;
    case poOwnerFormCenter: Centre = dynamic_cast<TCustomForm *>(Owner()); break;
    default: return;
    }
    // The centre form must be a different form; an owner that is not a form leaves the position
    // unchanged.
    if (Centre && Centre != this)
        SetBounds(Centre->Left() + (Centre->Width() - Width()) / 2, Centre->Top() + (Centre->Height() - Height()) / 2,
                  Width(), Height());
}

void TCustomForm::Show()
{
    SetVisible(true);
    BringToFront();
}

void TCustomForm::VisibleChanged()
{
    if (Parent()) {
        inherited::VisibleChanged();
        return;
    }
    // In the designer, Visible false is ignored and the form stays shown.
    if (ComponentState().Contains(csDesigning) && !Visible())
        return;
    const bool WasShown = Widget()->isVisible();
    if (Visible() && !WasShown) {
        // The position is applied only on the first show, so a later show keeps wherever the
        // window was moved.
        if (!FShownOnce && !ComponentState().Contains(csDesigning))
            ApplyPosition();
        FShownOnce = true;
        UpdateWidget();
        Widget()->show();
        DoShow();
        if (FActiveControl && FActiveControl->CanFocus())
            FActiveControl->SetFocus();
    } else if (!Visible() && WasShown) {
        Widget()->hide();
        DoHide();
    }
}

bool TCustomForm::Showing() const
{
    return Widget() && Widget()->isVisible();
}

bool TCustomForm::Active() const
{
    return Widget() && Widget()->isActiveWindow();
}

void TCustomForm::BringToFront()
{
    if (Parent()) {
        TControl::BringToFront();
        return;
    }
    // The offscreen platform has no stacking of windows.
    if (Widget()->isVisible() && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        Widget()->raise();
        Widget()->activateWindow();
    }
}

TModalResult TCustomForm::ShowModal()
{
    // Throws when the form is already visible, is disabled, or is already modal.
    if (Visible() || !Enabled() || FModal)
        throw EInvalidOperation("Cannot make a visible window modal");
    FModal = true;
    FModalResult = mrNone;
    Widget()->setWindowModality(Qt::ApplicationModal);
    // The QPointer becomes null if the widget is deleted while a handler runs.
    QPointer<QWidget> Guard(Widget());
    Show();
    for (;;) {
        // One message is handled per pass while no result is set; Close on a modal form is one way
        // a result gets set.
        if (FModalResult == mrNone)
            Application->HandleMessage();
        if (!Guard)
            return mrCancel; // the form was destroyed while modal
        // When the application is terminating, a form with no result ends with mrCancel.
        if (Application->Terminated() && FModalResult == mrNone)
            FModalResult = mrCancel;
        if (FModalResult == mrNone)
            continue;
        TCloseAction Action = caHide;
        // If CloseQuery refuses or OnClose answers caNone, the result is reset and the loop goes
        // on. Any other action, caFree included, just ends the modal loop and hides the form.
        if (CloseQuery())
            DoClose(Action);
        else
            Action = caNone;
        if (Action != caNone)
            break;
        FModalResult = mrNone;
    }
    const TModalResult Result = FModalResult;
    Hide();
    Widget()->setWindowModality(Qt::NonModal);
    FModal = false;
    return Result;
}

bool TCustomForm::CloseQuery()
{
    bool CanClose = true;
    OnCloseQuery(this, CanClose);
    return CanClose;
}

void TCustomForm::DoClose(TCloseAction &Action)
{
    OnClose(this, Action);
}

void TCustomForm::Close()
{
    if (FModal) {
        // For a modal form, only the result is set; ShowModal's loop then asks CloseQuery and
        // OnClose.
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction Action = caHide;
    DoClose(Action);
    if (Action == caNone)
        return;
    // Closing the main form terminates the application, whatever action OnClose chose other than
    // caNone.
    if (Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (Action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    default: break;
    }
}

void TCustomForm::Release()
{
    // Destroyed from the event loop, after the handler that asked has returned.
    QTimer::singleShot(0, QCoreApplication::instance(), [this] {
        // The form is deleted only if it is still in Screen's list; a form already destroyed has
        // left it.
        const auto &L = Screen->FForms;
        if (std::find(L.begin(), L.end(), this) != L.end())
            delete this;
    });
}

void TCustomForm::Paint()
{
    OnPaint(this);
}

void TCustomForm::WMClose(TMessage &Message)
{
    // The windowing system does not close the window itself; Close decides.
    if (Message.QtEvent)
        Message.QtEvent->ignore();
    Close();
}

void TCustomForm::CMDialogKey(TMessage &Message)
{
    // The search is depth-first over child controls and stops at the first control that handles
    // the key. Result is 1 when a control handled it.
    std::function<bool(TWinControl *)> Broadcast = [&](TWinControl *W) {
        for (int I = 0; I < W->ControlCount(); ++I) {
            TControl *C = W->Controls(I);
            if (C->Perform(CM_DIALOGKEY, Message.WParam, Message.LParam) != 0)
                return true;
            if (auto *Child = dynamic_cast<TWinControl *>(C); Child && Broadcast(Child))
                return true;
        }
        return false;
    };
    Message.Result = Broadcast(this) ? 1 : 0;
}

void TCustomForm::Dispatch(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_CLOSE: WMClose(Message); break;
    case CM_DIALOGKEY: CMDialogKey(Message); break;
    default: inherited::Dispatch(Message); break;
    }
}

// ---- TForm ------------------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TForm, P)
{
    P.Component("ActiveControl", &TForm::ActiveControl, &TForm::SetActiveControl);
    P.Set("BorderIcons", &TForm::BorderIcons, &TForm::SetBorderIcons,
          TBorderIcons{biSystemMenu, biMinimize, biMaximize});
    P.Enum("BorderStyle", &TForm::BorderStyle, &TForm::SetBorderStyle, bsSizeable);
    PublishControlProps(P, ppCaption | ppColor | ppEnabled | ppHints | ppPopupMenu | ppClick | ppDblClick | ppMouse |
                               ppKeys | ppResize | ppParentFont,
                        {clBtnFace, false});
    // The client size is not stored; the form's outer size already carries it.
    P.Integer("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight).Stored(false);
    P.Integer("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth).Stored(false);
    P.Enum("FormStyle", &TForm::FormStyle, &TForm::SetFormStyle, fsNormal);
    P.Boolean("KeyPreview", &TForm::KeyPreview, &TForm::SetKeyPreview, false);
    P.Component("Menu", &TForm::Menu, &TForm::SetMenu);
    P.Enum("Position", &TForm::Position, &TForm::SetPosition, poDesigned);
    P.Boolean("Scaled", &TForm::Scaled, &TForm::SetScaled, true);
    P.Integer("PixelsPerInch", &TForm::PixelsPerInch, &TForm::SetPixelsPerInch);
    P.Boolean("Visible", &TForm::Visible, &TForm::SetVisible, false);
    P.Enum("WindowState", &TForm::WindowState, &TForm::SetWindowState, wsNormal);
    P.Event("OnActivate", &TForm::OnActivate, &TForm::OnActivate);
    P.Event("OnClose", &TForm::OnClose, &TForm::OnClose);
    P.Event("OnCloseQuery", &TForm::OnCloseQuery, &TForm::OnCloseQuery);
    P.Event("OnCreate", &TForm::OnCreate, &TForm::OnCreate);
    P.Event("OnDeactivate", &TForm::OnDeactivate, &TForm::OnDeactivate);
    P.Event("OnDestroy", &TForm::OnDestroy, &TForm::OnDestroy);
    P.Event("OnHide", &TForm::OnHide, &TForm::OnHide);
    P.Event("OnPaint", &TForm::OnPaint, &TForm::OnPaint);
    P.Event("OnShow", &TForm::OnShow, &TForm::OnShow);
}

TForm::TForm(TComponent *AOwner) : TCustomForm(AOwner) {}

// ---- TScreen -----------------------------------------------------------------------------------------------

const TScreenRef Screen;

TScreen *TScreenRef::operator->() const
{
    // Created on first use and never deleted.
    static TScreen *Instance = new TScreen(nullptr); // lives as long as the process
    return Instance;
}

PLAKORA_PUBLISH(TScreen, P) {}

TScreen::TScreen(TComponent *AOwner) : TComponent(AOwner) {}

TCustomForm *TScreen::Forms(int Index) const
{
    if (Index < 0 || Index >= FormCount())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FForms[size_t(Index)];
}

TCustomForm *TScreen::ActiveForm() const
{
    // Returns the first registered form whose widget is the active window.
    for (TCustomForm *F : FForms)
        if (F->Active())
            return F;
    return nullptr;
}

TWinControl *TScreen::ActiveControl() const
{
    QWidget *W = QApplication::focusWidget();
    // Walks up from the focused widget to the nearest widget that belongs to a control.
    for (; W; W = W->parentWidget())
        if (TWinControl *C = TWinControl::FindControl(W))
            return C;
    return nullptr;
}

int TScreen::Width() const
{
    EnsureGuiApplication();
    QScreen *S = QGuiApplication::primaryScreen();
    // This is the primary screen's full width (not the available area), or 0 when there is no
    // screen.
    return S ? S->geometry().width() : 0;
}

int TScreen::Height() const
{
    EnsureGuiApplication();
    QScreen *S = QGuiApplication::primaryScreen();
    return S ? S->geometry().height() : 0;
}

void TScreen::SetCursor(TCursor Value)
{
    if (FCursor == Value)
        return;
    FCursor = Value;
    // Any cursor other than crDefault shows Qt's wait cursor as an application-wide override;
    // crDefault removes the override.
    if (Value == crDefault)
        QApplication::restoreOverrideCursor();
    else
        QApplication::setOverrideCursor(Qt::WaitCursor);
}
