/*
 * Runs DelphiScript or VBScript text on the shared interpreter runtime, pairing each language's
 * parser with its built-in library. Host objects go into a map, so every runtime that Start builds
 * receives them; objects added while a runtime exists also go straight into it. Start parses,
 * builds a fresh runtime and runs the main body, and Call works only after Start has built a
 * runtime.
 */
#include "InterpEngine.h"

#include "InterpLibrary.h"
#include "InterpParser.h"

#include <map>

namespace {

using namespace Interp;

class TInterpEngine : public TScriptEngine {
public:
    using TParse = std::shared_ptr<const TProgram> (*)(const String &);

    TInterpEngine(TScriptGuard &Guard, TParse Parse, const TLibrary &Library)
        : FGuard(Guard), FParse(Parse), FLibrary(Library)
    {
    }

    void AddObject(const String &Name, std::shared_ptr<TScriptObject> Object) override
    {
        // Stored even while a runtime exists, so that a later Start, which replaces the runtime,
        // gets this object again.
        FObjects[Name] = Object;
        if (FRuntime)
            FRuntime->AddObject(Name, std::move(Object));
    }

    void Start(const String &Text) override
    {
        // Parsing and construction run outside Guarded, so their exceptions pass through
        // unchanged; if either throws, the previous runtime is kept.
        FRuntime = std::make_unique<TRuntime>(FParse(Text), FLibrary, FGuard);
        for (auto &[Name, Object] : FObjects)
            FRuntime->AddObject(Name, Object);
        Guarded([this] { FRuntime->RunMain(); });
    }

    void Call(const String &Name) override
    {
        if (!FRuntime)
            throw EScriptError("The script has not been started", 0);
        Guarded([this, &Name] { FRuntime->CallByName(Name); });
    }

private:
    // Turns anything a run raises into a script error.
    template <class F>
    static void Guarded(F &&Run)
    {
        try {
            Run();
        } catch (const EScriptError &) {
            // Rethrown as it is, so its kind and line survive.
            throw;
        } catch (const std::exception &E) {
            throw EScriptError(E.what(), 0);
        }
    }

    TScriptGuard &FGuard;
    TParse FParse;
    const TLibrary &FLibrary;
    std::map<String, std::shared_ptr<TScriptObject>> FObjects;
    std::unique_ptr<TRuntime> FRuntime;
};

} // namespace

std::unique_ptr<TScriptEngine> CreateDelphiEngine(TScriptGuard &Guard)
{
    return std::make_unique<TInterpEngine>(Guard, &ParseDelphi, DelphiLibrary());
}

std::unique_ptr<TScriptEngine> CreateVBEngine(TScriptGuard &Guard)
{
    return std::make_unique<TInterpEngine>(Guard, &ParseVB, VBLibrary());
}
