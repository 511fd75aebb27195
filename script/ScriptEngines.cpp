#include "script/interp/InterpEngine.h"
#include "script/javascript/JsEngine.h"
#include "script/perl/PerlEngine.h"
#include "ScriptEngine.h"

const std::vector<String> &ScriptLanguages()
{
    static const std::vector<String> Languages{"DelphiScript", "VBScript", "JavaScript", "PerlScript"};
    return Languages;
}

std::unique_ptr<TScriptEngine> CreateScriptEngine(const String &Language, TScriptGuard &Guard)
{
    if (SameText(Language, "DelphiScript"))
        return CreateDelphiEngine(Guard);
    if (SameText(Language, "VBScript"))
        return CreateVBEngine(Guard);
    if (SameText(Language, "JavaScript"))
        return CreateJsEngine(Guard);
    if (SameText(Language, "PerlScript"))
        return CreatePerlEngine(Guard);
    return nullptr;
}
