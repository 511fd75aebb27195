// What the designer does with the messages of the form it designs: mouse placement, selection,
// dragging and sizing, the keys, and the grid. It is the form's designer hook while the designer
// is active; the hot key also reaches it while inactive, through the form's message chain.
#pragma once

#include "platform/Controls.h"

class TDreamDesigner;
class TCustomForm;

class TDesignSurface : public TDesignerHook {
public:
    explicit TDesignSurface(TDreamDesigner &Designer);
    ~TDesignSurface() override;

    bool IsDesignMsg(TControl *Sender, TMessage &Message) override;
    void Modified() override;
    void PaintGrid() override {}

    // The designer's state changed.
    void ActiveChanged();
    void SelectionChanged();
    void Invalidate();

    // Where a control placed with Bounds goes: snapped to the grid when SnapToGrid, with the
    // control's own size when Bounds has none.
    TRect PlacementBounds(const TControl &Control, TRect Bounds) const;
    int SnapX(int X) const;
    int SnapY(int Y) const;

private:
    bool KeyMessage(TMessage &Message);
    bool ArrowKey(uint16_t Key, TShiftState Shift);
    TShiftState KeyShift() const;

    TDreamDesigner &FDesigner;
    TCustomForm &FForm;
    TWndMethod FOldWindowProc;
    // Modifier keys, followed from their key messages (and mouse messages' key bits).
    bool FShiftDown = false;
    bool FCtrlDown = false;
};
