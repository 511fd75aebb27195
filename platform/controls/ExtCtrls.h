// More controls: panels, paint boxes, bevels, radio groups, shapes, images and the gradient fill.
#pragma once

#include "platform/graphics/Picture.h"
#include "StdCtrls.h"

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
PLAKORA_ENUM_NAMES(TBevelCut, "bvNone", "bvLowered", "bvRaised", "bvSpace")

enum TPanelBorderStyle { pbsNone, pbsSingle };
PLAKORA_ENUM_NAMES(TPanelBorderStyle, "bsNone", "bsSingle")

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
PLAKORA_ENUM_NAMES(TBevelShape, "bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine",
                   "bsSpacer")

enum TBevelStyle { bsLowered, bsRaised };
PLAKORA_ENUM_NAMES(TBevelStyle, "bsLowered", "bsRaised")

class TPanel : public TCustomControl {
    PLAKORA_CLASS(TPanel, TCustomControl)
public:
    explicit TPanel(TComponent *AOwner);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int Value);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value);
    TPanelBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TPanelBorderStyle Value);
    // The client area less the bevels and border, where aligned children go.
    int FrameWidth() const;

protected:
    void PaintQt(QPainter &Painter) override;
    void AlignControls(TControl *AControl, TRect &Rect) override;

private:
    TAlignment FAlignment = taCenter;
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TPanelBorderStyle FBorderStyle = pbsNone;
};

// An area whose painting is left to OnPaint, drawing on Canvas.
class TPaintBox : public TGraphicControl {
    PLAKORA_CLASS(TPaintBox, TGraphicControl)
public:
    explicit TPaintBox(TComponent *AOwner);
    TNotifyEvent OnPaint;

protected:
    void Paint() override;
};

class TBevel : public TGraphicControl {
    PLAKORA_CLASS(TBevel, TGraphicControl)
public:
    explicit TBevel(TComponent *AOwner);
    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape Value);
    TBevelStyle Style() const { return FStyle; }
    void SetStyle(TBevelStyle Value);

protected:
    void PaintQt(QPainter &Painter) override;

private:
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};

// A group box holding one radio button per line of Items; ItemIndex is the checked one.
class TRadioGroup : public TGroupBox {
    PLAKORA_CLASS(TRadioGroup, TGroupBox)
public:
    explicit TRadioGroup(TComponent *AOwner);
    ~TRadioGroup() override;
    TStrings *Items() const { return FItems.get(); }
    void SetItems(TStrings *Value) { FItems->Assign(Value); }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    int Columns() const { return FColumns; }
    void SetColumns(int Value);
    // The radio buttons are the group's own parts, not components of the form.
    void GetChildren(const TGetChildProc &Proc, TComponent *Root) override {}
    void Loaded() override;
    int ButtonCount() const { return int(FButtons.size()); }
    TRadioButton *Buttons(int Index) const { return FButtons.at(size_t(Index)); }

protected:
    void BoundsChanged() override;
    void EnabledChanged() override;

private:
    void UpdateButtons();
    void ArrangeButtons();
    void ButtonClick(TObject *Sender);

    std::unique_ptr<TStringList> FItems;
    std::vector<TRadioButton *> FButtons;
    int FItemIndex = -1;
    int FColumns = 1;
    bool FUpdating = false;
};

enum TFillDirection { fdTopToBottom, fdBottomToTop, fdLeftToRight, fdRightToLeft, fdFromCenter };
PLAKORA_ENUM_NAMES(TFillDirection, "fdTopToBottom", "fdBottomToTop", "fdLeftToRight", "fdRightToLeft",
                   "fdFromCenter")

