/*
 * Checks the conversion between the text form of an object stream and its binary form, in both
 * directions. The helpers wrap a string or byte vector in a stream over its data, run
 * ObjectTextToBinary or ObjectResourceToText into a memory stream and return the bytes, so tests
 * compare whole byte vectors or whole texts. A parameterised suite puts each property value into
 * the same one-object text and expects Head, the value's bytes and two closing zeros. It then
 * converts back and expects the original text, or the canonical text in Back. Further tests cover
 * long strings, object header prefixes, a fixture pair, resource wrapping, parser messages with
 * line numbers, name length limits, byte order marks and nesting depth.
 */
#include "platform/core/Filer.h"
#include "platform/core/ObjectText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Each char is converted to uint8_t, so bytes at or above 0x80 keep their value whether or not
// char is signed.
std::vector<uint8_t> Bytes(const String &S)
{
    return std::vector<uint8_t>(S.begin(), S.end());
}

std::vector<uint8_t> TextToBinary(const String &Text)
{
    // The stream reads straight from the string's buffer, which stays alive for the whole call.
    TBytesStream In(Text.data(), int64_t(Text.size()));
    TMemoryStream Out;
    ObjectTextToBinary(In, Out);
    return Out.Bytes();
}

String BinaryToText(const std::vector<uint8_t> &Binary)
{
    TBytesStream In(Binary.data(), int64_t(Binary.size()));
    TMemoryStream Out;
    ObjectResourceToText(In, Out);
    return String(Out.Bytes().begin(), Out.Bytes().end());
}

String ReadFile(const String &Name)
{
    // The path comes from the PLAKORA_SOURCE_DIR definition. The file opens in binary mode so line
    // ends reach the test unchanged, and a missing file reads as an empty string.
    std::ifstream F(String(PLAKORA_SOURCE_DIR) + "/tests/platform/data/" + Name, std::ios::binary);
    return String(std::istreambuf_iterator<char>(F), std::istreambuf_iterator<char>());
}

// "TPF0", object "A: T", property "P", then the value's bytes, then the two list ends.
const std::vector<uint8_t> Head = {'T', 'P', 'F', '0', 1, 'T', 1, 'A', 1, 'P'};

} // namespace

struct TEncoding {
    const char *Text;            // the value as written in the text form
    std::vector<uint8_t> Value;  // its bytes in the binary form
    // Null means the value must come back exactly as written.
    const char *Back;            // the text written back, when it differs
};

class ValueEncoding : public ::testing::TestWithParam<TEncoding> {};

TEST_P(ValueEncoding, TextToBytesAndBack)
{
    // Every value sits in the same place in the same text, so only the value's bytes differ
    // between cases.
    const String Text = String("object A: T\n  P = ") + GetParam().Text + "\nend\n";
    std::vector<uint8_t> Expected = Head;
    Expected.insert(Expected.end(), GetParam().Value.begin(), GetParam().Value.end());
    Expected.insert(Expected.end(), {0, 0});
    const std::vector<uint8_t> Binary = TextToBinary(Text);
    EXPECT_EQ(Binary, Expected);
    // When Back is set, the text written back is the canonical form, not the input.
    const String Back = GetParam().Back ? String("object A: T\n  P = ") + GetParam().Back + "\nend\n" : Text;
    EXPECT_EQ(BinaryToText(Binary), Back);
}

