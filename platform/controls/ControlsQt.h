// The edge between the controls and Qt, for platform code only: text conversion, the one Qt
// application of the process with its fixed classic look, and the widgets behind windowed controls.
#pragma once

#include "platform/graphics/QtBridge.h"
#include "platform/core/SysUtils.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QString>

// Text of the platform is held as UTF-8 bytes when it meets Qt.
inline QString QStr(const String &S)
{
    return QString::fromUtf8(S.data(), qsizetype(S.size()));
}
inline String Str(const QString &S)
{
    const QByteArray B = S.toUtf8();
    return String(B.constData(), size_t(B.size()));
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
