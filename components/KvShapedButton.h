// TKvShapedButton: a push, toggle and drop-down button drawn as a glyph and caption in relief,
// with a "cloud" (a radial colour gradient) while the mouse is over it that pulses on a fixed
// cycle when Flashing is on, sounds for select, highlight and pulse, exclusive groups, auto-repeat,
// a drop-down menu (whole button or an arrow part), drawing over its parent's image, accelerators
// and Default/Cancel keys.
//
// Flashing runs on one ticker shared by all buttons, every 10 ms on the user-interface thread's
// timer, so every button's hover and flash state is only ever touched on that thread.
#pragma once

#include "KvGlyph.h"
#include "KvWave.h"

#include "platform/controls/Controls.h"
#include "platform/controls/Menus.h"
#include "platform/graphics/Timer.h"

#include <memory>
#include <vector>

enum TButtonDisplayMode { dmBoth, dmGlyphOnly, dmTextOnly };
PLAKORA_ENUM_NAMES(TButtonDisplayMode, "dmBoth", "dmGlyphOnly", "dmTextOnly")

enum TKvCloudType { ctNone, ctSmall, ctLarge };
PLAKORA_ENUM_NAMES(TKvCloudType, "ctNone", "ctSmall", "ctLarge")

// Width of a combo button's arrow part.
constexpr int ComboArrowWidth = 11;

