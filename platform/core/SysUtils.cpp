/*
 * Provides text and number helpers: ASCII case folding for comparison and conversion, trimming,
 * identifier checks, and conversions between strings and numbers. The conversions raise
 * EConvertError on text they cannot read. Case folding touches only A to Z, so bytes above 127
 * compare as they are. Parsing first trims every byte at or below a space, and integer parsing
 * accepts a sign and hexadecimal written with $ or 0x.
 */
#include "SysUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

static char ToLowerAscii(char C)
{
    return (C >= 'A' && C <= 'Z') ? char(C - 'A' + 'a') : C;
}

bool SameText(std::string_view A, std::string_view B)
{
    // Names of different lengths differ at once (a property is looked up among dozens).
    if (A.size() != B.size())
        return false;
    for (size_t I = 0; I < A.size(); ++I)
        if (ToLowerAscii(A[I]) != ToLowerAscii(B[I]))
            return false;
    return true;
}

int CompareText(std::string_view A, std::string_view B)
{
    // Bytes are compared folded and unsigned, so non-ASCII bytes sort after ASCII ones. On a
    // common prefix the shorter string sorts first: "ab" against "ABC" gives -1.
    const size_t N = std::min(A.size(), B.size());
    for (size_t I = 0; I < N; ++I) {
        const unsigned char X = ToLowerAscii(A[I]), Y = ToLowerAscii(B[I]);
        if (X != Y)
            return X < Y ? -1 : 1;
    }
    return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

String UpperCase(std::string_view S)
{
    String R(S);
    for (char &C : R)
        if (C >= 'a' && C <= 'z')
            C = char(C - 'a' + 'A');
    return R;
}

String LowerCase(std::string_view S)
{
    String R(S);
    for (char &C : R)
        C = ToLowerAscii(C);
    return R;
}

String Trim(std::string_view S)
{
    size_t B = 0, E = S.size();
    // Every byte at or below a space counts as blank: spaces, tabs, CR, LF and other control
    // characters.
    while (B < E && (unsigned char)S[B] <= ' ')
        ++B;
    while (E > B && (unsigned char)S[E - 1] <= ' ')
        --E;
    return String(S.substr(B, E - B));
}

static bool IsIdentStart(char C)
{
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_';
}

bool IsValidIdent(std::string_view Name)
{
    // ASCII only: a letter or underscore first, then letters, digits or underscores.
    if (Name.empty() || !IsIdentStart(Name[0]))
        return false;
    for (char C : Name)
        if (!IsIdentStart(C) && !(C >= '0' && C <= '9'))
            return false;
    return true;
}

String IntToStr(int64_t Value)
{
    return std::to_string(Value);
}

static bool ParseInt64(std::string_view Text, int64_t &Value)
{
    const String T = Trim(Text);
    std::string_view S = T;
    bool Negative = false;
    // The sign comes before any hexadecimal prefix, so "-$10" gives -16. A second sign is rejected
    // by from_chars.
    if (!S.empty() && (S[0] == '-' || S[0] == '+')) {
        Negative = S[0] == '-';
        S.remove_prefix(1);
    }
    int Base = 10;
    if (!S.empty() && S[0] == '$') {
        Base = 16;
        S.remove_prefix(1);
    } else if (S.size() > 2 && S[0] == '0' && (S[1] == 'x' || S[1] == 'X')) {
        Base = 16;
        S.remove_prefix(2);
    }
    if (S.empty())
        return false;
    uint64_t Magnitude = 0;
    const auto [End, Error] = std::from_chars(S.data(), S.data() + S.size(), Magnitude, Base);
    if (Error != std::errc() || End != S.data() + S.size())
        return false;
    // Hexadecimal may spell a negative number in two's complement ($FFFFFFFFFFFFFFFF = -1).
    const uint64_t Limit = Base == 16 ? std::numeric_limits<uint64_t>::max()
                                      : uint64_t(std::numeric_limits<int64_t>::max()) + (Negative ? 1 : 0);
    // In decimal the limit allows down to -9223372036854775808 but up only to 9223372036854775807.
    if (Magnitude > Limit)
        return false;
    // Negation is done in unsigned arithmetic before the cast, so the most negative value is
    // reached without signed overflow.
    Value = Negative ? int64_t(0 - Magnitude) : int64_t(Magnitude);
    return true;
}

int64_t StrToInt64(std::string_view Text)
{
    int64_t Value;
    if (!ParseInt64(Text, Value))
        throw EConvertError("'" + String(Text) + "' is not a valid integer value");
    return Value;
}

int32_t StrToInt(std::string_view Text)
{
    const int64_t Value = StrToInt64(Text);
    // Hexadecimal gets no two's-complement shortcut here: "$FFFFFFFF" is 4294967295 and raises
    // instead of giving -1.
    if (Value < std::numeric_limits<int32_t>::min() || Value > std::numeric_limits<int32_t>::max())
        throw EConvertError("'" + String(Text) + "' is not a valid integer value");
    return int32_t(Value);
}

String FloatToStr(double Value)
{
    if (std::isnan(Value))
        return "NAN";
    if (std::isinf(Value))
        return Value > 0 ? "INF" : "-INF";
    char Buffer[40];
    // Fifteen significant digits with trailing zeros dropped, so 0.1 gives "0.1". The exponent
    // form is used from 1E15 upward and below 1E-4.
    std::snprintf(Buffer, sizeof Buffer, "%.15G", Value);
    String S = Buffer;
    // "%G" writes "1E+20" and "1E-05"; the classic form is "1E20" and "1E-5".
    const size_t E = S.find('E');
    if (E != String::npos) {
        String Mantissa = S.substr(0, E);
        // atoi drops the plus sign and leading zeros: "+20" becomes 20 and "-05" becomes -5.
        const int Exponent = std::atoi(S.c_str() + E + 1);
        S = Mantissa + "E" + std::to_string(Exponent);
    }
    return S;
}

double StrToFloat(std::string_view Text)
{
    const String T = Trim(Text);
    bool Ok = !T.empty();
    // Only digits, the point, e or E and signs are allowed. This turns away "inf", "nan",
    // hexadecimal and "1,5" before from_chars sees them.
    for (char C : T)
        if (!((C >= '0' && C <= '9') || C == '.' || C == 'e' || C == 'E' || C == '+' || C == '-'))
            Ok = false;
    double Value = 0;
    if (Ok) {
        // from_chars takes no leading plus, so one is skipped. The parse must also reach the end
        // of the text, so "1.5e" fails.
        const char *Begin = T.data() + (T[0] == '+' ? 1 : 0);
        const auto [End, Error] = std::from_chars(Begin, T.data() + T.size(), Value);
        Ok = Error == std::errc() && End == T.data() + T.size();
    }
    if (!Ok)
        throw EConvertError("'" + String(Text) + "' is not a valid floating point value");
    return Value;
}