// Integers sit on both sides of each size boundary. Strings cover quotes, # codes, joining with +
// and characters beyond a byte. The later cases cover identifiers, booleans, nil, sets, lists,
// binary data and collections, whose canonical text spreads nested values over indented lines.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ValueEncoding,
    ::testing::Values(
        TEncoding{"0", {0x02, 0x00}, nullptr}, TEncoding{"127", {0x02, 0x7F}, nullptr},
        TEncoding{"-128", {0x02, 0x80}, nullptr}, TEncoding{"128", {0x03, 0x80, 0x00}, nullptr},
        TEncoding{"-129", {0x03, 0x7F, 0xFF}, nullptr}, TEncoding{"32767", {0x03, 0xFF, 0x7F}, nullptr},
        TEncoding{"32768", {0x04, 0x00, 0x80, 0x00, 0x00}, nullptr},
        TEncoding{"-2147483648", {0x04, 0x00, 0x00, 0x00, 0x80}, nullptr},
        TEncoding{"2147483648", {0x13, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00}, nullptr},
        TEncoding{"$FF", {0x03, 0xFF, 0x00}, "255"},
        TEncoding{"1.5", {0x05, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F}, "1.500000000000000000"},
        TEncoding{"-2.0", {0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}, "-2.000000000000000000"},
        TEncoding{"0.1", {0x05, 0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}, "0.100000000000000000"},
        TEncoding{"1E20", {0x05, 0, 0, 0x62, 0xAC, 0xC5, 0xEB, 0x78, 0xAD, 0x41, 0x40}, nullptr},
        // single and date values as their decimal value, in 15 significant digits unless a date
        // needs more to read back the same; currency as its scaled integer (12.5 is "125000c")
        TEncoding{"1.5s", {0x0F, 0x00, 0x00, 0xC0, 0x3F}, nullptr},
        TEncoding{"1.1s", {0x0F, 0xCD, 0xCC, 0x8C, 0x3F}, "1.10000002384186s"},
        TEncoding{"-2.5E20s", {0x0F, 0x27, 0xD7, 0x58, 0xE1}, "-2.50000005010219E20s"},
        TEncoding{"125000c", {0x10, 0x48, 0xE8, 0x01, 0, 0, 0, 0, 0}, nullptr},
        TEncoding{"-123400c", {0x10, 0xF8, 0x1D, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, nullptr},
        TEncoding{"12.5c", {0x10, 12, 0, 0, 0, 0, 0, 0, 0}, "12c"},
        TEncoding{"3.25d", {0x11, 0, 0, 0, 0, 0, 0, 0x0A, 0x40}, nullptr},
        TEncoding{"45000.12345678901d", {0x11, 0xE9, 0xA6, 0x5B, 0xF3, 0x03, 0xF9, 0xE5, 0x40}, nullptr},
        TEncoding{"1E-5d", {0x11, 0xF1, 0x68, 0xE3, 0x88, 0xB5, 0xF8, 0xE4, 0x3E}, nullptr},
        TEncoding{"''", {0x06, 0x00}, nullptr}, TEncoding{"'abc'", {0x06, 3, 'a', 'b', 'c'}, nullptr},
        TEncoding{"'it''s'", {0x06, 4, 'i', 't', '\'', 's'}, nullptr},
        TEncoding{"'a'#13#10'b'", {0x06, 4, 'a', 13, 10, 'b'}, nullptr},
        TEncoding{"#233't'#233", {0x06, 3, 0xE9, 't', 0xE9}, nullptr},
        TEncoding{"'a' + 'b'", {0x06, 2, 'a', 'b'}, "'ab'"},
        TEncoding{"#$41", {0x06, 1, 'A'}, "'A'"},
        TEncoding{"'a'#1234", {0x12, 2, 0, 0, 0, 'a', 0, 0xD2, 0x04}, nullptr},
        // joined pieces: a character beyond a byte anywhere makes the whole string wide
        TEncoding{"'' + 'it''s' + #1234", {0x12, 5, 0, 0, 0, 'i', 0, 't', 0, '\'', 0, 's', 0, 0xD2, 0x04}, "'it''s'#1234"},
        TEncoding{"#233 + 'a' + #300", {0x12, 3, 0, 0, 0, 0xE9, 0, 'a', 0, 0x2C, 0x01}, "#233'a'#300"},
        TEncoding{"#1234 + 'ab' + #233", {0x12, 4, 0, 0, 0, 0xD2, 0x04, 'a', 0, 'b', 0, 0xE9, 0}, "#1234'ab'#233"},
        TEncoding{"alClient", {0x07, 8, 'a', 'l', 'C', 'l', 'i', 'e', 'n', 't'}, nullptr},
        TEncoding{"Form2.Button1", {0x07, 13, 'F', 'o', 'r', 'm', '2', '.', 'B', 'u', 't', 't', 'o', 'n', '1'}, nullptr},
        TEncoding{"False", {0x08}, nullptr}, TEncoding{"true", {0x09}, "True"},
        TEncoding{"nil", {0x0D}, nullptr}, TEncoding{"[]", {0x0B, 0x00}, nullptr},
        TEncoding{"[fsBold, fsItalic]", {0x0B, 6, 'f', 's', 'B', 'o', 'l', 'd', 8, 'f', 's', 'I', 't', 'a', 'l', 'i', 'c', 0}, nullptr},
        TEncoding{"()", {0x01, 0x00}, nullptr},
        TEncoding{"(1 'x' (nil))", {0x01, 0x02, 0x01, 0x06, 0x01, 'x', 0x01, 0x0D, 0x00, 0x00},
                  "(\n    1\n    'x'\n    (\n      nil))"},
        TEncoding{"{}", {0x0A, 0, 0, 0, 0}, nullptr},
        TEncoding{"{0a0B ff}", {0x0A, 3, 0, 0, 0, 0x0A, 0x0B, 0xFF}, "{\n    0A0BFF}"},
        TEncoding{"<>", {0x0E, 0x00}, nullptr},
        TEncoding{"<item X = 1 end item end>", {0x0E, 0x01, 0x01, 'X', 0x02, 0x01, 0x00, 0x01, 0x00, 0x00},
                  "<\n    item\n      X = 1\n    end\n    item\n    end>"},
        TEncoding{"<item [3] end>", {0x0E, 0x02, 0x03, 0x01, 0x00, 0x00}, "<\n    item [3]\n    end>"}));

