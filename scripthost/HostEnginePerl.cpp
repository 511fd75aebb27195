// plakora-script-host-perl: PerlScript. The interpreter loads the compartment and everything
// it allows when it starts.
#include "HostEngine.h"

#include "script/perl/PerlEngine.h"

std::unique_ptr<TScriptEngine> CreateHostEngine(const String &Language, TScriptGuard &Guard)
{
    return Language == "PerlScript" ? CreatePerlEngine(Guard) : nullptr;
}
