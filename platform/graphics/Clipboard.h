// The clipboard: numbered formats as the classic programs use them, carried as MIME types of the
// desktop's clipboard ("GIF Image" as image/gif, text as text/plain, bitmaps as images).
#pragma once

#include "platform/core/SysUtils.h"

#include <cstdint>
#include <vector>

using TClipboardFormat = unsigned;
constexpr TClipboardFormat CF_TEXT = 1;
constexpr TClipboardFormat CF_BITMAP = 2;
constexpr TClipboardFormat CF_DIB = 8;

// The number of a named format, the same for the same name (case-insensitive) throughout the
// process; numbers start at 0xC000.
TClipboardFormat RegisterClipboardFormat(const String &Name);
// The MIME type a format travels under ("" for an unknown number).
String ClipboardFormatMime(TClipboardFormat Format);

class TClipboard {
public:
    bool HasFormat(TClipboardFormat Format) const;
    // Bytes of a format: for CF_BITMAP and CF_DIB a packed device-independent bitmap, for
    // CF_TEXT the text. Setting one keeps the formats already on the clipboard.
    std::vector<uint8_t> GetAsBytes(TClipboardFormat Format) const;
    void SetAsBytes(TClipboardFormat Format, const std::vector<uint8_t> &Data);
    String AsText() const;
    void SetAsText(const String &Text);
    void Clear();
};

// The process's clipboard.
TClipboard &Clipboard();
