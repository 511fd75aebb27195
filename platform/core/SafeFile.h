// Replacing a user's file without ever leaving it half written: the new content goes to a fresh
// temporary file in the target's folder, is flushed to disk, and only then renamed over the
// target. A failure at any step leaves the old file as it was and no temporary file behind; the
// new file keeps the permission bits of the one it replaces.
#pragma once

#include "SysUtils.h"

#include <cstddef>
#include <functional>

// Hands the new content of the file to the temporary file.
class TSafeFileWriter {
public:
    // Raises EWriteError naming the target when the bytes cannot all be written.
    void Write(const void *Data, size_t Size);

private:
    friend void SafeReplaceFile(const String &, const std::function<void(TSafeFileWriter &)> &);
    TSafeFileWriter(int Fd, const String &FileName) : FFd(Fd), FFileName(FileName) {}
    int FFd;
    const String &FFileName;
};

// Replaces FileName with what Produce writes. A symbolic link is followed, so the link stays a
// link. Raises EFCreateError when no file can be made in the folder, EWriteError when writing,
// flushing or renaming fails, and passes on whatever Produce raises; in every case FileName is
// untouched and the temporary file removed.
void SafeReplaceFile(const String &FileName, const std::function<void(TSafeFileWriter &)> &Produce);
// Replaces FileName with Size bytes from Data, as above.
void SafeReplaceFile(const String &FileName, const void *Data, size_t Size);
