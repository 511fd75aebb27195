// plakora-cli render and lint: run plakora-cli-render from plakora-cli's own folder with the same
// arguments, so the commands that need no toolkit start without loading it.
#include "CliCommand.h"
#include "RenderLaunch.h"

namespace {

int Render(const std::vector<std::string> &Args)
{
    return RunCliRender("render", Args);
}

int Lint(const std::vector<std::string> &Args)
{
    return RunCliRender("lint", Args);
}

} // namespace

// The same usage and summary as the command itself shows (a test compares them); its help,
// like everything else, comes from plakora-cli-render.
PLAKORA_CLI_COMMAND("render", RenderUsage, "run Create on a project and write the animated GIF", Render, {}, true);
PLAKORA_CLI_COMMAND("lint", LintUsage, LintSummary, Lint, {}, true);
