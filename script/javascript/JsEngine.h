// JavaScript on Qt's QJSEngine. Host objects appear as proxies whose property reads and writes go
// through the bridge; a watchdog thread interrupts the engine on a Stop request or at the time
// limit. The engine is created without extensions, so scripts have no console, no module loading
// from files, no network and no timers.
#pragma once

#include "script/ScriptEngine.h"

std::unique_ptr<TScriptEngine> CreateJsEngine(TScriptGuard &Guard);
