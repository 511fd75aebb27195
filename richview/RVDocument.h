// The hypertext document: the items a view shows, in order, as the markup lines produce them.
//
// Markup, one line each:
//   "$. text"              new paragraph, style 0
//   "$, text"              continues the paragraph, style 0
//   "$n,NNN text"          new paragraph in style NNN (three digits)
//   "$a,NNN text"          continues the paragraph in style NNN
//   "$c,NNN text"          centred paragraph of its own in style NNN
//   "$r"                   a rule across the view
//   "$x"                   a check point (numbered from 0)
//   "$h,NNN,"List",D"      hot spot: picture NNN of the image list List; D = 1 starts a new line
// The blank after the command belongs to the command; any further text, blanks included, is shown.
// Other lines, and lines that do not follow this form, show nothing.
#pragma once

#include "platform/core/SysUtils.h"

#include <vector>

class TRVStyle;

enum TRVItemKind { rvkText, rvkRule, rvkHotSpot };

struct TRVItem {
    TRVItemKind Kind = rvkText;
    // Begins a new line (and, for text, a new paragraph).
    bool NewLine = false;
    // The paragraph begun here is centred and stands alone on its line(s).
    bool Centered = false;
    int StyleNo = 0;           // text only
    String Text;               // text only
    String ImageList;          // hot spot only
    int ImageIndex = -1;       // hot spot only
    int JumpNo = -1;           // -1: not a hot link
};

struct TRVDocument {
    std::vector<TRVItem> Items;
    // Check point n lies before item CheckPoints[n] (== Items.size() at the end of the text).
    std::vector<size_t> CheckPoints;
    int FirstJumpNo = 0;
    int JumpCount = 0;
};

// Limits on what one text may hold; lines past them show nothing.
constexpr size_t MaxMarkupLines = 100000;
constexpr size_t MaxMarkupLineLength = 65536;

// Builds the document of Lines. Text in a jump style of Style, and every hot spot, becomes a hot
// link numbered from FirstJumpNo in order of appearance. A style number Style does not have shows
// in style 0.
TRVDocument ParseMarkup(const std::vector<String> &Lines, const TRVStyle &Style, int FirstJumpNo = 0);
