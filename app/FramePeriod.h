// A frame's display time as the period editor shows and takes it: seconds with two decimals.
#pragma once

#include "platform/core/SysUtils.h"

#include <cstdint>

// Milliseconds as seconds with two decimals: 250 shows as "0.25", 1234 as "1.23".
String PeriodText(int32_t Milliseconds);
// The leading decimal number of Text (0 when there is none) as seconds, held in 32-bit floating
// point, at most 60, times 1000 truncated toward zero: "0.7" gives 699, "abc" 0, "-1" -1000.
int32_t PeriodFromText(std::string_view Text);
// Milliseconds - Step without running past the smallest int32.
int32_t SubtractPeriod(int32_t Milliseconds, int32_t Step);
