// TRVStyle: the style sheet of hypertext views: numbered text styles (font, size, colour, style,
// and whether text in the style is a hot link), and the colours of the view.
#pragma once

#include "platform/core/Colors.h"
#include "platform/core/Sets.h"
#include "platform/core/SysUtils.h"

#include <vector>

// The same order as the font styles of the platform's fonts, so the bits carry over.
enum TRVFontStyle { rvfsBold, rvfsItalic, rvfsUnderline, rvfsStrikeOut };
using TRVFontStyles = TSet<TRVFontStyle>;

struct TRVTextStyle {
    String FontName = "Arial";
    int Size = 10;                  // points
    TColor Color = clWindowText;
    TRVFontStyles Style;
    bool Jump = false;              // text in this style is a hot link
    friend bool operator==(const TRVTextStyle &, const TRVTextStyle &) = default;
};

class TRVStyle {
public:
    TRVStyle();

    int Count() const { return int(FTextStyles.size()); }
    // Style No; a number the sheet does not have answers style 0 (or the default style when the
    // sheet is empty).
    const TRVTextStyle &TextStyle(int No) const;
    bool HasStyle(int No) const { return No >= 0 && No < Count(); }
    // Adds a style and answers its number.
    int Add(const TRVTextStyle &Style);
    TRVTextStyle &Edit(int No) { return FTextStyles.at(size_t(No)); }
    void Clear() { FTextStyles.clear(); }
    bool IsJump(int No) const { return HasStyle(No) && FTextStyles[size_t(No)].Jump; }
    // Makes style No and every later one a jump style, the earlier ones not (the "first hypertext
    // style" of the sheet).
    void SetFirstJumpStyle(int No);

    TColor Color = clWindow;            // background
    TColor HoverColor = clNone;         // jump text under the mouse; clNone keeps its colour
    TColor SelColor = clHighlight;
    TColor SelTextColor = clHighlightText;
    int JumpCursor = 101;

private:
    std::vector<TRVTextStyle> FTextStyles;
};
