/*
 * Finds the running program's folder by reading the /proc/self/exe link and keeping the text up to
 * its last slash.
 */
#include "ProgramDirectory.h"

#include <unistd.h>

String ProgramDirectory()
{
    char Buffer[4096];
    const ssize_t N = readlink("/proc/self/exe", Buffer, sizeof Buffer - 1);
    if (N <= 0)
        return {};
    const String Path(Buffer, size_t(N));
    return Path.substr(0, Path.rfind('/') + 1);
}
