#include "platform/VectorState.h"

namespace varnel {

#if defined(__x86_64__) || defined(__i386__)

namespace {

__attribute__((target("avx"))) void ZeroUpper() { __builtin_ia32_vzeroupper(); }

// vzeroupper faults on a processor without AVX (or a system that has not enabled it);
// libgcc answers "avx" only when both do.
bool AvxRuns() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}

}  // namespace

void ClearUpperVectorState() {
    static const bool avx = AvxRuns();
    if (avx) ZeroUpper();
}

#else

void ClearUpperVectorState() {}

#endif

}  // namespace varnel
