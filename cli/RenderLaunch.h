// plakora-cli hands the commands that need the designer to plakora-cli-render.
#pragma once

#include <string>
#include <vector>

// The usage of render, the same in both programs (a test compares them).
inline constexpr const char *RenderUsage =
    "PROJECT.qvf OUT.gif [--frames DIR] [--language NAME] [--time-limit MS] [--preset NAME] [--max-bytes N] [--report]";

// Runs plakora-cli-render from this program's folder with Command and Args in place of this
// process; answers only when it cannot be run (the message is on stderr).
int RunCliRender(const std::string &Command, const std::vector<std::string> &Args);
