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

// Why a call was ended from outside the script.
enum class TScriptAbortCause { Stopped, TimeLimit, OutOfMemory, Crashed };

// The call was stopped: a Stop request, the time limit, or the script process ended (it ran out
// of memory or crashed).
class EScriptAbort : public EScriptError {
public:
    explicit EScriptAbort(const String &Description, TScriptAbortCause Cause = TScriptAbortCause::Stopped)
        : EScriptError(Description, 0), FCause(Cause)
    {
    }
    TScriptAbortCause Cause() const { return FCause; }

private:
    TScriptAbortCause FCause;
};
