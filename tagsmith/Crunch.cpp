/*
 * Customises an installer in memory. The whole file is read, the marker is found, and the URL and
 * description slots are overwritten. The copy then goes through slot::ReplaceFile, and the result
 * is confirmed by reading the record back from the path. Progress is told each stage's line, and
 * each early return maps to one TCrunchOutcome.
 */
#include "Crunch.h"

#include "slot/FileReplace.h"
#include "slot/SlotRecord.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Closes a descriptor on every path out.
struct TFd {
    int Fd = -1;
    ~TFd()
    {
        // A negative Fd means nothing to close. CrunchInstaller relies on this after closing the
        // descriptor itself.
        if (Fd >= 0)
            ::close(Fd);
    }
};

// The installer's bytes, or false when it is not a regular file that can be read in full.
bool ReadInstaller(int Fd, std::vector<uint8_t> &Bytes, mode_t &Mode)
{
    struct stat St;
    // Only regular files up to MaxInstallerSize bytes are accepted; anything else is reported as
    // an open failure.
    if (::fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode) || St.st_size < 0 || St.st_size > MaxInstallerSize)
        return false;
    // Only the permission bits, including set-id and sticky, are kept for the replacement file.
    Mode = St.st_mode & 07777;
    Bytes.resize(size_t(St.st_size));
    return slot::ReadAll(Fd, Bytes.data(), Bytes.size());
}

// True when the file at Path holds Record at Offset.
bool HoldsRecord(const String &Path, int64_t Offset, const uint8_t *Record)
{
    // The path is reopened, so the read sees whatever file the rename put there.
    TFd In{::open(Path.c_str(), O_RDONLY | O_CLOEXEC)};
    std::vector<uint8_t> Bytes(slot::RecordSize);
    return In.Fd >= 0 && ::lseek(In.Fd, off_t(Offset), SEEK_SET) == Offset &&
           slot::ReadAll(In.Fd, Bytes.data(), Bytes.size()) &&
           std::memcmp(Bytes.data(), Record, slot::RecordSize) == 0;
}

} // namespace

TCrunchOutcome CrunchInstaller(const String &Path, const String &Url, const String &Description,
                               const TCrunchProgress &Progress)
{
    Progress("Opening file.");
    // An empty path gives -1 without calling open, so it ends as OpenFailed.
    TFd In{Path.empty() ? -1 : ::open(Path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (In.Fd < 0) {
        Progress("File open failed.");
        return TCrunchOutcome::OpenFailed;
    }
    const auto UrlSlot = slot::UrlSlot(Url);
    const auto DescriptionSlot = slot::DescriptionSlot(Description);

    Progress("Reading file.");
    std::vector<uint8_t> Bytes;
    mode_t Mode = 0;
    if (!ReadInstaller(In.Fd, Bytes, Mode)) {
        Progress("File open failed.");
        return TCrunchOutcome::OpenFailed;
    }
    // The first marker found wins; the slots are written relative to its position At.
    const int64_t At = slot::FindMarker(Bytes.data(), Bytes.size());
    if (At < 0) {
        Progress("Not a Plakora install file.");
        return TCrunchOutcome::NotAnInstaller;
    }
    // The marker itself is left in place, so a customised installer can be found and customised
    // again.
    std::memcpy(Bytes.data() + At + slot::UrlOffset, UrlSlot.data(), UrlSlot.size());
    std::memcpy(Bytes.data() + At + slot::DescriptionOffset, DescriptionSlot.data(), DescriptionSlot.size());

    Progress("Writing file.");
    ::close(In.Fd);
    // Resetting Fd stops TFd's destructor from closing the descriptor a second time.
    In.Fd = -1;
    // The temporary file is named "lcModTemp.exe" plus a unique suffix. The check compares all
    // 2368 record bytes, marker included.
    if (!slot::ReplaceFile(Path, "lcModTemp.exe", Bytes.data(), Bytes.size(), Mode) || !HoldsRecord(Path, At, Bytes.data() + At)) {
        Progress("Error writing file.");
        return TCrunchOutcome::WriteFailed;
    }
    Progress("All done!");
    return TCrunchOutcome::Done;
}
