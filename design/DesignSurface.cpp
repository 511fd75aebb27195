/*
 * Keeps the marks that the designer draws on the designed form in step with the designer's state:
 * a grid behind the controls, eight grab handles per selected control, boxes for the non-visual
 * components along the bottom, and a four-line rubber band. The constructor hooks the form's
 * window procedure, and the destructor puts the old one back. Each kind of mark is a child control
 * of the form, held in a unique_ptr vector that every update resizes and reuses. Snapping and
 * coordinate conversion serve the drag and placement code, which works in form coordinates.
 */
#include "DesignSurface.h"

#include "DesignMarks.h"
#include "DreamDesigner.h"
#include "platform/controls/Forms.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int HandleSize = 5;

} // namespace

TDesignSurface::TDesignSurface(TDreamDesigner &Designer) : FDesigner(Designer), FForm(*Designer.Form())
{
    // The start hot key has to be seen while nothing is being designed, and the grid follows
    // the form's size: watch the form's messages.
    FOldWindowProc = FForm.WindowProc;
    // While inactive, only a hot key that KeyMessage takes is swallowed. Every other message goes
    // to the old procedure first.
    FForm.WindowProc = [this](TMessage &Message) {
        if (!FDesigner.Active() && KeyMessage(Message))
            return;
        FOldWindowProc(Message);
        // The grid is resized after the old procedure has run, so ClientWidth and ClientHeight
        // already hold the new size.
        if (Message.Msg == WM_SIZE)
            UpdateGrid();
    };
}

TDesignSurface::~TDesignSurface()
{
    // The installed lambda captures this, so it must not outlive the surface.
    FForm.WindowProc = FOldWindowProc;
}

void TDesignSurface::Modified()
{
    FDesigner.Modified();
}

void TDesignSurface::ActiveChanged()
{
    // Switching on or off ends any drag and forgets the modifier flags, so the next drag starts
    // clean.
    FShiftDown = FCtrlDown = false;
    FDrag = drNone;
    UpdateMarks();
}

void TDesignSurface::SelectionChanged()
{
    UpdateHandles();
    UpdateComponentMarks();
}

void TDesignSurface::ComponentRemoved(TComponent *C)
{
    // The marks are rebuilt only when one of them showed C. C is passed as Leaving because it is
    // still in the form's component list at this point.
    for (auto &M : FComponentMarks)
        if (M->Component == C) {
            M->Component = nullptr;
            UpdateComponentMarks(C);
            return;
        }
}

void TDesignSurface::Invalidate()
{
    UpdateMarks();
    FForm.Invalidate();
}

void TDesignSurface::UpdateMarks()
{
    UpdateGrid();
    UpdateHandles();
    UpdateComponentMarks();
    if (!FDesigner.Active())
        FRubber.clear();
}

void TDesignSurface::UpdateGrid()
{
    // Turning the grid off destroys it. It is made again on the next update that needs it.
    if (!FDesigner.Active() || !FDesigner.ShowGrid()) {
        FGrid.reset();
        return;
    }
    if (!FGrid) {
        FGrid = std::make_unique<TDesignGrid>(nullptr);
        FGrid->SetParent(&FForm);
    }
    FGrid->StepX = FDesigner.GridStepX();
    FGrid->StepY = FDesigner.GridStepY();
    FGrid->SetBounds(0, 0, FForm.ClientWidth(), FForm.ClientHeight());
    // The grid stays behind the designed controls, while handles and marks are brought to the
    // front.
    FGrid->SendToBack();
    FGrid->Invalidate();
}

// Eight handles around each selected control, in form coordinates on top of everything; black
// when one control is selected (they size it), grey around a multiple selection.
void TDesignSurface::UpdateHandles()
{
    std::vector<TControl *> Targets;
    if (FDesigner.Active())
        for (TComponent *C : FDesigner.Selection())
            if (auto *Control = dynamic_cast<TControl *>(C); Control && Control->Parent())
                Targets.push_back(Control);
    // Shrinking destroys the surplus handles, and growing adds empty slots that the loop fills.
    // For example, two selected controls give 16 handles.
    FHandles.resize(Targets.size() * 8);
    for (size_t T = 0; T < Targets.size(); ++T) {
        TControl *C = Targets[T];
        const TPoint O = ToForm(C->Parent(), {C->Left(), C->Top()});
        // The left, middle and right columns, each centred on a handle 5 wide (HandleSize / 2 is
        // 2). For a control at form X 10 and width 40, this gives 8, 28 and 47.
        const int X[3] = {O.X - HandleSize / 2, O.X + C->Width() / 2 - HandleSize / 2, O.X + C->Width() - HandleSize / 2 - 1};
        const int Y[3] = {O.Y - HandleSize / 2, O.Y + C->Height() / 2 - HandleSize / 2, O.Y + C->Height() - HandleSize / 2 - 1};
        // The handles go clockwise from the top-left corner: 0 top-left, 1 top, 2 top-right, 3
        // right, 4 bottom-right, 5 bottom, 6 bottom-left, 7 left. DragSize reads Edge with this
        // numbering.
        static const int Column[8] = {0, 1, 2, 2, 2, 1, 0, 0};
        static const int Row[8] = {0, 0, 0, 1, 2, 2, 2, 1};
        for (int E = 0; E < 8; ++E) {
            auto &H = FHandles[T * 8 + size_t(E)];
            if (!H) {
                H = std::make_unique<TDesignMark>(nullptr);
                H->SetParent(&FForm);
                H->SetDesigning(true);
            }
            // Edge -1 marks a handle of a multiple selection, which MouseDown treats as grabbing
            // its control rather than sizing it.
            H->Edge = Targets.size() == 1 ? E : -1;
            H->Target = C;
            H->SetColor(Targets.size() == 1 ? clBlack : clGray);
            H->SetBounds(X[Column[E]], Y[Row[E]], HandleSize, HandleSize);
            H->BringToFront();
        }
    }
}

