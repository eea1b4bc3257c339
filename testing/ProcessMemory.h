// ProcessMemory.h - what benchmarks read of this process's memory: the resident set
// after the freed heap has gone back to the system, so that what is left after a close
// is what is still held and not what the allocator kept for later.
#pragma once

namespace kvtest {

// The resident set in megabytes (VmRSS of /proc/self/status); 0 where it cannot be read.
double residentMegabytes();

// Deletes the objects waiting for a deferred delete and returns the freed heap to the
// system (malloc_trim), then reads the resident set.
double residentMegabytesAfterRelease();

// The heap in use in megabytes (mallinfo2): what the program holds, however scattered.
double heapMegabytesInUse();

} // namespace kvtest
