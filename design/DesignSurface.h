// What the designer does with the messages of the form it designs: placing, selecting,
// dragging and sizing with the mouse, the keys, and the marks it draws (grid, grab handles,
// rubber band). It is the form's designer hook while the designer is active; the hot key also
// reaches it while inactive, through the form's message chain.
#pragma once

#include "platform/controls/Controls.h"

#include <memory>
#include <vector>

class TDreamDesigner;
class TCustomForm;
class TDesignMark;
class TDesignGrid;
class TComponentMark;

class TDesignSurface : public TDesignerHook {
public:
    explicit TDesignSurface(TDreamDesigner &Designer);
    ~TDesignSurface() override;

    bool IsDesignMsg(TControl *Sender, TMessage &Message) override;
    void Modified() override;

    // The designer's state changed.
    void ActiveChanged();
    void SelectionChanged();
    void Invalidate();

    // Where a control placed with Bounds goes: snapped to the grid when SnapToGrid, with the
    // control's own size when Bounds has none.
    TRect PlacementBounds(const TControl &Control, TRect Bounds) const;
    int SnapX(int X) const;
    int SnapY(int Y) const;

    // The grab handles shown now (eight per selected control), for tests and tools.
    const std::vector<std::unique_ptr<TDesignMark>> &Handles() const { return FHandles; }
    TDesignGrid *Grid() const { return FGrid.get(); }
    // The boxes standing for the components that are not controls.
    const std::vector<std::unique_ptr<TComponentMark>> &ComponentMarks() const { return FComponentMarks; }
    // A component of the form is going away: nothing shown may still point at it.
    void ComponentRemoved(TComponent *C);

private:
    enum TDrag { drNone, drMove, drSize, drRubber, drPlace };

    bool KeyMessage(TMessage &Message);
    bool ArrowKey(uint16_t Key, TShiftState Shift);
    void SelectNeighbour(int DX, int DY);
    TShiftState KeyShift() const;

    TPoint ToForm(const TControl *Sender, TPoint P) const;
    TPoint FormToClient(const TWinControl *Control, TPoint P) const;
    bool EditWithComponentEditor(TControl *Sender);
    void ShowComponentMenu(TControl *Sender, TPoint Local);
    void MouseDown(TControl *Sender, TPoint P, bool Shift, bool Ctrl);
    void StartRubber(TWinControl *Parent, bool Shift);
    void MouseMove(TPoint P);
    void MouseUp(TPoint P);
    void DragMove(TPoint P);
    void DragSize(TPoint P);
    void Changing();
    void FinishRubber(TPoint P);
    void FinishPlace(TPoint P);
    TWinControl *ContainerAt(TControl *Sender) const;

    void UpdateMarks();
    void UpdateGrid();
    void UpdateHandles();
    // Leaving: a component on its way out that is still in the form's list.
    void UpdateComponentMarks(TComponent *Leaving = nullptr);
    void ShowRubber(const TRect &R);

    TDreamDesigner &FDesigner;
    TCustomForm &FForm;
    TWndMethod FOldWindowProc;
    // Modifier keys, followed from their key messages (and mouse messages' key bits).
    bool FShiftDown = false;
    bool FCtrlDown = false;

    TDrag FDrag = drNone;
    TPoint FStart;                      // form coordinates where the drag began
    bool FChanged = false;              // the drag has changed something (one undo step)
    bool FRubberAdds = false;
    TDesignMark *FSizeHandle = nullptr;
    TWinControl *FPlaceParent = nullptr;
    TWinControl *FRubberParent = nullptr;   // whose controls the rubber band selects
    std::vector<std::pair<TControl *, TRect>> FStartBounds;
    std::unique_ptr<TDesignGrid> FGrid;
    std::vector<std::unique_ptr<TDesignMark>> FHandles;
    std::vector<std::unique_ptr<TDesignMark>> FRubber;
    std::vector<std::unique_ptr<TComponentMark>> FComponentMarks;
};
