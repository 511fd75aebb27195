#pragma once

// Keeps freed heap memory in the process instead of handing it back to the kernel, for the short
// life of one plakora-cli command. Frames, their captures and their difference images are a few
// hundred kilobytes to a few megabytes each and are made and freed once per frame; by default the
// C library maps such blocks on their own or trims them off the heap when they are freed, so
// every frame paid for new zeroed pages and their first-touch faults again. Settings only: no
// byte of output changes.
void KeepHeapForReuse();
