// ProcessMemory.h - what benchmarks and tests read of this process's memory: the resident set
// after the freed heap has gone back to the system, so that what is left after a close
// is what is still held and not what the allocator kept for later; and the most it has been.
#pragma once

namespace kvtest {

// The resident set in megabytes (VmRSS of /proc/self/status); 0 where it cannot be read.
double residentMegabytes();

// Deletes the objects waiting for a deferred delete and returns the freed heap to the
// system (malloc_trim), then reads the resident set.
double residentMegabytesAfterRelease();

// The heap in use in megabytes (mallinfo2): what the program holds, however scattered.
double heapMegabytesInUse();

// The most the resident set has been in megabytes (VmHWM of /proc/self/status) since the
// process began or the last resetPeakResident(); 0 where it cannot be read.
double peakResidentMegabytes();

// Starts the peak again from the present resident set (clear_refs); false where the system
// does not allow it, and the peak goes on from the process's start.
bool resetPeakResident();

} // namespace kvtest
