// Layout of a hypertext document: words wrapped to the view's width between its margins, centred
// paragraphs, rules, pictures, the positions of check points and the rectangles of hot links.
// Coordinates are the document's own: (0, 0) is the top-left corner of the text before scrolling.
#pragma once

#include "RVDocument.h"
#include "RVStyle.h"
#include "platform/core/ControlsTypes.h"

#include <vector>

class TGraphic;

// What layout needs to know of fonts: the extent of text in a style.
class TRVMetrics {
public:
    virtual ~TRVMetrics() = default;
    virtual int TextWidth(const TRVTextStyle &Style, const String &Text) = 0;
    virtual int TextHeight(const TRVTextStyle &Style) = 0;
};

// Where hot spots find their pictures: picture Index of the image list named List, or null.
class TRVPictureSource {
public:
    virtual ~TRVPictureSource() = default;
    virtual TGraphic *Picture(const String &List, int Index) const = 0;
};

struct TRVLayoutOptions {
    int Width = 0;                          // of the view's client area
    int LeftMargin = 5;
    int RightMargin = 5;
    String Delimiters = " .;,:(){}\"";      // a line may break after any of these
};

// One placed piece: part of a text item on one line, a rule, or a hot-spot picture.
struct TRVPiece {
    TRVItemKind Kind = rvkText;
    size_t ItemNo = 0;
    TRect Rect;
    String Text;
    int StyleNo = 0;
    int JumpNo = -1;
};

class TRVLayout {
public:
    // Height of the line a rule stands on; the rule is drawn across its middle.
    static constexpr int RuleLineHeight = 10;

    void Format(const TRVDocument &Document, const TRVStyle &Style, TRVMetrics &Metrics,
                const TRVPictureSource *Pictures, const TRVLayoutOptions &Options);

    // Height of the whole text.
    int Height() const { return FHeight; }
    const std::vector<TRVPiece> &Pieces() const { return FPieces; }
    // Top of the line where check point No lies (the text's height for a check point at its end);
    // -1 when there is no such check point.
    int GetCheckPointY(int No) const;
    // Jump number of the hot link at P, or -1.
    int JumpAt(TPoint P) const;
    // The rectangles that hot link JumpNo covers (one per line it spans).
    std::vector<TRect> JumpRects(int JumpNo) const;

private:
    std::vector<TRVPiece> FPieces;
    std::vector<int> FCheckPointY;
    int FHeight = 0;
};
