// The built-in routines and constants of DelphiScript and VBScript.
#pragma once

#include "InterpRuntime.h"

namespace Interp {

const TLibrary &DelphiLibrary();
const TLibrary &VBLibrary();

// Format-lite: %d, %s, %f/%.Nf, %x, %% with their arguments in order.
String FormatLite(const String &Pattern, const TScriptArray &Args);

} // namespace Interp
