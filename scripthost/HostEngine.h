// The engine a script host runs. Each host executable links one of the HostEngine*.cpp files,
// so it loads only the libraries of its own languages (starting it is part of every Create).
#pragma once

#include "script/ScriptEngine.h"

// Makes the engine for Language, with everything it loads on first use already loaded (it runs
// before the system-call filter); null when this host has no such language.
std::unique_ptr<TScriptEngine> CreateHostEngine(const String &Language, TScriptGuard &Guard);
