/*
 * Loops read and write over short transfers and interrupted calls, and ReplaceFile builds on
 * WriteAll to put a complete new copy in place by a single rename.
 */
#include "FileReplace.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace slot {

bool ReadAll(int Fd, void *Buffer, size_t Size)
{
    auto *P = static_cast<char *>(Buffer);
    while (Size > 0) {
        const ssize_t N = ::read(Fd, P, Size);
        // An interrupted call is retried without moving the position.
        if (N < 0 && errno == EINTR)
            continue;
        // A read of 0 is an early end of file and counts as failure, like a negative return.
        if (N <= 0)
            return false;
        P += N;
        Size -= size_t(N);
    }
    return true;
}

bool WriteAll(int Fd, const void *Data, size_t Size)
{
    auto *P = static_cast<const char *>(Data);
    while (Size > 0) {
        const ssize_t N = ::write(Fd, P, Size);
        if (N < 0 && errno == EINTR)
            continue;
        // A write returning 0 is treated as failure so the loop cannot spin forever.
        if (N <= 0)
            return false;
        P += N;
        Size -= size_t(N);
    }
    return true;
}

bool ReplaceFile(const std::string &Path, const std::string &TempName, const void *Data, size_t Size, mode_t Mode)
{
    const size_t Slash = Path.rfind('/');
    // Folder keeps its trailing slash. For "dir/qv" it is "dir/"; with no slash it is empty, and
    // the temporary file goes in the current directory.
    const std::string Folder = Slash == std::string::npos ? "" : Path.substr(0, Slash + 1);
    std::string Temp = Folder + TempName + ".XXXXXX";
    const int Fd = ::mkstemp(Temp.data());
    if (Fd < 0)
        return false;
    bool Ok = WriteAll(Fd, Data, Size) && ::fchmod(Fd, Mode) == 0 && ::fsync(Fd) == 0;
    // close runs even after an earlier failure, and a failing close also makes the replacement
    // fail.
    Ok = ::close(Fd) == 0 && Ok;
    Ok = Ok && ::rename(Temp.c_str(), Path.c_str()) == 0;
    // On success the rename has already removed the temporary name, so only failure unlinks.
    if (!Ok)
        ::unlink(Temp.c_str());
    return Ok;
}

} // namespace slot
