#include "SafeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

String SystemError(const String &What, const String &FileName, int Error)
{
    return What + " \"" + FileName + "\": " + std::strerror(Error);
}

// The file to replace: a symbolic link is followed, so the link stays a link.
std::filesystem::path ReplaceTarget(const String &FileName)
{
    std::error_code Ec;
    const std::filesystem::path Path(FileName);
    if (std::filesystem::is_symlink(Path, Ec)) {
        const auto Real = std::filesystem::weakly_canonical(Path, Ec);
        if (!Ec)
            return Real;
    }
    return Path;
}

// A fresh file beside Target, created exclusively under a unique name; Temp receives its name.
// It is made with the bits a new file gets (0666 less the process's mask).
int CreateTemporary(const std::filesystem::path &Target, std::string &Temp, const String &FileName)
{
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 Random{std::random_device{}()};
    const std::filesystem::path Folder = Target.has_parent_path() ? Target.parent_path() : ".";
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        std::string Suffix(8, ' ');
        for (char &C : Suffix)
            C = Letters[Random() % (sizeof Letters - 1)];
        Temp = (Folder / ("." + Target.filename().string() + "." + Suffix)).string();
        const int Fd = ::open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (Fd >= 0)
            return Fd;
        if (errno != EEXIST)
            break;
    }
    throw EFCreateError(SystemError("Cannot create file", FileName, errno));
}

// A replaced file keeps its permission bits.
bool KeepMode(int Fd, const std::filesystem::path &Target)
{
    struct stat St;
    return ::stat(Target.c_str(), &St) != 0 || ::fchmod(Fd, St.st_mode & 07777) == 0;
}

// Makes the rename itself last across a crash; a folder that cannot be synced is no failure of
// the replace, which has happened by then.
void SyncFolder(const std::filesystem::path &Target)
{
    const std::filesystem::path Folder = Target.has_parent_path() ? Target.parent_path() : ".";
    const int Fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd >= 0) {
        ::fsync(Fd);
        ::close(Fd);
    }
}

} // namespace

void TSafeFileWriter::Write(const void *Data, size_t Size)
{
    const auto *P = static_cast<const uint8_t *>(Data);
    while (Size > 0) {
        const ssize_t N = ::write(FFd, P, Size);
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0)
            throw EWriteError(SystemError("Cannot write file", FFileName, N < 0 ? errno : ENOSPC));
        P += N;
        Size -= size_t(N);
    }
}

void SafeReplaceFile(const String &FileName, const std::function<void(TSafeFileWriter &)> &Produce)
{
    const std::filesystem::path Target = ReplaceTarget(FileName);
    std::string Temp;
    int Fd = CreateTemporary(Target, Temp, FileName);
    try {
        TSafeFileWriter Writer(Fd, FileName);
        Produce(Writer);
        if (!KeepMode(Fd, Target) || ::fsync(Fd) != 0)
            throw EWriteError(SystemError("Cannot write file", FileName, errno));
        const int Closed = ::close(Fd);
        Fd = -1;
        if (Closed != 0)
            throw EWriteError(SystemError("Cannot write file", FileName, errno));
        if (::rename(Temp.c_str(), Target.c_str()) != 0)
            throw EWriteError(SystemError("Cannot replace file", FileName, errno));
    } catch (...) {
        if (Fd >= 0)
            ::close(Fd);
        ::unlink(Temp.c_str());
        throw;
    }
    SyncFolder(Target);
}

void SafeReplaceFile(const String &FileName, const void *Data, size_t Size)
{
    SafeReplaceFile(FileName, [&](TSafeFileWriter &Writer) { Writer.Write(Data, Size); });
}
