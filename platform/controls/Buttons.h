// Buttons with pictures: TBitBtn, a push button with a glyph and the standard kinds (OK, Cancel,
// Yes, No...), and TSpeedButton, a tool button that can stay down, alone or in a group.
//
// A glyph is a bitmap holding NumGlyphs images of one size side by side: up, disabled, down and
// stay-down. Pixels of the bitmap's bottom-left colour are transparent. Without a disabled image
// the up image is shown embossed in the shadow colours; without a down image the up one is used.
#pragma once

#include "platform/graphics/Bitmap.h"
#include "StdCtrls.h"

#include <memory>

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
PLAKORA_ENUM_NAMES(TButtonLayout, "blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom")

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
PLAKORA_ENUM_NAMES(TBitBtnKind, "bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose", "bkAbort",
                   "bkRetry", "bkIgnore", "bkAll")

enum TButtonStyle { bsAutoDetect, bsWin31, bsNew };
PLAKORA_ENUM_NAMES(TButtonStyle, "bsAutoDetect", "bsWin31", "bsNew")

// The look a glyph is drawn in (the image of that index when the glyph has one).
enum TGlyphLook { glUp, glDisabled, glDown, glExclusive };

// Where a glyph of GlyphSize and a caption of TextSize go inside Client. Margin is the distance
// from the edge on the glyph's side (-1 centres both); Spacing the gap between them (-1 spreads
// the space evenly).
struct TGlyphPlacement {
    TPoint Glyph;
    TRect Text;
};
TGlyphPlacement PlaceGlyphAndText(const TRect &Client, TPoint GlyphSize, TPoint TextSize, TButtonLayout Layout,
                                  int Margin, int Spacing);

// The caption, modal result and default/cancel roles of a standard kind.
struct TBitBtnKindInfo {
    const char *Caption;
    TModalResult ModalResult;
    bool Default;
    bool Cancel;
};
const TBitBtnKindInfo &BitBtnKindInfo(TBitBtnKind Kind);
// The standard glyph of a kind (an empty bitmap for bkCustom), one image of 18x18.
void StandardGlyph(TBitBtnKind Kind, TBitmap &Glyph);

class TBitBtn : public TButton {
    PLAKORA_CLASS(TBitBtn, TButton)
public:
    explicit TBitBtn(TComponent *AOwner);
    ~TBitBtn() override;
    // Choosing a kind gives the button that kind's glyph, caption, modal result and default or
    // cancel role. Giving it a glyph of its own makes it bkCustom again.
    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind Value);
    TBitmap *Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap *Value);
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    int Margin() const { return FMargin; }
    void SetMargin(int Value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    TButtonStyle Style() const { return FStyle; }
    void SetStyle(TButtonStyle Value);
    void SetModalResult(TModalResult Value);
    // bkClose closes the form; the other kinds act as a button.
    void Click() override;
    void Loaded() override;

protected:
    void PaintHandler(TMessage &Message) override;
    void TextChanged(const String &Value) override;

private:
    bool IsCustom() const { return FKind == bkCustom; }
    bool IsCaptionStored() const;
    bool IsModalResultStored() const;
    void GlyphChanged();

    std::unique_ptr<TBitmap> FGlyph;
    TBitBtnKind FKind = bkCustom;
    int FNumGlyphs = 1;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
    TButtonStyle FStyle = bsAutoDetect;
    bool FSettingKind = false;
    // While loading: whether the stream gave the caption and the modal result, which a kind read
    // after them must not overwrite.
    bool FCaptionRead = false;
    bool FModalResultRead = false;
};

class TSpeedButton : public TGraphicControl {
    PLAKORA_CLASS(TSpeedButton, TGraphicControl)
public:
    explicit TSpeedButton(TComponent *AOwner);
    ~TSpeedButton() override;
    TBitmap *Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap *Value) { FGlyph->Assign(Value); }
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int Value);
    // Buttons of one parent with the same non-zero GroupIndex form a group of which at most one
    // is down; with AllowAllUp the down one can be clicked up again.
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    // A flat button shows its frame only while the mouse is over it or it is down.
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    int Margin() const { return FMargin; }
    void SetMargin(int Value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    // Whether the mouse is over the button (what a flat button shows).
    bool MouseInControl() const { return FMouseInControl; }

protected:
    void PaintQt(QPainter &Painter) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void CMMouseEnter(TMessage &Message) override;
    void CMMouseLeave(TMessage &Message) override;
    void EnabledChanged() override;

private:
    // Lets the others of the group up (and shares AllowAllUp with them).
    void UpdateExclusive();

    std::unique_ptr<TBitmap> FGlyph;
    int FNumGlyphs = 1;
    int FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    bool FFlat = false;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
    bool FPressed = false;         // left button held down over the button
    bool FDragging = false;        // left button held down, started on the button
    bool FMouseInControl = false;
};