// One box per component that is not a control, in a row along the bottom of the form.
void TDesignSurface::UpdateComponentMarks(TComponent *Leaving)
{
    std::vector<TComponent *> Shown;
    // While inactive, no component is shown, so the resize below destroys every box.
    for (int I = 0; FDesigner.Active() && I < FForm.ComponentCount(); ++I)
        if (TComponent *C = FForm.Components(I); C != Leaving && FDesigner.IsDesignable(C) &&
                                                 !dynamic_cast<TControl *>(C) &&
                                                 !C->ComponentState().Contains(csDestroying))
            Shown.push_back(C);
    FComponentMarks.resize(Shown.size());
    const int Height = TComponentMark::BoxSize + (FDesigner.ShowCaptions() ? TComponentMark::CaptionHeight : 0);
    for (size_t I = 0; I < Shown.size(); ++I) {
        auto &M = FComponentMarks[I];
        if (!M) {
            M = std::make_unique<TComponentMark>(nullptr);
            M->SetParent(&FForm);
            M->SetDesigning(true);
        }
        M->Component = Shown[I];
        M->Selected = FDesigner.IsSelected(Shown[I]);
        M->ShowCaption = FDesigner.ShowCaptions();
        // The boxes are 48 wide and start 8 in, so the third box (I = 2) sits at X 104. Top is
        // kept at 0 or more when the form is shorter than a box.
        M->SetBounds(8 + int(I) * 48, std::max(0, FForm.ClientHeight() - Height - 8), 48, Height);
        M->BringToFront();
        M->Invalidate();
    }
}

void TDesignSurface::ShowRubber(const TRect &R)
{
    // The four one-pixel lines are made once and then only moved, until a mouse-up or deactivation
    // clears them.
    if (FRubber.empty())
        for (int I = 0; I < 4; ++I) {
            FRubber.push_back(std::make_unique<TDesignMark>(nullptr));
            FRubber.back()->SetParent(&FForm);
            FRubber.back()->SetDesigning(true);
            FRubber.back()->SetColor(clGray);
        }
    // A width or height of at least 1 keeps a band with no width or height visible as a line.
    const int W = std::max(1, R.Width()), H = std::max(1, R.Height());
    FRubber[0]->SetBounds(R.Left, R.Top, W, 1);
    FRubber[1]->SetBounds(R.Left, R.Bottom, W, 1);
    FRubber[2]->SetBounds(R.Left, R.Top, 1, H);
    FRubber[3]->SetBounds(R.Right, R.Top, 1, H);
    for (auto &M : FRubber)
        M->BringToFront();
}

// ---- geometry -----------------------------------------------------------------------------------------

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
    // Rounds to the nearest multiple of the step, halves away from zero. With step 8, 13 gives 16,
    // 11 gives 8, and -4 gives -8. The grid step setters reject steps below 1.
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
    // Empty bounds mean a click: the control keeps its own size at the snapped corner.
    if (Bounds.IsEmpty())
        return {Left, Top, Left + Control.Width(), Top + Control.Height()};
    // The far edges stay at least one pixel past the near ones. With step 8, Left 5 and Right 7
    // both snap to 8, so Right becomes 9.
    return {Left, Top, std::max(Left + 1, SnapX(Bounds.Right)), std::max(Top + 1, SnapY(Bounds.Bottom))};
}

TPoint TDesignSurface::ToForm(const TControl *Sender, TPoint P) const
{
    // Going through screen coordinates handles any depth of nesting between Sender and the form.
    return FForm.ScreenToClient(Sender->ClientToScreen(P));
}

TPoint TDesignSurface::FormToClient(const TWinControl *Control, TPoint P) const
{
    return Control->ScreenToClient(FForm.ClientToScreen(P));
}
