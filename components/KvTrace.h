// The thread unit's trace: scope lines appended to a trace file, indented by how many traced
// scopes are open. Where the file is is a setting of the installation; by default it is in the
// user's state folder, never a path other users share.
#pragma once

#include "platform/core/SysUtils.h"

// "$XDG_STATE_HOME/plakora/trace.txt", else "~/.local/state/plakora/trace.txt"; empty when
// neither can be said (no home).
String DefaultTraceFileName();
// The file lines go to; empty: lines are dropped. Starts as DefaultTraceFileName().
String TraceFileName();
void SetTraceFileName(const String &FileName);

// A traced scope: "<indent>Name >>" when made, "<indent>Name <<" when it ends. Each line is
// appended to the trace file, which is created for the user only, with its missing folders
// (0700); a file that cannot be opened loses the line and nothing else happens.
class TMiniTrace {
public:
    explicit TMiniTrace(const String &Name);
    ~TMiniTrace();
    TMiniTrace(const TMiniTrace &) = delete;
    TMiniTrace &operator=(const TMiniTrace &) = delete;

private:
    String FName;
};
