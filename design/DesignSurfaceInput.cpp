// The designer's mouse and keys on the designed form.
#include "DesignMarks.h"
#include "DesignSurface.h"

#include "DesignEditors.h"
#include "DreamDesigner.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"

#include <algorithm>
#include <climits>

namespace {

TRect Normalized(TPoint A, TPoint B)
{
    return {std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y)};
}

bool Intersects(const TRect &A, const TRect &B)
{
    return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

bool IsKeyMsg(uint32_t M)
{
    return M == WM_KEYDOWN || M == WM_KEYUP || M == WM_SYSKEYDOWN || M == WM_SYSKEYUP || M == WM_CHAR;
}

} // namespace

bool TDesignSurface::IsDesignMsg(TControl *Sender, TMessage &Message)
{
    if (KeyMessage(Message) || IsKeyMsg(Message.Msg))
        return true;
    const uint32_t M = Message.Msg;
    if (M < WM_MOUSEMOVE || M > WM_MBUTTONDBLCLK)
        return false;
    // Everything the mouse does to a designed control belongs to the designer.
    const TPoint P = ToForm(Sender, {LoWordSigned(Message.LParam), HiWordSigned(Message.LParam)});
    FShiftDown = (Message.WParam & MK_SHIFT) != 0;
    FCtrlDown = (Message.WParam & MK_CONTROL) != 0;
    if (M == WM_LBUTTONDBLCLK && EditWithComponentEditor(Sender))
        return true;
    if (M == WM_RBUTTONUP) {
        ShowComponentMenu(Sender, {LoWordSigned(Message.LParam), HiWordSigned(Message.LParam)});
        return true;
    }
    if (M == WM_LBUTTONDOWN || M == WM_LBUTTONDBLCLK)
        MouseDown(Sender, P, FShiftDown, FCtrlDown);
    else if (M == WM_MOUSEMOVE && FDrag != drNone)
        MouseMove(P);
    else if (M == WM_LBUTTONUP && FDrag != drNone)
        MouseUp(P);
    return true;
}

// A double-click on a component whose class has a component editor runs that editor, as one step.
bool TDesignSurface::EditWithComponentEditor(TControl *Sender)
{
    TComponent *Target = Sender;
    if (auto *Mark = dynamic_cast<TComponentMark *>(Sender))
        Target = Mark->Component;
    if (!HasComponentEditor(Target) || !FDesigner.IsDesignable(Target))
        return false;
    FDrag = drNone;
    FDesigner.BeginChange();
    try {
        if (EditComponent(Target))
            FDesigner.EndChange();
        else
            FDesigner.DropChange();
    } catch (...) {
        FDesigner.CancelChange();
        throw;
    }
    return true;
}

// A right-click on a component whose editor has verbs selects it and offers them in a menu.
void TDesignSurface::ShowComponentMenu(TControl *Sender, TPoint Local)
{
    TComponent *Target = Sender;
    if (auto *Mark = dynamic_cast<TComponentMark *>(Sender))
        Target = Mark->Component;
    if (!FDesigner.IsDesignable(Target))
        return;
    const std::unique_ptr<TComponentEditor> Editor = GetComponentEditor(Target, FDesigner.FormDesigner());
    if (!Editor || Editor->GetVerbCount() <= 0)
        return;
    FDrag = drNone;
    FDesigner.Select(Target);
    TPopupMenu Menu(nullptr);
    for (int I = 0; I < Editor->GetVerbCount(); ++I) {
        auto *Item = new TMenuItem(&Menu);
        Item->SetCaption(Editor->GetVerb(I));
        Item->OnClick = TNotifyEvent(&Menu, [&Editor, I](TObject *) { Editor->ExecuteVerb(I); });
        Menu.Items()->Add(Item);
    }
    const TPoint Screen = Sender->ClientToScreen(Local);
    Menu.Popup(Screen.X, Screen.Y);
}

// ---- mouse ---------------------------------------------------------------------------------------------

// The windowed control new components go into when Sender is clicked: Sender itself when it takes
// controls, else the one it sits on. A container that a designed control holds as its own part
// (a notebook's page) takes controls too.
TWinControl *TDesignSurface::ContainerAt(TControl *Sender) const
{
    for (TControl *C = Sender; C; C = C->Parent())
        if (auto *W = dynamic_cast<TWinControl *>(C);
            W && (W == &FForm || ((FDesigner.IsDesignable(W) || FDesigner.IsDesignable(W->Owner())) &&
                                  W->ControlStyle().Contains(csAcceptsControls))))
            return W;
    return &FForm;
}

