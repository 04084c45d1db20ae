#pragma once
// The processor's record of whether the upper halves of the YMM registers are in use
// (XGETBV with ECX = 1, bit 2), and a way to set it as Qt's raster fills leave it.
#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace vectorstate {

// True when the processor runs AVX and reports the registers' use.
inline bool Readable() {
#if defined(__x86_64__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__builtin_cpu_supports("avx") || __get_cpuid_max(0, nullptr) < 0xd) return false;
    __cpuid_count(0xd, 1, a, b, c, d);
    return (a & 4u) != 0;  // XGETBV with ECX = 1
#else
    return false;
#endif
}

// Only where Readable().
inline bool UpperInUse() {
#if defined(__x86_64__)
    unsigned low = 0, high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return (low & 4u) != 0;
#else
    return false;
#endif
}

// Fills ymm0 with ones and returns without vzeroupper. Only where Readable().
inline void SetUpperInUse() {
#if defined(__x86_64__)
    __asm__ volatile("vcmpps $15, %%ymm0, %%ymm0, %%ymm0" ::: "xmm0");
#endif
}

}  // namespace vectorstate
