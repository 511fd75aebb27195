// Cursors and character sets shown and accepted by name through text access, while form streams
// keep their numbers.
#include "platform/controls/ExtCtrls.h"
#include "platform/core/Filer.h"
#include "platform/controls/Forms.h"
#include "platform/core/ObjectText.h"

#include <gtest/gtest.h>

namespace {

// One case: the property path, the text given to SetPropText, the text read back and the number
// stored.
struct TNamedCase {
    const char *Path;
    const char *Input;
    const char *Text;  // what GetPropText answers afterwards
    int64_t Value;     // the number the property holds
};

class NamedValues : public ::testing::TestWithParam<TNamedCase> {};

TEST_P(NamedValues, TextSetsTheNumberAndShowsTheName)
{
    TPanel Panel(nullptr);
    SetPropText(&Panel, GetParam().Path, GetParam().Input);
    EXPECT_EQ(GetPropText(&Panel, GetParam().Path), GetParam().Text);
    const String Path = GetParam().Path;
    // Picks the getter by path, since the properties are read through different accessors.
    const int64_t Held = Path == "Cursor" ? Panel.Cursor()
                         : Path == "DragCursor" ? Panel.DragCursor()
                                                : Panel.Font()->Charset();
    EXPECT_EQ(Held, GetParam().Value);
}

// Names match ignoring case and surrounding spaces, so " crsizeall " is stored as -22 and shown as
// crSizeAll. Numbers that have a name are shown by it, others as digits.
INSTANTIATE_TEST_SUITE_P(
    Cursors, NamedValues,
    ::testing::Values(TNamedCase{"Cursor", "-21", "crHandPoint", crHandPoint},
                      TNamedCase{"Cursor", "crIBeam", "crIBeam", crIBeam},
                      TNamedCase{"Cursor", " crsizeall ", "crSizeAll", -22},
                      TNamedCase{"Cursor", "crSize", "crSize", -5},
                      TNamedCase{"Cursor", "0", "crDefault", 0},
                      TNamedCase{"Cursor", "5", "5", 5},  // a custom cursor has no name
                      TNamedCase{"DragCursor", "crMultiDrag", "crMultiDrag", -16},
                      TNamedCase{"DragCursor", "-13", "crNoDrop", crNoDrop},
                      TNamedCase{"Font.Charset", "RUSSIAN_CHARSET", "RUSSIAN_CHARSET", 204},
                      TNamedCase{"Font.Charset", "0", "ANSI_CHARSET", 0},
                      TNamedCase{"Font.Charset", "oem_charset", "OEM_CHARSET", 255},
                      TNamedCase{"Font.Charset", "100", "100", 100}));

struct TRefusedCase {
    const char *Path;
    const char *Input;
};

class NamedValuesRefused : public ::testing::TestWithParam<TRefusedCase> {};

TEST_P(NamedValuesRefused, RaisesAndLeavesThePropertyAsItWas)
{
    TPanel Panel(nullptr);
    // Non-default values are set first, so a refused input that reset the property would show.
    Panel.SetCursor(crHandPoint);
    Panel.SetDragCursor(crNoDrop);
    Panel.Font()->SetCharset(GREEK_CHARSET);
    const String Before = GetPropText(&Panel, GetParam().Path);
    EXPECT_THROW(SetPropText(&Panel, GetParam().Path, GetParam().Input), EConvertError);
    EXPECT_EQ(GetPropText(&Panel, GetParam().Path), Before);
}

// Refused are unknown names, a name with an inner space, a name belonging to another property, and
// numbers out of range.
INSTANTIATE_TEST_SUITE_P(
    Cursors, NamedValuesRefused,
    ::testing::Values(TRefusedCase{"Cursor", "crWait"}, TRefusedCase{"Cursor", "crHand Point"},
                      TRefusedCase{"Cursor", "40000"},  // beyond a cursor number
                      TRefusedCase{"DragCursor", "ANSI_CHARSET"},
                      TRefusedCase{"Font.Charset", "KLINGON_CHARSET"},
                      TRefusedCase{"Font.Charset", "256"}, TRefusedCase{"Font.Charset", "crDefault"}));

// Rewinds, since writing leaves the position at the end, then returns the text form as a String.
String ToText(TMemoryStream &Binary)
{
    Binary.SetPosition(0);
    TMemoryStream Text;
    ObjectBinaryToText(Binary, Text);
    return String(Text.Bytes().begin(), Text.Bytes().end());
}

// Binary form streams keep the numbers, so forms written before the names existed stay the same
// bytes; a name written in a text form is still read.
TEST(NamedValuesStreams, BinaryKeepsNumbersAndNamesInTextAreRead)
{
    TForm Form(nullptr);
    Form.SetName("F");
    auto *Panel = new TPanel(&Form);
    Panel->SetName("P");
    Panel->SetParent(&Form);
    Panel->SetCursor(crHandPoint);
    Panel->SetDragCursor(crHSplit);
    Panel->SetParentFont(false);
    Panel->Font()->SetCharset(RUSSIAN_CHARSET);
    TMemoryStream Binary;
    WriteComponentToStream(Binary, &Form);
    const String Text = ToText(Binary);
    // The text converter shows these values as plain numbers, with no names.
    EXPECT_NE(Text.find("Cursor = -21\n"), String::npos) << Text;
    EXPECT_NE(Text.find("DragCursor = -14\n"), String::npos) << Text;
    EXPECT_NE(Text.find("Font.Charset = 204\n"), String::npos) << Text;
    EXPECT_EQ(Text.find("crHandPoint"), String::npos) << Text;

    String Named = Text;
    // 12 and 13 are the lengths of "Cursor = -21" and "Charset = 204", so exactly those values are
    // replaced.
    Named.replace(Named.find("Cursor = -21"), 12, "Cursor = crSizeNS");
    Named.replace(Named.find("Charset = 204"), 13, "Charset = THAI_CHARSET");
    TBytesStream NamedIn(Named.data(), int64_t(Named.size()));
    TMemoryStream FromNames;
    ObjectTextToBinary(NamedIn, FromNames);
    FromNames.SetPosition(0);
    TForm Back(nullptr);
    ReadComponentFromStream(FromNames, &Back);
    auto *P = static_cast<TPanel *>(Back.FindComponent("P"));
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(P->Cursor(), crSizeNS);
    // DragCursor was left numeric in the text and still reads as crHSplit.
    EXPECT_EQ(P->DragCursor(), crHSplit);
    EXPECT_EQ(P->Font()->Charset(), THAI_CHARSET);

    // Written again, the names are numbers once more.
    P->SetCursor(crHandPoint);
    // Restoring the original values must reproduce the original bytes, so names read from text are
    // stored as the same numbers.
    P->Font()->SetCharset(RUSSIAN_CHARSET);
    TMemoryStream Again;
    WriteComponentToStream(Again, &Back);
    EXPECT_EQ(Again.Bytes(), Binary.Bytes());
}

} // namespace
