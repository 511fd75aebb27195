// Runs a script in a host process of its own (plakora-script-host and its kin), boxed in so that the script
// can reach nothing but the objects registered with it. The engine seen by TDCScripter is a
// stand-in that forwards Start and Call over the script channel (ScriptChannel.h) and answers the
// host's requests on the objects through the published-property bridge, on the calling (user
// interface) thread. While it waits it polls the guard, so Stop ends any script at once; the
// time limit is the wall clock's. Both end the host process; so does a host that runs out of
// memory or crashes, which the call reports as EScriptAbort with its cause.
#pragma once

#include "ScriptEngine.h"

#include <cstdint>

// The host executable for Language, beside the running program (else the one of the build tree
// this program was built in): "plakora-script-host" for DelphiScript and VBScript,
// "plakora-script-host-js" for JavaScript, "plakora-script-host-perl" for PerlScript.
String ScriptHostPath(const String &Language);

// Starts a host process for Language; its address space is limited to MemoryLimit bytes (0: no
// limit). EScriptSyntaxError when the host cannot be started.
std::unique_ptr<TScriptEngine> CreateScriptProcess(const String &Language, TScriptGuard &Guard, uint64_t MemoryLimit);

// Exit status of a host that ran out of memory outside the script engines' own reports.
constexpr int ScriptHostOutOfMemoryExit = 3;
