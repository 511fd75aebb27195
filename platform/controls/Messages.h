// Window messages: the numbered notifications controls receive through Perform and their
// WindowProc, and the records that give the parameters their meaning.
//
// Events of the windowing system are turned into these messages at the edge (ControlsQt.cpp), so a
// control reacts to a click, a key or a paint request the same way whether the event came from a
// real window, the offscreen platform or a Perform call in code.
#pragma once

#include <cstdint>

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using HWND = void *;

// Window messages.
constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_MOVE = 0x0003;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_ENABLE = 0x000A;
constexpr uint32_t WM_SETTEXT = 0x000C;
constexpr uint32_t WM_GETTEXT = 0x000D;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ERASEBKGND = 0x0014;
constexpr uint32_t WM_SHOWWINDOW = 0x0018;
constexpr uint32_t WM_CANCELMODE = 0x001F;
constexpr uint32_t WM_SETCURSOR = 0x0020;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_TIMER = 0x0113;
constexpr uint32_t WM_HSCROLL = 0x0114;
constexpr uint32_t WM_VSCROLL = 0x0115;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_CONTEXTMENU = 0x007B;
constexpr uint32_t WM_USER = 0x0400;

// Control messages: notifications among the controls of the class library.
constexpr uint32_t CM_BASE = 0xB000;
constexpr uint32_t CM_ACTIVATE = CM_BASE + 0;
constexpr uint32_t CM_DEACTIVATE = CM_BASE + 1;
constexpr uint32_t CM_DIALOGKEY = CM_BASE + 5;
constexpr uint32_t CM_DIALOGCHAR = CM_BASE + 6;
constexpr uint32_t CM_FOCUSCHANGED = CM_BASE + 7;
constexpr uint32_t CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr uint32_t CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr uint32_t CM_CURSORCHANGED = CM_BASE + 13;
constexpr uint32_t CM_ENABLEDCHANGED = CM_BASE + 11;
constexpr uint32_t CM_COLORCHANGED = CM_BASE + 12;
constexpr uint32_t CM_FONTCHANGED = CM_BASE + 14;
constexpr uint32_t CM_VISIBLECHANGED = CM_BASE + 16;
constexpr uint32_t CM_MOUSEENTER = CM_BASE + 19;
constexpr uint32_t CM_MOUSELEAVE = CM_BASE + 20;
constexpr uint32_t CM_MENUCHANGED = CM_BASE + 21;
constexpr uint32_t CM_TEXTCHANGED = CM_BASE + 24;
constexpr uint32_t CM_SHOWINGCHANGED = CM_BASE + 30;
constexpr uint32_t CM_SYSCOLORCHANGE = CM_BASE + 39;
constexpr uint32_t CM_PARENTSHOWHINTCHANGED = CM_BASE + 42;
constexpr uint32_t CM_SHOWHINTCHANGED = CM_BASE + 45;
constexpr uint32_t CM_CONTROLCHANGE = CM_BASE + 54;
constexpr uint32_t CM_CONTROLLISTCHANGE = CM_BASE + 60;
constexpr uint32_t CM_RELEASE = CM_BASE + 33;
constexpr uint32_t CM_DESIGNHITTEST = CM_BASE + 28;

// Key state bits of the mouse messages' WParam.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// WParam of WM_SIZE.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// Virtual key codes used by the controls.
constexpr uint16_t VK_BACK = 0x08;
constexpr uint16_t VK_TAB = 0x09;
constexpr uint16_t VK_RETURN = 0x0D;
constexpr uint16_t VK_SHIFT = 0x10;
constexpr uint16_t VK_CONTROL = 0x11;
constexpr uint16_t VK_MENU = 0x12;
constexpr uint16_t VK_ESCAPE = 0x1B;
constexpr uint16_t VK_SPACE = 0x20;
constexpr uint16_t VK_PRIOR = 0x21;
constexpr uint16_t VK_NEXT = 0x22;
constexpr uint16_t VK_END = 0x23;
constexpr uint16_t VK_HOME = 0x24;
constexpr uint16_t VK_LEFT = 0x25;
constexpr uint16_t VK_UP = 0x26;
constexpr uint16_t VK_RIGHT = 0x27;
constexpr uint16_t VK_DOWN = 0x28;
constexpr uint16_t VK_INSERT = 0x2D;
constexpr uint16_t VK_DELETE = 0x2E;
constexpr uint16_t VK_F1 = 0x70;
constexpr uint16_t VK_F12 = 0x7B;

class QEvent;

// The general message record. Result is what Perform answers. QtEvent is set when the message
// stands for an event of the windowing system; the default handling then lets the underlying
// widget process that event.
struct TMessage {
    uint32_t Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
    QEvent *QtEvent = nullptr;
};

// Packs two 16-bit values as LParam of the mouse and size messages (low word first).
constexpr LPARAM MakeLParam(int Lo, int Hi)
{
    return LPARAM(uint32_t(uint16_t(Lo)) | (uint32_t(uint16_t(Hi)) << 16));
}
constexpr int16_t LoWordSigned(LPARAM L) { return int16_t(uint16_t(uint32_t(L) & 0xFFFF)); }
constexpr int16_t HiWordSigned(LPARAM L) { return int16_t(uint16_t(uint32_t(L) >> 16)); }

// Typed views of a TMessage, for handlers that read the parameters by name.
struct TWMMouse {
    explicit TWMMouse(TMessage &M) : Message(M) {}
    TMessage &Message;
    WPARAM Keys() const { return Message.WParam; }
    int XPos() const { return LoWordSigned(Message.LParam); }
    int YPos() const { return HiWordSigned(Message.LParam); }
};

struct TWMKey {
    explicit TWMKey(TMessage &M) : Message(M) {}
    TMessage &Message;
    uint16_t CharCode() const { return uint16_t(Message.WParam); }
    void SetCharCode(uint16_t Value) { Message.WParam = Value; }
    LPARAM KeyData() const { return Message.LParam; }
};

struct TWMSize {
    explicit TWMSize(TMessage &M) : Message(M) {}
    TMessage &Message;
    WPARAM SizeType() const { return Message.WParam; }
    int Width() const { return LoWordSigned(Message.LParam); }
    int Height() const { return HiWordSigned(Message.LParam); }
};

// Message hooks: observers of every message a windowed control receives (sent through Perform or
// translated from the windowing system) and of every message taken from the posted queue. A hook
// sees the target window and may change the message before the window handles it.
enum TMessageHookKind { mhCallWndProc, mhGetMessage };
using TMessageHookProc = void (*)(void *Data, HWND Window, TMessage &Message);
// Answers an id for RemoveMessageHook; hooks run in the order they were added.
int AddMessageHook(TMessageHookKind Kind, TMessageHookProc Proc, void *Data);
void RemoveMessageHook(int Id);
// Runs the hooks of Kind for a message to Window; used by the dispatch code.
void CallMessageHooks(TMessageHookKind Kind, HWND Window, TMessage &Message);

// Sends Message to the windowed control with handle Window at once and answers its result; 0 for an
// unknown handle.
LRESULT SendMessage(HWND Window, uint32_t Msg, WPARAM WParam, LPARAM LParam);
// Queues the message for Window; the message loop delivers it (after the get-message hooks).
// False for an unknown handle.
bool PostMessage(HWND Window, uint32_t Msg, WPARAM WParam, LPARAM LParam);