TEST(ObjectText, LongStringsUseTheLongFormAndSplitLines)
{
    // A 300-character string is too long for the short string form, so the five bytes after Head
    // are checked against the long form.
    const String Long(300, 'z');
    const std::vector<uint8_t> Binary = TextToBinary("object A: T\n  P = '" + Long + "'\nend\n");
    ASSERT_GT(Binary.size(), Head.size() + 5);
    EXPECT_EQ(std::vector<uint8_t>(Binary.begin() + long(Head.size()), Binary.begin() + long(Head.size()) + 5),
              (std::vector<uint8_t>{0x0C, 0x2C, 0x01, 0x00, 0x00}));
    const String Text = BinaryToText(Binary);
    // The text writer splits the string into 64-character pieces joined by " +" on indented lines.
    EXPECT_NE(Text.find("P = \n    '" + String(64, 'z') + "' +\n    '"), String::npos) << Text;
    // The split text must parse back to exactly the same bytes.
    EXPECT_EQ(TextToBinary(Text), Binary);
}

TEST(ObjectText, ObjectHeadersWithPrefixes)
{
    // Covers an inherited child with a position [2], an inline child, and an object with a class
    // but no name.
    const String Text = "object Form1: TForm1\n  inherited L1: TLabel [2]\n  end\n  inline F: TFrame\n  end\n"
                        "  object TNoName\n  end\nend\n";
    const std::vector<uint8_t> Binary = TextToBinary(Text);
    // The inherited and inline headers begin with a prefix byte of 0xF0 or more before the class
    // name, and the unnamed object writes an empty name.
    const std::vector<uint8_t> Expected = {
        'T', 'P', 'F', '0', 6, 'T', 'F', 'o', 'r', 'm', '1', 5, 'F', 'o', 'r', 'm', '1', 0,
        0xF3, 0x02, 0x02, 6, 'T', 'L', 'a', 'b', 'e', 'l', 2, 'L', '1', 0, 0,
        0xF4, 6, 'T', 'F', 'r', 'a', 'm', 'e', 1, 'F', 0, 0,
        7, 'T', 'N', 'o', 'N', 'a', 'm', 'e', 0, 0, 0,
        0};
    EXPECT_EQ(Binary, Expected);
    // Converting back reproduces the text exactly, indentation included.
    EXPECT_EQ(BinaryToText(Binary), Text);
}

// The fixture's binary was written by another implementation of the format.
TEST(ObjectText, FixtureConvertsToTheSameBytesAndBack)
{
    const String Text = ReadFile("AllKinds.txt");
    const String Binary = ReadFile("AllKinds.bin");
    // An empty result means a file was missing, since ReadFile does not report open failures.
    ASSERT_FALSE(Text.empty());
    ASSERT_FALSE(Binary.empty());
    // The fixture must match in both directions, byte for byte and character for character.
    EXPECT_EQ(TextToBinary(Text), Bytes(Binary));
    EXPECT_EQ(BinaryToText(Bytes(Binary)), Text);
}

TEST(ObjectText, ResourceWrapping)
{
    const String Text = "object BannerForm: TBannerForm\nend\n";
    TBytesStream In(Text.data(), int64_t(Text.size()));
    TMemoryStream Out;
    ObjectTextToResource(In, Out, "TBannerForm");
    const std::vector<uint8_t> Body = TextToBinary(Text);
    // The expected header has the resource name in upper case with a terminating zero. It holds
    // Body.size() in one byte, which works only while the body stays under 256 bytes.
    std::vector<uint8_t> Expected = {0xFF, 0x0A, 0x00, 'T', 'B', 'A', 'N', 'N', 'E', 'R', 'F', 'O', 'R', 'M', 0,
                                     0x30, 0x10, uint8_t(Body.size()), 0, 0, 0};
    Expected.insert(Expected.end(), Body.begin(), Body.end());
    EXPECT_EQ(Out.Bytes(), Expected);
    // ObjectResourceToText reads the wrapped form too and gives back the original text.
    EXPECT_EQ(BinaryToText(Out.Bytes()), Text);
}

struct TBadText {
    const char *Text;
    const char *Message;
};

class BadText : public ::testing::TestWithParam<TBadText> {};

