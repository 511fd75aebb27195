// The script limits of plakora.ini: whole numbers in range are taken, anything else is ignored.
#include "app/ScriptSettings.h"

#include <gtest/gtest.h>

TEST(ScriptSettingsTest, WholeNumbersInRangeAreTakenAndTheRestIgnored)
{
    // Defaults are 10 and 2048. Section and key names match regardless of case and surrounding
    // spaces, with CRLF accepted; 0 counts as in range, while negatives, words, fractions, values
    // too large for int and keys under another section all leave the default.
    struct Case {
        const char *Ini;
        int TimeLimit, MemoryLimit;
    } Cases[] = {
        {"", 10, 2048},
        {"[Script]\nTimeLimit=3\nMemoryLimit=512\n", 3, 512},
        {"[ script ]\r\n timelimit = 0 \r\n", 0, 2048},
        {"[Web]\nTimeLimit=3\n", 10, 2048},
        {"[Script]\nTimeLimit=-1\nMemoryLimit=lots\n", 10, 2048},
        {"[Script]\nTimeLimit=2.5\nMemoryLimit=99999999999\n", 10, 2048},
    };
    for (const Case &C : Cases) {
        TScriptSettings S;
        ApplyScriptSettings(C.Ini, S);
        EXPECT_EQ(S.TimeLimitSeconds, C.TimeLimit) << C.Ini;
        EXPECT_EQ(S.MemoryLimitMiB, C.MemoryLimit) << C.Ini;
    }
}
