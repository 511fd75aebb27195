// Conversions between the platform's bitmaps and Qt images, for platform code only: the layers
// above never see Qt types.
#pragma once

#include "Bitmap.h"
#include "platform/core/TextBytes.h"

#include <QColor>
#include <QImage>
#include <QString>

// Text of the platform is held as the bytes files gave it; Qt shows them by the rule of TextBytes.h
// (UTF-8 when they are UTF-8, else Windows-1252). Text coming back from Qt is UTF-8.
inline QString QStr(const String &S)
{
    if (IsUtf8(S))
        return QString::fromUtf8(S.data(), qsizetype(S.size()));
    const String Shown = ShownText(S);
    return QString::fromUtf8(Shown.data(), qsizetype(Shown.size()));
}
inline String Str(const QString &S)
{
    const QByteArray B = S.toUtf8();
    return String(B.constData(), size_t(B.size()));
}
// Text a widget shows that it was given as the bytes Kept: those bytes while it still shows them
// unchanged, the UTF-8 of the new text once it was changed.
inline String Str(const QString &Shown, const String &Kept)
{
    const QByteArray B = Shown.toUtf8();
    return KeptText(std::string_view(B.constData(), size_t(B.size())), Kept);
}

// Creates the process's Qt application when there is none yet: fonts, text and the clipboard need
// one. Without a display (no DISPLAY or WAYLAND_DISPLAY, no QT_QPA_PLATFORM chosen) it runs
// offscreen, with a fixed font resolution and no high-DPI scaling, so that the same pixels come
// out headless and in a window. A program with controls installs their starter (a widget
// application with the classic look), and the graphics layer then starts that one.
void EnsureGraphicsApplication();
void SetApplicationStarter(void (*Starter)());
// The environment the application is created in (the offscreen and resolution settings above).
void PrepareQtEnvironment();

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
