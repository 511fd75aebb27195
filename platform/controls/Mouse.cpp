/*
 * Reads the cursor through the toolkit and maps a screen point to the program's control lying
 * there.
 */
#include "Mouse.h"

#include "Controls.h"
#include "ControlsQt.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

TPoint CursorPos()
{
    EnsureGuiApplication();
    const QPoint P = QCursor::pos();
    return {P.x(), P.y()};
}

TControl *FindDragTarget(TPoint P, bool AllowDisabled)
{
    EnsureGuiApplication();
    TWinControl *Window = nullptr;
    // Climbs from the widget under P through its parents to the nearest one that belongs to a
    // windowed control.
    for (QWidget *W = QApplication::widgetAt(P.X, P.Y); W && !Window; W = W->parentWidget())
        Window = TWinControl::FindControl(W);
    if (!Window)
        return nullptr;
    if (TControl *Inner = Window->ControlAtPos(Window->ScreenToClient(P), AllowDisabled, false))
        return Inner;
    return Window;
}
