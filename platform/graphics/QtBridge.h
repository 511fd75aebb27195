// Conversions between the platform's bitmaps and Qt images, for platform code only: the layers
// above never see Qt types.
#pragma once

#include "Bitmap.h"

#include <QColor>
#include <QImage>

// A copy of the bitmap: 1- and 8-bit bitmaps become Mono and Indexed8 images with their colour
// table, 4-bit ones Indexed8, 24-bit ones RGB888 and 32-bit ones RGB32 (the fourth byte ignored).
QImage BitmapToQImage(const TBitmap &Bitmap);
// Replaces the bitmap's pixels with the image: indexed and mono images keep their colour table
// (pf8bit, pf1bit), images with an alpha channel become pf32bit holding straight alpha in the
// fourth byte, all others pf24bit.
void QImageToBitmap(const QImage &Image, TBitmap &Bitmap);
// An image sharing the pixel memory of a 24- or 32-bit bitmap, for painting into it; valid until
// the bitmap's size or format changes. Null for palette formats and empty bitmaps.
QImage WrapBitmap(TBitmap &Bitmap);

inline QColor ToQColor(TColor Color)
{
    const TColor C = ColorToRGB(Color);
    return QColor(GetRValue(C), GetGValue(C), GetBValue(C));
}
