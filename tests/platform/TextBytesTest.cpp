/*
 * Checks how bytes of unknown encoding are shown and kept. IsUtf8 decides which way the bytes are
 * read. ShownText returns UTF-8 and maps the bytes as Windows-1252 when they are not valid UTF-8.
 * KeptText returns the original bytes as long as the shown text was not edited.
 */
#include "platform/core/TextBytes.h"

#include <gtest/gtest.h>

struct TShown {
    const char *Bytes;
    bool Utf8;
    const char *Shown;   // as UTF-8
};

class TextBytesShown : public ::testing::TestWithParam<TShown> {};

TEST_P(TextBytesShown, UnicodeWhenValidElseWindows1252)
{
    EXPECT_EQ(IsUtf8(GetParam().Bytes), GetParam().Utf8);
    EXPECT_EQ(ShownText(GetParam().Bytes), GetParam().Shown);
}

// Validity is judged for the whole string. One malformed sequence sends every byte through the
// one-byte mapping, so each input byte becomes one character.
INSTANTIATE_TEST_SUITE_P(
    Bytes, TextBytesShown,
    ::testing::Values(TShown{"Plain", true, "Plain"}, TShown{"Caf\xC3\xA9", true, "Caf\xC3\xA9"},
                      TShown{"\xE2\x82\xAC \xF0\x9F\x98\x80", true, "\xE2\x82\xAC \xF0\x9F\x98\x80"},
                      TShown{"Caf\xE9", false, "Caf\xC3\xA9"},
                      // the 0x80-0x9F block of Windows-1252, its unassigned bytes as C1 controls
                      TShown{"\x80\x85\x8A\x99\x9F", false, "\xE2\x82\xAC\xE2\x80\xA6\xC5\xA0\xE2\x84\xA2\xC5\xB8"},
                      TShown{"\x81\x8D\x8F\x90\x9D", false, "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
                      // malformed UTF-8: overlong, surrogate, above U+10FFFF, cut short, stray continuation
                      TShown{"\xC0\xAF", false, "\xC3\x80\xC2\xAF"}, TShown{"\xE0\x80\xAF", false, "\xC3\xA0\xE2\x82\xAC\xC2\xAF"},
                      TShown{"\xED\xA0\x80", false, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
                      TShown{"\xF4\x90\x80\x80", false, "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
                      TShown{"ab\xC3", false, "ab\xC3\x83"}, TShown{"\xA9", false, "\xC2\xA9"}));

TEST(TextBytes, UnchangedTextKeepsItsBytesChangedTextIsUtf8)
{
    // KeptText compares the shown text with ShownText of the original bytes. A match keeps the
    // original bytes; anything else returns the shown text as it is.
    EXPECT_EQ(KeptText("Caf\xC3\xA9", "Caf\xE9"), "Caf\xE9");            // shown unchanged
    EXPECT_EQ(KeptText("Caf\xC3\xA9s", "Caf\xE9"), "Caf\xC3\xA9s");      // edited
    EXPECT_EQ(KeptText("Caf\xC3\xA9", "Caf\xC3\xA9"), "Caf\xC3\xA9");
    EXPECT_EQ(KeptText("x", ""), "x");
    EXPECT_EQ(KeptText("", "Caf\xE9"), "");
}

TEST(TextBytes, ByteOrderMarkIsSkipped)
{
    // The mark is removed only when all three of its bytes are present.
    EXPECT_EQ(SkipUtf8Bom("\xEF\xBB\xBFobject"), "object");
    EXPECT_EQ(SkipUtf8Bom("object"), "object");
    EXPECT_EQ(SkipUtf8Bom("\xEF\xBB"), "\xEF\xBB");
}
