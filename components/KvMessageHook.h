// TKvMessageHook: watches the messages of one windowed control without replacing its window
// procedure: every message sent to the control and every message taken from the posted queue for
// it. All hook components share one pair of hooks on the platform's message dispatch.
#pragma once

#include "platform/controls/Controls.h"

using TKvMessageEvent = TEvent<TObject *, TMessage &>;
using TKvAnyMessageEvent = TEvent<TObject *, HWND, TMessage &>;

class TKvMessageHook : public TComponent {
    PLAKORA_CLASS(TKvMessageHook, TComponent)
public:
    explicit TKvMessageHook(TComponent *AOwner);
    ~TKvMessageHook() override;

    TWinControl *HookedTo() const { return FHookedTo; }
    void SetHookedTo(TWinControl *Value);
    TKvMessageEvent OnSendMessage;
    TKvMessageEvent OnGetPostedMessage;
    // Every message of the program, whatever its window.
    TKvAnyMessageEvent OnAnySentMessage;
    TKvAnyMessageEvent OnAnyPostedMessage;

    void Notification(TComponent *AComponent, TOperation Operation) override;
    // Whether the shared hooks are installed (while a run-time hook component exists).
    static bool HooksInstalled();

private:
    // Runs Handle of every hook component, once per message: messages the handlers cause pass.
    static void RunHooks(void (TKvMessageHook::*Handle)(HWND, TMessage &), HWND Window, TMessage &Message);
    static void CallWndProc(void *Data, HWND Window, TMessage &Message);
    static void GetMsgProc(void *Data, HWND Window, TMessage &Message);
    void DoCallWndProc(HWND Window, TMessage &Message);
    void DoGetMsgProc(HWND Window, TMessage &Message);
    HWND OwnerWindow() const;

    TWinControl *FHookedTo = nullptr;
    bool FListed = false;
};
