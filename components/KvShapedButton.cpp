/*
 * Implements a custom-drawn button with a glyph, an optional dropdown menu, grouped down states,
 * auto-repeat, sounds and a flashing highlight. Each live button sits in a shared registry. One
 * ticker timer is created with the first button and freed with the last, and it calls
 * HighlightTick, which steps each button's flash countdown. Mouse messages move FState through
 * MouseEntered and MouseLeft, while presses and releases go through MouseDown, MouseUp and
 * ClickUp. ClickUp also sets the form's modal result, toggles grouped buttons and opens the
 * dropdown menu. Setters store the value and repaint, and group settings spread to buttons with
 * the same GroupIndex on the same parent.
 */
#include "KvShapedButton.h"

#include "KvDraw.h"

#include "platform/controls/Forms.h"
#include "platform/controls/MenusNoReplay.h"
#include "platform/controls/Mouse.h"

#include <algorithm>
#include <cctype>

namespace {

// Every live button, in creation order: what the highlight ticker walks.
std::vector<TKvShapedButton *> &Registry()
{
    static std::vector<TKvShapedButton *> List;
    return List;
}

// The ticker shared by all buttons: a 10 ms one-shot timer on the user-interface thread, armed
// again only once a tick's work is done. It lives while any button does.
bool AutomaticTicks = true;

class THighlightTicker {
public:
    THighlightTicker() : FTimer(nullptr)
    {
        FTimer.SetInterval(10);
        // A ticker created while automatic ticks are off starts stopped.
        FTimer.SetEnabled(AutomaticTicks);
        // The tick disables the timer before working and re-arms it afterwards, so a slow tick
        // never has another queued behind it. If automatic ticks are switched off during the tick,
        // the timer stays off.
        FTimer.SetOnTimer(TNotifyEvent(nullptr, [this](TObject *) {
            FTimer.SetEnabled(false);
            TKvShapedButton::HighlightTick();
            FTimer.SetEnabled(AutomaticTicks);
        }));
    }
    void SetRunning(bool Value) { FTimer.SetEnabled(Value); }

private:
    TTimer FTimer;
};

std::unique_ptr<THighlightTicker> &Ticker()
{
    static std::unique_ptr<THighlightTicker> T;
    return T;
}

} // namespace

