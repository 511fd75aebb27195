/*
 * Shares two platform message hooks, one for sent and one for posted messages, among every hook
 * component created outside the designer. The first listed component installs the pair and the
 * last one destroyed removes it. Each hook callback goes through RunHooks, which hands the message
 * to each listed component's DoCallWndProc or DoGetMsgProc. Those raise the "any" event for every
 * message and the per-control event only when the window is the handle of HookedTo. HookedTo is
 * watched by free notification, so the field is cleared when that control is freed.
 */
#include "KvMessageHook.h"

#include <algorithm>
#include <vector>

namespace {

// The run-time hook components, and the pair of hooks they share while any exists.
struct THookState {
    std::vector<TKvMessageHook *> List;
    int SentHook = 0;
    int PostedHook = 0;
    // Set while the components handle a message: messages their handlers cause pass unobserved.
    bool Busy = false;
};

THookState &State()
{
    static THookState S;
    return S;
}

} // namespace

PLAKORA_PUBLISH(TKvMessageHook, P)
{
    P.Component("HookedTo", &TKvMessageHook::HookedTo, &TKvMessageHook::SetHookedTo);
    P.Event("OnSendMessage", &TKvMessageHook::OnSendMessage, &TKvMessageHook::OnSendMessage);
    P.Event("OnGetPostedMessage", &TKvMessageHook::OnGetPostedMessage, &TKvMessageHook::OnGetPostedMessage);
}

TKvMessageHook::TKvMessageHook(TComponent *AOwner) : TComponent(AOwner)
{
    // A designing component returns before joining the list, so FListed stays false and the
    // destructor leaves the shared hooks alone.
    if (AOwner && AOwner->ComponentState().Contains(csDesigning))
        return;
    THookState &S = State();
    // Only the first listed component installs the hooks. Their data is nullptr because the static
    // callbacks reach the components through the shared list.
    if (S.List.empty()) {
        S.SentHook = AddMessageHook(mhCallWndProc, &TKvMessageHook::CallWndProc, nullptr);
        S.PostedHook = AddMessageHook(mhGetMessage, &TKvMessageHook::GetMsgProc, nullptr);
    }
    S.List.push_back(this);
    FListed = true;
}

TKvMessageHook::~TKvMessageHook()
{
    if (FListed) {
        THookState &S = State();
        std::erase(S.List, this);
        // The last listed component removes both hooks and zeroes their ids, so HooksInstalled
        // then reports false and the next constructor installs a fresh pair.
        if (S.List.empty()) {
            RemoveMessageHook(S.PostedHook);
            RemoveMessageHook(S.SentHook);
            S.PostedHook = S.SentHook = 0;
        }
    }
    // Drops any free notification held on the hooked control.
    SetHookedTo(nullptr);
}

bool TKvMessageHook::HooksInstalled()
{
    return State().SentHook != 0;
}

void TKvMessageHook::SetHookedTo(TWinControl *Value)
{
    // Assigning the current control again does nothing, so its free notification is not requested
    // twice.
    if (Value == FHookedTo)
        return;
    if (FHookedTo)
        FHookedTo->RemoveFreeNotification(this);
    FHookedTo = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TKvMessageHook::Notification(TComponent *AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // The field is cleared directly because the control is already on its way out.
    if (Operation == opRemove && AComponent == FHookedTo)
        FHookedTo = nullptr;
}

void TKvMessageHook::RunHooks(void (TKvMessageHook::*Handle)(HWND, TMessage &), HWND Window, TMessage &Message)
{
    THookState &S = State();
    // A message that a handler sends or posts re-enters the hook while Busy is set, and returns
    // here without reaching any component.
    if (S.Busy)
        return;
    S.Busy = true;
    try {
        // Runs over a copy because a handler may create or free hook components. The find skips
        // any component freed since the copy was taken. Components added during the pass first see
        // the next message.
        const std::vector<TKvMessageHook *> List = S.List;
        for (TKvMessageHook *H : List)
            if (std::find(S.List.begin(), S.List.end(), H) != S.List.end())
                (H->*Handle)(Window, Message);
    } catch (...) {
        // Busy is cleared before rethrowing; left set, every later message would pass unobserved.
        S.Busy = false;
        throw;
    }
    S.Busy = false;
}

void TKvMessageHook::CallWndProc(void *, HWND Window, TMessage &Message)
{
    RunHooks(&TKvMessageHook::DoCallWndProc, Window, Message);
}

void TKvMessageHook::GetMsgProc(void *, HWND Window, TMessage &Message)
{
    RunHooks(&TKvMessageHook::DoGetMsgProc, Window, Message);
}

HWND TKvMessageHook::OwnerWindow() const
{
    // Walks up the owner chain to the first windowed control. It reads Handle only when one is
    // allocated, so the lookup never forces a window to be created.
    for (TComponent *C = Owner(); C; C = C->Owner())
        if (auto *W = dynamic_cast<TWinControl *>(C))
            return W->HandleAllocated() ? W->Handle() : nullptr;
    return nullptr;
}

void TKvMessageHook::DoCallWndProc(HWND Window, TMessage &Message)
{
    // With neither event assigned, the component skips the owner walk and the window comparison.
    if (!OnSendMessage && !OnAnySentMessage)
        return;
    // The owner's window going away is not reported: the component goes with it.
    if (Message.Msg == WM_DESTROY && Window && Window == OwnerWindow())
        return;
    OnAnySentMessage(this, Window, Message);
    // The hooked control's handle is compared only if it exists, so a control with no window yet
    // never matches.
    if (FHookedTo && FHookedTo->HandleAllocated() && FHookedTo->Handle() == Window)
        OnSendMessage(this, Message);
}

void TKvMessageHook::DoGetMsgProc(HWND Window, TMessage &Message)
{
    if (!OnGetPostedMessage && !OnAnyPostedMessage)
        return;
    OnAnyPostedMessage(this, Window, Message);
    if (FHookedTo && FHookedTo->HandleAllocated() && FHookedTo->Handle() == Window)
        OnGetPostedMessage(this, Message);
}
