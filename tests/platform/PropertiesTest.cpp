/*
 * Checks published property tables and the conversion of property values to and from text, using
 * the fixture classes TFxComponent and TFxForm. A class's table is its parent's table plus its own
 * PLAKORA_PUBLISH entries, and FindProperty finds an entry by name in any case. SetPropText and
 * GetPropText follow a dotted path from a component to a property. The parameterized suites give
 * text that must read back in canonical form, and text that must raise and leave the component's
 * other properties untouched.
 */
#include "Fixtures.h"

#include "platform/core/Properties.h"

#include <gtest/gtest.h>

namespace {

// A subclass that republishes a property with another default and adds one.
class TFxDerived : public TFxComponent {
    PLAKORA_CLASS(TFxDerived, TFxComponent)
public:
    // The constructor starts Count at 5, the default this class publishes for it.
    explicit TFxDerived(TComponent *AOwner) : TFxComponent(AOwner) { Count = 5; }
    int Extra = 0;
};

} // namespace

PLAKORA_PUBLISH(TFxDerived, P)
{
    // Redeclaring an inherited name replaces the parent's entry in place with the new default 5.
    // Extra is new, so it goes after every inherited entry.
    P.Integer("Count", &TFxDerived::Count, &TFxDerived::Count, 5);
    P.Integer("Extra", &TFxDerived::Extra, &TFxDerived::Extra, 0);
}

TEST(PropertyTable, InheritsParentTableAndReplacesRedeclaredEntries)
{
    const TClassInfo &Base = TFxComponent::StaticClass();
    const TClassInfo &Derived = TFxDerived::StaticClass();
    ASSERT_EQ(Derived.Properties.size(), Base.Properties.size() + 1);
    for (size_t I = 0; I < Base.Properties.size(); ++I)
        EXPECT_EQ(Derived.Properties[I].Name, Base.Properties[I].Name);
    EXPECT_EQ(Derived.Properties.back().Name, "Extra");
    // Lookup ignores case, so "count" finds Count. The derived default of 5 stays out of the base
    // table, where it is still 0.
    EXPECT_EQ(Derived.FindProperty("count")->OrdDefault, 5);
    EXPECT_EQ(Base.FindProperty("Count")->OrdDefault, 0);
    // Name and Tag come from TComponent; Name is kept out of streams.
    EXPECT_FALSE(Base.FindProperty("Name")->StoredFlag);
    EXPECT_TRUE(Base.FindProperty("Tag")->HasDefault);
    EXPECT_FALSE(Base.FindProperty("Left")->HasDefault);
}

TEST(PropertyTable, StoredPredicateIsAskedPerInstance)
{
    TFxComponent C(nullptr);
    const TPropInfo *Color = C.ClassInfo().FindProperty("Color");
    // IsStored is asked of each object, not of the table: the same Color entry is stored until
    // this instance sets ParentColor.
    EXPECT_TRUE(Color->IsStored(&C));
    C.ParentColor = true;
    EXPECT_FALSE(Color->IsStored(&C));
}

struct TTextCase {
    const char *Path;
    const char *Input;
    const char *Expected; // as read back
};

class PropertyText : public ::testing::TestWithParam<TTextCase> {};

TEST_P(PropertyText, SetsAndReadsBack)
{
    TFxForm Form(nullptr);
    Form.SetName("Form1");
    // Both children get Form as owner and are not deleted here. Other gives Buddy something to
    // point at, either by bare name or as Form1.Other.
    auto *C = new TFxComponent(&Form);
    C->SetName("C1");
    auto *Other = new TFxComponent(&Form);
    Other->SetName("Other");
    SetPropText(C, GetParam().Path, GetParam().Input);
    EXPECT_EQ(GetPropText(C, GetParam().Path), GetParam().Expected);
}

// Text reads back in canonical form. $10 is hex and reads as 16. Enum and cursor names match in
// any case and read back in their declared case. Set members read back in this order with no
// blanks, and a bare name is a one-member set. The numbers 255 and $80000005 read back as clRed
// and clWindow. Empty text clears Buddy and OnClick.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PropertyText,
    ::testing::Values(TTextCase{"Left", "-12", "-12"}, TTextCase{"Left", "$10", "16"},
                      TTextCase{"Big", "10000000000", "10000000000"}, TTextCase{"Visible", "false", "False"},
                      TTextCase{"Shape", "FSSQUARE", "fsSquare"},
                      TTextCase{"Styles", "[fxItalic, fxBold]", "[fxBold,fxItalic]"},
                      TTextCase{"Styles", "fxUnderline", "[fxUnderline]"}, TTextCase{"Styles", "[]", "[]"},
                      TTextCase{"Ratio", "1.25", "1.25"}, TTextCase{"Ratio", "1e20", "1E20"},
                      TTextCase{"Caption", "it's", "it's"}, TTextCase{"Color", "clRed", "clRed"},
                      TTextCase{"Color", "$00123456", "$00123456"}, TTextCase{"Color", "255", "clRed"},
                      TTextCase{"Color", "$80000005", "clWindow"}, TTextCase{"Font.Color", "clBlue", "clBlue"},
                      TTextCase{"font.size", "12", "12"}, TTextCase{"Font.Style", "[fxBold]", "[fxBold]"},
                      TTextCase{"Buddy", "Other", "Other"}, TTextCase{"Buddy", "Form1.Other", "Other"},
                      TTextCase{"Buddy", "", ""}, TTextCase{"OnClick", "ButtonClick", "ButtonClick"},
                      TTextCase{"OnClick", "", ""},
                      TTextCase{"Cursor", "crhandpoint", "crHandPoint"}, TTextCase{"Cursor", "-5", "-5"}));

