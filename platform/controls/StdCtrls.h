// The standard controls: labels, edits, memos, buttons, check and radio buttons, group boxes,
// static text, list boxes, combo boxes and scroll bars. Windowed ones sit on Qt widgets drawn in
// the classic style; labels and static text are painted here.
#pragma once

#include "Controls.h"
#include "platform/core/StringList.h"

#include <memory>

// The vertical placement of a label's caption inside its client area, as PaintCaption uses it.
enum TTextLayout { tlTop, tlCenter, tlBottom };
PLAKORA_ENUM_NAMES(TTextLayout, "tlTop", "tlCenter", "tlBottom")

// A frame or none; streamed under the classic names bsNone and bsSingle.
enum TEditBorderStyle { ebsNone, ebsSingle };
PLAKORA_ENUM_NAMES(TEditBorderStyle, "bsNone", "bsSingle")

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
// cbGrayed is shown as Qt's partially checked state, which needs a tristate widget.
PLAKORA_ENUM_NAMES(TCheckBoxState, "cbUnchecked", "cbChecked", "cbGrayed")

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
// Each value turns the memo's matching scroll bars always on and the others always off.
PLAKORA_ENUM_NAMES(TScrollStyle, "ssNone", "ssHorizontal", "ssVertical", "ssBoth")

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
PLAKORA_ENUM_NAMES(TComboBoxStyle, "csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed",
                   "csOwnerDrawVariable")

enum TScrollBarKind { sbHorizontal, sbVertical };
PLAKORA_ENUM_NAMES(TScrollBarKind, "sbHorizontal", "sbVertical")

enum TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };
// Single draws a one-pixel frame; sunken draws a 3D frame and moves the caption in by a pixel;
// auto-size adds 0, 2 or 4 pixels for none, single and sunken.
PLAKORA_ENUM_NAMES(TStaticBorderStyle, "sbsNone", "sbsSingle", "sbsSunken")

// Text measured in the font the control draws with.
TPoint ControlTextExtent(const TControl *Control, const String &Text, bool WordWrap = false, int MaxWidth = 0);

// A windowless control that paints its caption itself, can size itself to the caption, and can
// name a control for its accelerator to focus.
class TLabel : public TGraphicControl {
    PLAKORA_CLASS(TLabel, TGraphicControl)
public:
    explicit TLabel(TComponent *AOwner);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    // Goes back to null by itself when the linked control is removed.
    TWinControl *FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl *Value);
    void Notification(TComponent *AComponent, TOperation Operation) override;
    void Loaded() override;

protected:
    void PaintQt(QPainter &Painter) override;
    void TextChanged(const String &Value) override;
    // Does nothing unless AutoSize is on and the label is not being streamed.
    void AdjustBounds();

private:
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    TTextLayout FLayout = tlTop;
    bool FShowAccelChar = true;
    bool FTransparent = false;
    bool FWordWrap = false;
    // Not owned; it is watched through a free notification.
    TWinControl *FFocusControl = nullptr;
};

// A single-line text box whose text lives in its QLineEdit; the inherited caption is passed along
// when the text is read.
class TEdit : public TWinControl {
    PLAKORA_CLASS(TEdit, TWinControl)
public:
    explicit TEdit(TComponent *AOwner);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    char PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char Value);
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { FAutoSize = Value; }
    TEditBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TEditBorderStyle Value);
    void SelectAll();
    // Runs on every change of the widget's text, typed or set in code.
    TNotifyEvent OnChange;

protected:
    String GetText() const override;
    void TextChanged(const String &Value) override;
    // Performs CM_TEXTCHANGED, then runs OnChange; it is called from the widget's textChanged
    // signal.
    virtual void Change();

private:
    // Zero or less means no limit.
    int FMaxLength = 0;
    bool FReadOnly = false;
    // Zero shows the text as typed; any other value masks it.
    char FPasswordChar = 0;
    bool FAutoSelect = true;
    bool FAutoSize = true;
    TEditBorderStyle FBorderStyle = ebsSingle;
};

