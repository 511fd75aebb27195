// Where the component library's trace goes, a setting of the installation overridable per user
// (the same "plakora.ini" files as the web addresses, WebAddresses.h), in the section [Trace]:
//   File=/path/to/trace.txt   an absolute path; by default the user's state folder
//                             ($XDG_STATE_HOME/plakora/trace.txt or ~/.local/state/plakora/trace.txt)
//   File=                     no trace
#pragma once

#include "platform/core/SysUtils.h"

#include <optional>

// The [Trace] File entry of an INI text applied to FileName: an absolute path, or empty for no
// trace; a relative path is ignored (it would depend on the folder the program starts in).
void ApplyTraceSettings(std::string_view IniText, String &FileName);
// The trace file of this installation and user (read each time; the program reads it once).
String TraceFileSetting();
