// plakora-script-host: DelphiScript and VBScript, the interpreters of our own.
#include "HostEngine.h"

#include "script/interp/InterpEngine.h"

std::unique_ptr<TScriptEngine> CreateHostEngine(const String &Language, TScriptGuard &Guard)
{
    if (Language == "DelphiScript")
        return CreateDelphiEngine(Guard);
    if (Language == "VBScript")
        return CreateVBEngine(Guard);
    return nullptr;
}
