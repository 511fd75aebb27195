// The designer's command line: `plakora [PROJECT.qvf]`, `plakora --version`, `plakora --help`.
#pragma once

#include "platform/core/SysUtils.h"

#include <vector>

enum class TStartAction { Run, Version, Help, Error };

struct TStartOptions {
    TStartAction Action = TStartAction::Run;
    String ProjectFile; // empty: start with a new project, as without arguments
    String Error;       // for TStartAction::Error, the message for standard error
};

extern const char *const StartUsage;

// Reads the arguments after the program name. A single "-" or "--" ends the options, so a
// project whose name starts with a dash can still be given.
TStartOptions ParseStartOptions(const std::vector<String> &Args);

// Shows the main window and opens FileName as File > Open does, with the same messages when
// the file is not a project or cannot be read. Returns whether the project was read whole.
bool OpenProjectAtStart(const String &FileName);
