/*
 * Paints classic bevelled edges and accelerator-marked captions on a TCanvas. DrawEdge draws up to
 * two one-pixel rings, outer then inner, each shrinking the rectangle before the optional face
 * fill. The caption functions all lay out through SplitCaption, which strips the '&' marks, wraps
 * at spaces when asked, and reports which line and column to underline. Given the same width, a
 * caption is therefore measured with the same line breaks it is drawn with.
 */
#include "KvDraw.h"

#include <cctype>

namespace {

// Top and left sides take the first colour, right and bottom the second. R then shrinks by one
// pixel on every side, so a second call draws its ring just inside the first.
void Sides(TCanvas &Canvas, TRect &R, TColor TopLeft, TColor BottomRight)
{
    Canvas.Pen()->SetStyle(psSolid);
    Canvas.Pen()->SetWidth(1);
    Canvas.Pen()->SetColor(TopLeft);
    Canvas.MoveTo(R.Left, R.Bottom - 1);
    Canvas.LineTo(R.Left, R.Top);
    Canvas.LineTo(R.Right - 1, R.Top);
    Canvas.Pen()->SetColor(BottomRight);
    Canvas.MoveTo(R.Right - 1, R.Top);
    Canvas.LineTo(R.Right - 1, R.Bottom - 1);
    Canvas.LineTo(R.Left - 1, R.Bottom - 1);
    R = {R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1};
}

} // namespace

void DrawEdge(TCanvas &Canvas, TRect R, unsigned Edge, unsigned Flags)
{
    const bool Soft = Flags & BF_SOFT;
    // For each ring, raised wins when both its raised and sunken bits are set, and BF_SOFT changes
    // only the top-left colour.
    if (Edge & BDR_RAISEDOUTER)
        Sides(Canvas, R, Soft ? clBtnHighlight : cl3DLight, cl3DDkShadow);
    else if (Edge & BDR_SUNKENOUTER)
        Sides(Canvas, R, Soft ? cl3DDkShadow : clBtnShadow, clBtnHighlight);
    if (Edge & BDR_RAISEDINNER)
        Sides(Canvas, R, Soft ? cl3DLight : clBtnHighlight, clBtnShadow);
    else if (Edge & BDR_SUNKENINNER)
        Sides(Canvas, R, Soft ? clBtnShadow : cl3DDkShadow, cl3DLight);
    // The fill covers only what the rings left. A 5x5 rectangle with both rings keeps a 1x1
    // middle, and a 3x3 keeps none.
    if ((Flags & BF_MIDDLE) && !R.IsEmpty()) {
        Canvas.Brush()->SetStyle(bsSolid);
        Canvas.Brush()->SetColor(clBtnFace);
        Canvas.FillRect(R);
    }
}

char CaptionAccelerator(const String &Caption)
{
    // "&&" is stepped over as a literal ampersand, and the first other "&x" gives x; a lone
    // trailing '&' gives 0. For example, "Save && &Exit" gives 'e'.
    for (size_t I = 0; I + 1 < Caption.size(); ++I)
        if (Caption[I] == '&') {
            if (Caption[I + 1] != '&')
                return char(std::tolower(static_cast<unsigned char>(Caption[I + 1])));
            ++I;
        }
    return 0;
}