class TKvShapedButton : public TCustomControl {
    PLAKORA_CLASS(TKvShapedButton, TCustomControl)
public:
    explicit TKvShapedButton(TComponent *AOwner);
    ~TKvShapedButton() override;

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    bool Default() const { return FDefault; }
    void SetDefault(bool Value) { FDefault = Value; }
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    TButtonDisplayMode DisplayMode() const { return FDisplayMode; }
    void SetDisplayMode(TButtonDisplayMode Value);
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    bool DropdownArrow() const { return FDropdownArrow; }
    void SetDropdownArrow(bool Value);
    bool DropdownCombo() const { return FDropdownCombo; }
    void SetDropdownCombo(bool Value);
    TPopupMenu *DropdownMenu() const { return FDropdownMenu; }
    void SetDropdownMenu(TPopupMenu *Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    TBitmap *Glyph() const { return FGlyph->Glyph(); }
    void SetGlyph(TBitmap *Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    TCustomImageList *Images() const { return FGlyph->Images(); }
    void SetImages(TCustomImageList *Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    int Margin() const { return FMargin; }
    void SetMargin(int Value);
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    bool Border() const { return FBorder; }
    void SetBorder(bool Value);
    short NumGlyphs() const { return short(FGlyph->NumGlyphs()); }
    void SetNumGlyphs(short Value);
    bool OldDisabledStyle() const { return FOldDisabledStyle; }
    void SetOldDisabledStyle(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool Repeating() const { return FRepeating; }
    void SetRepeating(bool Value) { FRepeating = Value; }
    int RepeatDelay() const { return FRepeatDelay; }
    void SetRepeatDelay(int Value) { FRepeatDelay = Value; }
    int RepeatInterval() const { return FRepeatInterval; }
    void SetRepeatInterval(int Value) { FRepeatInterval = Value; }
    TKvCustomSound *HighlightWave() const { return FHighlightSound; }
    void SetHighlightSound(TKvCustomSound *Value) { SetSound(FHighlightSound, Value); }
    TKvCustomSound *PulseWave() const { return FPulseSound; }
    void SetPulseSound(TKvCustomSound *Value) { SetSound(FPulseSound, Value); }
    TKvCustomSound *SelectWave() const { return FSelectSound; }
    void SetSelectSound(TKvCustomSound *Value) { SetSound(FSelectSound, Value); }
    bool EnableSounds() const { return FEnableSounds; }
    void SetEnableSounds(bool Value) { FEnableSounds = Value; }
    bool ShowBorderWhenInactive() const { return FShowBorderWhenInactive; }
    void SetShowBorderWhenInactive(bool Value) { FShowBorderWhenInactive = Value; }
    TColor HotTrackColor() const { return FHotTrackColor; }
    void SetHotTrackColor(TColor Value);
    TColor CloudColor() const { return FCloudColor; }
    void SetCloudColor(TColor Value);
    TKvCloudType CloudType() const { return FCloudType; }
    void SetCloudType(TKvCloudType Value);
    bool Flashing() const { return FFlashing; }
    void SetFlashing(bool Value) { FFlashing = Value; }
    int FlashedDelay() const { return FFlashedDelay; }
    void SetFlashedDelay(int Value) { FFlashedDelay = Value < 10 ? 10 : Value; }
    int FlashingDelay() const { return FFlashingDelay; }
    void SetFlashingDelay(int Value) { FFlashingDelay = Value < 10 ? 10 : Value; }
    int UnFlashedDelay() const { return FUnFlashedDelay; }
    void SetUnFlashedDelay(int Value) { FUnFlashedDelay = Value < 10 ? 10 : Value; }
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    int ReliefSize() const { return FReliefSize; }
    void SetReliefSize(int Value);
    // Kept for compatibility: whether the source bitmap is released after an image is built.
    bool GetCallDormant() const { return FGlyph->CallDormant(); }
    void SetCallDormant(bool Value) { FGlyph->SetCallDormant(Value); }

    TNotifyEvent OnMouseExit;

    // What the tests and the ticker see of the hover and flash state.
    TShapedButtonState State() const { return FState; }
    int FlashPhase() const { return FFlashPhase; }
    int HighlightCountdown() const { return FHighlightCountdown; }
    bool MouseInControl() const { return FMouseInControl; }
    bool PointInButton(int X, int Y) const;
    TButtonGlyph &ButtonGlyph() { return *FGlyph; }

    // One tick of the shared highlight ticker for every live button (what the ticker runs every
    // 10 ms); tests call it to step the flashing.
    static void HighlightTick();
    // Whether the ticker runs by itself (on by default); off, only HighlightTick steps the flashing.
    static void SetAutomaticTicks(bool Value);
    static int LiveButtonCount();

    void Click() override;
    void Loaded() override;
    void Notification(TComponent *AComponent, TOperation Operation) override;

protected:
    void Paint() override;
    void Dispatch(TMessage &Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CMMouseEnter(TMessage &Message) override;
    void CMMouseLeave(TMessage &Message) override;
    void FontChanged() override;
    void TextChanged(const String &Value) override;
    void EnabledChanged() override;
    void BoundsChanged() override;

private:
    friend class TKvShapedButtonPainter;
    void SetSound(TKvCustomSound *&Slot, TKvCustomSound *Value);
    void ClickUp(bool FromMouseUp);
    void OpenDropdownMenu();
    void MouseEntered();
    void MouseLeft();
    void UpdateTracking();
    void UpdateExclusive();
    void UpdateHighlighted();
    void RepeatTimerHandler(TObject *Sender);
    void PlaySelectSound();
    void PlayPulseSound();
    void PlayHighlightSound();
    void GlyphChanged(TObject *Sender);
    void StateRepaint();
    void WMCancelMode(TMessage &Message);
    void WMLButtonDblClk(TMessage &Message);
    void CMDialogKey(TMessage &Message);
    void CMDialogChar(TMessage &Message);
    void CMSysColorChange(TMessage &Message);
    void ReleaseCloudBuffers();
    void InheritedClick() { TCustomControl::Click(); }

    std::unique_ptr<TButtonGlyph> FGlyph;
    TAlignment FAlignment = taCenter;
    bool FAllowAllUp = false;
    bool FCancel = false;
    bool FDefault = false;
    int FGroupIndex = 0;
    TButtonDisplayMode FDisplayMode = dmBoth;
    bool FDown = false;
    bool FDropdownArrow = true;
    bool FDropdownCombo = false;
    TPopupMenu *FDropdownMenu = nullptr;
    bool FFlat = true;
    int FImageIndex = -1;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    TModalResult FModalResult = mrNone;
    bool FBorder = false;
    bool FOldDisabledStyle = false;
    bool FTransparent = true;
    bool FRepeating = false;
    int FRepeatDelay = 400;
    int FRepeatInterval = 100;
    TKvCustomSound *FHighlightSound = nullptr;
    TKvCustomSound *FPulseSound = nullptr;
    TKvCustomSound *FSelectSound = nullptr;
    bool FEnableSounds = true;
    bool FShowBorderWhenInactive = false;
    TColor FHotTrackColor = clHighlight;
    TColor FCloudColor = 0x00FFFF;
    TKvCloudType FCloudType = ctLarge;
    bool FFlashing = true;
    int FFlashedDelay = 6;
    int FFlashingDelay = 6;
    int FUnFlashedDelay = 300;
    int FSpacing = 4;
    bool FWordWrap = false;
    int FReliefSize = 2;

    TShapedButtonState FState = bsUp;
    bool FMouseInControl = false;
    bool FMouseIsDown = false;
    bool FInClick = false;
    bool FMenuIsDown = false;
    bool FUsesDropdown = false;
    bool FHighlighted = false;
    bool FSoundPlayed = false;
    int FHighlightCountdown = 0;
    int FFlashPhase = 0;
    std::unique_ptr<TTimer> FRepeatTimer;
    // The cloud's work buffers: button and mask pixels of the button's size, held while hovered.
    std::vector<uint8_t> FCloudImage, FCloudMask;
};

// The gradient cloud: 51 ellipses from the background colour to the cloud colour in R, sized by
// the phase (0..3) and the cloud size.
void DrawGradientCloud(TCanvas &Canvas, const TRect &R, int Phase, bool Large, TColor Background, TColor Cloud);
