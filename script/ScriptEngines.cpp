/*
 * Answers the offered languages from a list built once, on the first call.
 */
#include "ScriptEngine.h"

const std::vector<String> &ScriptLanguages()
{
    static const std::vector<String> Languages{"DelphiScript", "VBScript", "JavaScript", "PerlScript"};
    return Languages;
}
