// One interface for the four script languages. The host (TDCScripter) makes an engine for the
// chosen language, registers its objects, starts it with the script text and calls procedures.
// Whatever fails inside, an engine reports it as EScriptSyntaxError (the script cannot start),
// EScriptAbort (stopped or out of time) or EScriptError (an error raised while running).
#pragma once

#include "ScriptGuard.h"
#include "ScriptObject.h"

#include <memory>

class TScriptEngine {
public:
    virtual ~TScriptEngine() = default;

    // Makes Object known to the script under Name; may be called before or after Start.
    virtual void AddObject(const String &Name, std::shared_ptr<TScriptObject> Object) = 0;
    // Compiles Text and runs its global code.
    virtual void Start(const String &Text) = 0;
    // Calls the procedure Name with no arguments.
    virtual void Call(const String &Name) = 0;
    // Ends the running call at once where the engine can (its process is ended); the call then
    // unwinds as stopped. Called from inside the call's poll.
    virtual void Interrupt() {}
};

// The languages in the order the host offers them; the first is the default. Their engines run
// in the script host processes (scripthost/HostEngine.h), each checking its guard while it runs.
const std::vector<String> &ScriptLanguages();