TCaptionLines SplitCaption(TCanvas &Canvas, const String &Caption, int Width, bool WordWrap)
{
    // Remove the marks, remembering where the accelerator sits in the plain text.
    String Plain;
    int Accel = -1;
    // A single '&' is dropped and the character after it kept; "&&" keeps one '&'. Only the first
    // accelerator is remembered, and a trailing '&' stays as text. For example, "&File" becomes
    // "File" with Accel 0.
    for (size_t I = 0; I < Caption.size(); ++I) {
        if (Caption[I] == '&' && I + 1 < Caption.size()) {
            if (Caption[I + 1] != '&' && Accel < 0)
                Accel = int(Plain.size());
            ++I;
        }
        Plain += Caption[I];
    }
    TCaptionLines Out;
    // Accel is an offset into Plain, and each line is a substring starting at Start, so the
    // underline lands on the line whose range holds it, at the matching column.
    auto Place = [&](size_t Start, const String &Line) {
        if (Accel >= int(Start) && Accel < int(Start + Line.size())) {
            Out.UnderlineLine = int(Out.Lines.size());
            Out.UnderlineColumn = Accel - int(Start);
        }
        Out.Lines.push_back(Line);
    };
    if (!WordWrap) {
        Place(0, Plain);
        return Out;
    }
    size_t Start = 0;
    // Each line grows a word at a time up to the next space. Once the candidate is wider than
    // Width, the last fitting end is kept, but the first word is always taken even if too wide.
    // For example, if "ab cd" fits and "ab cd ef" does not, the line is "ab cd". Start then moves
    // past the spaces, so they belong to neither line and "ef" begins the next.
    while (Start < Plain.size()) {
        size_t End = Start;
        size_t Fit = String::npos;
        while (End <= Plain.size()) {
            const size_t Space = Plain.find(' ', End);
            const size_t WordEnd = Space == String::npos ? Plain.size() : Space;
            if (Canvas.TextWidth(Plain.substr(Start, WordEnd - Start)) > Width && Fit != String::npos)
                break;
            Fit = WordEnd;
            if (Space == String::npos)
                break;
            End = Space + 1;
        }
        Place(Start, Plain.substr(Start, Fit - Start));
        Start = Fit;
        while (Start < Plain.size() && Plain[Start] == ' ')
            ++Start;
    }
    // An empty caption never enters the loop; one empty line is still returned, so it measures as
    // one line high.
    if (Out.Lines.empty())
        Out.Lines.push_back(String());
    return Out;
}

TPoint MeasureCaption(TCanvas &Canvas, const String &Caption, int Width, bool WordWrap)
{
    const TCaptionLines L = SplitCaption(Canvas, Caption, Width, WordWrap);
    int W = 0;
    for (const String &Line : L.Lines)
        W = std::max(W, Canvas.TextWidth(Line));
    // The width is the widest line, and the height is the "Wg" line height times the number of
    // lines.
    return {W, Canvas.TextHeight("Wg") * int(L.Lines.size())};
}

void DrawCaptionText(TCanvas &Canvas, const TRect &R, const String &Caption, TAlignment Alignment, bool WordWrap)
{
    const TCaptionLines L = SplitCaption(Canvas, Caption, R.Width(), WordWrap);
    const int LineHeight = Canvas.TextHeight("Wg");
    // A single line is centred vertically. For example, R 20 high with 14-pixel lines starts at
    // R.Top + 3. Several lines start at the top.
    int Y = L.Lines.size() == 1 ? R.Top + (R.Height() - LineHeight) / 2 : R.Top;
    Canvas.Brush()->SetStyle(bsClear);
    for (size_t I = 0; I < L.Lines.size(); ++I, Y += LineHeight) {
        const String &Line = L.Lines[I];
        const int W = Canvas.TextWidth(Line);
        const int X = Alignment == taLeftJustify ? R.Left
                      : Alignment == taRightJustify ? R.Right - W
                                                    : R.Left + (R.Width() - W) / 2;
        Canvas.TextOut(X, Y, Line);
        if (int(I) == L.UnderlineLine) {
            // The underline runs from the width of the text before the accelerator to the width
            // including it, two pixels above the line's bottom.
            const int U0 = X + Canvas.TextWidth(Line.substr(0, size_t(L.UnderlineColumn)));
            const int U1 = X + Canvas.TextWidth(Line.substr(0, size_t(L.UnderlineColumn) + 1));
            Canvas.Pen()->SetStyle(psSolid);
            Canvas.Pen()->SetColor(Canvas.Font()->Color());
            Canvas.MoveTo(U0, Y + LineHeight - 2);
            Canvas.LineTo(U1, Y + LineHeight - 2);
        }
    }
}
