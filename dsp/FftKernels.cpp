/*
 * Portable scalar butterfly rows, and the choice between them and the AVX set. Each set is a table
 * of function pointers that a transform calls through, so the choice costs nothing per butterfly.
 * The scalar set is the fallback whenever one of the conditions for AVX fails.
 */
#include "dsp/FftKernels.h"

#include "dsp/Butterfly.h"
#include "platform/KernelCap.h"

namespace varnel::fft {

namespace {

void Rows2(double* x, double* y, const double* w, std::size_t count) {
    for (std::size_t c = 0; c < count; ++c) ComplexButterfly(x + 2 * c, y + 2 * c, w + 2 * c);
}

void Rows4(double* a, double* b, double* c, double* d, const double* w1, const double* w2a, const double* w2b,
           std::size_t count) {
    // Both first-stage calls must finish before the second stage, which reads the rows they wrote.
    Rows2(a, b, w1, count);
    Rows2(c, d, w1, count);
    Rows2(a, c, w2a, count);
    Rows2(b, d, w2b, count);
}

void FirstTwo(double* data, std::size_t count, const double* w1, const double* w2) {
    for (std::size_t e = 0; e < count; e += 4) {
        double* p = data + 2 * e;
        ComplexButterfly(p, p + 2, w1);
        ComplexButterfly(p + 4, p + 6, w1);
        ComplexButterfly(p, p + 4, w2);
        ComplexButterfly(p + 2, p + 6, w2 + 2);
    }
}

void SpectrumRows(double* ar, double* ai, double* br, double* bi, const double* ur, const double* ui,
                  std::size_t count) {
    for (std::size_t c = 0; c < count; ++c) SpectrumButterfly(ar[c], ai[c], br[c], bi[c], ur[c], ui[c]);
}

bool HasAvx() {
#if defined(__x86_64__) && defined(__GNUC__)
    return __builtin_cpu_supports("avx");
#else
    return false;
#endif
}

}  // namespace

const Butterflies& PlainButterflies() {
    static const Butterflies plain{Rows2, Rows4, FirstTwo, SpectrumRows};
    return plain;
}

const Butterflies& ButterfliesForThisMachine() {
    // Evaluated once, on the first call; a kernel cap changed afterwards has no effect. The null
    // test keeps a build without AVX code on the plain set.
    static const Butterflies* chosen =
        HasAvx() && AvxButterflies() && KernelsAllowed(KernelLevel::Avx2) ? AvxButterflies() : &PlainButterflies();
    return *chosen;
}

}  // namespace varnel::fft