struct TRejectCase {
    const char *Path;
    const char *Input;
};

class PropertyTextRejected : public ::testing::TestWithParam<TRejectCase> {};

// A rejected text raises and leaves every property as it was.
TEST_P(PropertyTextRejected, RaisesAndChangesNothing)
{
    TFxForm Form(nullptr);
    auto *C = new TFxComponent(&Form);
    C->SetName("C1");
    C->Left = 7;
    C->Shape = fsTriangle;
    C->Styles = {fxBold};
    C->Color = clRed;
    C->Font()->Size = 9;
    // Every watched property first gets a value other than its default, so a change that was only
    // half applied would show in the comparison at the end.
    C->OnClick = TNotifyEvent(&Form, &TFxForm::OtherClick);
    const std::vector<const char *> Paths = {"Left", "Shape", "Styles", "Color", "Font.Size", "OnClick", "Visible"};
    std::vector<String> Before;
    for (const char *P : Paths)
        Before.push_back(GetPropText(C, P));
    // The bad text is applied twice. The first time checks that something throws. The second
    // checks that the exception is EConvertError or EPropertyError and has a message; any other
    // exception type escapes the try and fails the test.
    EXPECT_ANY_THROW(SetPropText(C, GetParam().Path, GetParam().Input));
    try {
        SetPropText(C, GetParam().Path, GetParam().Input);
    } catch (const EConvertError &E) {
        EXPECT_FALSE(E.Message().empty());
    } catch (const EPropertyError &E) {
        EXPECT_FALSE(E.Message().empty());
    }
    for (size_t I = 0; I < Paths.size(); ++I)
        EXPECT_EQ(GetPropText(C, Paths[I]), Before[I]) << Paths[I];
}

// The rejected texts include numbers too large for Left or for Color, unknown names, a set with no
// closing bracket, a comma used as the decimal point, nan, a path below a property that is not an
// object, text for the object property Font itself, and Buddy or OnClick names that cannot be
// bound.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PropertyTextRejected,
    ::testing::Values(TRejectCase{"Left", "12x"}, TRejectCase{"Left", "99999999999"}, TRejectCase{"Left", ""},
                      TRejectCase{"Visible", "yes"}, TRejectCase{"Shape", "fsHexagon"},
                      TRejectCase{"Styles", "[fxBold,fxWide]"}, TRejectCase{"Styles", "[fxBold"},
                      TRejectCase{"Ratio", "1,5"}, TRejectCase{"Ratio", "nan"}, TRejectCase{"Color", "clPink"},
                      TRejectCase{"Color", "$1FFFFFFFF"}, TRejectCase{"Font.Size", "big"},
                      TRejectCase{"Font.Weight", "1"}, TRejectCase{"Nothing", "1"}, TRejectCase{"Left.X", "1"},
                      TRejectCase{"Font", "x"}, TRejectCase{"Buddy", "Missing"},
                      TRejectCase{"OnClick", "NoSuchMethod"}, TRejectCase{"OnClick", "KeyPress"}, TRejectCase{"Cursor", "crWait"}));

TEST(PropertyText, EventBoundByTextCallsTheMethod)
{
    TFxForm Form(nullptr);
    auto *C = new TFxComponent(&Form);
    // The name matches ButtonClick on the owner form in any case. The bound event carries the form
    // as its Data, and calling it runs the form's method once.
    SetPropText(C, "OnClick", "buttonclick");
    C->OnClick(C);
    EXPECT_EQ(Form.Clicks, 1);
    EXPECT_EQ(C->OnClick.Data(), &Form);
}

TEST(PropertyText, SubObjectReadsAsItsClass)
{
    TFxComponent C(nullptr);
    // A property that holds an object reads as its class name in parentheses.
    EXPECT_EQ(GetPropText(&C, "Font"), "(TFxFont)");
    EXPECT_EQ(GetPropText(&C, "Lines"), "(TStringList)");
}

TEST(Colors, NamesAndNumbers)
{
    EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
    EXPECT_EQ(ColorToString(clLtGray), "clSilver");
    EXPECT_EQ(ColorToString(0x345678), "$00345678");
    EXPECT_EQ(ColorToString(clNone), "clNone");
    EXPECT_EQ(StringToColor("clinfobk"), clInfoBk);
    EXPECT_EQ(StringToColor("$FF"), clRed);
    // Decimal text is taken as a signed 32-bit value, so -2147483633 is 0x8000000F, which is
    // clBtnFace.
    EXPECT_EQ(StringToColor("-2147483633"), clBtnFace);
    EXPECT_EQ(clBtnFace, TColor(0x8000000F));
    EXPECT_THROW(StringToColor("red"), EConvertError);
    std::vector<String> Names;
    GetColorValues([&](const String &Name) { Names.push_back(Name); });
    ASSERT_EQ(Names.size(), 45u);
    EXPECT_EQ(Names.front(), "clBlack");
    for (const String &Name : Names) {
        const String Back = ColorToString(StringToColor(Name));
        // Every name round-trips except clLtGray and clDkGray. These share their values with other
        // names and read back under those names, as clLtGray does as clSilver.
        EXPECT_TRUE(Back == Name || Name == "clLtGray" || Name == "clDkGray") << Name;
    }
}
