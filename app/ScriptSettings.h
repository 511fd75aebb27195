// Limits on the user's scripts, settings of the installation overridable per user (the same
// "plakora.ini" files as the web addresses, WebAddresses.h), in the section [Script]:
//   TimeLimit=10      seconds one GenerateFrame call may run; 0: no limit
//   MemoryLimit=2048  MiB of address space the script's process may use; 0: no limit
// They are kept outside the options file, whose layout is fixed.
#pragma once

#include "platform/core/SysUtils.h"

#include <cstdint>

struct TScriptSettings {
    int TimeLimitSeconds = 10;
    int MemoryLimitMiB = 2048;
};

// The settings of this installation and user, read once.
const TScriptSettings &ScriptSettings();
// Applies the [Script] entries of an INI text; a value that is not a whole number in range is
// ignored.
void ApplyScriptSettings(std::string_view IniText, TScriptSettings &Settings);