// A multi-line text box whose Lines and Text read and write its QPlainTextEdit, with line breaks
// converted between LF and CR LF.
class TMemo : public TWinControl {
    PLAKORA_CLASS(TMemo, TWinControl)
public:
    explicit TMemo(TComponent *AOwner);
    ~TMemo() override;
    // Owned by the memo and valid for as long as the memo lives.
    TStrings *Lines() const;
    // Assigns the contents of Value into the memo's own list; Value is not kept.
    void SetLines(TStrings *Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value) { FMaxLength = Value; }
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool Value) { FWantReturns = Value; }
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool Value);
    TNotifyEvent OnChange;

protected:
    String GetText() const override;
    void TextChanged(const String &Value) override;

private:
    class TMemoStrings;
    // Destroyed in the destructor in the source file, where the nested type is complete.
    std::unique_ptr<TMemoStrings> FLines;
    TAlignment FAlignment = taLeftJustify;
    TScrollStyle FScrollBars = ssNone;
    bool FWordWrap = true;
    bool FReadOnly = false;
    int FMaxLength = 0;
    bool FWantReturns = true;
    bool FWantTabs = false;
};

class TButton : public TWinControl {
    PLAKORA_CLASS(TButton, TWinControl)
public:
    explicit TButton(TComponent *AOwner);
    bool Default() const { return FDefault; }
    // Also sets the widget's default flag, which changes how it is drawn.
    void SetDefault(bool Value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    // Hands the modal result to the form, then runs OnClick.
    void Click() override;

protected:
    void TextChanged(const String &Value) override;
    void Dispatch(TMessage &Message) override;

private:
    bool FDefault = false;
    bool FCancel = false;
    // mrNone leaves the form's modal result alone when the button is clicked.
    TModalResult FModalResult = mrNone;
};

// A check box on a QCheckBox whose state is kept in FState and kept in step with the widget in
// both directions.
class TCheckBox : public TWinControl {
    PLAKORA_CLASS(TCheckBox, TWinControl)
public:
    explicit TCheckBox(TComponent *AOwner);
    bool Checked() const { return FState == cbChecked; }
    // False always gives cbUnchecked, also from cbGrayed.
    void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return FState; }
    // Changing the state runs OnClick, also when done in code.
    void SetState(TCheckBoxState Value);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

protected:
    void TextChanged(const String &Value) override;

private:
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
    TAlignment FAlignment = taRightJustify;
};

// A radio button on a QRadioButton whose exclusion among its siblings is done in SetChecked rather
// than by Qt.
class TRadioButton : public TWinControl {
    PLAKORA_CLASS(TRadioButton, TWinControl)
public:
    explicit TRadioButton(TComponent *AOwner);
    bool Checked() const { return FChecked; }
    // Checking a radio button unchecks the others on its parent and runs OnClick.
    void SetChecked(bool Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

protected:
    void TextChanged(const String &Value) override;

private:
    // Mirrors the widget, and the tab stop follows it.
    bool FChecked = false;
    TAlignment FAlignment = taRightJustify;
};

class TGroupBox : public TWinControl {
    PLAKORA_CLASS(TGroupBox, TWinControl)
public:
    explicit TGroupBox(TComponent *AOwner);

protected:
    void TextChanged(const String &Value) override;
};

// A windowed control that paints its caption itself, optionally inside a border that auto-size
// takes into account.
class TStaticText : public TCustomControl {
    PLAKORA_CLASS(TStaticText, TCustomControl)
public:
    explicit TStaticText(TComponent *AOwner);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    TStaticBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TStaticBorderStyle Value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);
    TWinControl *FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl *Value);
    void Notification(TComponent *AComponent, TOperation Operation) override;
    void Loaded() override;

