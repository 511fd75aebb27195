/*
 * Reads the Script section of installation settings into TScriptSettings. TimeLimit is kept only
 * within 0 to 86400 seconds and MemoryLimit within 0 to 1048576; any other value leaves the field
 * unchanged.
 */
#include "ScriptSettings.h"

#include "WebAddresses.h"

namespace {

void SetWhole(const String &Text, int Max, int &Into)
{
    try {
        const int64_t V = StrToInt64(Text);
        if (V >= 0 && V <= Max)
            Into = int(V);
    } catch (const EConvertError &) {
    }
}

} // namespace

void ApplyScriptSettings(std::string_view IniText, TScriptSettings &Settings)
{
    ForEachSetting(IniText, "Script", [&](const String &Key, const String &Value) {
        if (SameText(Key, "TimeLimit"))
            SetWhole(Value, 24 * 60 * 60, Settings.TimeLimitSeconds);
        else if (SameText(Key, "MemoryLimit"))
            SetWhole(Value, 1024 * 1024, Settings.MemoryLimitMiB);
    });
}

const TScriptSettings &ScriptSettings()
{
    // Built once, on the first call, from each installation text in turn, so a later text's valid
    // value replaces an earlier one.
    static const TScriptSettings Settings = [] {
        TScriptSettings S;
        for (const String &Text : InstallationSettingsTexts())
            ApplyScriptSettings(Text, S);
        return S;
    }();
    return Settings;
}
