// How the script host boxes itself in, in two steps around loading the engine: first what needs
// nothing from the engine (descriptors, environment, limits, no new privileges), then, once
// everything the engine loads is in memory, the system-call filter.
#pragma once

#include "platform/core/SysUtils.h"

#include <cstdint>

// Keeps only descriptors 0 to 3, empties the environment, limits the address space to
// MemoryLimit bytes (0: no limit), forbids core files, new privileges and being traced, and ends
// the process with its parent. Throws Exception when a step fails.
void LockDownProcess(uint64_t MemoryLimit);

// From here on the process may compute, allocate memory, read and write its open descriptors
// and end itself: no opening of files, no new processes or programs, no sockets, no signals to
// other processes, no tracing. Throws Exception when the filter cannot be set.
void ApplySystemCallFilter();

// A fault while the address space is exhausted (an engine that does not check what its own
// allocations answer) ends the process as out of memory, not as a crash.
void ReportFaultsFromExhaustedMemory(int OutOfMemoryExit);
