#pragma once
// The widest vector kernels the engine may choose at run time. Each choice (the
// Gaussian sums, the FFT butterflies, the number-theoretic transform, the extremum
// scan) takes what the processor runs, never above this cap, and keeps it for the
// run. VARNEL_CPU sets the cap, so that a whole run can be compared with what an
// older processor computes:
//   baseline  the plain code (SSE2, which every x86-64 processor has)
//   avx2      kernels for AVX and AVX2
//   avx512    every kernel (the default)
// It is read once, at the first kernel choice; a value outside these leaves no cap
// (and is named by ReadEnvironment, which varnel-cli refuses).
#include <optional>

namespace varnel {

enum class KernelLevel { Baseline = 0, Avx2 = 1, Avx512 = 2 };

std::optional<KernelLevel> ParseKernelLevel(const char* text);
inline constexpr const char* kKernelLevels = "baseline, avx2 or avx512";

// The cap of this run (VARNEL_CPU, else the widest).
KernelLevel KernelCap();
// Whether kernels of that level may be chosen (the processor must still run them).
inline bool KernelsAllowed(KernelLevel level) { return static_cast<int>(level) <= static_cast<int>(KernelCap()); }

}  // namespace varnel
