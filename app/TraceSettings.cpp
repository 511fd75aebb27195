/*
 * The trace file name starts as the default; each valid [Trace] File entry, from the program's
 * settings file and then the user's, replaces it, so the user's wins.
 */
#include "TraceSettings.h"

#include "WebAddresses.h"

#include "components/KvTrace.h"

void ApplyTraceSettings(std::string_view IniText, String &FileName)
{
    ForEachSetting(IniText, "Trace", [&](const String &Key, const String &Value) {
        if (SameText(Key, "File") && (Value.empty() || Value.front() == '/'))
            FileName = Value;
    });
}

String TraceFileSetting()
{
    String FileName = DefaultTraceFileName();
    for (const String &Text : InstallationSettingsTexts())
        ApplyTraceSettings(Text, FileName);
    return FileName;
}
