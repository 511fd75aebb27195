#pragma once

#include <cstddef>

// Keeps freed heap memory in the process instead of handing it back to the kernel, for the short
// life of one plakora-cli command. Frames, their captures and their difference images are a few
// hundred kilobytes to a few megabytes each and are made and freed once per frame; by default the
// C library maps such blocks on their own or trims them off the heap when they are freed, so
// every frame paid for new zeroed pages and their first-touch faults again. Settings only: no
// byte of output changes.
void KeepHeapForReuse();

// Readies the heap for about Bytes of memory that will be written once and kept, such as the
// pixels of every frame of an animation: the heap is grown by that much at once (addresses only,
// nothing is touched) and the kernel is asked to back it with large pages, so that filling it
// costs a page fault per 2 MiB instead of one per 4 KiB; on these machines the faults of fresh
// memory were half of encoding's CPU time at full HD. When it does so, worker threads allocate
// from the same heap. Where the kernel or the library does not take part, or Bytes is under
// 4 MiB, memory works as before.
void PrepareHeapForFrames(size_t Bytes);
