#include "FramePeriod.h"

#include <charconv>
#include <cmath>
#include <limits>

String PeriodText(int32_t Milliseconds)
{
    // Formatted without the locale: the editor always shows a decimal point.
    char Buffer[32];
    const auto R = std::to_chars(Buffer, Buffer + sizeof Buffer, Milliseconds * 0.001, std::chars_format::fixed, 2);
    return String(Buffer, R.ptr);
}

namespace {

// The leading decimal number of Text, as the C library's conversion reads it (blanks, an optional
// sign, digits with an optional fraction and exponent); 0 when there is none. Names of infinities
// and non-numbers are no period.
double LeadingNumber(std::string_view Text)
{
    size_t I = 0;
    while (I < Text.size() && (Text[I] == ' ' || (Text[I] >= '\t' && Text[I] <= '\r')))
        ++I;
    bool Negative = false;
    if (I < Text.size() && (Text[I] == '+' || Text[I] == '-'))
        Negative = Text[I++] == '-';
    if (I >= Text.size() || !((Text[I] >= '0' && Text[I] <= '9') || Text[I] == '.'))
        return 0;
    double Value = 0;
    const auto R = std::from_chars(Text.data() + I, Text.data() + Text.size(), Value, std::chars_format::general);
    if (R.ec == std::errc::result_out_of_range) {
        // Too large, or too small to tell from 0 (a negative exponent).
        const std::string_view Number(Text.data() + I, size_t(R.ptr - (Text.data() + I)));
        const bool Tiny = Number.find("e-") != Number.npos || Number.find("E-") != Number.npos;
        Value = Tiny ? 0 : std::numeric_limits<double>::infinity();
    } else if (R.ec != std::errc())
        return 0;
    return Negative ? -Value : Value;
}

} // namespace

int32_t PeriodFromText(std::string_view Text)
{
    float Seconds = float(LeadingNumber(Text));
    if (Seconds > 60)
        Seconds = 60;
    // Multiplied in double precision from the 32-bit value, so 0.7 gives 699 and 0.01 gives 9.
    const double Ms = std::trunc(double(Seconds) * 1000.0);
    if (Ms < double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(Ms);
}

int32_t SubtractPeriod(int32_t Milliseconds, int32_t Step)
{
    const int64_t R = int64_t(Milliseconds) - Step;
    return R < std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::min() : int32_t(R);
}
