// TBitBtn and TSpeedButton: their properties, states and classic faces.
#include "Buttons.h"

#include "ButtonsPaint.h"
#include "ControlsHost.h"
#include "ControlsPaint.h"
#include "Forms.h"

#include <QPushButton>

#include <algorithm>

namespace {

// A one-pixel dotted rectangle, the classic focus mark.
void DrawFocusRect(QPainter &P, const TRect &R)
{
    // The pattern {1, 1} draws one pixel and skips one; the width and height are one less because
    // Qt's outline of a w-wide rectangle covers w+1 pixels.
    QPen Pen(ToQColor(clBlack));
    Pen.setDashPattern({1, 1});
    P.setPen(Pen);
    P.setBrush(Qt::NoBrush);
    P.drawRect(R.Left, R.Top, R.Width() - 1, R.Height() - 1);
}

} // namespace

const TBitBtnKindInfo &BitBtnKindInfo(TBitBtnKind Kind)
{
    // Indexed by the kind's value: caption, modal result, whether the kind makes the button the
    // default one and whether the cancel one.
    static const TBitBtnKindInfo Table[] = {
        {"", mrNone, false, false},         {"OK", mrOk, true, false},        {"Cancel", mrCancel, false, true},
        {"&Help", mrNone, false, false},    {"&Yes", mrYes, true, false},     {"&No", mrNo, false, true},
        {"&Close", mrNone, false, false},   {"Abort", mrAbort, false, false}, {"&Retry", mrRetry, false, false},
        {"&Ignore", mrIgnore, false, false}, {"&All", mrAll, false, false},
    };
    // An out-of-range kind is clamped, so a negative value gives the custom entry and a value past
    // the end gives the last one.
    return Table[std::clamp(int(Kind), 0, int(std::size(Table)) - 1)];
}

