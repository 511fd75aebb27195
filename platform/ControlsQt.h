// The edge between the controls and Qt, for platform code only: text conversion, the one Qt
// application of the process with its fixed classic look, and the widgets behind windowed controls.
#pragma once

#include "QtBridge.h"
#include "SysUtils.h"
#include "TextBytes.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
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

// Creates the process's QApplication when there is none yet, and gives the widgets the classic look:
// the "Windows" style, the classic system colours and the classic default font, with a fixed font
// resolution and no high-DPI scaling, so that controls draw the same pixels headless and in a window.
// Without a display (no DISPLAY or WAYLAND_DISPLAY, no QT_QPA_PLATFORM chosen) it runs offscreen.
void EnsureGuiApplication();

// The classic colours as a Qt palette (every colour group alike).
QPalette ClassicPalette();
// The classic default font of forms and controls: "MS Sans Serif", 11 pixels high.
QFont ClassicFont();
