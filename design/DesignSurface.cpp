#include "DesignSurface.h"

#include "DreamDesigner.h"
#include "platform/Forms.h"

#include <algorithm>
#include <cmath>

TDesignSurface::TDesignSurface(TDreamDesigner &Designer) : FDesigner(Designer), FForm(*Designer.Form())
{
    // The start hot key has to be seen while nothing is being designed: watch the form's keys.
    FOldWindowProc = FForm.WindowProc;
    FForm.WindowProc = [this](TMessage &Message) {
        if (!FDesigner.Active() && KeyMessage(Message))
            return;
        FOldWindowProc(Message);
    };
}

TDesignSurface::~TDesignSurface()
{
    FForm.WindowProc = FOldWindowProc;
}

void TDesignSurface::Modified()
{
    FDesigner.Modified();
}

void TDesignSurface::ActiveChanged()
{
    FShiftDown = FCtrlDown = false;
    Invalidate();
}

void TDesignSurface::SelectionChanged()
{
    Invalidate();
}

void TDesignSurface::Invalidate()
{
    FForm.Invalidate();
}

TShiftState TDesignSurface::KeyShift() const
{
    TShiftState S;
    if (FShiftDown)
        S += ssShift;
    if (FCtrlDown)
        S += ssCtrl;
    return S;
}

int TDesignSurface::SnapX(int X) const
{
    if (!FDesigner.SnapToGrid())
        return X;
    const int G = FDesigner.GridStepX();
    return int(std::lround(double(X) / G)) * G;
}

int TDesignSurface::SnapY(int Y) const
{
    if (!FDesigner.SnapToGrid())
        return Y;
    const int G = FDesigner.GridStepY();
    return int(std::lround(double(Y) / G)) * G;
}

TRect TDesignSurface::PlacementBounds(const TControl &Control, TRect Bounds) const
{
    const int Left = SnapX(Bounds.Left), Top = SnapY(Bounds.Top);
    if (Bounds.IsEmpty())
        return {Left, Top, Left + Control.Width(), Top + Control.Height()};
    return {Left, Top, std::max(Left + 1, SnapX(Bounds.Right)), std::max(Top + 1, SnapY(Bounds.Bottom))};
}

// ---- messages ---------------------------------------------------------------------------------------

bool TDesignSurface::IsDesignMsg(TControl *Sender, TMessage &Message)
{
    if (KeyMessage(Message))
        return true;
    // Everything else the user does to a designed control belongs to the designer.
    const uint32_t M = Message.Msg;
    if (M == WM_KEYDOWN || M == WM_KEYUP || M == WM_SYSKEYDOWN || M == WM_SYSKEYUP || M == WM_CHAR)
        return true;
    if (M == WM_LBUTTONDOWN) {
        if (Sender != &FForm) {
            if (Message.WParam & MK_SHIFT)
                FDesigner.ToggleSelection(Sender);
            else if (!FDesigner.IsSelected(Sender))
                FDesigner.Select(Sender);
        } else {
            FDesigner.ClearSelection();
        }
        return true;
    }
    return M >= WM_MOUSEMOVE && M <= WM_MBUTTONDBLCLK;
}

// Keys of the designer: modifier tracking, the hot keys, and while active the editing keys.
bool TDesignSurface::KeyMessage(TMessage &Message)
{
    const bool Down = Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN;
    const bool Up = Message.Msg == WM_KEYUP || Message.Msg == WM_SYSKEYUP;
    if (!Down && !Up)
        return false;
    uint16_t Key = uint16_t(Message.WParam);
    if (Key == VK_SHIFT)
        FShiftDown = Down;
    if (Key == VK_CONTROL)
        FCtrlDown = Down;
    if (!Down)
        return FDesigner.Active();
    TShiftState Shift = KeyShift();
    if (Message.Msg == WM_SYSKEYDOWN)
        Shift += ssAlt;
    if (FDesigner.HotKey(Key, Shift))
        return true;
    if (!FDesigner.Active())
        return false;
    FDesigner.OnKeyDown(&FDesigner, Key, Shift);
    if (Key == VK_DELETE)
        FDesigner.DeleteSelection();
    else if (Key == VK_ESCAPE)
        FDesigner.ClearSelection();
    else
        ArrowKey(Key, Shift);
    return true;
}

// Ctrl+arrows move the selection by one pixel, Shift+arrows size it by one pixel; plain arrows
// move it by one grid step.
bool TDesignSurface::ArrowKey(uint16_t Key, TShiftState Shift)
{
    int DX = 0, DY = 0;
    switch (Key) {
    case VK_LEFT: DX = -1; break;
    case VK_RIGHT: DX = 1; break;
    case VK_UP: DY = -1; break;
    case VK_DOWN: DY = 1; break;
    default: return false;
    }
    if (Shift.Contains(ssShift))
        FDesigner.SizeSelection(DX, DY);
    else if (Shift.Contains(ssCtrl))
        FDesigner.MoveSelection(DX, DY);
    else
        FDesigner.MoveSelection(DX * FDesigner.GridStepX(), DY * FDesigner.GridStepY());
    return true;
}
