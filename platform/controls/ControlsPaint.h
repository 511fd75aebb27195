// Classic drawing of the controls' own parts (platform code only): raised and lowered edges,
// bevels, focus rectangles and text, always in the fixed classic colours.
#pragma once

#include "platform/core/ControlsTypes.h"

#include <QFont>
#include <QImage>
#include <QPainter>

class TControl;

// The Qt font a control draws its text in.
QFont FontOf(const TControl *Control);

// Raised or lowered 3-D frame of Width pixels inside R; R shrinks by the frame.
void Frame3D(QPainter &P, TRect &R, TColor TopLeft, TColor BottomRight, int Width);
// The classic two-line edges of a button or a sunken field.
void DrawRaisedEdge(QPainter &P, TRect R);
void DrawSunkenEdge(QPainter &P, TRect R);
void FillRect(QPainter &P, const TRect &R, TColor Color);
// Text in R, aligned horizontally and vertically centred when asked; "&x" shows x underlined
// unless NoPrefix. Grey and embossed when disabled.
void DrawControlText(QPainter &P, const TRect &R, const String &Text, TAlignment Alignment, bool VCenter,
                     bool WordWrap, bool Enabled, bool NoPrefix = false);
// An image's ink (its opaque, not light pixels) in the classic disabled look: a highlight copy one
// pixel down and right under a shadow copy, on a transparent ground.
QImage EmbossedImage(const QImage &Image);
// The classic light checker of a button held down or a tab set's ground: Color with every other
// pixel in the highlight colour.
QBrush CheckerBrush(TColor Color);