protected:
    void PaintQt(QPainter &Painter) override;
    void TextChanged(const String &Value) override;
    void AdjustBounds();

private:
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    TStaticBorderStyle FBorderStyle = sbsNone;
    bool FShowAccelChar = true;
    TWinControl *FFocusControl = nullptr;
};

// The list of items is owned through FItems; the destructor is declared so that the nested list
// type can stay incomplete here.
class TListBox : public TWinControl {
    PLAKORA_CLASS(TListBox, TWinControl)
public:
    explicit TListBox(TComponent *AOwner);
    ~TListBox() override;
    TStrings *Items() const;
    void SetItems(TStrings *Value);
    int ItemIndex() const;
    void SetItemIndex(int Value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    bool ExtendedSelect() const { return FExtendedSelect; }
    void SetExtendedSelect(bool Value);
    bool Selected(int Index) const;
    void SetSelected(int Index, bool Value);
    int SelCount() const;
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    bool IntegralHeight() const { return FIntegralHeight; }
    void SetIntegralHeight(bool Value) { FIntegralHeight = Value; }
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value) { FItemHeight = Value; }
    int Columns() const { return FColumns; }
    void SetColumns(int Value) { FColumns = Value; }
    int TopIndex() const;
    void Clear();

private:
    class TListBoxStrings;
    void ApplySelectionMode();
    std::unique_ptr<TListBoxStrings> FItems;
    bool FMultiSelect = false;
    bool FExtendedSelect = true;
    bool FSorted = false;
    bool FIntegralHeight = false;
    int FItemHeight = 13;
    int FColumns = 0;
};

// Items are owned through FItems; the destructor is declared so that the nested list type can stay
// incomplete here.
class TComboBox : public TWinControl {
    PLAKORA_CLASS(TComboBox, TWinControl)
public:
    explicit TComboBox(TComponent *AOwner);
    ~TComboBox() override;
    TStrings *Items() const;
    void SetItems(TStrings *Value);
    int ItemIndex() const;
    void SetItemIndex(int Value);
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value);
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value) { FItemHeight = Value; }
    void Clear();
    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;

protected:
    String GetText() const override;
    void TextChanged(const String &Value) override;

private:
    class TComboStrings;
    std::unique_ptr<TComboStrings> FItems;
    TComboBoxStyle FStyle = csDropDown;
    int FDropDownCount = 8;
    bool FSorted = false;
    int FMaxLength = 0;
    int FItemHeight = 13;
};

class TScrollBar : public TWinControl {
    PLAKORA_CLASS(TScrollBar, TWinControl)
public:
    explicit TScrollBar(TComponent *AOwner);
    TScrollBarKind Kind() const { return FKind; }
    void SetKind(TScrollBarKind Value);
    int Min() const { return FMin; }
    // SetMin, SetMax and SetPosition all go through SetParams, so the range check and the clamping
    // apply to each: SetMin(150) with Max 100 asks for the range 150 to 100.
    void SetMin(int Value) { SetParams(FPosition, Value, FMax); }
    int Max() const { return FMax; }
    void SetMax(int Value) { SetParams(FPosition, FMin, Value); }
    int Position() const { return FPosition; }
    void SetPosition(int Value) { SetParams(Value, FMin, FMax); }
    // EInvalidOperation when AMax < AMin; the position is kept within the range.
    void SetParams(int APosition, int AMin, int AMax);
    int SmallChange() const { return FSmallChange; }
    void SetSmallChange(int Value);
    int LargeChange() const { return FLargeChange; }
    void SetLargeChange(int Value);
    int PageSize() const { return FPageSize; }
    void SetPageSize(int Value);
    TNotifyEvent OnChange;

private:
    void ApplyRange();
    TScrollBarKind FKind = sbHorizontal;
    // The default range is 0 to 100, with the position at 0.
    int FMin = 0, FMax = 100, FPosition = 0;
    int FSmallChange = 1, FLargeChange = 1, FPageSize = 0;
};
