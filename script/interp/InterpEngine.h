// The DelphiScript and VBScript engines: a parser per language over the shared runtime.
#pragma once

#include "script/ScriptEngine.h"

std::unique_ptr<TScriptEngine> CreateDelphiEngine(TScriptGuard &Guard);
std::unique_ptr<TScriptEngine> CreateVBEngine(TScriptGuard &Guard);
