/*
 * Turns markup lines into a TRVDocument. ParseMarkup feeds each line within the size limits to one
 * TMarkupParser, which dispatches on the character after '$' and checks the command's shape field
 * by field, dropping without a trace any line that does not match. Accepted lines become items
 * through Add, which decides the line break from the previous item, and hot links draw consecutive
 * jump numbers from FirstJumpNo. Take moves the finished document out.
 */
#include "RVDocument.h"

#include "RVStyle.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// Three digits at Pos, or nothing.
std::optional<int> ThreeDigits(std::string_view Line, size_t Pos)
{
    // The size test keeps the reads in range: "$n,12" has size 5, below 3 + 3, so it yields
    // nothing.
    if (Line.size() < Pos + 3)
        return std::nullopt;
    int Value = 0;
    for (size_t I = Pos; I < Pos + 3; ++I) {
        if (!IsDigit(Line[I]))
            return std::nullopt;
        Value = Value * 10 + (Line[I] - '0');
    }
    return Value;
}

// The text after the command of Length characters: nothing at the end of the line, else a blank
// and the rest. A command followed by anything else is no command.
std::optional<String> TextAfter(std::string_view Line, size_t Length)
{
    if (Line.size() == Length)
        return String();
    // "$." yields empty text, "$. x" yields "x", and "$.x" is rejected.
    if (Line[Length] != ' ')
        return std::nullopt;
    return String(Line.substr(Length + 1));
}

class TMarkupParser {
public:
    TMarkupParser(const TRVStyle &Style, int FirstJumpNo) : FStyle(Style)
    {
        FDoc.FirstJumpNo = FirstJumpNo;
    }

    void Line(std::string_view Line)
    {
        if (Line.size() < 2 || Line[0] != '$')
            return;
        switch (Line[1]) {
        case '.': Text(Line, 2, 0, true, false); break;
        case ',': Text(Line, 2, 0, false, false); break;
        case 'n': StyledText(Line, true, false); break;
        case 'a': StyledText(Line, false, false); break;
        case 'c': StyledText(Line, true, true); break;
        // "$r" and "$x" count only with nothing after them, so "$r " shows nothing.
        case 'r': if (Line.size() == 2) Rule(); break;
        // Records the index the next item will get, so a check point at the end of the text equals
        // Items.size().
        case 'x': if (Line.size() == 2) FDoc.CheckPoints.push_back(FDoc.Items.size()); break;
        case 'h': HotSpot(Line); break;
        default: break;
        }
    }

    TRVDocument Take() { return std::move(FDoc); }

private:
    // "$n,NNN text" and its kin.
    void StyledText(std::string_view Line, bool NewLine, bool Centered)
    {
        // A length of at least 6 guarantees the three digits. For "$n,004 Plakora" this gives
        // StyleNo 4, and the text starts after the blank at index 6.
        if (Line.size() < 6 || Line[2] != ',')
            return;
        if (auto StyleNo = ThreeDigits(Line, 3))
            Text(Line, 6, *StyleNo, NewLine, Centered);
    }

    void Text(std::string_view Line, size_t CommandLength, int StyleNo, bool NewLine, bool Centered)
    {
        auto Text = TextAfter(Line, CommandLength);
        if (!Text)
            return;
        TRVItem Item;
        // An unknown style number falls back to 0 before the jump test, so the jump decision uses
        // the style that is actually shown.
        Item.StyleNo = FStyle.HasStyle(StyleNo) ? StyleNo : 0;
        Item.Text = std::move(*Text);
        if (FStyle.IsJump(Item.StyleNo))
            Item.JumpNo = NextJump();
        Add(std::move(Item), NewLine, Centered);
    }

    void Rule()
    {
        TRVItem Item;
        Item.Kind = rvkRule;
        Add(std::move(Item), true, false);
        // This must come after Add, which resets FLineClosed to Centered (false here), so that the
        // item after a rule starts a new line.
        FLineClosed = true;
    }

    // $h,NNN,"List",D
    void HotSpot(std::string_view Line)
    {
        // The shortest hot spot, $h,000,"",1, has 11 characters: Close is 8 and the size is Close
        // + 3.
        if (Line.size() < 11 || Line[2] != ',' || Line[6] != ',' || Line[7] != '"')
            return;
        auto Index = ThreeDigits(Line, 3);
        size_t Close = Line.find('"', 8);
        // The list name ends at the first quote after the opening one, and D must be the line's
        // last character.
        if (!Index || Close == std::string_view::npos || Line.size() != Close + 3 || Line[Close + 1] != ','
            || (Line[Close + 2] != '0' && Line[Close + 2] != '1'))
            return;
        TRVItem Item;
        Item.Kind = rvkHotSpot;
        Item.ImageIndex = *Index;
        Item.ImageList = String(Line.substr(8, Close - 8));
        Item.JumpNo = NextJump();
        // Every valid hot spot takes a jump number whatever its style.
        Add(std::move(Item), Line[Close + 2] == '1', false);
    }

    // A centred paragraph and a rule stand on their own: what follows them begins a new line.
    void Add(TRVItem Item, bool NewLine, bool Centered)
    {
        // The first item always begins a line, whatever its command says.
        Item.NewLine = NewLine || FLineClosed || FDoc.Items.empty();
        Item.Centered = Centered;
        FLineClosed = Centered;
        FDoc.Items.push_back(std::move(Item));
    }

    // Post-increment: the first link gets FirstJumpNo itself, the next one FirstJumpNo + 1.
    int NextJump() { return FDoc.FirstJumpNo + FDoc.JumpCount++; }

    const TRVStyle &FStyle;
    TRVDocument FDoc;
    bool FLineClosed = false;
};

} // namespace

TRVDocument ParseMarkup(const std::vector<String> &Lines, const TRVStyle &Style, int FirstJumpNo)
{
    TMarkupParser Parser(Style, FirstJumpNo);
    size_t Count = std::min(Lines.size(), MaxMarkupLines);
    for (size_t I = 0; I < Count; ++I) {
        std::string_view Line = Lines[I];
        // An overlong line is skipped whole, not truncated.
        if (Line.size() <= MaxMarkupLineLength)
            Parser.Line(Line);
    }
    return Parser.Take();
}
