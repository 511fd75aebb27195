/*
 * Lays out, draws and hit-tests a row of trapezoid tabs, one per line of the Tabs string list.
 * TabRect finds a tab's place by adding up measured text widths from StartMargin, overlapping
 * neighbours by the slant, and both ItemAtPos and PaintQt rely on it, so clicks and drawing agree.
 * A click or a code change goes through SetTabIndex, which lets OnChange veto the change, then
 * repaints and raises Click. Changes to Tabs call TabsChanged to keep TabIndex in range, and
 * Loaded clamps it once streaming ends.
 */
#include "Tabs.h"

#include "ControlsHost.h"
#include "ControlsPaint.h"

#include <QFontMetrics>
#include <QPolygon>

namespace {

// The slanted side of a tab, and the room around its text.
constexpr int Slant = 5;
// Each tab is its text width plus 14 pixels: room for both slants and 2 pixels of space on each
// side.
constexpr int TextRoom = 2 * Slant + 4;

} // namespace

PLAKORA_PUBLISH(TTabSet, P)
{
    PublishControlProps(P, ppAlign | ppAnchors | ppDrag | ppEnabled | ppFont | ppParentFont | ppHints | ppPopupMenu |
                               ppVisible | ppClick | ppTab);
    P.Color("BackgroundColor", &TTabSet::BackgroundColor, &TTabSet::SetBackgroundColor, clBtnFace);
    P.Boolean("DitherBackground", &TTabSet::DitherBackground, &TTabSet::SetDitherBackground, true);
    P.Integer("EndMargin", &TTabSet::EndMargin, &TTabSet::SetEndMargin, 0);
    P.Color("SelectedColor", &TTabSet::SelectedColor, &TTabSet::SetSelectedColor, clBtnFace);
    P.Integer("StartMargin", &TTabSet::StartMargin, &TTabSet::SetStartMargin, 5);
    P.Integer("TabIndex", &TTabSet::TabIndex, &TTabSet::SetTabIndex, -1);
    P.Object("Tabs", &TTabSet::Tabs, &TTabSet::SetTabs);
    P.Color("UnselectedColor", &TTabSet::UnselectedColor, &TTabSet::SetUnselectedColor, clWindow);
    P.Event("OnChange", &TTabSet::OnChange, &TTabSet::OnChange);
}

TTabSet::TTabSet(TComponent *AOwner) : TCustomControl(AOwner), FTabs(std::make_unique<TStringList>())
{
    FControlStyle = TControlStyle{csCaptureMouse, csDoubleClicks, csOpaque};
    // Every change to the tab strings repaints and rechecks TabIndex.
    FTabs->OnChange = TNotifyEvent(this, [this](TObject *) { TabsChanged(); });
    SetBounds(0, 0, 185, 21);
}

TTabSet::~TTabSet()
{
    // Unhooks the handler before FTabs is destroyed with the other members, so no later change to
    // the list calls back into this object.
    FTabs->OnChange = nullptr;
}

void TTabSet::TabsChanged()
{
    // When the list shrinks below the selection, the last tab becomes selected, or -1 once the
    // list is empty. OnChange is not asked here.
    if (FTabIndex >= FTabs->Count() && !ComponentState().Contains(csLoading))
        FTabIndex = FTabs->Count() - 1;
    Invalidate();
}

void TTabSet::Loaded()
{
    inherited::Loaded();
    // The streamed index is clamped once the tabs are known: 7 with 3 tabs becomes 2, and with no
    // tabs any value becomes -1.
    FTabIndex = std::clamp(FTabIndex, -1, FTabs->Count() - 1);
}

void TTabSet::SetTabIndex(int Value)
{
    if (ComponentState().Contains(csLoading)) {
        FTabIndex = Value; // the tabs may come later in the stream
        return;
    }
    // An index out of range is ignored silently. -1 is allowed and deselects.
    if (Value < -1 || Value >= FTabs->Count() || Value == FTabIndex)
        return;
    bool Allow = true;
    // The handler may set Allow to false to keep the current tab.
    OnChange(this, Value, Allow);
    if (!Allow)
        return;
    FTabIndex = Value;
    Invalidate();
    Click();
}

void TTabSet::SetBackgroundColor(TColor Value)
{
    FBackgroundColor = Value;
    Invalidate();
}

