#pragma once
// The butterflies of the transforms, over rows of elements (interleaved complex doubles).
// A butterfly of elements x, y and twiddle w computes
//   t = (w.re * y.re - w.im * y.im, w.re * y.im + w.im * y.re),  y = x - t,  x = x + t
// with exactly these operations, none fused, so every vector width gives the same
// doubles as the one-at-a-time loop.
#include <cstddef>
#include <cstdint>

namespace varnel::fft {

struct Butterflies {
    // x[c], y[c] with twiddle w[c] for c < count.
    void (*rows2)(double* x, double* y, const double* w, std::size_t count);
    // Two stages on four rows: (a, b) and (c, d) with w1[c], then (a, c) with w2a[c]
    // and (b, d) with w2b[c].
    void (*rows4)(double* a, double* b, double* c, double* d, const double* w1, const double* w2a,
                  const double* w2b, std::size_t count);
    // The stages of half 1 and 2 on `count` elements (a multiple of 4) with their
    // twiddles w1 (one pair) and w2 (two pairs).
    void (*firstTwo)(double* data, std::size_t count, const double* w1, const double* w2);
    // LogSpectrum's butterflies on split rows (real parts ar, br; imaginary ai, bi):
    //   t = a + b,  d = a - b,  b = (d.re * u.re - d.im * u.im, d.re * u.im + d.im * u.re),  a = t
    // with twiddle (ur[c], ui[c]) for c < count.
    void (*spectrumRows)(double* ar, double* ai, double* br, double* bi, const double* ur, const double* ui,
                         std::size_t count);
};

// The widest set this processor runs, within the kernel cap (platform/KernelCap.h).
const Butterflies& ButterfliesForThisMachine();

// The one-at-a-time set, and the AVX set (nullptr where it is not built).
const Butterflies& PlainButterflies();
const Butterflies* AvxButterflies();

// ComplexFFT with the given set (the tests run every set this machine has).
void ComplexFFTWith(const Butterflies& set, double* data, std::uint32_t N, int sign);

}  // namespace varnel::fft
