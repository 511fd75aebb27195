// Text bytes as files hold them, and the text they show.
//
// Projects, frame states and form streams hold text as raw bytes. Those made on the classic system
// are in its code page, Windows-1252; those made here are UTF-8. Bytes that are valid UTF-8 show as
// UTF-8 and anything else as Windows-1252. Text the user did not change is written back as the
// bytes it came from; changed text is written as UTF-8.
#pragma once

#include "SysUtils.h"

#include <string_view>

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points above
// U+10FFFF).
bool IsUtf8(std::string_view Bytes);

// The text the bytes show, as UTF-8: the bytes themselves when they are UTF-8, else their
// Windows-1252 reading (the five bytes that code page leaves unassigned show as the control
// characters of the same number, as the classic system reads them).
String ShownText(std::string_view Bytes);

// The bytes to store for text now shown as Shown (UTF-8) that came from the bytes Kept: Kept
// itself when it still shows as Shown, so unchanged text keeps its bytes; else Shown.
String KeptText(std::string_view Shown, std::string_view Kept);

// The text after a UTF-8 byte-order mark, if it starts with one.
std::string_view SkipUtf8Bom(std::string_view Text);
