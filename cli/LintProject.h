// How plakora-cli lint turns a project into the GIF it checks: Create with the rule set's loop
// count, as render does it (lint_render.cpp).
#pragma once

#include "platform/core/SysUtils.h"

struct TLintRender {
    String Project, Output, Language, Preset;
};

// Renders Request.Project to Request.Output; answers false, with the messages on stderr, when no
// script language makes the GIF.
bool RenderForLint(const TLintRender &Request);
