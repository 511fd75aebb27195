/*
 * Lays a TRVDocument out as positioned pieces. Format walks the items in order, starts a line
 * where an item asks for one, and hands each item to TLineBuilder. TLineBuilder places text word
 * by word, and pictures and rules left to right between the margins, wrapping when the next piece
 * would pass the right margin. A line's pieces get their vertical place only when the line is
 * finished: aligned to its bottom, and shifted when the paragraph is centred. Format also records
 * each item's line top so that check points map to Y positions, and JumpAt and JumpRects search
 * the finished pieces.
 */
#include "RVLayout.h"

#include "platform/graphics/Graphics.h"

#include <algorithm>
#include <string_view>

namespace {

// Splits Text into the pieces a line may break after: a run up to and including a run of
// delimiters.
std::vector<String> Words(const String &Text, const String &Delimiters)
{
    // With the delimiter " ", "ab  cd" gives "ab  " and "cd". Leading delimiters form a piece of
    // their own: " x" gives " " and "x".
    std::vector<String> Result;
    size_t Start = 0, I = 0;
    while (I < Text.size()) {
        while (I < Text.size() && Delimiters.find(Text[I]) == String::npos)
            ++I;
        while (I < Text.size() && Delimiters.find(Text[I]) != String::npos)
            ++I;
        Result.push_back(Text.substr(Start, I - Start));
        Start = I;
    }
    return Result;
}

String TrimBlanksRight(const String &S)
{
    // A string of blanks only trims to empty.
    size_t End = S.find_last_not_of(' ');
    return End == String::npos ? String() : S.substr(0, End + 1);
}

// Places pieces line by line.
class TLineBuilder {
public:
    // FRight is kept at least one pixel right of the left margin: Width 10 with margins 8 and 8
    // gives FRight 9, not 2.
    TLineBuilder(const TRVStyle &Style, TRVMetrics &Metrics, const TRVLayoutOptions &Options,
                 std::vector<TRVPiece> &Pieces)
        : FStyle(Style), FMetrics(Metrics), FPieces(Pieces),
          FLeft(Options.LeftMargin), FRight(std::max(Options.Width - Options.RightMargin, Options.LeftMargin + 1)),
          FDelimiters(Options.Delimiters), FX(FLeft)
    {
    }

    int LineTop() const { return FTop; }
    // A line holding no pieces but a minimum height still counts. An empty text item sets
    // FMinHeight, so it still produces a line of its style's height.
    bool LineEmpty() const { return FLineStart == FPieces.size() && FMinHeight == 0; }

    void NewLine(bool Centered)
    {
        if (!LineEmpty())
            FinishLine();
        FCentered = Centered;
    }

    void Text(const TRVItem &Item, size_t ItemNo)
    {
        const TRVTextStyle &Style = FStyle.TextStyle(Item.StyleNo);
        FMinHeight = std::max(FMinHeight, FMetrics.TextHeight(Style));
        for (const String &Word : Words(Item.Text, FDelimiters))
            PlaceWord(Word, Item, ItemNo, Style);
    }

    void Picture(const TRVItem &Item, size_t ItemNo, TGraphic *Graphic)
    {
        // A missing picture still yields a zero-size piece carrying its jump number.
        int W = Graphic ? std::max(Graphic->Width(), 0) : 0;
        int H = Graphic ? std::max(Graphic->Height(), 0) : 0;
        // Wraps only when the line already holds something, so a picture wider than the line sits
        // on a line of its own and sticks out.
        if (FX > FLeft && FX + W > FRight)
            FinishLine();
        FPieces.push_back({rvkHotSpot, ItemNo, {FX, 0, FX + W, H}, {}, 0, Item.JumpNo});
        FAtWrap = false;
        FX += W;
        FContentRight = FX;
    }

    void Rule(size_t ItemNo)
    {
        FPieces.push_back({rvkRule, ItemNo, {FLeft, 0, FRight, TRVLayout::RuleLineHeight}, {}, 0, -1});
        // Moving FX to the right margin and finishing the line keeps anything else off the rule's
        // line.
        FX = FRight;
        FContentRight = FX;
        FinishLine();
    }

    int Finish()
    {
        if (!LineEmpty())
            FinishLine();
        return FTop;
    }

private:
    void PlaceWord(const String &Word, const TRVItem &Item, size_t ItemNo, const TRVTextStyle &Style)
    {
        String Rest = Word;
        while (!Rest.empty()) {
            // The width test ignores trailing blanks, so "word " fits where "word" fits, even if
            // the blank passes the margin.
            if (FX > FLeft && FX + FMetrics.TextWidth(Style, TrimBlanksRight(Rest)) > FRight) {
                FinishLine();
                // FinishLine reset FMinHeight to 0, so the wrapped line gets this style's height
                // even if it ends up holding only blanks.
                FMinHeight = FMetrics.TextHeight(Style);
                FAtWrap = true;
            }
            // A blank-only word at the start of a wrapped line is dropped. At the start of a line
            // begun by a new paragraph, blanks are shown.
            if (FAtWrap && TrimBlanksRight(Rest).empty())
                return; // blanks at a wrapped line's start
            size_t Fit = FittingLength(Rest, Style);
            Append(Rest.substr(0, Fit), Item, ItemNo, Style);
            Rest.erase(0, Fit);
        }
    }

