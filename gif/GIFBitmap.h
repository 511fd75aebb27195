// GIF frames from platform graphics: a bitmap (or any graphic that converts to one) becomes a
// frame's pixels and local table.
#pragma once

#include "gif/codec/GIFDocument.h"

class TBitmap;
class TGraphic;

// Bitmaps of 1, 4 and 8 bits are copied with their palette; others are reduced with the
// document's colour reduction settings (the defaults for a frame without a document).
void AssignFrameBitmap(TGIFSubImage &Frame, const TBitmap &Source);
// Any other graphic is converted to a bitmap first (EConvertError when it cannot be).
void AssignFrameGraphic(TGIFSubImage &Frame, const TGraphic &Source);
// Appends a frame made from Source and answers its index; the document is unchanged when the
// conversion fails.
int AddGraphicFrame(TGIFDocument &Document, const TGraphic &Source);
