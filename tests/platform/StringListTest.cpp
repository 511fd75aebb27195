/*
 * Checks TStringList's text forms and list rules: splitting and joining by lines and by commas,
 * sorted lists with their duplicate modes and case sensitivity, name=value lines, change events
 * under BeginUpdate, stream round trips, and that SameText agrees with CompareText.
 */
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"

#include <gtest/gtest.h>

TEST(StringList, TextSplitsAtAnyLineBreakAndJoinsWithCrLf)
{
    TStringList L;
    // A trailing line break ends the last line without adding an empty one, so there are four
    // lines. Text joins with CR LF and ends with one.
    L.SetText("a\r\nb\nc\rd\n");
    ASSERT_EQ(L.Count(), 4);
    EXPECT_EQ(L[3], "d");
    EXPECT_EQ(L.Text(), "a\r\nb\r\nc\r\nd\r\n");
    L.SetText("");
    EXPECT_EQ(L.Count(), 0);
    // Leading breaks do make lines: two empty lines, then x.
    L.SetText("\n\nx");
    EXPECT_EQ(L.Count(), 3);
    EXPECT_EQ(L[0], "");
}

struct TCommaCase {
    std::vector<String> Items;
    const char *Text;
};

class CommaText : public ::testing::TestWithParam<TCommaCase> {};

TEST_P(CommaText, RoundTrips)
{
    TStringList L;
    for (const String &S : GetParam().Items)
        L.Add(S);
    EXPECT_EQ(L.CommaText(), GetParam().Text);
    TStringList Back;
    Back.SetCommaText(GetParam().Text);
    EXPECT_TRUE(Back.Equals(L)) << Back.Text();
}

// A lone empty item is written as "" so that it differs from an empty list, which is written as
// nothing. An empty item among others stays bare, as in a,,b. Quotes inside a quoted item are
// doubled.
INSTANTIATE_TEST_SUITE_P(Cases, CommaText,
                         ::testing::Values(TCommaCase{{"a", "b"}, "a,b"}, TCommaCase{{"a b", "c"}, "\"a b\",c"},
                                           TCommaCase{{"say \"hi\""}, "\"say \"\"hi\"\"\""},
                                           TCommaCase{{"x,y"}, "\"x,y\""}, TCommaCase{{""}, "\"\""},
                                           TCommaCase{{"a", "", "b"}, "a,,b"}, TCommaCase{{}, ""}));

TEST(StringList, CommaTextAlsoSplitsAtBlanks)
{
    TStringList L;
    // Blanks split like commas. Blanks next to a comma make no extra item, and the trailing comma
    // makes a final empty item.
    L.SetCommaText("one two, three ,");
    EXPECT_EQ(L.Count(), 4);
    EXPECT_EQ(L[1], "two");
    EXPECT_EQ(L[2], "three");
    EXPECT_EQ(L[3], "");
}

TEST(StringList, SortedListKeepsOrderAndAppliesDuplicates)
{
    TStringList L;
    L.SetSorted(true);
    L.Add("pear");
    L.Add("Apple");
    L.Add("fig");
    // Sorting ignores case by default.
    EXPECT_EQ(L.CommaText(), "Apple,fig,pear");
    EXPECT_EQ(L.Add("APPLE"), 0); // dupIgnore answers the existing index
    EXPECT_EQ(L.Count(), 3);
    L.SetDuplicates(dupError);
    EXPECT_THROW(L.Add("FIG"), EStringListError);
    L.SetDuplicates(dupAccept);
    L.Add("fig");
    EXPECT_EQ(L.Count(), 4);
    // After the second fig is accepted, PEAR is found at index 3 in any case. A sorted list
    // refuses Insert at a given position.
    EXPECT_EQ(L.IndexOf("PEAR"), 3);
    EXPECT_THROW(L.Insert(0, "x"), EStringListError);
    L.SetCaseSensitive(true);
    EXPECT_EQ(L.IndexOf("PEAR"), -1);
}

TEST(StringList, NamesValuesAndObjects)
{
    TStringList L;
    TStringList Payload;
    L.Add("Width=10");
    L.AddObject("Height=20", &Payload);
    EXPECT_EQ(L.Values("height"), "20");
    EXPECT_EQ(L.Names(0), "Width");
    EXPECT_EQ(L.IndexOfObject(&Payload), 1);
    L.SetValue("Width", "11");
    L.SetValue("Depth", "3");
    EXPECT_EQ(L.CommaText(), "Width=11,Height=20,Depth=3");
    // Setting an empty value removes the line.
    L.SetValue("Height", "");
    EXPECT_EQ(L.Count(), 2);
    EXPECT_THROW(L.Get(5), EStringListError);
}

TEST(StringList, ChangeEventsFollowUpdates)
{
    TStringList L;
    int Changes = 0;
    L.OnChange = TNotifyEvent(nullptr, [&](TObject *) { ++Changes; });
    L.Add("a");
    EXPECT_EQ(Changes, 1);
    L.BeginUpdate();
    L.Add("b");
    L.Add("c");
    // Adds made between BeginUpdate and EndUpdate raise no event until EndUpdate, which raises
    // exactly one.
    EXPECT_EQ(Changes, 1);
    L.EndUpdate();
    EXPECT_EQ(Changes, 2);
}

TEST(StringList, StreamsRoundTrip)
{
    TStringList L;
    L.SetText("first\nsecond");
    TMemoryStream M;
    L.SaveToStream(M);
    M.SetPosition(0);
    TStringList Back;
    Back.LoadFromStream(M);
    EXPECT_TRUE(Back.Equals(L));
}

// Names compare without regard to the case of ASCII letters, and only names of the same length
// are the same.
TEST(StringList, SameTextAgreesWithCompareText)
{
    const char *Names[] = {"Left", "left", "LEFT", "Lef", "Lefts", "", "Font.Color", "font.colour", "\xC4pfel",
                           "\xE4pfel", "Tag", "tAg"};
    for (const char *A : Names)
        for (const char *B : Names)
            EXPECT_EQ(SameText(A, B), CompareText(A, B) == 0) << A << " / " << B;
    EXPECT_TRUE(SameText("Caption", "cAPTION"));
    EXPECT_FALSE(SameText("\xC4pfel", "\xE4pfel")); // only ASCII letters fold
}