    // How much of Word fits from FX to the right margin: all of it when it does (trailing blanks
    // may stick out), else the longest part that does, at least one character on an empty line.
    size_t FittingLength(const String &Word, const TRVTextStyle &Style)
    {
        int Room = FRight - FX;
        if (FMetrics.TextWidth(Style, TrimBlanksRight(Word)) <= Room)
            return Word.size();
        // This binary search finds the longest prefix that fits. Low starts at 1, so at least one
        // character is always placed and the loop in PlaceWord always makes progress. With room 50
        // and 10-pixel characters, "abcdef" yields 5.
        size_t Low = 1, High = Word.size();
        while (Low < High) {
            size_t Mid = (Low + High + 1) / 2;
            if (FMetrics.TextWidth(Style, Word.substr(0, Mid)) <= Room)
                Low = Mid;
            else
                High = Mid - 1;
        }
        return Low;
    }

    // Adds Text to the line, extending the item's piece when it is the line's last one.
    void Append(const String &Text, const TRVItem &Item, size_t ItemNo, const TRVTextStyle &Style)
    {
        // Consecutive chunks of one item on the same line merge into one piece, whose width is
        // then measured over the whole text.
        bool Extend = FPieces.size() > FLineStart && FPieces.back().Kind == rvkText && FPieces.back().ItemNo == ItemNo;
        if (!Extend)
            FPieces.push_back({rvkText, ItemNo, {FX, 0, FX, FMetrics.TextHeight(Style)}, {}, Item.StyleNo, Item.JumpNo});
        TRVPiece &Piece = FPieces.back();
        Piece.Text += Text;
        FAtWrap = false;
        Piece.Rect.Right = Piece.Rect.Left + FMetrics.TextWidth(Style, Piece.Text);
        FX = Piece.Rect.Right;
        // FContentRight leaves out trailing blanks, so centring is based on the visible text.
        FContentRight = Piece.Rect.Left + FMetrics.TextWidth(Style, TrimBlanksRight(Piece.Text));
    }

    // Gives the line's pieces their vertical place (bottoms on the line's bottom), centres them
    // when the paragraph is centred, and starts the next line below.
    void FinishLine()
    {
        int Height = FMinHeight;
        for (size_t I = FLineStart; I < FPieces.size(); ++I)
            Height = std::max(Height, FPieces[I].Rect.Height());
        // With FLeft 0, FRight 400 and content ending at 300, the shift is 50. Content wider than
        // the line is not shifted left.
        int Shift = FCentered ? std::max(0, (FRight - FContentRight) / 2) : 0;
        for (size_t I = FLineStart; I < FPieces.size(); ++I) {
            TRect &R = FPieces[I].Rect;
            int H = R.Height();
            // Bottoms sit on the line's bottom: with FTop 100, line height 20 and a piece 12 high,
            // the piece spans 108 to 120.
            R = {R.Left + Shift, FTop + Height - H, R.Right + Shift, FTop + Height};
        }
        FTop += Height;
        FLineStart = FPieces.size();
        FX = FContentRight = FLeft;
        FMinHeight = 0;
        FAtWrap = false;
    }

    const TRVStyle &FStyle;
    TRVMetrics &FMetrics;
    std::vector<TRVPiece> &FPieces;
    int FLeft, FRight;
    const String &FDelimiters;
    int FX;
    int FContentRight = 0;
    int FTop = 0;
    int FMinHeight = 0;
    size_t FLineStart = 0;
    bool FCentered = false;
    bool FAtWrap = false;   // the line began by wrapping and holds nothing yet
};

} // namespace

void TRVLayout::Format(const TRVDocument &Document, const TRVStyle &Style, TRVMetrics &Metrics,
                       const TRVPictureSource *Pictures, const TRVLayoutOptions &Options)
{
    FPieces.clear();
    TLineBuilder Builder(Style, Metrics, Options, FPieces);
    // The extra slot lets a check point at the end of the text map to the total height.
    std::vector<int> ItemTop(Document.Items.size() + 1, 0);
    for (size_t I = 0; I < Document.Items.size(); ++I) {
        const TRVItem &Item = Document.Items[I];
        if (Item.NewLine)
            Builder.NewLine(Item.Centered);
        // This is read after NewLine, so it is the top of the item's own line. An item that
        // continues a line gets that line's top.
        ItemTop[I] = Builder.LineTop();
        switch (Item.Kind) {
        case rvkText: Builder.Text(Item, I); break;
        case rvkRule: Builder.Rule(I); break;
        case rvkHotSpot:
            Builder.Picture(Item, I, Pictures ? Pictures->Picture(Item.ImageList, Item.ImageIndex) : nullptr);
            break;
        }
    }
    FHeight = Builder.Finish();
    ItemTop.back() = FHeight;
    FCheckPointY.clear();
    for (size_t ItemNo : Document.CheckPoints)
        FCheckPointY.push_back(ItemTop[std::min(ItemNo, Document.Items.size())]);
}

int TRVLayout::GetCheckPointY(int No) const
{
    // Returns -1 for any number that has no check point.
    return No >= 0 && size_t(No) < FCheckPointY.size() ? FCheckPointY[size_t(No)] : -1;
}

int TRVLayout::JumpAt(TPoint P) const
{
    // The first piece in layout order that contains P wins.
    for (const TRVPiece &Piece : FPieces)
        if (Piece.JumpNo >= 0 && Piece.Rect.Contains(P))
            return Piece.JumpNo;
    return -1;
}

std::vector<TRect> TRVLayout::JumpRects(int JumpNo) const
{
    std::vector<TRect> Result;
    // A link wrapped over several lines yields one rectangle per piece. A negative JumpNo yields
    // none.
    for (const TRVPiece &Piece : FPieces)
        if (JumpNo >= 0 && Piece.JumpNo == JumpNo)
            Result.push_back(Piece.Rect);
    return Result;
}