void TTabSet::SetSelectedColor(TColor Value)
{
    FSelectedColor = Value;
    Invalidate();
}

void TTabSet::SetUnselectedColor(TColor Value)
{
    FUnselectedColor = Value;
    Invalidate();
}

void TTabSet::SetDitherBackground(bool Value)
{
    FDitherBackground = Value;
    Invalidate();
}

void TTabSet::SetStartMargin(int Value)
{
    // A negative margin is stored as 0.
    FStartMargin = std::max(Value, 0);
    Invalidate();
}

TRect TTabSet::TabRect(int Index) const
{
    if (Index < 0 || Index >= FTabs->Count())
        return {};
    // Widths come from the control's font, so they change with it.
    const QFontMetrics M(FontOf(this));
    int X = FStartMargin;
    for (int I = 0;; ++I) {
        // Each call walks from tab 0 and measures every text up to Index, so the cost grows with
        // the index.
        const int W = M.horizontalAdvance(QStr(FTabs->Get(I))) + TextRoom;
        if (I == Index)
            return Bounds(X, 0, W, Height());
        // With StartMargin 5 and text widths 20 and 30, tab 0 covers x 5 to 39 (width 34) and tab
        // 1 starts at 34 (width 44).
        X += W - Slant; // neighbours share a slant
    }
}

int TTabSet::ItemAtPos(int X, int Y) const
{
    // The selected tab lies on top of its neighbours.
    if (TabRect(FTabIndex).Contains({X, Y}))
        return FTabIndex;
    // With no selection, TabRect(-1) is empty and this loop decides. Where two tabs overlap, the
    // lower index wins.
    for (int I = 0; I < FTabs->Count(); ++I)
        if (TabRect(I).Contains({X, Y}))
            return I;
    return -1;
}

void TTabSet::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    inherited::MouseDown(Button, Shift, X, Y);
    // Only a left click outside design mode selects, and a click between tabs does nothing.
    if (Button == mbLeft && !ComponentState().Contains(csDesigning))
        if (const int I = ItemAtPos(X, Y); I >= 0)
            SetTabIndex(I);
}

// Background (dithered with the highlight colour), the line along the top, the unselected tabs,
// then the selected one over them, open to the line.
void TTabSet::PaintQt(QPainter &P)
{
    const TRect R = ClientRect();
    if (FDitherBackground)
        P.fillRect(R.Left, R.Top, R.Width(), R.Height(), CheckerBrush(FBackgroundColor));
    else
        FillRect(P, R, FBackgroundColor);
    // A one-pixel line along the top of the control, in the frame colour.
    FillRect(P, {R.Left, R.Top, R.Right, R.Top + 1}, clWindowFrame);
    P.setFont(FontOf(this));
    auto DrawTab = [&](int I, bool Selected) {
        const TRect T = TabRect(I);
        const int Bottom = T.Bottom - 1;
        // A trapezoid: wide at the top edge (y 0), narrowing by Slant on each side at the bottom.
        const QPolygon Shape({QPoint(T.Left, 0), QPoint(T.Left + Slant, Bottom), QPoint(T.Right - 1 - Slant, Bottom),
                              QPoint(T.Right - 1, 0)});
        P.setPen(ToQColor(clWindowFrame));
        P.setBrush(ToQColor(Selected ? FSelectedColor : FUnselectedColor));
        P.drawPolygon(Shape);
        // Repainting the top pixel row in the tab's colour breaks the line above, so the selected
        // tab looks open to it.
        if (Selected) // joined to the line above
            FillRect(P, {T.Left + 1, 0, T.Right - 1, 1}, FSelectedColor);
        P.setPen(ToQColor(Font()->Color()));
        // The text box is inset by Slant on each side, inside the straight part of the tab.
        DrawControlText(P, {T.Left + Slant, T.Top, T.Right - Slant, T.Bottom}, FTabs->Get(I), taCenter, true, false,
                        Enabled());
    };
    // Drawing from the last tab to the first leaves lower-indexed tabs on top where neighbours
    // overlap, and the selected tab is drawn after all of them.
    for (int I = FTabs->Count() - 1; I >= 0; --I)
        if (I != FTabIndex)
            DrawTab(I, false);
    if (FTabIndex >= 0 && FTabIndex < FTabs->Count())
        DrawTab(FTabIndex, true);
}
