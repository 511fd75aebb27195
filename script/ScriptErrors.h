// The errors a script host reports. Every engine turns its own failures into these at its
// boundary, so callers see one kind of error whatever the language.
#pragma once

#include "platform/core/SysUtils.h"

// A script error: what is wrong and the script line it happened on (0 when unknown).
class EScriptError : public Exception {
public:
    EScriptError(const String &Description, int Line)
        : Exception(Line > 0 ? "Line " + IntToStr(Line) + ": " + Description : Description),
          FDescription(Description), FLine(Line)
    {
    }
    const String &Description() const { return FDescription; }
    int Line() const { return FLine; }

private:
    String FDescription;
    int FLine;
};

// The script could not be started: a syntax error or an unknown language.
class EScriptSyntaxError : public EScriptError {
public:
    using EScriptError::EScriptError;
};

// The call was stopped: a Stop request or the time limit.
class EScriptAbort : public EScriptError {
public:
    explicit EScriptAbort(const String &Description) : EScriptError(Description, 0) {}
};
