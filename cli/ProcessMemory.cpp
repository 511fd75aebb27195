#include "ProcessMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib> // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// Free memory at the top of the heap is kept up to this much.
constexpr size_t KeptHeap = size_t(256) << 20;

} // namespace

void KeepHeapForReuse()
{
#if defined(__GLIBC__)
    // Blocks up to 32 MiB (the library's largest threshold) come from the heap; larger ones (a
    // 100 MB text, say) are still mapped on their own and returned when freed.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // Free memory at the top of the heap is kept rather than trimmed after each frame, and the
    // heap grows 16 MiB at a time rather than a page or so per call.
    mallopt(M_TRIM_THRESHOLD, int(KeptHeap));
    mallopt(M_TOP_PAD, 16 << 20);
    // Every thread takes its memory from that one heap: a thread of its own would otherwise
    // get a heap of its own (fresh memory, first touches), and frames made on other threads
    // would not come from the memory PrepareHeapForFrames readies.
    mallopt(M_ARENA_MAX, 1);
#endif
}

void PrepareHeapForFrames(size_t Bytes)
{
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t LargePage = uintptr_t(2) << 20;
    constexpr size_t Small = 16 << 10;
    Bytes = std::min(Bytes, KeptHeap / 2);
    if (Bytes < 2 * LargePage)
        return;
    // Threads would otherwise take memory from heaps of their own.
    mallopt(M_ARENA_MAX, 1);
    // The heap is trimmed to its end, then a small block grows it by Bytes beyond the block. A
    // large page is only had for 2 MiB no page of which is in use yet, so the grown part is
    // advised before anything is written into it.
    mallopt(M_TOP_PAD, 0);
    malloc_trim(0);
    const uintptr_t OldEnd = uintptr_t(::sbrk(0));
    mallopt(M_TOP_PAD, int(Bytes));
    void *Block = std::malloc(Small);
    mallopt(M_TOP_PAD, 16 << 20);
    if (!Block)
        return;
    const uintptr_t NewEnd = uintptr_t(::sbrk(0));
    const uintptr_t Start = (uintptr_t(Block) + Small + 4096 + LargePage - 1) & ~(LargePage - 1);
    const uintptr_t End = NewEnd & ~(LargePage - 1);
    // Only where the block came from the old end of the heap and the heap grew by Bytes past it
    // (not from a free block inside, nor from a mapping when the heap could not grow).
    if (uintptr_t(Block) + LargePage < OldEnd || uintptr_t(Block) > OldEnd || NewEnd < OldEnd + Bytes ||
        End <= Start) {
        std::free(Block);
        return;
    }
    ::madvise(reinterpret_cast<void *>(Start), End - Start, MADV_HUGEPAGE);
    // The block then grows in place up to where the advised part begins and is kept for the life
    // of the process, so that the frames' memory comes from the advised part from the start. (The
    // library's block header is two words before the block: the grown block ends just before Start.)
    static void *Below = nullptr;
    Below = std::realloc(Block, Start - uintptr_t(Block) - 2 * sizeof(size_t));
    if (!Below)
        std::free(Block);
#else
    (void)Bytes;
#endif
}
