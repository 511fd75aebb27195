// Forms: top-level windows with a caption, a border, an optional main menu and a client area
// holding the controls; shown modeless or modal, closed through the close query. TScreen lists the
// forms and knows the screen's size.
#pragma once

#include "Controls.h"

class TMainMenu;
class TBitmap;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
PLAKORA_ENUM_NAMES(TFormBorderStyle, "bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow",
                   "bsSizeToolWin")

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
PLAKORA_ENUM_NAMES(TBorderIcon, "biSystemMenu", "biMinimize", "biMaximize", "biHelp")
using TBorderIcons = TSet<TBorderIcon>;

enum TPosition {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
    poMainFormCenter, poOwnerFormCenter,
};
PLAKORA_ENUM_NAMES(TPosition, "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                   "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter")

enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
PLAKORA_ENUM_NAMES(TFormStyle, "fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop")

enum TWindowState { wsNormal, wsMinimized, wsMaximized };
PLAKORA_ENUM_NAMES(TWindowState, "wsNormal", "wsMinimized", "wsMaximized")

enum TCloseAction { caNone, caHide, caFree, caMinimize };
PLAKORA_ENUM_NAMES(TCloseAction, "caNone", "caHide", "caFree", "caMinimize")

using TCloseEvent = TEvent<TObject *, TCloseAction &>;
using TCloseQueryEvent = TEvent<TObject *, bool &>;

class TCustomForm : public TCustomControl {
    PLAKORA_CLASS(TCustomForm, TCustomControl)
public:
    explicit TCustomForm(TComponent *AOwner);
    ~TCustomForm() override;

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons Value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle Value);
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState Value);
    TMainMenu *Menu() const { return FMenu; }
    void SetMenu(TMainMenu *Value);
    TWinControl *ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl *Value);
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }
    bool Scaled() const { return FScaled; }
    void SetScaled(bool Value) { FScaled = Value; }
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
    // The size of the frame around the client area: caption, borders and the menu bar, fixed for
    // each border style so that outer and client sizes relate the same way everywhere.
    TRect FrameMargins() const;
    TRect ClientRect() const override;

    void Show();
    void Hide() { SetVisible(false); }
    // Shows the form modal and runs messages until ModalResult is set; answers it.
    virtual TModalResult ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    bool Modal() const { return FModal; }
    // Asks OnCloseQuery, then OnClose decides (hide by default; the main form ends the application).
    void Close();
    virtual bool CloseQuery();
    // Frees the form once the messages in the queue are handled.
    void Release();
    bool Active() const;
    void BringToFront();
    // The client area's image as it is now.
    void GetFormImage(TBitmap &Bitmap) { PaintTo(Bitmap); }
    // While locked, the bounds of a form without parent change on the form alone and its window
    // stays where it is; the window takes the form's bounds once, when the last lock ends. Loading
    // a state passes through several bounds before it reaches the final ones.
    void LockWindowGeometry() { ++FGeometryLock; }
    void UnlockWindowGeometry();

    TDesignerHook *Designer() const { return FDesigner; }
    void SetDesigner(TDesignerHook *Value) { FDesigner = Value; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    void Loaded() override;
    QWidget *ClientWidget() const override;
    bool Showing() const override;
    void Notification(TComponent *AComponent, TOperation Operation) override;
    // Runs OnCreate (the form definition has been read and the constructor body ran).
    void DoCreate();

protected:
    void Paint() override;
    void Dispatch(TMessage &Message) override;
    TRect WidgetGeometry() const override;
    void WidgetGeometryChanged() override;
    void VisibleChanged() override;
    void TextChanged(const String &Value) override;
    void ParentWidgetChanged() override;
    void ApplyWidgetGeometry() override;
    virtual void DoClose(TCloseAction &Action);
    virtual void DoShow() { OnShow(this); }
    virtual void DoHide() { OnHide(this); }

private:
    void ApplyWindowFlags();
    void ApplyPosition();
    void WMClose(TMessage &Message);
    void CMDialogKey(TMessage &Message);

    QWidget *FClient = nullptr;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TPosition FPosition = poDesigned;
    TFormStyle FFormStyle = fsNormal;
    TWindowState FWindowState = wsNormal;
    TMainMenu *FMenu = nullptr;
    TWinControl *FActiveControl = nullptr;
    bool FKeyPreview = false;
    bool FScaled = true;
    int FPixelsPerInch = 96;
    TModalResult FModalResult = mrNone;
    bool FModal = false;
    bool FShownOnce = false;
    int FGeometryLock = 0;
    TDesignerHook *FDesigner = nullptr;
};

class TForm : public TCustomForm {
    PLAKORA_CLASS(TForm, TCustomForm)
public:
    explicit TForm(TComponent *AOwner);
};

class TScreen : public TComponent {
    PLAKORA_CLASS(TScreen, TComponent)
public:
    explicit TScreen(TComponent *AOwner);
    int FormCount() const { return int(FForms.size()); }
    TCustomForm *Forms(int Index) const;
    TCustomForm *ActiveForm() const;
    TWinControl *ActiveControl() const;
    int Width() const;
    int Height() const;
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);

private:
    friend class TCustomForm;
    std::vector<TCustomForm *> FForms;
    TCursor FCursor = crDefault;
};

// The one screen object, made on first use.
struct TScreenRef {
    TScreen *operator->() const;
    operator TScreen *() const { return operator->(); }
};
extern const TScreenRef Screen;