PLAKORA_PUBLISH(TKvShapedButton, P)
{
    P.Enum("Alignment", &TKvShapedButton::Alignment, &TKvShapedButton::SetAlignment, taCenter);
    P.Boolean("AllowAllUp", &TKvShapedButton::AllowAllUp, &TKvShapedButton::SetAllowAllUp, false);
    P.Boolean("Cancel", &TKvShapedButton::Cancel, &TKvShapedButton::SetCancel, false);
    // Declared with the default clWindow while the button starts as clBtnFace, so it is always stored.
    PublishControlProps(P, ppColor, TControlDefaults{clWindow, true, false});
    P.Integer("GroupIndex", &TKvShapedButton::GroupIndex, &TKvShapedButton::SetGroupIndex, 0);
    P.Boolean("Default", &TKvShapedButton::Default, &TKvShapedButton::SetDefault, false);
    P.Enum("DisplayMode", &TKvShapedButton::DisplayMode, &TKvShapedButton::SetDisplayMode, dmBoth);
    P.Boolean("Down", &TKvShapedButton::Down, &TKvShapedButton::SetDown, false);
    PublishControlProps(P, ppDrag);
    P.Boolean("DropdownArrow", &TKvShapedButton::DropdownArrow, &TKvShapedButton::SetDropdownArrow, true);
    P.Boolean("DropdownCombo", &TKvShapedButton::DropdownCombo, &TKvShapedButton::SetDropdownCombo, false);
    P.Component("DropdownMenu", &TKvShapedButton::DropdownMenu, &TKvShapedButton::SetDropdownMenu);
    PublishControlProps(P, ppCaption | ppEnabled);
    P.Boolean("Flat", &TKvShapedButton::Flat, &TKvShapedButton::SetFlat, true);
    PublishControlProps(P, ppFont);
    P.Object("Glyph", &TKvShapedButton::Glyph, &TKvShapedButton::SetGlyph);
    P.Integer("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext, 0);
    P.Integer("ImageIndex", &TKvShapedButton::ImageIndex, &TKvShapedButton::SetImageIndex, -1);
    P.Component("Images", &TKvShapedButton::Images, &TKvShapedButton::SetImages);
    P.Enum("Layout", &TKvShapedButton::Layout, &TKvShapedButton::SetLayout, blGlyphLeft);
    P.Integer("Margin", &TKvShapedButton::Margin, &TKvShapedButton::SetMargin, -1);
    P.Integer("ModalResult", &TKvShapedButton::ModalResult, &TKvShapedButton::SetModalResult, 0);
    P.Boolean("Border", &TKvShapedButton::Border, &TKvShapedButton::SetBorder, false);
    P.Integer("NumGlyphs", &TKvShapedButton::NumGlyphs, &TKvShapedButton::SetNumGlyphs, 1);
    P.Boolean("OldDisabledStyle", &TKvShapedButton::OldDisabledStyle, &TKvShapedButton::SetOldDisabledStyle, false);
    P.Boolean("Transparent", &TKvShapedButton::Transparent, &TKvShapedButton::SetTransparent, true);
    PublishControlProps(P, ppParentFont | ppParentColor | ppHints, TControlDefaults{clWindow, true, false});
    P.Boolean("Repeating", &TKvShapedButton::Repeating, &TKvShapedButton::SetRepeating, false);
    P.Integer("RepeatDelay", &TKvShapedButton::RepeatDelay, &TKvShapedButton::SetRepeatDelay, 400);
    P.Integer("RepeatInterval", &TKvShapedButton::RepeatInterval, &TKvShapedButton::SetRepeatInterval, 100);
    P.Component("HighlightWave", &TKvShapedButton::HighlightWave, &TKvShapedButton::SetHighlightSound);
    P.Component("PulseWave", &TKvShapedButton::PulseWave, &TKvShapedButton::SetPulseSound);
    P.Component("SelectWave", &TKvShapedButton::SelectWave, &TKvShapedButton::SetSelectSound);
    P.Boolean("EnableSounds", &TKvShapedButton::EnableSounds, &TKvShapedButton::SetEnableSounds, true);
    P.Boolean("ShowBorderWhenInactive", &TKvShapedButton::ShowBorderWhenInactive,
              &TKvShapedButton::SetShowBorderWhenInactive, false);
    P.Color("HotTrackColor", &TKvShapedButton::HotTrackColor, &TKvShapedButton::SetHotTrackColor, clHighlight);
    P.Color("CloudColor", &TKvShapedButton::CloudColor, &TKvShapedButton::SetCloudColor, 0x00FFFF);
    P.Enum("CloudType", &TKvShapedButton::CloudType, &TKvShapedButton::SetCloudType, ctLarge);
    P.Boolean("Flashing", &TKvShapedButton::Flashing, &TKvShapedButton::SetFlashing, true);
    P.Integer("FlashedDelay", &TKvShapedButton::FlashedDelay, &TKvShapedButton::SetFlashedDelay, 6);
    P.Integer("FlashingDelay", &TKvShapedButton::FlashingDelay, &TKvShapedButton::SetFlashingDelay, 6);
    P.Integer("UnFlashedDelay", &TKvShapedButton::UnFlashedDelay, &TKvShapedButton::SetUnFlashedDelay, 300);
    P.Integer("Spacing", &TKvShapedButton::Spacing, &TKvShapedButton::SetSpacing, 4);
    PublishControlProps(P, ppVisible);
    P.Boolean("WordWrap", &TKvShapedButton::WordWrap, &TKvShapedButton::SetWordWrap, false);
    P.Integer("ReliefSize", &TKvShapedButton::ReliefSize, &TKvShapedButton::SetReliefSize, 2);
    PublishControlProps(P, ppClick | ppDblClick | ppMouse);
    P.Event("OnMouseEnter", &TControl::OnMouseEnter, &TControl::OnMouseEnter);
    P.Event("OnMouseExit", &TKvShapedButton::OnMouseExit, &TKvShapedButton::OnMouseExit);
}

TKvShapedButton::TKvShapedButton(TComponent *AOwner) : TCustomControl(AOwner), FGlyph(std::make_unique<TButtonGlyph>())
{
    // Keeps the current position and gives the button a default size of 23 by 22.
    SetBounds(Left(), Top(), 23, 22);
    FControlStyle += csCaptureMouse;
    FControlStyle += csDoubleClicks;
    FControlStyle += csOpaque;
    FControlStyle -= csSetCaption;
    SetColor(clBtnFace);
    FGlyph->OnChange = TNotifyEvent(this, [this](TObject *S) { GlyphChanged(S); });
    SetParentFont(true);
    // Joins the registry; the first button alive creates the shared ticker.
    Registry().push_back(this);
    if (!Ticker())
        Ticker() = std::make_unique<THighlightTicker>();
}

TKvShapedButton::~TKvShapedButton()
{
    std::erase(Registry(), this);
    // The last button frees the ticker, and the next button created builds a new one.
    if (Registry().empty())
        Ticker().reset();
    FRepeatTimer.reset();
    FGlyph.reset();
}

void TKvShapedButton::SetAutomaticTicks(bool Value)
{
    // Stored globally, so a ticker created later starts in the same mode. While it is off,
    // highlight steps happen only when HighlightTick is called directly.
    AutomaticTicks = Value;
    if (Ticker())
        Ticker()->SetRunning(Value);
}

int TKvShapedButton::LiveButtonCount()
{
    return int(Registry().size());
}

void TKvShapedButton::HighlightTick()
{
    // A copy: a button's repaint or sound may create or free buttons.
    const std::vector<TKvShapedButton *> Buttons = Registry();
    for (TKvShapedButton *B : Buttons)
        if (std::find(Registry().begin(), Registry().end(), B) != Registry().end())
            B->UpdateHighlighted();
}

void TKvShapedButton::Loaded()
{
    TCustomControl::Loaded();
    // Builds the glyph's state image once streamed properties are in place, using the disabled
    // image for a disabled button.
    FGlyph->BuildStateImage(Enabled() ? bsUp : bsDisabled, FReliefSize, ComponentState().Contains(csDesigning));
}

void TKvShapedButton::Notification(TComponent *AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // Each vanishing reference is cleared through its setter, so the setter's notification
    // bookkeeping and repaint still run.
    if (AComponent == FDropdownMenu)
        SetDropdownMenu(nullptr);
    if (AComponent == Images())
        SetImages(nullptr);
    if (AComponent == FHighlightSound)
        SetHighlightSound(nullptr);
    if (AComponent == FPulseSound)
        SetPulseSound(nullptr);
    if (AComponent == FSelectSound)
        SetSelectSound(nullptr);
}

// ---- property setters -----------------------------------------------------------------------------

#define KV_REPAINT_SETTER(Name, Type, Field) \
    void TKvShapedButton::Set##Name(Type Value) \
    {                                         \
        if (Value != Field) {                 \
            Field = Value;                    \
            Invalidate();                     \
        }                                     \
    }

// Each generated setter compares first, so assigning an unchanged value causes no repaint.
KV_REPAINT_SETTER(Flat, bool, FFlat)
KV_REPAINT_SETTER(Layout, TButtonLayout, FLayout)
KV_REPAINT_SETTER(Border, bool, FBorder)
KV_REPAINT_SETTER(Transparent, bool, FTransparent)
KV_REPAINT_SETTER(Spacing, int, FSpacing)
KV_REPAINT_SETTER(WordWrap, bool, FWordWrap)
KV_REPAINT_SETTER(Alignment, TAlignment, FAlignment)
KV_REPAINT_SETTER(DropdownArrow, bool, FDropdownArrow)
KV_REPAINT_SETTER(DisplayMode, TButtonDisplayMode, FDisplayMode)
KV_REPAINT_SETTER(CloudType, TKvCloudType, FCloudType)
KV_REPAINT_SETTER(CloudColor, TColor, FCloudColor)
KV_REPAINT_SETTER(HotTrackColor, TColor, FHotTrackColor)

void TKvShapedButton::SetMargin(int Value)
{
    // Values below -1 are ignored rather than clamped; for example, SetMargin(-5) keeps the old
    // margin.
    if (Value < -1 || Value == FMargin)
        return;
    FMargin = Value;
    Invalidate();
}

void TKvShapedButton::SetOldDisabledStyle(bool Value)
{
    if (Value == FOldDisabledStyle)
        return;
    FOldDisabledStyle = Value;
    FGlyph->SetOldDisabledStyle(Value);
    FGlyph->Invalidate();
    Invalidate();
}

void TKvShapedButton::SetGroupIndex(int Value)
{
    if (Value == FGroupIndex)
        return;
    FGroupIndex = Value;
    // UpdateExclusive copies AllowAllUp to the group's other buttons and raises any of them that
    // is down while this one is down.
    UpdateExclusive();
}

void TKvShapedButton::SetAllowAllUp(bool Value)
{
    if (Value == FAllowAllUp)
        return;
    FAllowAllUp = Value;
    UpdateExclusive();
}

void TKvShapedButton::SetDropdownMenu(TPopupMenu *Value)
{
    if (Value == FDropdownMenu)
        return;
    if (FDropdownMenu)
        FDropdownMenu->RemoveFreeNotification(this);
    FDropdownMenu = Value;
    // FUsesDropdown follows whether a menu is assigned; press handling and PointInButton depend on
    // it.
    FUsesDropdown = Value != nullptr;
    if (Value)
        Value->FreeNotification(this);
    // The menu change is visible only when the arrow is drawn.
    if (FDropdownArrow)
        Invalidate();
}

void TKvShapedButton::SetDropdownCombo(bool Value)
{
    if (Value == FDropdownCombo)
        return;
    FDropdownCombo = Value;
    // While loading, the width stays as streamed. Otherwise turning the combo on widens the button
    // by ComboArrowWidth, and turning it off narrows it by the same amount, falling to 1 when the
    // button is no wider than the arrow.
    if (!ComponentState().Contains(csLoading)) {
        if (Value)
            SetWidth(Width() + ComboArrowWidth);
        else
            SetWidth(Width() > ComboArrowWidth ? Width() - ComboArrowWidth : 1);
    }
    Invalidate();
}

void TKvShapedButton::SetGlyph(TBitmap *Value)
{
    FGlyph->SetGlyph(Value);
    Invalidate();
}

void TKvShapedButton::SetNumGlyphs(short Value)
{
    if (Value == NumGlyphs())
        return;
    FGlyph->SetNumGlyphs(Value);
    Invalidate();
}

void TKvShapedButton::SetImages(TCustomImageList *Value)
{
    // Stops watching the old image list before the glyph replaces it, then watches the new one.
    if (Images())
        Images()->RemoveFreeNotification(this);
    FGlyph->SetImages(Value);
    if (Value)
        Value->FreeNotification(this);
    Invalidate();
}

void TKvShapedButton::SetImageIndex(int Value)
{
    if (Value == FImageIndex)
        return;
    FImageIndex = Value;
    FGlyph->SetImageIndex(Value);
}

void TKvShapedButton::SetReliefSize(int Value)
{
    // Clamped to 1..6: SetReliefSize(9) stores 6 and SetReliefSize(0) stores 1. The glyph's cached
    // images are then redrawn at the new relief.
    Value = std::clamp(Value, 1, 6);
    if (Value == FReliefSize)
        return;
    FReliefSize = Value;
    FGlyph->Invalidate();
    Invalidate();
}

void TKvShapedButton::SetSound(TKvCustomSound *&Slot, TKvCustomSound *Value)
{
    if (Value == Slot)
        return;
    TKvCustomSound *Old = Slot;
    Slot = Value;
    // The old sound keeps its free notification if another slot still holds it. For example, one
    // wave used for both highlight and pulse is still cleared from the highlight slot when it is
    // freed after the pulse slot was emptied.
    if (Old && Old != FHighlightSound && Old != FPulseSound && Old != FSelectSound)
        Old->RemoveFreeNotification(this);
    // The sound may sit on another form: ask to hear of its removal either way.
    if (Value)
        Value->FreeNotification(this);
}

void TKvShapedButton::GlyphChanged(TObject *)
{
    Invalidate();
}

void TKvShapedButton::StateRepaint()
{
    Invalidate();
}

// ---- messages ------------------------------------------------------------------------------------------

void TKvShapedButton::Dispatch(TMessage &Message)
{
    switch (Message.Msg) {
    // Background erasing is swallowed; with csOpaque set, the paint covers the whole client area.
    case WM_ERASEBKGND: break;
    case WM_CANCELMODE: WMCancelMode(Message); break;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(Message); break;
    case CM_DIALOGKEY: CMDialogKey(Message); break;
    case CM_DIALOGCHAR: CMDialogChar(Message); break;
    case CM_SYSCOLORCHANGE: CMSysColorChange(Message); break;
    default: TCustomControl::Dispatch(Message); break;
    }
}

void TKvShapedButton::WMCancelMode(TMessage &Message)
{
    // A cancel stops auto-repeat and ends a press in progress before the message is passed on.
    FRepeatTimer.reset();
    if (FMouseIsDown) {
        FMouseIsDown = false;
        MouseLeft();
    }
    TCustomControl::Dispatch(Message);
}

void TKvShapedButton::WMLButtonDblClk(TMessage &Message)
{
    TCustomControl::Dispatch(Message);
    // The double-click event is raised only while the button is down.
    if (FDown)
        DblClick();
}

void TKvShapedButton::CMDialogKey(TMessage &Message)
{
    const bool Enter = Message.WParam == VK_RETURN && FDefault;
    const bool Escape = Message.WParam == VK_ESCAPE && FCancel;
    // The key data's shift bits (Alt in the context bit) must be clear.
    const bool NoShift = (Message.LParam & 0x20000000) == 0;
    if ((Enter || Escape) && NoShift && Parent() && Parent()->CanFocus() && Enabled() && Visible()) {
        Click();
        Message.Result = 1;
        return;
    }
    TCustomControl::Dispatch(Message);
}

void TKvShapedButton::CMDialogChar(TMessage &Message)
{
    // The key is the low byte of WParam, lowercased and compared with the caption's accelerator. A
    // glyph-only button does not answer it, since its caption is not shown.
    const char Key = char(std::tolower(int(uint8_t(Message.WParam))));
    const char Accel = CaptionAccelerator(Caption());
    if (Accel && Key == Accel && Parent() && Parent()->CanFocus() && Enabled() && Visible() &&
        FDisplayMode != dmGlyphOnly) {
        Click();
        return;
    }
    TCustomControl::Dispatch(Message);
}

void TKvShapedButton::EnabledChanged()
{
    if (!Enabled()) {
        // Disabling drops any hover and press state and sends WM_CANCELMODE, which also stops the
        // repeat timer.
        FState = bsDisabled;
        FMouseInControl = false;
        FMouseIsDown = false;
        Perform(WM_CANCELMODE);
    } else if (FState == bsDisabled) {
        // On re-enabling, a down button in a group returns to an exclusive state (hot if the mouse
        // is over it); any other button returns to up.
        FState = FDown && FGroupIndex != 0 ? (FMouseInControl ? bsExclusiveHot : bsExclusive) : bsUp;
    }
    Invalidate();
    TCustomControl::EnabledChanged();
}

void TKvShapedButton::FontChanged()
{
    TCustomControl::FontChanged();
    Invalidate();
}

void TKvShapedButton::TextChanged(const String &Value)
{
    TCustomControl::TextChanged(Value);
    Invalidate();
}

void TKvShapedButton::CMSysColorChange(TMessage &Message)
{
    TCustomControl::Dispatch(Message);
    FGlyph->Invalidate();
    FGlyph->BuildStateImage(FState, FReliefSize, ComponentState().Contains(csDesigning));
}

void TKvShapedButton::BoundsChanged()
{
    TCustomControl::BoundsChanged();
    // The cloud's work buffers follow the button's size.
    if (!FCloudImage.empty() && FCloudImage.size() != size_t(std::max(Width(), 0)) * size_t(std::max(Height(), 0)) * 4)
        ReleaseCloudBuffers();
}

void TKvShapedButton::ReleaseCloudBuffers()
{
    FCloudImage.clear();
    FCloudImage.shrink_to_fit();
    FCloudMask.clear();
    FCloudMask.shrink_to_fit();
}

// ---- hover ----------------------------------------------------------------------------------------------

void TKvShapedButton::CMMouseEnter(TMessage &Message)
{
    // The highlight sound plays at most once per visit, because FSoundPlayed is reset only when
    // the mouse leaves.
    if (Enabled() && !ComponentState().Contains(csDesigning) && !FSoundPlayed && FHighlightSound &&
        !FHighlightSound->Empty()) {
        FSoundPlayed = true;
        PlayHighlightSound();
    }
    MouseEntered();
    FMouseInControl = true;
    TCustomControl::CMMouseEnter(Message);
}

void TKvShapedButton::MouseEntered()
{
    if (!Enabled())
        return;
    FHighlighted = true;
    // Flashing waits eight ticker steps after each entry or press before its first phase change.
    FHighlightCountdown = 8;
    if (FState == bsExclusive)
        FState = bsExclusiveHot;
    // When the mouse was already inside, only the highlight restart and the exclusive-to-hot
    // change apply, and OnMouseEnter is not raised again.
    if (FMouseInControl)
        return;
    FMouseInControl = true;
    if (FState == bsHot && FMouseIsDown)
        FState = bsDownHot;
    if (FState == bsUp)
        FState = bsHot;
    if (FFlat || NumGlyphs() >= 7)
        Invalidate();
    OnMouseEnter(this);
}

void TKvShapedButton::CMMouseLeave(TMessage &Message)
{
    MouseLeft();
    FMouseInControl = false;
    TCustomControl::CMMouseLeave(Message);
    FSoundPlayed = false;
    // The cloud buffers are freed on every exit and are not kept between visits.
    ReleaseCloudBuffers();
}

void TKvShapedButton::MouseLeft()
{
    if (!Enabled())
        return;
    if (FState == bsExclusiveHot)
        FState = bsExclusive;
    // Three cases follow. If the mouse was not tracked inside, the button resets. While pressed,
    // it stays hot unless a click is running. Otherwise, a hot or down state returns to up, or to
    // exclusive for a down grouped button.
    if (!FMouseInControl) {
        FState = FDown && FGroupIndex != 0 ? bsExclusive : bsUp;
        Invalidate();
        FHighlighted = false;
        return;
    }
    if (FMouseIsDown) {
        if (!FInClick) {
            FState = bsHot;
            Invalidate();
        }
        return;
    }
    FMouseInControl = false;
    const TShapedButtonState Old = FState;
    if (Old == bsHot || (!FInClick && (Old == bsDown || Old == bsDownHot)))
        FState = FDown && FGroupIndex != 0 ? bsExclusive : bsUp;
    if (FFlat || NumGlyphs() >= 7 || (FState != Old && Old != bsHot))
        Invalidate();
    OnMouseExit(this);
}

void TKvShapedButton::UpdateTracking()
{
    if (!Enabled())
        return;
    // The tracking flag is set to the opposite of what is found, so MouseEntered or MouseLeft
    // takes its full path after a click instead of returning early.
    const TControl *Under = FindDragTarget(CursorPos(), true);
    if (Under == this) {
        FMouseInControl = false;
        MouseEntered();
    } else {
        FMouseInControl = true;
        MouseLeft();
    }
}

// ---- press and release ------------------------------------------------------------------------------------

bool TKvShapedButton::PointInButton(int X, int Y) const
{
    // On a combo button with a menu, the rightmost ComboArrowWidth pixels belong to the arrow and
    // are not part of the button.
    const int Arrow = FDropdownCombo && FUsesDropdown ? ComboArrowWidth : 0;
    return X >= 0 && X < ClientWidth() - Arrow && Y >= 0 && Y < ClientHeight();
}

void TKvShapedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (!Enabled()) {
        TCustomControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    if (Button != mbLeft) {
        MouseEntered();
        TCustomControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    try {
        FSoundPlayed = true;
        PlaySelectSound();
        MouseEntered();
        // A plain dropdown opens its menu on any press; a combo opens it only for presses on the
        // arrow strip.
        FMenuIsDown = FUsesDropdown && (!FDropdownCombo || X >= Width() - ComboArrowWidth);
        if (!FDown) {
            FState = FMouseInControl ? bsDownHot : bsDown;
            Invalidate();
        } else if (FAllowAllUp)
            Invalidate();
        if (!FMenuIsDown)
            FMouseIsDown = true;
        TCustomControl::MouseDown(Button, Shift, X, Y);
        if (FMenuIsDown)
            Click();
        else if (FRepeating) {
            // The repeat timer clicks from now on; the release does not click again.
            FControlState -= csClicked;
            Click();
            if (!FRepeatTimer)
                FRepeatTimer = std::make_unique<TTimer>(nullptr);
            FRepeatTimer->SetEnabled(false);
            // Both timer intervals are at least 1 ms. The first click comes after RepeatDelay, and
            // the handler then switches to RepeatInterval: with the defaults, 400 ms and then
            // every 100 ms.
            FRepeatTimer->SetInterval(unsigned(std::max(FRepeatDelay, 1)));
            FRepeatTimer->SetOnTimer(TNotifyEvent(this, [this](TObject *S) { RepeatTimerHandler(S); }));
            FRepeatTimer->SetEnabled(true);
        }
    } catch (...) {
        FMenuIsDown = false;
        throw;
    }
    FMenuIsDown = false;
}

void TKvShapedButton::RepeatTimerHandler(TObject *)
{
    FRepeatTimer->SetInterval(unsigned(std::max(FRepeatInterval, 1)));
    const TPoint P = ScreenToClient(CursorPos());
    // Repeating stops for good once the press ends or the cursor leaves the button; only a new
    // press restarts it.
    if (FRepeating && FMouseIsDown && PointInButton(P.X, P.Y))
        Click();
    else
        FRepeatTimer->SetEnabled(false);
}

void TKvShapedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Any release destroys the repeat timer, whichever button is released.
    FRepeatTimer.reset();
    if (Button == mbRight && Enabled()) {
        FMouseIsDown = false;
        MouseLeft();
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button == mbLeft && FMouseIsDown) {
        FMouseIsDown = false;
        // A repeating button never clicks on release. A release outside the button area only
        // leaves the pressed state.
        if (PointInButton(X, Y) && !FRepeating)
            ClickUp(true);
        else
            MouseLeft();
    }
}

void TKvShapedButton::Click()
{
    ClickUp(false);
}

void TKvShapedButton::ClickUp(bool FromMouseUp)
{
    // A repeating press that is not on the menu goes straight to the inherited click, skipping the
    // state changes, modal result, group toggle and menu handling.
    if (FRepeating && !FMenuIsDown) {
        InheritedClick();
        return;
    }
    FInClick = true;
    try {
        // Only clicks not coming from a mouse release toggle a grouped button's down state here.
        if (!FromMouseUp && FGroupIndex != 0)
            SetDown(!FDown);
        if (FState == bsUp || FState == bsHot) {
            FState = FMouseInControl ? bsDownHot : bsDown;
            Invalidate();
        }
        MouseLeft();
        // A plain button or a combo's body sets the parent form's modal result. A dropdown press
        // opens the menu instead.
        if (!FUsesDropdown || (FDropdownCombo && !FMenuIsDown)) {
            if (TCustomForm *Form = GetParentForm(this))
                Form->SetModalResult(FModalResult);
            if (!FromMouseUp)
                InheritedClick();
        } else {
            if (!FDropdownCombo && !FromMouseUp)
                InheritedClick();
            OpenDropdownMenu();
        }
    } catch (...) {
        // On an exception, the click flag and down state are undone before rethrowing, so the
        // button is not left looking pressed.
        FInClick = false;
        if (FState == bsDown || FState == bsDownHot)
            FState = bsUp;
        // If the click destroyed the button, repainting and tracking are skipped.
        if (!ComponentState().Contains(csDestroying))
            Invalidate();
        throw;
    }
    FInClick = false;
    if (FState == bsDown || FState == bsDownHot)
        FState = bsUp;
    if (!ComponentState().Contains(csDestroying)) {
        Invalidate();
        UpdateTracking();
    }
}

void TKvShapedButton::OpenDropdownMenu()
{
    TPopupMenu *Menu = FDropdownMenu;
    if (!Menu)
        return;
    // The menu takes the mouse: the release of the press that opened it is no click.
    FControlState -= csClicked;
    // The menu's own alignment is restored after the popup, including when Popup throws.
    const TPopupAlignment Saved = Menu->Alignment();
    Menu->SetAlignment(paLeft);
    // The menu opens at the button's bottom-left corner, in screen coordinates.
    const TPoint Origin = ClientToScreen({0, Height()});
    Menu->PopupComponent = this;
    // A press on this button that closes the menu is dropped rather than passed on, so it does
    // not open the menu again; other presses reach their windows.
    const TPoint TopLeft = ClientToScreen({0, 0});
    TPopupNoReplayScope NoReplay({TopLeft.X, TopLeft.Y, TopLeft.X + Width(), TopLeft.Y + Height()});
    try {
        Menu->Popup(Origin.X, Origin.Y);
    } catch (...) {
        Menu->SetAlignment(Saved);
        throw;
    }
    Menu->SetAlignment(Saved);
}

// ---- down and groups ----------------------------------------------------------------------------------

void TKvShapedButton::SetDown(bool Value)
{
    // An ungrouped button can never be down. A down button whose group disallows all-up cannot be
    // raised: with GroupIndex 1 and AllowAllUp false, SetDown(false) does nothing.
    if (FGroupIndex == 0)
        Value = false;
    if (Value == FDown || (FDown && !FAllowAllUp))
        return;
    FDown = Value;
    FState = !Enabled() ? bsDisabled : !FDown ? bsUp : FMouseInControl ? bsExclusiveHot : bsExclusive;
    Invalidate();
    if (FDown)
        UpdateExclusive();
}

void TKvShapedButton::UpdateExclusive()
{
    // Group members are looked for only among the same parent's controls.
    if (FGroupIndex == 0 || !Parent())
        return;
    for (int I = 0; I < Parent()->ControlCount(); ++I) {
        auto *Other = dynamic_cast<TKvShapedButton *>(Parent()->Controls(I));
        if (!Other || Other == this || Other->FGroupIndex != FGroupIndex)
            continue;
        if (FDown && Other->FDown) {
            Other->FDown = false;
            Other->FState = bsUp;
            Other->Invalidate();
        }
        // Every button of the group takes this button's AllowAllUp, so the whole group agrees on
        // it.
        Other->FAllowAllUp = FAllowAllUp;
    }
}

// ---- flashing and sounds -----------------------------------------------------------------------------------

void TKvShapedButton::UpdateHighlighted()
{
    if (!FFlashing)
        return;
    // Phases cycle 0 to 3, each waiting its countdown plus one stepping tick. Phase 0 uses
    // UnFlashedDelay, phase 2 uses FlashedDelay, and phases 1 and 3 use FlashingDelay. With the
    // defaults, one cycle is 301 + 7 + 7 + 7 = 322 ticks.
    if (FHighlightCountdown > 0) {
        --FHighlightCountdown;
        return;
    }
    if (!IsHotState(FState) || !FHighlighted)
        return;
    FFlashPhase = (FFlashPhase + 1) % 4;
    FHighlightCountdown = FFlashPhase == 0 ? FUnFlashedDelay : FFlashPhase == 2 ? FFlashedDelay : FFlashingDelay;
    if (FFlashPhase == 2) {
        // The pulse sound plays at phase 2 unless another sound has played since the last flash.
        // The flag is then cleared, so the next cycle can pulse.
        if (!FSoundPlayed)
            PlayPulseSound();
        FSoundPlayed = false;
    }
    Invalidate();
}

void TKvShapedButton::PlaySelectSound()
{
    // Each sound plays only when sounds are enabled and a sound component is assigned to that
    // slot.
    if (FEnableSounds && FSelectSound)
        FSelectSound->Play();
}

void TKvShapedButton::PlayPulseSound()
{
    if (FEnableSounds && FPulseSound)
        FPulseSound->Play();
}

void TKvShapedButton::PlayHighlightSound()
{
    if (FEnableSounds && FHighlightSound)
        FHighlightSound->Play();
}
