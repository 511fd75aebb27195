// The edge between the controls and Qt, for platform code only: the one Qt application of the
// process with its fixed classic look, and the widgets behind windowed controls (text conversion
// comes with QtBridge.h).
#pragma once

#include "platform/graphics/QtBridge.h"
#include "platform/core/SysUtils.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QString>

// Creates the process's QApplication when there is none yet (in the environment PrepareQtEnvironment
// sets), and gives the widgets the classic look: the "Windows" style, the classic system colours
// and the classic default font, so that controls draw the same pixels headless and in a window.
// The graphics layer starts this one too in any program that has controls.
void EnsureGuiApplication();

// The classic colours as a Qt palette (every colour group alike).
QPalette ClassicPalette();
// The classic default font of forms and controls: "MS Sans Serif", 11 pixels high.
QFont ClassicFont();
