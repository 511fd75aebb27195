// TTabSet: a row of tabs hanging from a line at the top, one per line of Tabs, the selected one
// joined to the line above it (the classic tabs under a notebook).
#pragma once

#include "StdCtrls.h"

using TTabChangeEvent = TEvent<TObject *, int, bool &>;   // new tab, allow the change

class TTabSet : public TCustomControl {
    PLAKORA_CLASS(TTabSet, TCustomControl)
public:
    explicit TTabSet(TComponent *AOwner);
    ~TTabSet() override;
    TStrings *Tabs() const { return FTabs.get(); }
    void SetTabs(TStrings *Value) { FTabs->Assign(Value); }
    // -1 or a tab's index. Choosing another tab asks OnChange first, then runs OnClick.
    int TabIndex() const { return FTabIndex; }
    void SetTabIndex(int Value);
    TColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TColor Value);
    TColor SelectedColor() const { return FSelectedColor; }
    void SetSelectedColor(TColor Value);
    TColor UnselectedColor() const { return FUnselectedColor; }
    void SetUnselectedColor(TColor Value);
    bool DitherBackground() const { return FDitherBackground; }
    void SetDitherBackground(bool Value);
    int StartMargin() const { return FStartMargin; }
    void SetStartMargin(int Value);
    int EndMargin() const { return FEndMargin; }
    void SetEndMargin(int Value) { FEndMargin = std::max(Value, 0); }
    // Where tab Index lies in the control (empty for an index out of range).
    TRect TabRect(int Index) const;
    // The tab at client point X, Y, or -1.
    int ItemAtPos(int X, int Y) const;
    TTabChangeEvent OnChange;
    void Loaded() override;

protected:
    void PaintQt(QPainter &Painter) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void TabsChanged();
    std::unique_ptr<TStringList> FTabs;
    int FTabIndex = -1;
    TColor FBackgroundColor = clBtnFace;
    TColor FSelectedColor = clBtnFace;
    TColor FUnselectedColor = clWindow;
    bool FDitherBackground = true;
    int FStartMargin = 5;
    int FEndMargin = 0;
};
