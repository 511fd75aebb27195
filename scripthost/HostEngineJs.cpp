// plakora-script-host-js: JavaScript on QJSEngine (which makes its application object).
#include "HostEngine.h"

#include "script/javascript/JsEngine.h"

namespace {

// A little of what the engine loads only on first use (dates, regular expressions, number
// formatting, locale comparison, Unicode), run inside a function so that it leaves no globals.
const char *const WarmUp =
    "(function () { var d = new Date(0); String(d); d.toLocaleString(); d.getTimezoneOffset();"
    "/a(b)+\\s/i.test('abb '); JSON.stringify(JSON.parse('{\"a\":[1.5]}')); (1.25).toFixed(1);"
    "[3, 1, 2].sort(); 'x'.localeCompare('y'); 'ab'.toUpperCase(); '\\u00e9'.normalize('NFD');"
    "Math.sin(1); String(1e21); })();";

} // namespace

std::unique_ptr<TScriptEngine> CreateHostEngine(const String &Language, TScriptGuard &Guard)
{
    if (Language != "JavaScript")
        return nullptr;
    std::unique_ptr<TScriptEngine> Engine = CreateJsEngine(Guard);
    Engine->Start(WarmUp);
    return Engine;
}