void TDesignSurface::StartRubber(TWinControl *Parent, bool Shift)
{
    FDrag = drRubber;
    FRubberParent = Parent;
    FRubberAdds = Shift;
    if (!Shift)
        FDesigner.ClearSelection();
}

void TDesignSurface::MouseDown(TControl *Sender, TPoint P, bool Shift, bool Ctrl)
{
    FStart = P;
    FChanged = false;
    FStartBounds.clear();
    if (auto *Mark = dynamic_cast<TDesignMark *>(Sender); Mark && Mark->Target) {
        if (Mark->Edge < 0) {
            // A grey handle of a multiple selection grabs its control.
            Sender = Mark->Target;
        } else {
            FDrag = drSize;
            FSizeHandle = Mark;
            FStartBounds.emplace_back(Mark->Target, Mark->Target->BoundsRect());
            return;
        }
    }
    if (auto *Mark = dynamic_cast<TComponentMark *>(Sender); Mark && Mark->Component) {
        if (Shift)
            FDesigner.ToggleSelection(Mark->Component);
        else
            FDesigner.Select(Mark->Component);
        FDrag = drNone;
        return;
    }
    if (!FDesigner.PlacingClass().empty()) {
        FDrag = drPlace;
        FPlaceParent = ContainerAt(Sender);
        return;
    }
    // A part of a designed control (a notebook's page) is clicked as that control.
    if (auto *Whole = dynamic_cast<TControl *>(Sender->Owner());
        Whole && !FDesigner.IsDesignable(Sender) && FDesigner.IsDesignable(Whole))
        Sender = Whole;
    if (!FDesigner.IsDesignable(Sender)) {
        StartRubber(&FForm, Shift);
        return;
    }
    // Ctrl and a drag on a container select among its controls.
    if (auto *W = dynamic_cast<TWinControl *>(Sender); Ctrl && W && W->ControlStyle().Contains(csAcceptsControls)) {
        StartRubber(W, Shift);
        return;
    }
    if (Shift)
        FDesigner.ToggleSelection(Sender);
    else if (!FDesigner.IsSelected(Sender))
        FDesigner.Select(Sender);
    if (!FDesigner.IsSelected(Sender)) {
        FDrag = drNone;
        return;
    }
    FDrag = drMove;
    for (TComponent *C : FDesigner.Selection())
        if (auto *Control = dynamic_cast<TControl *>(C))
            FStartBounds.emplace_back(Control, Control->BoundsRect());
}

void TDesignSurface::MouseMove(TPoint P)
{
    switch (FDrag) {
    case drMove: DragMove(P); break;
    case drSize: DragSize(P); break;
    case drRubber:
    case drPlace: ShowRubber(Normalized(FStart, P)); break;
    case drNone: break;
    }
}

void TDesignSurface::MouseUp(TPoint P)
{
    MouseMove(P);
    const TDrag Drag = FDrag;
    FDrag = drNone;
    FRubber.clear();
    if ((Drag == drMove || Drag == drSize) && FChanged)
        FDesigner.EndChange();
    else if (Drag == drRubber)
        FinishRubber(P);
    else if (Drag == drPlace)
        FinishPlace(P);
}

// The first change of a drag opens its undo step; the drag is one step.
void TDesignSurface::Changing()
{
    if (!FChanged)
        FDesigner.BeginChange();
    FChanged = true;
}

void TDesignSurface::DragMove(TPoint P)
{
    if (FStartBounds.empty())
        return;
    // The control grabbed first lands on the grid; the others keep their distance to it.
    const TRect &First = FStartBounds.front().second;
    const int DX = SnapX(First.Left + P.X - FStart.X) - First.Left;
    const int DY = SnapY(First.Top + P.Y - FStart.Y) - First.Top;
    const bool Moves = std::any_of(FStartBounds.begin(), FStartBounds.end(), [&](const auto &S) {
        return S.first->Left() != S.second.Left + DX || S.first->Top() != S.second.Top + DY;
    });
    if (!Moves)
        return;
    Changing();
    for (auto &[C, R] : FStartBounds)
        C->SetBounds(R.Left + DX, R.Top + DY, R.Width(), R.Height());
    UpdateHandles();
}