TEST_P(BadText, RaisesParserErrorWithLine)
{
    try {
        TextToBinary(GetParam().Text);
        // Only EParserError is caught, so any other exception type also fails the test.
        FAIL() << "accepted: " << GetParam().Text;
    } catch (const EParserError &E) {
        EXPECT_EQ(E.Message(), GetParam().Message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadText,
    ::testing::Values(TBadText{"", "Line 1: 'object' expected but end of text found"},
                      TBadText{"object A: T\n  P 1\nend", "Line 2: '=' expected but number 1 found"},
                      TBadText{"object A: T\n  P = 'open\nend", "Line 2: unterminated string"},
                      TBadText{"object A: T\n  P = #70000\nend", "Line 2: invalid character code #70000"},
                      TBadText{"object A: T\n  P = {0A0}\nend", "Line 2: odd number of hex digits in binary data"},
                      TBadText{"object A: T\n  P = {0X}\nend", "Line 2: invalid hex digit 'X' in binary data"},
                      TBadText{"object A: T\n  P = [a b]\nend", "Line 2: ',' expected but 'b' found"},
                      TBadText{"object A: T\n  P = <thing end>\nend", "Line 2: 'item' expected but 'thing' found"},
                      TBadText{"object A: T\n  P = 99999999999999999999\nend",
                               "Line 2: invalid number 99999999999999999999"},
                      TBadText{"object A: T\n  P = (1 2\n", "Line 3: value expected but end of text found"},
                      TBadText{"object A: T\nend\nend", "Line 3: end of text expected but 'end' found"},
                      TBadText{"object A: T\n  P = 'a' +\nend", "Line 3: string expected but 'end' found"},
                      TBadText{"object A: T [x]\nend", "Line 1: child position expected but 'x' found"},
                      TBadText{"object A: T\n  P = 9.3E18c\nend", "Line 2: currency value out of range"}));

// A class name's length byte of 0xF0 or more reads as the flags prefix: such a text is refused,
// unless a prefix is written before it anyway.
TEST(ObjectText, ClassNamesTheBinaryFormCannotHoldAreRefusedWithTheirLine)
{
    // The name is "T" plus Length-1 letters, so it is exactly 240 or 255 characters long. Both are
    // refused because neither can follow an unprefixed header.
    for (size_t Length : {240u, 255u}) {
        const String Text = "object A: T\n  object B: T" + String(Length - 1, 'x') + "\n  end\nend\n";
        try {
            TextToBinary(Text);
            FAIL() << Length;
        } catch (const EParserError &E) {
            EXPECT_EQ(E.Message(), "Line 2: class name longer than 239 characters");
        }
    }
    // 239 characters, the longest name allowed without a prefix, survives the round trip.
    const String Longest = "T" + String(238, 'x');
    EXPECT_EQ(BinaryToText(TextToBinary("object A: " + Longest + "\nend\n")), "object A: " + Longest + "\nend\n");
    // With the inline prefix, a 255-character class name is accepted and comes back unchanged.
    const String Prefixed = "inline A: T" + String(254, 'x') + "\nend\n";
    EXPECT_EQ(BinaryToText(TextToBinary(Prefixed)), Prefixed);

    TMemoryStream Out;
    TBinaryObjectWriter Writer(Out);
    EXPECT_THROW(Writer.BeginComponent(0, 0, "T" + String(239, 'x'), "A"), EWriteError);
    EXPECT_EQ(Out.Size(), 0);
}

TEST(ObjectText, ByteOrderMarkBeforeTheTextIsSkipped)
{
    const String Text = "object A: T\n  P = 'Caf\xC3\xA9'\nend\n";
    // A single UTF-8 byte order mark is skipped, so both inputs give the same bytes, and a second
    // mark is a parser error.
    EXPECT_EQ(TextToBinary("\xEF\xBB\xBF" + Text), TextToBinary(Text));
    EXPECT_THROW(TextToBinary("\xEF\xBB\xBF\xEF\xBB\xBF" + Text), EParserError);   // only one
}

TEST(ObjectText, DeepNestingIsRefused)
{
    // Builds Levels nested "object" lines followed by the same number of "end" lines.
    auto Nested = [](int Levels) {
        String Text;
        for (int I = 0; I < Levels; ++I)
            Text += "object A: T\n";
        for (int I = 0; I < Levels; ++I)
            Text += "end\n";
        return Text;
    };
    // 100 levels is the limit, and 101 is refused.
    EXPECT_NO_THROW(TextToBinary(Nested(100)));
    EXPECT_THROW(TextToBinary(Nested(101)), EParserError);   // more than a component stream is read back with
    // Nesting 500 lists inside one value is refused too.
    const String Text = "object A: T\n  P = " + String(500, '(') + String(500, ')') + "\nend\n";
    EXPECT_THROW(TextToBinary(Text), EParserError);
}
