// THeader: sections with widths the user can drag.
#include "ExtCtrls.h"

#include "ControlsHost.h"
#include "ControlsPaint.h"
#include "platform/core/Filer.h"

namespace {

// This is the width of any section that has no stored entry in FWidths.
constexpr int DefaultSectionWidth = 50;
// Widths beyond this are refused from streams (no header is wider).
constexpr int MaxSectionWidth = 1 << 16;

} // namespace

PLAKORA_PUBLISH(THeader, P)
{
    PublishControlProps(P, ppAlign | ppAnchors | ppEnabled | ppFont | ppParentFont | ppHints | ppPopupMenu |
                               ppVisible | ppMouse);
    P.Boolean("AllowResize", &THeader::AllowResize, &THeader::SetAllowResize, true);
    P.Enum("BorderStyle", &THeader::BorderStyle, &THeader::SetBorderStyle, pbsSingle);
    P.Object("Sections", &THeader::Sections, &THeader::SetSections);
    P.Event("OnSized", &THeader::OnSized, &THeader::OnSized);
    P.Event("OnSizing", &THeader::OnSizing, &THeader::OnSizing);
}

THeader::THeader(TComponent *AOwner) : TCustomControl(AOwner), FSections(std::make_unique<TStringList>())
{
    FControlStyle = TControlStyle{csCaptureMouse, csDoubleClicks, csOpaque};
    // Any edit to the section texts repaints the header.
    FSections->OnChange = TNotifyEvent(this, [this](TObject *) { Invalidate(); });
    SetColor(clBtnFace);
    SetBounds(0, 0, 250, 25);
}

THeader::~THeader()
{
    // The handler is cleared here because the string list is destroyed after this body runs. It
    // then cannot call back into a header that is being destroyed.
    FSections->OnChange = nullptr;
}

int THeader::SectionWidth(int Index) const
{
    if (Index < 0 || Index >= FSections->Count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    // FWidths can be shorter than the section list; a section beyond its end reads as
    // DefaultSectionWidth.
    return size_t(Index) < FWidths.size() ? FWidths[size_t(Index)] : DefaultSectionWidth;
}

void THeader::SetSectionWidth(int Index, int Value)
{
    SectionWidth(Index); // checks the index
    // The list is padded with defaults, so the sections before Index keep the width of 50.
    if (FWidths.size() <= size_t(Index))
        FWidths.resize(size_t(Index) + 1, DefaultSectionWidth);
    // A drag left of the section's start gives a negative value, which is clamped to 0.
    FWidths[size_t(Index)] = std::clamp(Value, 0, MaxSectionWidth);
    Invalidate();
}

void THeader::SetBorderStyle(TPanelBorderStyle Value)
{
    FBorderStyle = Value;
    Invalidate();
}

int THeader::SectionLeft(int Index) const
{
    // Counting starts one pixel in when the single border is drawn. The cost grows with Index,
    // because every earlier width is summed.
    int X = FBorderStyle == pbsSingle ? 1 : 0;
    for (int I = 0; I < Index; ++I)
        X += SectionWidth(I);
    return X;
}

int THeader::DividerAt(int X) const
{
    for (int I = 0; I < FSections->Count(); ++I) {
        const int Right = SectionLeft(I) + SectionWidth(I);
        // Each divider has a hit zone 5 pixels wide around its right edge, and the first match
        // wins. For example, with a single border, section 0 runs from 1 to 51, so X from 49 to 53
        // hits divider 0.
        if (X >= Right - 2 && X <= Right + 2)
            return I;
    }
    return -1;
}

// The widths are written only as far as they differ from the default, as a list of integers.
void THeader::DefineProperties(TFiler &Filer)
{
    // Only the widths of existing sections are kept, then trailing defaults are dropped: {50, 80,
    // 50, 50} becomes {50, 80}. All defaults means the property is not written.
    std::vector<int> Widths(FWidths.begin(), FWidths.begin() + std::min<ptrdiff_t>(FWidths.size(), FSections->Count()));
    while (!Widths.empty() && Widths.back() == DefaultSectionWidth)
        Widths.pop_back();
    auto Read = [this](TReader &R) {
        FWidths.clear();
        R.ReadListBegin();
        while (!R.EndOfList()) {
            const int32_t W = R.ReadInteger();
            // Stored widths outside 0 to MaxSectionWidth, or more entries than MaxSectionWidth,
            // stop the read with EReadError.
            if (W < 0 || W > MaxSectionWidth)
                throw EReadError("Section width out of range");
            if (FWidths.size() >= size_t(MaxSectionWidth))
                throw EReadError("Too many section widths");
            FWidths.push_back(W);
        }
        R.ReadListEnd();
    };
    // Widths is captured by value, so the writer works from the trimmed copy and not from FWidths.
    auto Write = [Widths](TWriter &W) {
        W.WriteListBegin();
        for (int X : Widths)
            W.WriteInteger(X);
        W.WriteListEnd();
    };
    Filer.DefineProperty("Widths", Read, Write, !Widths.empty());
}

void THeader::PaintQt(QPainter &Painter)
{
    TRect R = ClientRect();
    FillRect(Painter, R, Color());
    if (FBorderStyle == pbsSingle)
        Frame3D(Painter, R, clWindowFrame, clWindowFrame, 1);
    Painter.setFont(FontOf(this));
    Painter.setPen(ToQColor(Font()->Color()));
    int X = R.Left;
    // The loop stops once X reaches the right edge; the last visible section is clipped to
    // R.Right.
    for (int I = 0; I < FSections->Count() && X < R.Right; ++I) {
        const TRect S{X, R.Top, std::min(X + SectionWidth(I), R.Right), R.Bottom};
        if (S.Width() > 0) {
            TRect Face = S;
            Frame3D(Painter, Face, clBtnHighlight, clBtnShadow, 1);
            DrawControlText(Painter, {Face.Left + 2, Face.Top, Face.Right - 2, Face.Bottom}, FSections->Get(I),
                            taLeftJustify, true, false, Enabled());
        }
        X = S.Right;
    }
}

void THeader::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    inherited::MouseDown(Button, Shift, X, Y);
    // FDragging becomes the section whose divider was pressed, or -1 when the press misses every
    // divider. A header in the designer never starts a drag.
    if (Button == mbLeft && FAllowResize && !ComponentState().Contains(csDesigning))
        FDragging = DividerAt(X);
}

void THeader::MouseMove(TShiftState Shift, int X, int Y)
{
    inherited::MouseMove(Shift, X, Y);
    if (FDragging >= 0) {
        // The width follows the pointer, measured from the section's left edge, and OnSizing fires
        // on every move.
        SetSectionWidth(FDragging, X - SectionLeft(FDragging));
        OnSizing(this, FDragging, SectionWidth(FDragging));
        return;
    }
    SetCursor(FAllowResize && DividerAt(X) >= 0 ? crHSplit : crDefault);
}

void THeader::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (FDragging >= 0 && Button == mbLeft) {
        const int Section = FDragging;
        // The drag ends before the final width is set, so later moves only update the cursor.
        FDragging = -1;
        SetSectionWidth(Section, X - SectionLeft(Section));
        OnSized(this, Section, SectionWidth(Section));
    }
    inherited::MouseUp(Button, Shift, X, Y);
}
