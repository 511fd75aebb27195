/*
 * Checks registered clipboard formats, their MIME names and byte payloads, and that a bitmap
 * placed as a packed DIB also answers to CF_BITMAP and reads back with its pixels. Both tests use
 * the shared Clipboard() object; the first clears it before use.
 */
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Clipboard.h"

#include <gtest/gtest.h>

TEST(Clipboard, RegisteredFormatsCarryBytesUnderTheirMimeType)
{
    const TClipboardFormat Gif = RegisterClipboardFormat("GIF Image");
    // Registered ids start at 0xC000, and a name registered again in other case gives the same id.
    EXPECT_GE(Gif, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("gif image"), Gif);
    EXPECT_EQ(ClipboardFormatMime(Gif), "image/gif");
    EXPECT_EQ(ClipboardFormatMime(12345), "");

    Clipboard().Clear();
    EXPECT_FALSE(Clipboard().HasFormat(Gif));
    Clipboard().SetAsText("hello");
    Clipboard().SetAsBytes(Gif, {'G', 'I', 'F'});
    EXPECT_TRUE(Clipboard().HasFormat(Gif));
    EXPECT_EQ(Clipboard().GetAsBytes(Gif), (std::vector<uint8_t>{'G', 'I', 'F'}));
    EXPECT_EQ(Clipboard().AsText(), "hello"); // other formats stay
    // 999 is below the registered range and not registered, so writing under it throws.
    EXPECT_THROW(Clipboard().SetAsBytes(999, {}), EInvalidOperation);
}

TEST(Clipboard, BitmapsTravelAsPackedDibs)
{
    TBitmap B(2, 1);
    B.SetPixelColor(1, 0, clRed);
    Clipboard().SetAsBytes(CF_DIB, B.SaveToDIB());
    // Bytes stored under CF_DIB make CF_BITMAP available as well.
    ASSERT_TRUE(Clipboard().HasFormat(CF_BITMAP));
    const auto Dib = Clipboard().GetAsBytes(CF_DIB);
    TBitmap Back;
    Back.LoadFromDIB(Dib.data(), int64_t(Dib.size()));
    EXPECT_EQ(Back.PixelColor(1, 0), clRed);
    EXPECT_EQ(Back.PixelColor(0, 0), clWhite);
}
