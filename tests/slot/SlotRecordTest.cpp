/*
 * Checks the installer record's byte helpers: the printable marker that starts a record, the
 * search for that marker in a file, and the fixed-size text slots that are written and read back.
 * WithRecordAt stamps only the marker into 'x' filler. So FindMarker is shown to depend on the
 * marker and on the room left after it. The cases treat 2368 bytes as the length of one record.
 */
#include "slot/SlotRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each position plus the marker's length must lie within Size; nothing here checks it.
std::vector<uint8_t> WithRecordAt(size_t Size, std::vector<size_t> Positions)
{
    std::vector<uint8_t> Data(Size, 'x');
    const slot::Marker M = slot::InstallerMarker();
    for (size_t P : Positions)
        std::copy(M.begin(), M.end(), Data.begin() + long(P));
    return Data;
}

} // namespace

TEST(SlotRecord, MarkerIsPrintableAsciiWithoutNul)
{
    for (char C : slot::InstallerMarker())
        EXPECT_TRUE(C >= 0x20 && C < 0x7F) << int(C);
    const slot::Record R = slot::UncustomisedRecord();
    const slot::Marker M = slot::InstallerMarker();
    // The uncustomised record starts with the marker, which is how FindMarker locates it in an
    // installer.
    EXPECT_TRUE(std::equal(M.begin(), M.end(), R.begin()));
    // An uncustomised installer's slots read back as empty.
    EXPECT_EQ(slot::SlotText(R.data() + slot::UrlOffset, slot::UrlSize), "");
    EXPECT_EQ(slot::SlotText(R.data() + slot::DescriptionOffset, slot::DescriptionSize), "");
}

// A marker counts only when the record that follows ends before the file does. With a marker at
// 100, a 2468-byte file ends exactly at the record's end and gives -1, while a 2469-byte file
// gives 100.
TEST(SlotRecord, FindsTheFirstMarkerWhereARecordFitsBeforeTheEnd)
{
    struct Case {
        size_t Size;
        std::vector<size_t> At;
        int64_t Expected;
    } Cases[] = {
        {5000, {0}, 0},
        {5000, {100, 2500}, 100},                          // twice: the first one
        {2368, {0}, -1},                                   // a file of exactly one record
        {100 + 2368, {100}, -1},                           // record ends at the very end
        {101 + 2368, {100}, 100},                          // one byte after it is enough
        {5000, {}, -1},
    };
    for (const Case &C : Cases) {
        const auto Data = WithRecordAt(C.Size, C.At);
        EXPECT_EQ(slot::FindMarker(Data.data(), Data.size()), C.Expected) << C.Size;
    }
}

TEST(SlotRecord, SlotsAreCutAndPaddedWithNul)
{
    // A 300-character URL keeps 255 characters and a NUL terminator. data() read as a C string
    // stops at that NUL.
    const auto Url = slot::UrlSlot(std::string(300, 'u'));
    EXPECT_EQ(std::string(Url.data()), std::string(255, 'u'));
    const auto Text = slot::DescriptionSlot(std::string(3000, 'd'));
    EXPECT_EQ(std::string(Text.data()), std::string(2047, 'd'));
    const auto Short = slot::UrlSlot("http://a.example/");
    EXPECT_TRUE(std::all_of(Short.begin() + 17, Short.end(), [](char C) { return C == 0; }));
}

TEST(SlotRecord, SlotTextTakesTheLastByteAsTerminatorAndHonoursTheEmptySlotRule)
{
    std::string Full(256, 'a');
    // A 256-byte slot with no NUL reads as 255 characters, because the last byte is always taken
    // as the terminator.
    EXPECT_EQ(slot::SlotText(Full.data(), Full.size()).size(), 255u);
    const slot::Marker M = slot::InstallerMarker();
    std::string Prefixed(M.data(), 12);
    Prefixed += "anything at all";
    Prefixed.resize(256, '\0');
    // A slot that starts with the first 12 marker bytes reads as empty, whatever follows them.
    EXPECT_EQ(slot::SlotText(Prefixed.data(), Prefixed.size()), "");
    std::string Plain = "http://x.example/";
    Plain.resize(256, '\0');
    EXPECT_EQ(slot::SlotText(Plain.data(), Plain.size()), "http://x.example/");
}
