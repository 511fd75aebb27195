// How plakora-cli lint turns a project into the GIF it checks: plakora-cli-render sets a
// renderer (Create with the rule set's loop count); plakora-cli has none and hands projects on.
#pragma once

#include "platform/core/SysUtils.h"

struct TLintRender {
    String Project, Output, Language, Preset;
};
using TLintProjectRenderer = bool (*)(const TLintRender &Request);
TLintProjectRenderer &LintProjectRenderer();
