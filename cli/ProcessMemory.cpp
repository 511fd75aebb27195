#include "ProcessMemory.h"

#include <cstdlib> // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepHeapForReuse()
{
#if defined(__GLIBC__)
    // Blocks up to 32 MiB (the library's largest threshold) come from the heap; larger ones (a
    // 100 MB text, say) are still mapped on their own and returned when freed.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // Free memory at the top of the heap is kept up to 256 MiB rather than trimmed after each
    // frame, and the heap grows 16 MiB at a time rather than a page or so per call.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
#endif
}
