// Opening web addresses with the desktop's URL opener.
//
// Only http, https and mailto addresses are opened; anything else (files, other programs'
// schemes, text that is no address) is refused, so an address from outside the program cannot
// start arbitrary programs. The opener is started with an argument vector, never through a shell.
#pragma once

#include "platform/core/SysUtils.h"

#include <functional>

// True when Url is an absolute http, https or mailto address (an http(s) address with a host).
bool IsOpenableURL(const String &Url);

// Opens Url; false when it is refused or the opener failed.
bool OpenURL(const String &Url);

// Who opens accepted addresses: the desktop's opener by default. Tests install their own to see
// what would be opened; answers the previous one. An empty function restores the default.
using TURLOpener = std::function<bool(const String &Url)>;
TURLOpener SetURLOpener(TURLOpener Opener);