// A gradient fill for banner backgrounds: from StartColor to EndColor in Steps bands along the
// direction (fdFromCenter: StartColor in the middle, EndColor at the edges). Fills its parent's
// client area unless its Align says otherwise.
class TDCFormFill : public TGraphicControl {
    PLAKORA_CLASS(TDCFormFill, TGraphicControl)
public:
    explicit TDCFormFill(TComponent *AOwner);
    TColor StartColor() const { return FStartColor; }
    void SetStartColor(TColor Value);
    TColor EndColor() const { return FEndColor; }
    void SetEndColor(TColor Value);
    TFillDirection Direction() const { return FDirection; }
    void SetDirection(TFillDirection Value);
    // Number of colour bands, 2..256.
    int Steps() const { return FSteps; }
    void SetSteps(int Value);
    // The colour of band Index of Count between the two colours.
    static TColor BandColor(TColor From, TColor To, int Index, int Count);

protected:
    void PaintQt(QPainter &Painter) override;

private:
    TColor FStartColor = clBlue;
    TColor FEndColor = clBlack;
    TFillDirection FDirection = fdTopToBottom;
    int FSteps = 256;
};

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
PLAKORA_ENUM_NAMES(TShapeType, "stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse",
                   "stCircle")

// A rectangle, square, rounded rectangle or square, ellipse or circle drawn with Pen and filled with
// Brush. Squares and circles take the smaller side and sit centred.
class TShape : public TGraphicControl {
    PLAKORA_CLASS(TShape, TGraphicControl)
public:
    explicit TShape(TComponent *AOwner);
    ~TShape() override;
    TPen *Pen() const { return FPen.get(); }
    void SetPen(TPen *Value) { FPen->Assign(Value); }
    TBrush *Brush() const { return FBrush.get(); }
    void SetBrush(TBrush *Value) { FBrush->Assign(Value); }
    TShapeType Shape() const { return FShape; }
    void SetShape(TShapeType Value);

protected:
    void Paint() override;

private:
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
    TShapeType FShape = stRectangle;
};

// A picture on the form: drawn at its own size from the top-left, centred, stretched to the
// control, or scaled keeping its proportions. The picture's data is kept in the form stream.
class TImage : public TGraphicControl {
    PLAKORA_CLASS(TImage, TGraphicControl)
public:
    explicit TImage(TComponent *AOwner);
    ~TImage() override;
    TPicture *Picture() const { return FPicture.get(); }
    void SetPicture(TPicture *Value) { FPicture->Assign(Value); }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    // Scales the picture to fit (down, or up as well with Stretch) keeping its width to height ratio.
    bool Proportional() const { return FProportional; }
    void SetProportional(bool Value);
    // Leaves the picture's transparent colour (a bitmap's bottom-left pixel) undrawn.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool IncrementalDisplay() const { return FIncrementalDisplay; }
    void SetIncrementalDisplay(bool Value) { FIncrementalDisplay = Value; }
    // Where the picture is drawn in the client area.
    TRect DestRect() const;

protected:
    void Paint() override;

private:
    void PictureChanged();
    void ApplyAutoSize();

    std::unique_ptr<TPicture> FPicture;
    bool FAutoSize = false;
    bool FCenter = false;
    bool FStretch = false;
    bool FProportional = false;
    bool FTransparent = false;
    bool FIncrementalDisplay = false;
};

// A header of sections side by side, each drawn as a raised face with its text; with AllowResize
// a section's right edge can be dragged. The widths are kept in the form stream.
class THeader : public TCustomControl {
    PLAKORA_CLASS(THeader, TCustomControl)
public:
    explicit THeader(TComponent *AOwner);
    ~THeader() override;
    TStrings *Sections() const { return FSections.get(); }
    void SetSections(TStrings *Value) { FSections->Assign(Value); }
    // The width of section Index; a section without one set is 50 pixels wide. Widths are at least 0.
    int SectionWidth(int Index) const;
    void SetSectionWidth(int Index, int Value);
    bool AllowResize() const { return FAllowResize; }
    void SetAllowResize(bool Value) { FAllowResize = Value; }
    TPanelBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TPanelBorderStyle Value);
    // The section whose right edge lies within two pixels of X, or -1.
    int DividerAt(int X) const;
    // After a section was resized by dragging: OnSizing while dragging, OnSized at the end.
    TEvent<TObject *, int, int> OnSizing;   // section, new width
    TEvent<TObject *, int, int> OnSized;
    void DefineProperties(TFiler &Filer) override;

protected:
    void PaintQt(QPainter &Painter) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    int SectionLeft(int Index) const;
    std::unique_ptr<TStringList> FSections;
    std::vector<int> FWidths;
    bool FAllowResize = true;
    TPanelBorderStyle FBorderStyle = pbsSingle;
    int FDragging = -1;   // the section being resized
};
