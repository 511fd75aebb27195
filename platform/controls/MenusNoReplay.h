// Menus opened by a button: the press on that button which closes the menu is dropped instead of
// reaching the button again (which would open the menu anew); presses elsewhere go on to the
// windows under them.
#pragma once

#include "platform/core/ControlsTypes.h"

// While it lives, popup menus drop a closing press inside Area (screen coordinates).
class TPopupNoReplayScope {
public:
    explicit TPopupNoReplayScope(const TRect &Area);
    ~TPopupNoReplayScope();
    TPopupNoReplayScope(const TPopupNoReplayScope &) = delete;
    TPopupNoReplayScope &operator=(const TPopupNoReplayScope &) = delete;

private:
    TRect FPrevious;
};
