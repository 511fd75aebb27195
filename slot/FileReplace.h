// Whole-file reads and writes on descriptors, and replacing a file by a complete new copy: the
// copy is written to a fresh temporary file in the same folder (created exclusively, so no file or
// link already there is written through) and renamed over the file only once it is complete.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace slot {

// Reads exactly Size bytes; false on an error or an early end.
bool ReadAll(int Fd, void *Buffer, size_t Size);
// Writes all Size bytes; false on an error.
bool WriteAll(int Fd, const void *Data, size_t Size);
// Replaces (or creates) Path with Size bytes of Data and permission bits Mode. The temporary file
// is named TempName plus a unique suffix; on failure it is removed and Path is left as it was.
bool ReplaceFile(const std::string &Path, const std::string &TempName, const void *Data, size_t Size, mode_t Mode);

} // namespace slot
