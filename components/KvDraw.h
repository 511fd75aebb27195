// Drawing helpers of the component library on the platform's canvas: classic edges and captions
// with an accelerator ("&x" shows x underlined, "&&" a single "&").
#pragma once

#include "platform/graphics/Canvas.h"

// Edge kinds and the sides drawn.
enum : unsigned {
    BDR_RAISEDOUTER = 0x1, BDR_SUNKENOUTER = 0x2, BDR_RAISEDINNER = 0x4, BDR_SUNKENINNER = 0x8,
    EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
    EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
};
enum : unsigned { BF_LEFT = 0x1, BF_TOP = 0x2, BF_RIGHT = 0x4, BF_BOTTOM = 0x8, BF_RECT = 0xF,
                  BF_MIDDLE = 0x800, BF_SOFT = 0x1000 };

// Draws the edge inside R (all four sides) and fills the middle with clBtnFace when asked.
void DrawEdge(TCanvas &Canvas, TRect R, unsigned Edge, unsigned Flags);

// The caption's lines: one line, or wrapped at spaces to Width (a word longer than Width stands
// alone on its line). Accelerator marks are removed; Underline gets the position of the
// accelerator in its line (line, column; -1 when none).
struct TCaptionLines {
    std::vector<String> Lines;
    int UnderlineLine = -1;
    int UnderlineColumn = -1;
};
TCaptionLines SplitCaption(TCanvas &Canvas, const String &Caption, int Width, bool WordWrap);
// Width and height of the caption as drawn.
TPoint MeasureCaption(TCanvas &Canvas, const String &Caption, int Width, bool WordWrap);
// Draws the caption in R in the canvas's font colour (brush clear): aligned horizontally, centred
// vertically when it is one line.
void DrawCaptionText(TCanvas &Canvas, const TRect &R, const String &Caption, TAlignment Alignment, bool WordWrap);
// The accelerator character of Caption (lower case), or 0.
char CaptionAccelerator(const String &Caption);