// ---- TBitBtn ------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TBitBtn, P)
{
    // Caption and modal result are written only when they differ from what the kind would give,
    // and the glyph only for a custom button.
    P.String("Caption", &TBitBtn::Caption, &TBitBtn::SetCaption).Stored(&TBitBtn::IsCaptionStored);
    P.Integer("ModalResult", &TBitBtn::ModalResult, &TBitBtn::SetModalResult, mrNone)
        .NoDefault()
        .Stored(&TBitBtn::IsModalResultStored);
    P.Object("Glyph", &TBitBtn::Glyph, &TBitBtn::SetGlyph).Stored(&TBitBtn::IsCustom);
    P.Enum("Kind", &TBitBtn::Kind, &TBitBtn::SetKind, bkCustom);
    P.Enum("Layout", &TBitBtn::Layout, &TBitBtn::SetLayout, blGlyphLeft);
    P.Integer("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin, -1);
    P.Integer("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs, 1).Stored(&TBitBtn::IsCustom);
    P.Integer("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing, 4);
    P.Enum("Style", &TBitBtn::Style, &TBitBtn::SetStyle, bsAutoDetect);
}

TBitBtn::TBitBtn(TComponent *AOwner) : TButton(AOwner), FGlyph(std::make_unique<TBitmap>())
{
    // The glyph reports its changes back, so a glyph set from outside turns the kind into
    // bkCustom.
    FGlyph->OnChange = TNotifyEvent(this, [this](TObject *) { GlyphChanged(); });
}

TBitBtn::~TBitBtn()
{
    // The glyph outlives this body, so its handler is cleared first and a later change cannot call
    // back into the button.
    FGlyph->OnChange = nullptr;
}

bool TBitBtn::IsCaptionStored() const
{
    return Caption() != BitBtnKindInfo(FKind).Caption;
}

bool TBitBtn::IsModalResultStored() const
{
    return ModalResult() != BitBtnKindInfo(FKind).ModalResult;
}

void TBitBtn::SetKind(TBitBtnKind Value)
{
    if (Value == FKind)
        return;
    if (Value != bkCustom) {
        const TBitBtnKindInfo &Info = BitBtnKindInfo(Value);
        // During loading, values already read from the stream are kept and only the missing ones
        // come from the kind.
        const bool Loading = ComponentState().Contains(csLoading);
        // A stream holds the roles as they were; it only leaves out what equals the kind's.
        if (!Loading) {
            SetDefault(Info.Default);
            SetCancel(Info.Cancel);
        }
        if (!Loading || !FCaptionRead)
            SetCaption(Info.Caption);
        if (!Loading || !FModalResultRead)
            TButton::SetModalResult(Info.ModalResult);
        // FSettingKind stops GlyphChanged from resetting the kind to custom while the standard
        // glyph is loaded.
        FSettingKind = true;
        StandardGlyph(Value, *FGlyph);
        FNumGlyphs = 1;
        FSettingKind = false;
    }
    // For bkCustom only the kind is recorded; caption, roles and glyph stay as they are.
    FKind = Value;
    Invalidate();
}

void TBitBtn::SetGlyph(TBitmap *Value)
{
    FGlyph->Assign(Value);
}

void TBitBtn::GlyphChanged()
{
    if (!FSettingKind)
        FKind = bkCustom;
    Invalidate();
}

void TBitBtn::SetNumGlyphs(int Value)
{
    // The count is clamped to 1..4: 0 becomes 1 and 7 becomes 4.
    FNumGlyphs = std::clamp(Value, 1, 4);
    Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout Value)
{
    FLayout = Value;
    Invalidate();
}

void TBitBtn::SetMargin(int Value)
{
    // -1 is the lowest value kept; anything below it becomes -1.
    FMargin = std::max(Value, -1);
    Invalidate();
}

void TBitBtn::SetSpacing(int Value)
{
    FSpacing = std::max(Value, -1);
    Invalidate();
}

void TBitBtn::SetStyle(TButtonStyle Value)
{
    FStyle = Value;
    Invalidate();
}

void TBitBtn::SetModalResult(TModalResult Value)
{
    // Marks that the stream carried a modal result, which SetKind then leaves alone.
    if (ComponentState().Contains(csLoading))
        FModalResultRead = true;
    TButton::SetModalResult(Value);
}

void TBitBtn::TextChanged(const String &Value)
{
    if (ComponentState().Contains(csLoading))
        FCaptionRead = true;
    inherited::TextChanged(Value);
}

void TBitBtn::Loaded()
{
    inherited::Loaded();
    // The flags are cleared after loading, so a later SetKind replaces the caption and modal
    // result again.
    FCaptionRead = FModalResultRead = false;
}

void TBitBtn::Click()
{
    // A close button inside a form closes that form and runs only TControl's click, bypassing
    // TButton's own click handling.
    if (FKind == bkClose) {
        if (TCustomForm *F = GetParentForm(this)) {
            F->Close();
            TControl::Click();
            return;
        }
    }
    inherited::Click();
}

// The classic face: a black frame when focused or default, a raised edge (a flat shadow line when
// pressed), glyph and caption moved by a pixel while pressed, and the dotted focus mark.
void TBitBtn::PaintHandler(TMessage &)
{
    auto *B = static_cast<QPushButton *>(Widget());
    QPainter P(B);
    const bool Pressed = B->isDown();
    const bool Focused = B->hasFocus();
    TRect R = ClientRect();
    FillRect(P, R, clBtnFace);
    if (Focused || Default())
        Frame3D(P, R, clWindowFrame, clWindowFrame, 1);
    if (Pressed)
        Frame3D(P, R, clBtnShadow, clBtnShadow, 1);
    else {
        // The raised edge takes two pixels on each side, so the content is laid out inside it.
        DrawRaisedEdge(P, R);
        R = {R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2};
    }
    TGlyphContent C;
    C.Glyph = FGlyph.get();
    C.NumGlyphs = FNumGlyphs;
    C.Look = !Enabled() ? glDisabled : Pressed ? glDown : glUp;
    C.Caption = Caption();
    C.Font = FontOf(this);
    C.FontColor = Font()->Color();
    C.Layout = FLayout;
    C.Margin = FMargin;
    C.Spacing = FSpacing;
    C.Enabled = Enabled();
    // While the button is pressed, glyph and caption move one pixel.
    C.Offset = Pressed ? 1 : 0;
    DrawGlyphAndCaption(P, R, C);
    if (Focused)
        DrawFocusRect(P, {R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2});
}

// ---- TSpeedButton ---------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TSpeedButton, P)
{
    PublishControlProps(P, ppAlign | ppAnchors | ppCaption | ppEnabled | ppFont | ppParentFont | ppHints |
                               ppPopupMenu | ppVisible | ppClick | ppDblClick | ppMouse);
    P.Boolean("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp, false);
    P.Integer("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex, 0);
    P.Boolean("Down", &TSpeedButton::Down, &TSpeedButton::SetDown, false);
    P.Boolean("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat, false);
    P.Object("Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph);
    P.Enum("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout, blGlyphLeft);
    P.Integer("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin, -1);
    P.Integer("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs, 1);
    P.Integer("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing, 4);
}

TSpeedButton::TSpeedButton(TComponent *AOwner) : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>())
{
    // Capturing the mouse lets moves and the release arrive after the pointer has left the button.
    FControlStyle = TControlStyle{csCaptureMouse, csDoubleClicks};
    FGlyph->OnChange = TNotifyEvent(this, [this](TObject *) { Invalidate(); });
    SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton()
{
    FGlyph->OnChange = nullptr;
}

void TSpeedButton::SetNumGlyphs(int Value)
{
    FNumGlyphs = std::clamp(Value, 1, 4);
    Invalidate();
}

void TSpeedButton::SetGroupIndex(int Value)
{
    FGroupIndex = Value;
    UpdateExclusive();
}

// Only a grouped button can stay down; a down one goes up only when the group allows all up.
void TSpeedButton::SetDown(bool Value)
{
    // An ungrouped button never stays down.
    if (FGroupIndex == 0)
        Value = false;
    // Example: a down button whose group does not allow all up ignores SetDown(false); during
    // loading the streamed value is taken as it is.
    if (Value == FDown || (FDown && !FAllowAllUp && !ComponentState().Contains(csLoading)))
        return;
    FDown = Value;
    Invalidate();
    // Only a button going down pushes the others up.
    if (Value)
        UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool Value)
{
    FAllowAllUp = Value;
    UpdateExclusive();
}

void TSpeedButton::SetFlat(bool Value)
{
    FFlat = Value;
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout Value)
{
    FLayout = Value;
    Invalidate();
}

void TSpeedButton::SetMargin(int Value)
{
    FMargin = std::max(Value, -1);
    Invalidate();
}

void TSpeedButton::SetSpacing(int Value)
{
    FSpacing = std::max(Value, -1);
    Invalidate();
}

void TSpeedButton::UpdateExclusive()
{
    // The siblings are found through the parent, so an ungrouped or unparented button has nothing
    // to update.
    if (FGroupIndex == 0 || !Parent())
        return;
    for (int I = 0; I < Parent()->ControlCount(); ++I) {
        auto *Other = dynamic_cast<TSpeedButton *>(Parent()->Controls(I));
        if (!Other || Other == this || Other->FGroupIndex != FGroupIndex)
            continue;
        // FDown is written directly, so the group rule in SetDown does not stop the other button
        // from going up.
        if (FDown && Other->FDown) {
            Other->FDown = false;
            Other->Invalidate();
        }
        // AllowAllUp is copied to every button of the same group, so the whole group follows one
        // setting.
        Other->FAllowAllUp = FAllowAllUp;
    }
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    inherited::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled())
        return;
    FDragging = FPressed = true;
    Invalidate();
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y)
{
    inherited::MouseMove(Shift, X, Y);
    // Only a drag started by a left press on an enabled button is tracked.
    if (!FDragging)
        return;
    const bool Inside = ClientRect().Contains({X, Y});
    // The button repaints only when the pointer crosses its edge.
    if (Inside != FPressed) {
        FPressed = Inside;
        Invalidate();
    }
}

// Released over the button: a grouped button toggles (as far as the group allows), then clicks.
void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Only the release of the left button ends the drag.
    const bool WasDragging = FDragging && Button == mbLeft;
    if (WasDragging) {
        FDragging = FPressed = false;
        Invalidate();
        if (ClientRect().Contains({X, Y})) {
            // Toggling goes through SetDown, so a down button in a group that does not allow all
            // up stays down.
            if (FGroupIndex != 0)
                SetDown(!FDown);
            Click();
        }
    }
    inherited::MouseUp(Button, Shift, X, Y);
}

void TSpeedButton::CMMouseEnter(TMessage &Message)
{
    inherited::CMMouseEnter(Message);
    FMouseInControl = true;
    // Only flat buttons change their look when the mouse enters or leaves.
    if (FFlat && Enabled())
        Invalidate();
}

void TSpeedButton::CMMouseLeave(TMessage &Message)
{
    inherited::CMMouseLeave(Message);
    FMouseInControl = false;
    if (FFlat && Enabled())
        Invalidate();
}

void TSpeedButton::EnabledChanged()
{
    inherited::EnabledChanged();
    if (!Enabled())
        FDragging = FPressed = FMouseInControl = false;
    Invalidate();
}

// A raised face that sinks while pressed or down; a flat button draws a thin edge only under the
// mouse or when pressed, and a down button is filled with the classic light checker.
void TSpeedButton::PaintQt(QPainter &P)
{
    TRect R = ClientRect();
    const bool Sunken = FPressed || FDown;
    if (!FFlat)
        FillRect(P, R, clBtnFace);
    // The checker shows only while down and not pressed; a button being pressed shows the plain
    // face.
    if (FDown && !FPressed)
        P.fillRect(R.Left, R.Top, R.Width(), R.Height(), CheckerBrush(clBtnFace));
    if (FFlat) {
        if (Sunken)
            Frame3D(P, R, clBtnShadow, clBtnHighlight, 1);
        else if (FMouseInControl && Enabled())
            Frame3D(P, R, clBtnHighlight, clBtnShadow, 1);
    } else if (Sunken) {
        DrawSunkenEdge(P, R);
    } else {
        DrawRaisedEdge(P, R);
    }
    TGlyphContent C;
    C.Glyph = FGlyph.get();
    C.NumGlyphs = FNumGlyphs;
    // The look is chosen in this order: disabled, pressed, down, up.
    C.Look = !Enabled() ? glDisabled : FPressed ? glDown : FDown ? glExclusive : glUp;
    C.Caption = Caption();
    C.Font = FontOf(this);
    C.FontColor = Font()->Color();
    C.Layout = FLayout;
    C.Margin = FMargin;
    C.Spacing = FSpacing;
    C.Enabled = Enabled();
    C.Offset = Sunken ? 1 : 0;
    // The content is inset one pixel, inside the edge.
    DrawGlyphAndCaption(P, {R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1}, C);
}
