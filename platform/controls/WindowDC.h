// Drawing on a control's window from outside its paint handler, as a window's device context
// allows: a device-independent bitmap drawn at a point of the control's client area, unscaled and
// clipped by the control's edges. What is drawn stays on the window until it is drawn over or
// cleared, and never takes the control's mouse input.
#pragma once

#include "Controls.h"

#include <cstdint>

// Raster capabilities of a window's device: blits, and bitmaps larger than 64 KB.
constexpr unsigned RC_BITBLT = 1;
constexpr unsigned RC_BITMAP64 = 8;
unsigned WindowRasterCaps(const TWinControl *Control);

// Draws Lines scan lines of a device-independent bitmap (Info: its 40-byte information header
// and colour table; Bits: its pixel rows, as the header describes them) with its top-left corner
// at X,Y of Control's client area. Answers the number of scan lines drawn: 0 when the header
// describes no bitmap that can be drawn (only uncompressed 1, 4, 8, 24 and 32-bit bitmaps of at
// most 32767 pixels a side can).
int SetDIBitsToWindow(TWinControl *Control, int X, int Y, const uint8_t *Info, const uint8_t *Bits, int Lines);
// Removes what SetDIBitsToWindow drew on Control.
void ClearWindowDrawing(TWinControl *Control);
