// The mouse as a whole: where the cursor is, and which control lies under a screen point.
#pragma once

#include "platform/core/ControlsTypes.h"

class TControl;

// The cursor's position in screen coordinates.
TPoint CursorPos();
// The control shown at screen point P, the innermost one in Z order (a graphic control when one
// lies there); disabled controls count when AllowDisabled. Null over no control of the program.
TControl *FindDragTarget(TPoint P, bool AllowDisabled);
