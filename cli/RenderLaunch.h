// plakora-cli runs without the toolkit; it hands the commands that need it (render, lint, and
// encode of images other than binary pixmaps and 24-bit bitmaps) to plakora-cli-render.
#pragma once

#include <string>
#include <vector>

// The usage of render, the same in both programs (a test compares them).
inline constexpr const char *RenderUsage =
    "PROJECT.qvf OUT.gif [--frames DIR] [--language NAME] [--time-limit MS] [--preset NAME] [--max-bytes N] [--report]";

// The usage and summary of lint, the same in both programs.
inline constexpr const char *LintUsage = "(PROJECT.qvf | BANNER.gif)... --preset NAME [--json] [--language NAME]";
inline constexpr const char *LintSummary =
    "check banners against an ad rule set (google-ads, iab, wcag or one of your own)";

// Runs plakora-cli-render from this program's folder with Command and Args in place of this
// process; answers only when it cannot be run (the message is on stderr).
int RunCliRender(const std::string &Command, const std::vector<std::string> &Args);
