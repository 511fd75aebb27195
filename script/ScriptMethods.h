// The procedures of a script as a form designer sees its methods: listing them with their
// parameters, adding an empty one with a given parameter list, and renaming one, in each of the
// four script languages. Comments and strings are read as the editor's highlighter reads them,
// so a "procedure" inside a comment is no procedure.
#pragma once

#include "platform/core/SysUtils.h"

#include <vector>

// One routine of a script: its name, how many parameters it takes, whether it is a function that
// returns a value (DelphiScript and VBScript tell them apart), and where its name stands (line
// and byte column from 0).
struct TScriptProcedure {
    String Name;
    int ParamCount = 0;
    bool IsFunction = false;
    int Line = 0;
    int Column = 0;
};

// The routines Text declares in Language ("DelphiScript", "VBScript", "JavaScript",
// "PerlScript"; anything else has none), in the order they appear.
std::vector<TScriptProcedure> ScriptProcedures(const String &Language, const String &Text);

// Whether two procedure names are the same in Language (DelphiScript and VBScript ignore case).
bool SameProcedureName(const String &Language, const String &A, const String &B);

// Text with an empty procedure Name taking Params appended after a blank line; Line receives
// the line of its name. EConvertError for an unknown language or a name that is no identifier.
String AddScriptProcedure(const String &Language, const String &Text, const String &Name,
                          const std::vector<String> &Params, int *Line = nullptr);

// Text with the routine OldName declared as NewName; calls of it are left alone. EConvertError
// when there is no such routine or NewName is no identifier.
String RenameScriptProcedure(const String &Language, const String &Text, const String &OldName, const String &NewName);

// Whether Name can name a procedure: a letter or "_" followed by letters, digits and "_".
bool IsProcedureName(const String &Name);
