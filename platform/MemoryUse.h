#pragma once
// The memory of the machine, for sizing work that may take a large part of it, and
// how the C library's heap gives back what large work frees.
#include <cstdint>

namespace varnel {

// Bytes of physical memory; 0 when the system does not tell.
std::uint64_t PhysicalMemory();

// From now on blocks of 4 MiB and more are mapped on their own and go back to the
// system when freed. By default the C library raises that size up to 32 MiB as such
// blocks are freed, after which the worker threads' heaps keep the large buffers their
// jobs freed (tens of MiB a thread) beside the result of a long analysis. For the
// programs to call at start.
void KeepLargeBlocksMapped();

}  // namespace varnel
