// plakora-cli-render's part of lint: a project is rendered as render does it, with the rule
// set's loop count.
#include "LintProject.h"
#include "RenderProject.h"

#include <iostream>
#include <sstream>

namespace {

bool RenderIn(const TLintRender &R, const String &Language)
{
    TRenderOptions O;
    O.Project = R.Project;
    O.Output = R.Output;
    O.Language = Language;
    O.Preset = R.Preset;
    O.Command = "lint";
    return RenderProject(O);
}

// The designer keeps the script language among its options, not in the project: without a
// language given, the engines are tried in a fixed order and the first that makes the GIF is
// taken. The messages of the tries that fail are shown only when none succeeds.
} // namespace

bool RenderForLint(const TLintRender &R)
{
    if (!R.Language.empty())
        return RenderIn(R, R.Language);
    std::ostringstream Messages;
    for (const char *Language : {"DelphiScript", "VBScript", "JavaScript", "PerlScript"}) {
        Messages.str({});
        std::streambuf *Old = std::cerr.rdbuf(Messages.rdbuf());
        bool Made = false;
        try {
            Made = RenderIn(R, Language);
        } catch (...) {
            std::cerr.rdbuf(Old);
            throw;
        }
        std::cerr.rdbuf(Old);
        if (Made) {
            std::cerr << Messages.str();
            return true;
        }
    }
    std::cerr << Messages.str();
    return false;
}
