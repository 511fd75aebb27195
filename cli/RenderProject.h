// Create on a project file without a window, as plakora-cli render runs it (plakora-cli-render).
#pragma once

#include "platform/core/SysUtils.h"

#include <cstdint>
#include <optional>

struct TRenderOptions {
    String Project, Output, FramesFolder, Language = "DelphiScript";
    std::optional<int> TimeLimit; // milliseconds a GenerateFrame call may run
    String Preset;                // an ad rule set whose limits on plays the loop count keeps
    int64_t MaxBytes = 0;         // a byte budget; 0 for none
    bool Report = false;          // print each frame's cost after writing
    String Command = "render";    // the command its messages name
};

// Open, then Create to its end; answers whether the GIF was written. Messages go to stderr.
bool RenderProject(const TRenderOptions &O);
