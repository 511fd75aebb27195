/*
 * Implements the panel, paint box, bevel and radio group controls. Each control publishes its
 * streamed properties and their defaults through PLAKORA_PUBLISH and paints with the shared
 * FillRect and Frame3D helpers. Setters store the value and invalidate, and those that change the
 * frame also realign so that children are laid out inside FrameWidth. TRadioGroup derives its
 * radio buttons from Items: a change to the string list rebuilds them, ItemIndex checks one, and a
 * click updates ItemIndex and fires Click. The FUpdating flag keeps the group's own SetChecked
 * calls from counting as clicks.
 */
#include "ExtCtrls.h"

#include "ControlsHost.h"
#include "ControlsPaint.h"

#include <QFontMetrics>

// ---- TPanel --------------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TPanel, P)
{
    PublishControlProps(P, ppAlign | ppAnchors | ppCaption | ppColor | ppDrag | ppEnabled | ppFont | ppParentColor |
                               ppParentFont | ppHints | ppPopupMenu | ppTab | ppVisible | ppClick | ppDblClick |
                               ppFocus | ppMouse | ppResize,
                        {clBtnFace, false});
    // The defaults given here match the field initialisers in the header.
    P.Enum("Alignment", &TPanel::Alignment, &TPanel::SetAlignment, taCenter);
    P.Enum("BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner, bvNone);
    P.Enum("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter, bvRaised);
    P.Integer("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth, 1);
    P.Integer("BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth, 0);
    P.Enum("BorderStyle", &TPanel::BorderStyle, &TPanel::SetBorderStyle, pbsNone);
}

TPanel::TPanel(TComponent *AOwner) : TCustomControl(AOwner)
{
    // Replaces the inherited style set outright, whereas TPaintBox and TBevel add to theirs.
    FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                  csDoubleClicks, csReplicatable};
    SetColor(clBtnFace);
    SetBounds(0, 0, 185, 41);
}

void TPanel::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    Invalidate();
}

void TPanel::SetBevelInner(TBevelCut Value)
{
    FBevelInner = Value;
    // Realign is needed because each bevel adds to FrameWidth, which AlignControls takes off the
    // client rect.
    Realign();
    Invalidate();
}

void TPanel::SetBevelOuter(TBevelCut Value)
{
    FBevelOuter = Value;
    Realign();
    Invalidate();
}

void TPanel::SetBevelWidth(int Value)
{
    // Kept at least 1, so 0 or -3 become 1.
    FBevelWidth = std::max(Value, 1);
    Realign();
    Invalidate();
}

void TPanel::SetBorderWidth(int Value)
{
    // Clamped at 0 from below.
    FBorderWidth = std::max(Value, 0);
    Realign();
    Invalidate();
}

void TPanel::SetBorderStyle(TPanelBorderStyle Value)
{
    FBorderStyle = Value;
    Realign();
    Invalidate();
}

// Adds the border width, one pixel for a single border, and BevelWidth for each bevel that is not
// bvNone. BorderWidth 2, pbsSingle, and raised outer and lowered inner bevels of width 3 give
// 2+1+3+3 = 9. A bvSpace bevel counts too, matching the blank band that PaintBevel leaves.
int TPanel::FrameWidth() const
{
    int W = FBorderWidth + (FBorderStyle == pbsSingle ? 1 : 0);
    if (FBevelOuter != bvNone)
        W += FBevelWidth;
    if (FBevelInner != bvNone)
        W += FBevelWidth;
    return W;
}

void TPanel::AlignControls(TControl *AControl, TRect &Rect)
{
    const int F = FrameWidth();
    // Moves every side in by the frame before the inherited alignment, so aligned children stay
    // inside the bevels.
    Rect = {Rect.Left + F, Rect.Top + F, Rect.Right - F, Rect.Bottom - F};
    inherited::AlignControls(AControl, Rect);
}

namespace {

// bvSpace draws nothing but still moves R in by Width, so the next layer starts inside it. Lowered
// passes the shadow colour first and the highlight second; raised passes them the other way round.
void PaintBevel(QPainter &P, TRect &R, TBevelCut Cut, int Width)
{
    if (Cut == bvNone)
        return;
    if (Cut == bvSpace) {
        R = {R.Left + Width, R.Top + Width, R.Right - Width, R.Bottom - Width};
        return;
    }
    const bool Lowered = Cut == bvLowered;
    Frame3D(P, R, Lowered ? clBtnShadow : clBtnHighlight, Lowered ? clBtnHighlight : clBtnShadow, Width);
}

} // namespace

void TPanel::PaintQt(QPainter &Painter)
{
    // Painted from the outside in: fill, single border, outer bevel, BorderWidth gap, inner bevel,
    // then the caption in what is left of R.
    TRect R = ClientRect();
    FillRect(Painter, R, Color());
    if (FBorderStyle == pbsSingle)
        Frame3D(Painter, R, clWindowFrame, clWindowFrame, 1);
    PaintBevel(Painter, R, FBevelOuter, FBevelWidth);
    R = {R.Left + FBorderWidth, R.Top + FBorderWidth, R.Right - FBorderWidth, R.Bottom - FBorderWidth};
    PaintBevel(Painter, R, FBevelInner, FBevelWidth);
    Painter.setFont(Widget()->font());
    // The text colour comes from the Font property, while the typeface comes from the widget's
    // font.
    Painter.setPen(ToQColor(Font()->Color()));
    DrawControlText(Painter, R, Caption(), FAlignment, true, false, Enabled());
    // The inherited painting runs last, after the panel's own drawing.
    TCustomControl::PaintQt(Painter);
}

// ---- TPaintBox -----------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TPaintBox, P)
{
    PublishControlProps(P, ppAlign | ppAnchors | ppColor | ppDrag | ppEnabled | ppFont | ppParentColor |
                               ppParentFont | ppHints | ppPopupMenu | ppVisible | ppClick | ppDblClick | ppMouse,
                        {clBtnFace});
    P.Event("OnPaint", &TPaintBox::OnPaint, &TPaintBox::OnPaint);
}

TPaintBox::TPaintBox(TComponent *AOwner) : TGraphicControl(AOwner)
{
    // Adds to the inherited style rather than replacing it.
    FControlStyle += csReplicatable;
    SetBounds(0, 0, 105, 105);
}

void TPaintBox::Paint()
{
    // Painting is left wholly to the OnPaint handler, which gets the box as its sender.
    OnPaint(this);
}

// ---- TBevel ----------------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TBevel, P)
{
    PublishControlProps(P, ppAlign | ppAnchors | ppHints | ppVisible,
                        {});
    P.Enum("Shape", &TBevel::Shape, &TBevel::SetShape, bsBox);
    P.Enum("Style", &TBevel::Style, &TBevel::SetStyle, bsLowered);
}

TBevel::TBevel(TComponent *AOwner) : TGraphicControl(AOwner)
{
    FControlStyle += csReplicatable;
    SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape Value)
{
    FShape = Value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value)
{
    FStyle = Value;
    Invalidate();
}

void TBevel::PaintQt(QPainter &Painter)
{
    // Lowered puts the shadow in C1 and the highlight in C2, and raised swaps them. Line shapes
    // draw C1 in the first pixel row or column and C2 in the second.
    const TColor C1 = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
    const TColor C2 = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
    const int W = Width(), H = Height();
    auto Line = [&](int X, int Y, int LW, int LH, TColor C) { FillRect(Painter, Bounds(X, Y, LW, LH), C); };
    switch (FShape) {
    case bsBox: {
        TRect R = ClientRect();
        Frame3D(Painter, R, C1, C2, 1);
        break;
    }
    case bsFrame: {
        // Two one-pixel frames one pixel apart: the inner rect at (1,1) in C2 first, then the
        // outer rect at the origin in C1 over it. On a 50x50 bevel the rects are 0,0-49,49 and
        // 1,1-50,50.
        TRect Outer = {0, 0, W - 1, H - 1}, Inner = {1, 1, W, H};
        Frame3D(Painter, Inner, C2, C2, 1);
        Frame3D(Painter, Outer, C1, C1, 1);
        break;
    }
    // Each line shape draws a two-pixel line along one edge through Bounds(X, Y, width, height).
    // On a 50-high bevel, bsBottomLine fills rows 48 and 49.
    case bsTopLine: Line(0, 0, W, 1, C1); Line(0, 1, W, 1, C2); break;
    case bsBottomLine: Line(0, H - 2, W, 1, C1); Line(0, H - 1, W, 1, C2); break;
    case bsLeftLine: Line(0, 0, 1, H, C1); Line(1, 0, 1, H, C2); break;
    case bsRightLine: Line(W - 2, 0, 1, H, C1); Line(W - 1, 0, 1, H, C2); break;
    case bsSpacer: break;
    }
}

// ---- TRadioGroup ----------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TRadioGroup, P)
{
    P.Integer("Columns", &TRadioGroup::Columns, &TRadioGroup::SetColumns, 1);
    P.Integer("ItemIndex", &TRadioGroup::ItemIndex, &TRadioGroup::SetItemIndex, -1);
    P.Object("Items", &TRadioGroup::Items, &TRadioGroup::SetItems);
}

TRadioGroup::TRadioGroup(TComponent *AOwner) : TGroupBox(AOwner), FItems(std::make_unique<TStringList>())
{
    // The group holds only the buttons it creates itself, not other controls.
    FControlStyle -= csAcceptsControls;
    // Any change to Items rebuilds the buttons.
    FItems->OnChange = TNotifyEvent(this, [this](TObject *) { UpdateButtons(); });
}

TRadioGroup::~TRadioGroup()
{
    // FItems outlives this destructor body, so its handler is cleared first to keep it from
    // calling back into a group being destroyed.
    FItems->OnChange = nullptr;
}

void TRadioGroup::SetItemIndex(int Value)
{
    // During loading the value is stored without checks because the buttons may not exist yet.
    // Loaded then calls UpdateButtons, which checks the matching button or resets an index that is
    // out of range to -1.
    if (ComponentState().Contains(csLoading)) {
        FItemIndex = Value;
        return;
    }
    // Values outside -1..count-1 become -1, so 5 with three buttons clears the selection. The
    // early return applies only when the index is unchanged and its button is already checked.
    Value = Value < -1 || Value >= int(FButtons.size()) ? -1 : Value;
    if (Value == FItemIndex && (Value < 0 || FButtons[size_t(Value)]->Checked()))
        return;
    FItemIndex = Value;
    // ButtonClick ignores any OnClick that SetChecked raises while this is set, so setting
    // ItemIndex from code does not fire Click.
    FUpdating = true;
    for (size_t I = 0; I < FButtons.size(); ++I)
        FButtons[I]->SetChecked(int(I) == Value);
    FUpdating = false;
}

void TRadioGroup::SetColumns(int Value)
{
    // Clamped to 1..16, so 0 becomes 1 and 20 becomes 16; this also keeps the divisions in
    // ArrangeButtons away from zero.
    FColumns = std::clamp(Value, 1, 16);
    ArrangeButtons();
}

void TRadioGroup::Loaded()
{
    inherited::Loaded();
    UpdateButtons();
}

void TRadioGroup::UpdateButtons()
{
    // Shrinks or grows the button list to the number of items, working from the end. The buttons
    // have no owner, so the group deletes them itself.
    while (int(FButtons.size()) > FItems->Count()) {
        delete FButtons.back();
        FButtons.pop_back();
    }
    while (int(FButtons.size()) < FItems->Count()) {
        auto *B = new TRadioButton(nullptr);
        B->OnClick = TNotifyEvent(this, [this](TObject *S) { ButtonClick(S); });
        // While the group is designed, the mouse over a button belongs to the group.
        B->WindowProc = [this, B, Own = B->WindowProc](TMessage &M) {
            if (!ComponentState().Contains(csDesigning) || M.Msg < WM_MOUSEMOVE || M.Msg > WM_MBUTTONDBLCLK)
                return Own(M);
            TMessage G = M;
            G.QtEvent = nullptr;
            // Moves the mouse position from the button's coordinates into the group's by adding
            // the button's Left and Top: a click at (3,4) on a button at (8,14) reaches the group
            // as (11,18).
            G.LParam = MakeLParam(LoWordSigned(M.LParam) + B->Left(), HiWordSigned(M.LParam) + B->Top());
            WindowProc(G);
            M.Result = G.Result;
        };
        B->SetParent(this);
        FButtons.push_back(B);
    }
    FUpdating = true;
    // Captions, enabled state and checks are refreshed for every button, not only new ones, since
    // any of the strings may have changed.
    for (size_t I = 0; I < FButtons.size(); ++I) {
        FButtons[I]->SetCaption(FItems->Get(int(I)));
        FButtons[I]->SetEnabled(Enabled());
        FButtons[I]->SetChecked(int(I) == FItemIndex);
    }
    FUpdating = false;
    // An index at or past the new count matched no button in the loop above, so it is reset to -1.
    if (FItemIndex >= int(FButtons.size()))
        FItemIndex = -1;
    ArrangeButtons();
}

// Buttons fill the columns top to bottom, evenly spaced below the caption.
void TRadioGroup::ArrangeButtons()
{
    if (FButtons.empty())
        return;
    // Rows is the ceiling of buttons over columns, and buttons fill column by column. Five buttons
    // in two columns give three rows, and button 3 lands in column 1, row 0.
    const int Rows = (int(FButtons.size()) + FColumns - 1) / FColumns;
    const int Top = 14, Bottom = 4;
    const int ColWidth = (Width() - 10) / FColumns;
    // Rows share the height left after a 14-pixel caption band and 4 pixels at the bottom, each at
    // least 1 pixel. Buttons are at most 17 high and centred in their row: at height 105 with 3
    // rows, each row is (105-18)/3 = 29 and the button sits 6 below the row's top.
    const int RowHeight = std::max((Height() - Top - Bottom) / Rows, 1);
    for (size_t I = 0; I < FButtons.size(); ++I) {
        const int Col = int(I) / Rows, Row = int(I) % Rows;
        const int H = std::min(RowHeight, 17);
        FButtons[I]->SetBounds(8 + Col * ColWidth, Top + Row * RowHeight + (RowHeight - H) / 2, ColWidth - 4, H);
    }
}

void TRadioGroup::ButtonClick(TObject *Sender)
{
    // Clicks are ignored during the group's own SetChecked loops. Only a click that leaves its
    // button checked sets ItemIndex and fires Click.
    if (FUpdating)
        return;
    for (size_t I = 0; I < FButtons.size(); ++I)
        if (FButtons[I] == Sender && FButtons[I]->Checked()) {
            FItemIndex = int(I);
            Click();
        }
}

void TRadioGroup::BoundsChanged()
{
    inherited::BoundsChanged();
    // The buttons are laid out again whenever the group's bounds change.
    ArrangeButtons();
}

void TRadioGroup::EnabledChanged()
{
    inherited::EnabledChanged();
    // Keeps each button's enabled state in step with the group's.
    for (TRadioButton *B : FButtons)
        B->SetEnabled(Enabled());
}
