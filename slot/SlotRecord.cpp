/*
 * Handles the slot record's bytes. The marker is unscrambled at run time through a volatile key,
 * then searched for in installer data. Text is packed into fixed NUL-padded slots, and slots read
 * back are decoded to text, with an uncustomised slot read as empty.
 */
#include "SlotRecord.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace slot {

namespace {
// Read through a volatile so the compiler cannot fold the unscrambled marker into a constant.
volatile uint8_t Key = detail::ScrambleKey;

template <size_t N>
std::array<char, N> PaddedSlot(std::string_view Text)
{
    // Value-initialisation zero-fills the array, which supplies all the NUL padding.
    std::array<char, N> Slot{};
    // At most N - 1 bytes are copied, so the last byte is always NUL. A 300-byte URL keeps 255
    // bytes.
    const size_t Length = std::min(Text.size(), N - 1);
    std::memcpy(Slot.data(), Text.data(), Length);
    return Slot;
}
} // namespace

std::string HandoverFolder()
{
    std::string Folder = "/tmp";
    if (const char *Env = std::getenv("TMPDIR"); Env && Env[0] == '/')
        Folder = Env;
    // Folder is never empty here: it is either "/tmp" or a path starting with '/'.
    if (Folder.back() != '/')
        Folder += '/';
    return Folder;
}

Marker InstallerMarker()
{
    Marker M;
    // The volatile key is read once, so all 64 bytes use the same value.
    const uint8_t K = Key;
    for (size_t I = 0; I < MarkerSize; ++I)
        M[I] = char(uint8_t(detail::ScrambledMarker[I]) ^ K);
    return M;
}

int64_t FindMarker(const uint8_t *Data, size_t Size)
{
    if (Size <= RecordSize)
        return -1;
    const Marker M = InstallerMarker();
    const size_t Last = Size - RecordSize;   // positions 0 .. Last - 1
    for (size_t P = 0; P < Last; ++P) {
        // memchr jumps straight to the next byte equal to the marker's first; a full compare
        // happens only there.
        const void *Hit = std::memchr(Data + P, M[0], Last - P);
        if (!Hit)
            return -1;
        // When the compare fails, the loop's ++P resumes the search one byte past this candidate.
        P = size_t(static_cast<const uint8_t *>(Hit) - Data);
        if (std::memcmp(Data + P, M.data(), MarkerSize) == 0)
            return int64_t(P);
    }
    return -1;
}

std::array<char, UrlSize> UrlSlot(std::string_view Url)
{
    return PaddedSlot<UrlSize>(Url);
}

std::array<char, DescriptionSize> DescriptionSlot(std::string_view Text)
{
    return PaddedSlot<DescriptionSize>(Text);
}

std::string_view SlotText(const char *Bytes, size_t Size)
{
    if (Size == 0)
        return {};
    const size_t Usable = Size - 1;   // the last byte counts as the terminator
    const Marker M = InstallerMarker();
    // The prefix is compared only when the slot has at least 12 usable bytes.
    if (Usable >= EmptySlotPrefix && std::memcmp(Bytes, M.data(), EmptySlotPrefix) == 0)
        return {};
    const void *Nul = std::memchr(Bytes, 0, Usable);
    // With no NUL, all Size - 1 usable bytes are returned.
    return {Bytes, Nul ? size_t(static_cast<const char *>(Nul) - Bytes) : Usable};
}

} // namespace slot
