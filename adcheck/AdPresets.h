// Ad rule sets: which limits a banner must keep for an ad network or guideline. They are data:
// the file shipped beside the program (adpresets.ini) and the user's own file in the
// configuration folder, whose sets are added to the shipped ones or replace them by name.
#pragma once

#include "platform/core/SysUtils.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

struct TAdPreset {
    String Name;
    String Title;
    std::optional<int64_t> MaxBytes;
    std::vector<std::pair<int, int>> Sizes; // width, height; empty: any size
    std::optional<int64_t> MaxDuration;     // milliseconds, every play counted
    std::optional<int> MaxPlays;
    std::optional<int> MaxFrameRate;        // frames per second
    std::optional<int> MaxFlashes;          // in any one second
    std::optional<int64_t> MaxMotion;       // milliseconds, warned
};

// A presets file that cannot be used: the message names the file and, for a bad line, its number.
PLAKORA_EXCEPTION(EAdPresetError, Exception);

using TAdPresets = std::map<String, TAdPreset>;

// Reads the sets of one file's text into Presets, each replacing a set of the same name.
// FileName is only used in messages ("FILE:LINE: unknown key \"X\"").
void ParseAdPresets(std::string_view Text, const String &FileName, TAdPresets &Presets);

// The shipped file (beside the program, or in share/plakora of its installation), then the
// user's file when there is one. Raises EAdPresetError when the shipped file cannot be found or
// either file is bad.
TAdPresets LoadAdPresets();
// The file of the user's own sets: $XDG_CONFIG_HOME/plakora/adpresets.ini, or under ~/.config.
String UserAdPresetsFile();
// The names of the sets, joined by ", " (for messages).
String AdPresetNames(const TAdPresets &Presets);
