// The user's own folders for Plakora, after the freedesktop base directory rules: settings in
// "$XDG_CONFIG_HOME/plakora" (else "~/.config/plakora"), state such as the trace in
// "$XDG_STATE_HOME/plakora" (else "~/.local/state/plakora"). A variable that is empty or not an
// absolute path is passed over, as the rules say. Empty when neither a variable nor HOME gives a
// folder. The folders are named, not created.
#pragma once

#include "SysUtils.h"

String UserConfigFolder();
String UserStateFolder();
