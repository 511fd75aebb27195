/*
 * Draws the frame cost chart: a white box with a header line giving the file's size and the
 * biggest frame's number and size in red, then one bar per frame scaled to the biggest, with frame
 * numbers underneath. SetCosts replaces the data and invalidates, so every repaint works only from
 * FCosts and FFileBytes.
 */
#include "FrameCostChart.h"

#include "platform/graphics/Canvas.h"

#include <algorithm>

namespace {

constexpr TColor BarColor = 0x00A06000;     // a dark teal blue (0x00BBGGRR)
constexpr TColor BiggestColor = 0x002020C0; // red
constexpr TColor AxisColor = 0x00808080;

String KiloBytes(int64_t Bytes)
{
    // Below 10240 bytes the count is exact; above, it is rounded to the nearest KB. For example,
    // 10239 shows as "10239 B", and 15872 as (15872+512)/1024 = "16 KB".
    return Bytes < 10240 ? IntToStr(Bytes) + " B" : IntToStr((Bytes + 512) / 1024) + " KB";
}

} // namespace

TFrameCostChart::TFrameCostChart(TComponent *AOwner) : TCustomControl(AOwner) {}

void TFrameCostChart::SetCosts(std::vector<TFrameCost> Costs, int64_t FileBytes)
{
    FCosts = std::move(Costs);
    FFileBytes = FileBytes;
    Invalidate();
}

void TFrameCostChart::Paint()
{
    TCanvas &C = *Canvas();
    const TRect All{0, 0, Width(), Height()};
    C.Brush()->SetColor(clWhite);
    C.Brush()->SetStyle(bsSolid);
    C.FillRect(All);
    C.Brush()->SetColor(AxisColor);
    C.FrameRect(All);
    C.Brush()->SetStyle(bsClear);
    C.Font()->SetColor(clBlack);
    const int TextH = C.TextHeight("0");
    // Before any costs arrive, placeholder text is shown. This also keeps PaintBars from taking
    // the maximum of an empty list.
    if (FCosts.empty()) {
        C.Font()->SetColor(AxisColor);
        C.TextOut(4, 3, "Bytes per frame");
        C.TextOut(4, 3 + TextH, "(shown after Create)");
        return;
    }
    // max_element yields the first of equal maxima, so a tie marks the lowest frame number.
    const auto Biggest = std::max_element(FCosts.begin(), FCosts.end(),
                                          [](const TFrameCost &A, const TFrameCost &B) { return A.Bytes < B.Bytes; });
    C.TextOut(4, 2, KiloBytes(FFileBytes) + " in all; ");
    C.Font()->SetColor(BiggestColor);
    // The red text continues at the pen position left by the previous TextOut. Frame numbers shown
    // to the user start at 1.
    C.TextOut(C.PenPos().X, 2, "frame " + IntToStr(int(Biggest - FCosts.begin()) + 1) + ": " + KiloBytes(Biggest->Bytes));
    PaintBars({4, 4 + TextH, Width() - 4, Height() - 3 - TextH});
}

void TFrameCostChart::PaintBars(const TRect &Area)
{
    TCanvas &C = *Canvas();
    const int N = int(FCosts.size());
    const auto Biggest = std::max_element(FCosts.begin(), FCosts.end(),
                                          [](const TFrameCost &A, const TFrameCost &B) { return A.Bytes < B.Bytes; });
    // At least 1, so frames that all cost 0 bytes divide safely.
    const int64_t Max = std::max<int64_t>(Biggest->Bytes, 1);
    // For a 200 px area, 20 frames give Slot 10 with a 1 px gap and 50 frames give Slot 4 with no
    // gap. With more frames than pixels, the slot stays 1 px and bars past the right edge are not
    // drawn.
    const int Slot = std::max(1, Area.Width() / N);
    const int Gap = Slot > 4 ? 1 : 0;
    for (int I = 0; I < N; ++I) {
        const int64_t Bytes = FCosts[size_t(I)].Bytes;
        // Each bar is at least 1 px high: 500 bytes against a maximum of 2000 in a 60 px area
        // gives 15 px.
        const int H = std::max(1, int(int64_t(Area.Height()) * Bytes / Max));
        const int X = Area.Left + I * Slot;
        if (X + Slot > Area.Right)
            break;
        C.Brush()->SetStyle(bsSolid);
        C.Brush()->SetColor(I == Biggest - FCosts.begin() ? BiggestColor : BarColor);
        C.FillRect({X + Gap, Area.Bottom - H, X + Slot - Gap, Area.Bottom});
    }
    C.Pen()->SetColor(AxisColor);
    C.MoveTo(Area.Left, Area.Bottom);
    C.LineTo(Area.Right, Area.Bottom);
    // Frame numbers under the bars, as many as fit.
    C.Brush()->SetStyle(bsClear);
    C.Font()->SetColor(clBlack);
    // This is the label step. With TextWidth("000") at 18 and Slot 10, the step is 20/10+1 = 3, so
    // frames 1, 4, 7 and so on are labelled.
    const int Every = std::max(1, (C.TextWidth("000") + 2) / Slot + 1);
    for (int I = 0; I < N; I += Every) {
        const String Label = IntToStr(I + 1);
        const int X = Area.Left + I * Slot + (Slot - C.TextWidth(Label)) / 2;
        // A label that would cross the right edge is skipped, and one wider than its slot is kept
        // from starting left of the area.
        if (X + C.TextWidth(Label) <= Area.Right)
            C.TextOut(std::max(X, Area.Left), Area.Bottom + 1, Label);
    }
}
