// PerlScript on an embedded Perl interpreter. The script runs inside a Safe compartment, whose
// operator mask refuses file, process and network operations, module loading and eval of
// strings; host objects are tied hashes ($BannerForm->{Label1}->{Left} = 10). A custom op loop
// checks the guard, so a runaway script dies with the abort error.
#pragma once

#include "script/ScriptEngine.h"

std::unique_ptr<TScriptEngine> CreatePerlEngine(TScriptGuard &Guard);
