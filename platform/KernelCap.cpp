/*
 * Turns the VARNEL_CPU setting into a process-wide cap, matching its words exactly, case included.
 */
#include "platform/KernelCap.h"

#include <cstdlib>
#include <cstring>

namespace varnel {

std::optional<KernelLevel> ParseKernelLevel(const char* text) {
    if (!text) return std::nullopt;
    if (std::strcmp(text, "baseline") == 0) return KernelLevel::Baseline;
    if (std::strcmp(text, "avx2") == 0) return KernelLevel::Avx2;
    if (std::strcmp(text, "avx512") == 0) return KernelLevel::Avx512;
    return std::nullopt;
}

KernelLevel KernelCap() {
    // An unset variable arrives as null and gives Avx512; the static keeps the first result.
    static const KernelLevel cap = ParseKernelLevel(std::getenv("VARNEL_CPU")).value_or(KernelLevel::Avx512);
    return cap;
}

}  // namespace varnel
