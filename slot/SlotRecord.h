// The slot record that a distributor writes into the installer: the 64-byte installer marker, the
// 256-byte URL slot and the 2048-byte description slot, 2368 bytes in a row. Both text slots are
// NUL-terminated and padded with NUL. The installer hands the two slots over to the program through
// the files "sps4454.dt1" and "sps4454.dt2" in the user's temporary directory.
//
// The marker is kept scrambled in this header so that the complete 64 bytes occur only where an
// installer carries its record: searching the designer's or the customizer's own executable for
// the marker finds nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace slot {

constexpr size_t MarkerSize = 64;
constexpr size_t UrlSize = 256;
constexpr size_t DescriptionSize = 2048;
constexpr size_t UrlOffset = MarkerSize;
constexpr size_t DescriptionOffset = UrlOffset + UrlSize;
constexpr size_t RecordSize = DescriptionOffset + DescriptionSize;
static_assert(RecordSize == 2368);
// A slot whose first bytes equal the marker's is an installer's uncustomised slot: no sponsor.
constexpr size_t EmptySlotPrefix = 12;

constexpr const char *UrlHandoverName = "sps4454.dt1";
constexpr const char *DescriptionHandoverName = "sps4454.dt2";

// The user's temporary directory, where the handover files lie: $TMPDIR when it names an absolute
// path, else "/tmp"; it ends in '/'.
std::string HandoverFolder();

using Marker = std::array<char, MarkerSize>;
using Record = std::array<char, RecordSize>;

namespace detail {
constexpr uint8_t ScrambleKey = 0xA5;
consteval Marker Scramble(const char (&Text)[MarkerSize + 1])
{
    Marker M{};
    for (size_t I = 0; I < MarkerSize; ++I)
        M[I] = char(uint8_t(Text[I]) ^ ScrambleKey);
    return M;
}
// 64 printable ASCII bytes, no NUL; the first 12 are what the empty-slot rule compares.
constexpr Marker ScrambledMarker = Scramble("PLAKORA-SLOT|sponsor-record|9f4c2e71b8d3a65e0c7f1d9b2a84e6c3|v1|");
} // namespace detail

// The marker, unscrambled at run time (so it does not end up in the executable as a constant).
Marker InstallerMarker();

// The record as an installer carries it before it is customised: the marker, and two slots that
// begin with the marker's first 12 bytes. Evaluated at compile time; only the installer uses it.
consteval Record UncustomisedRecord()
{
    Record R{};
    for (size_t I = 0; I < MarkerSize; ++I)
        R[I] = char(uint8_t(detail::ScrambledMarker[I]) ^ detail::ScrambleKey);
    for (size_t I = 0; I < EmptySlotPrefix; ++I) {
        R[UrlOffset + I] = R[I];
        R[DescriptionOffset + I] = R[I];
    }
    return R;
}

// The first position p < Size - RecordSize at which the marker begins, or -1. A record must end
// at least one byte before the end of the data, so data of RecordSize bytes or less never holds one.
int64_t FindMarker(const uint8_t *Data, size_t Size);

// The URL slot for Url: its first 255 bytes, then NUL up to 256 bytes.
std::array<char, UrlSize> UrlSlot(std::string_view Url);
// The description slot for Text: its first 2047 bytes, then NUL up to 2048 bytes.
std::array<char, DescriptionSize> DescriptionSlot(std::string_view Text);

// The text a slot read back from a file holds: Bytes with its last byte taken as NUL, empty when
// it begins with the marker's first 12 bytes, else everything before the first NUL.
std::string_view SlotText(const char *Bytes, size_t Size);

} // namespace slot
