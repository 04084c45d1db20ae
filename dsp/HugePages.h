#pragma once
// Asks the system to back a long array with huge pages where it offers them: far fewer
// page faults on first touch and TLB misses in long strides. Only a hint (Linux).
#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace varnel {

inline void AdviseHugePages(void* data, std::uint64_t bytes) {
#ifdef __linux__
    constexpr std::uintptr_t kHuge = std::uintptr_t{1} << 21;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const auto begin = (start + kHuge - 1) & ~(kHuge - 1);
    const auto end = (start + bytes) & ~(kHuge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace varnel
