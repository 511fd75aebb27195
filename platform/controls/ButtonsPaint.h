// Drawing the face of glyph buttons (platform code only).
#pragma once

#include "Buttons.h"

#include <QFont>
#include <QImage>
#include <QPainter>

// The image of one look of a glyph strip, with the strip's transparent colour cleared; null for an
// empty glyph.
QImage GlyphLookImage(const TBitmap &Glyph, int NumGlyphs, TGlyphLook Look);

struct TGlyphContent {
    const TBitmap *Glyph = nullptr;
    int NumGlyphs = 1;
    TGlyphLook Look = glUp;
    String Caption;
    QFont Font;
    TColor FontColor = clBtnText;
    TButtonLayout Layout = blGlyphLeft;
    int Margin = -1;
    int Spacing = 4;
    bool Enabled = true;
    int Offset = 0;   // a pressed button moves its face one pixel down and right
};

// Glyph and caption placed inside Client and drawn.
void DrawGlyphAndCaption(QPainter &P, const TRect &Client, const TGlyphContent &Content);