void TDesignSurface::DragSize(TPoint P)
{
    if (FStartBounds.empty() || !FSizeHandle)
        return;
    auto &[C, R] = FStartBounds.front();
    const int E = FSizeHandle->Edge;
    const int DX = P.X - FStart.X, DY = P.Y - FStart.Y;
    TRect N = R;
    if (E == 0 || E == 6 || E == 7)
        N.Left = std::min(SnapX(R.Left + DX), R.Right);
    if (E == 2 || E == 3 || E == 4)
        N.Right = std::max(SnapX(R.Right + DX), N.Left);
    if (E == 0 || E == 1 || E == 2)
        N.Top = std::min(SnapY(R.Top + DY), R.Bottom);
    if (E == 4 || E == 5 || E == 6)
        N.Bottom = std::max(SnapY(R.Bottom + DY), N.Top);
    if (N == C->BoundsRect())
        return;
    Changing();
    C->SetBoundsRect(N);
    UpdateHandles();
}

// Selects the controls the band touches among those sitting directly on the form (or on the
// container the band was drawn on).
void TDesignSurface::FinishRubber(TPoint P)
{
    TWinControl *Parent = FRubberParent ? FRubberParent : &FForm;
    const TRect Band = Normalized(FormToClient(Parent, FStart), FormToClient(Parent, P));
    std::vector<TComponent *> List;
    if (FRubberAdds)
        List = FDesigner.Selection();
    for (int I = 0; I < Parent->ControlCount(); ++I)
        if (TControl *C = Parent->Controls(I); FDesigner.IsDesignable(C) && Intersects(Band, C->BoundsRect()) &&
                                               std::find(List.begin(), List.end(), C) == List.end())
            List.push_back(C);
    FDesigner.SetSelection(List);
}

// A click places the component at its own size, a drag with the dragged size.
void TDesignSurface::FinishPlace(TPoint P)
{
    TWinControl *Parent = FPlaceParent ? FPlaceParent : &FForm;
    const TPoint A = FormToClient(Parent, FStart), B = FormToClient(Parent, P);
    TRect R = Normalized(A, B);
    if (R.Width() < 3 && R.Height() < 3)
        R = {A.X, A.Y, A.X, A.Y};
    const String Class = FDesigner.PlacingClass();
    FDesigner.SetPlacingClass(String());
    FDesigner.PlaceComponent(Class, Parent == &FForm ? nullptr : Parent, R);
}

// ---- keys ----------------------------------------------------------------------------------------------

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

// Ctrl+arrows move the selection by one pixel, Shift+arrows size it by one pixel; a plain arrow
// selects the nearest control in its direction.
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
        SelectNeighbour(DX, DY);
    return true;
}

void TDesignSurface::SelectNeighbour(int DX, int DY)
{
    auto *Current = FDesigner.Selection().empty() ? nullptr : dynamic_cast<TControl *>(FDesigner.Selection().front());
    if (!Current || !Current->Parent())
        return;
    const TRect R = Current->BoundsRect();
    const int CX = (R.Left + R.Right) / 2, CY = (R.Top + R.Bottom) / 2;
    TControl *Best = nullptr;
    long BestDistance = LONG_MAX;
    TWinControl *Parent = Current->Parent();
    for (int I = 0; I < Parent->ControlCount(); ++I) {
        TControl *C = Parent->Controls(I);
        if (C == Current || !FDesigner.IsDesignable(C))
            continue;
        const TRect B = C->BoundsRect();
        const int X = (B.Left + B.Right) / 2 - CX, Y = (B.Top + B.Bottom) / 2 - CY;
        // In the arrow's direction: further along it than across it.
        const int Along = X * DX + Y * DY, Across = std::abs(X * DY) + std::abs(Y * DX);
        if (Along <= 0 || Across > Along)
            continue;
        const long Distance = long(X) * X + long(Y) * Y;
        if (Distance < BestDistance) {
            BestDistance = Distance;
            Best = C;
        }
    }
    if (Best)
        FDesigner.Select(Best);
}
