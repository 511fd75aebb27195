#include "TextBytes.h"

#include <cstdint>

namespace {

// Code points of the bytes 0x80-0x9F in Windows-1252; 0x81, 0x8D, 0x8F, 0x90 and 0x9D are unassigned
// and keep their own number.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsContinuation(uint8_t B)
{
    return (B & 0xC0) == 0x80;
}

// Length of the well-formed sequence starting at Bytes[I], or 0.
size_t SequenceLength(std::string_view Bytes, size_t I)
{
    const uint8_t Lead = uint8_t(Bytes[I]);
    if (Lead < 0x80)
        return 1;
    size_t Length = 0;
    uint8_t Low = 0x80, High = 0xBF;   // range of the second byte
    if (Lead >= 0xC2 && Lead <= 0xDF)
        Length = 2;
    else if (Lead >= 0xE0 && Lead <= 0xEF) {
        Length = 3;
        if (Lead == 0xE0)
            Low = 0xA0;   // overlong
        else if (Lead == 0xED)
            High = 0x9F;   // surrogates
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
        Length = 4;
        if (Lead == 0xF0)
            Low = 0x90;   // overlong
        else if (Lead == 0xF4)
            High = 0x8F;   // above U+10FFFF
    } else
        return 0;
    if (Bytes.size() - I < Length)
        return 0;
    const uint8_t Second = uint8_t(Bytes[I + 1]);
    if (Second < Low || Second > High)
        return 0;
    for (size_t K = 2; K < Length; ++K)
        if (!IsContinuation(uint8_t(Bytes[I + K])))
            return 0;
    return Length;
}

void AppendUtf8(String &Out, char16_t C)
{
    if (C < 0x80) {
        Out += char(C);
    } else if (C < 0x800) {
        Out += char(0xC0 | (C >> 6));
        Out += char(0x80 | (C & 0x3F));
    } else {
        Out += char(0xE0 | (C >> 12));
        Out += char(0x80 | ((C >> 6) & 0x3F));
        Out += char(0x80 | (C & 0x3F));
    }
}

} // namespace

bool IsUtf8(std::string_view Bytes)
{
    for (size_t I = 0; I < Bytes.size();) {
        const size_t Length = SequenceLength(Bytes, I);
        if (Length == 0)
            return false;
        I += Length;
    }
    return true;
}

String ShownText(std::string_view Bytes)
{
    if (IsUtf8(Bytes))
        return String(Bytes);
    String Out;
    Out.reserve(Bytes.size() + Bytes.size() / 2);
    for (char Byte : Bytes) {
        const uint8_t B = uint8_t(Byte);
        AppendUtf8(Out, B >= 0x80 && B <= 0x9F ? Windows1252High[B - 0x80] : char16_t(B));
    }
    return Out;
}

String KeptText(std::string_view Shown, std::string_view Kept)
{
    if (Shown == Kept || (!IsUtf8(Kept) && ShownText(Kept) == Shown))
        return String(Kept);
    return String(Shown);
}

std::string_view SkipUtf8Bom(std::string_view Text)
{
    return Text.substr(Text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0);
}
