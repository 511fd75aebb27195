// Measuring and drawing hypertext with the platform's canvas.
#pragma once

#include "RVLayout.h"

class TCanvas;

// Sets Canvas's font to the text style.
void SelectTextStyle(TCanvas &Canvas, const TRVTextStyle &Style);

// Text extents measured with a canvas's fonts.
class TRVCanvasMetrics : public TRVMetrics {
public:
    explicit TRVCanvasMetrics(TCanvas &Canvas) : FCanvas(Canvas) {}
    int TextWidth(const TRVTextStyle &Style, const String &Text) override;
    int TextHeight(const TRVTextStyle &Style) override;

private:
    TCanvas &FCanvas;
};

// Draws the laid-out text scrolled by ScrollY onto Canvas, over the area ClientRect filled with
// the style sheet's background colour first unless FillBackground is false.
void PaintLayout(TCanvas &Canvas, const TRect &ClientRect, const TRVLayout &Layout, const TRVStyle &Style,
                 const TRVPictureSource *Pictures, const TRVDocument &Document, int ScrollY,
                 bool FillBackground = true);
