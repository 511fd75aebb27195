// TKvMessageHook: one pair of hooks shared by all hook components, the hooked control's messages,
// and no reports of messages the handlers cause themselves.
#include "components/KvMessageHook.h"

#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"

#include <gtest/gtest.h>

TEST(KvMessageHook, SharesOneHookPairAndSeesTheHookedControl)
{
    TForm Form(nullptr);
    auto *Panel = new TPanel(&Form);
    Panel->SetParent(&Form);
    auto *Other = new TPanel(&Form);
    Other->SetParent(&Form);
    EXPECT_FALSE(TKvMessageHook::HooksInstalled());
    auto *First = new TKvMessageHook(&Form);
    auto *Second = new TKvMessageHook(&Form);
    EXPECT_TRUE(TKvMessageHook::HooksInstalled());

    std::vector<uint32_t> Sent, Any;
    Second->SetHookedTo(Panel);
    Second->OnSendMessage = TKvMessageEvent(nullptr, [&](TObject *, TMessage &M) {
        if (M.Msg >= WM_USER)
            Sent.push_back(M.Msg);
    });
    Second->OnAnySentMessage = TKvAnyMessageEvent(nullptr, [&](TObject *, HWND, TMessage &M) {
        if (M.Msg >= WM_USER) {
            Any.push_back(M.Msg);
            // A message the handler sends itself passes unobserved.
            SendMessage(Other->Handle(), WM_USER + 99, 0, 0);
        }
    });
    SendMessage(Panel->Handle(), WM_USER + 1, 0, 0);
    SendMessage(Other->Handle(), WM_USER + 2, 0, 0);
    EXPECT_EQ(Sent, (std::vector<uint32_t>{WM_USER + 1}));
    EXPECT_EQ(Any, (std::vector<uint32_t>{WM_USER + 1, WM_USER + 2}));

    // Destroying the first leaves the second working; destroying the hooked control clears it.
    delete First;
    EXPECT_TRUE(TKvMessageHook::HooksInstalled());
    delete Panel;
    EXPECT_EQ(Second->HookedTo(), nullptr);
    SendMessage(Other->Handle(), WM_USER + 3, 0, 0);
    EXPECT_EQ(Any.back(), WM_USER + 3);
    delete Second;
    EXPECT_FALSE(TKvMessageHook::HooksInstalled());
}

TEST(KvMessageHook, ChangesReachTheMessage)
{
    TForm Form(nullptr);
    auto *Panel = new TPanel(&Form);
    Panel->SetParent(&Form);
    TKvMessageHook Hook(&Form);
    Hook.SetHookedTo(Panel);
    Hook.OnSendMessage = TKvMessageEvent(nullptr, [](TObject *, TMessage &M) {
        if (M.Msg == WM_USER + 5)
            M.WParam = 42;
    });
    WPARAM Seen = 0;
    Panel->WindowProc = [&, Old = Panel->WindowProc](TMessage &M) {
        if (M.Msg == WM_USER + 5)
            Seen = M.WParam;
        Old(M);
    };
    SendMessage(Panel->Handle(), WM_USER + 5, 1, 0);
    EXPECT_EQ(Seen, 42u);
}
