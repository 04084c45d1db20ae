// The AVX butterflies: two elements per 256-bit register, the products and the
// alternating subtract/add of the complex multiplication as separate instructions
// (no FMA), in the order of the one-at-a-time loop.
#include "dsp/Butterfly.h"
#include "dsp/FftKernels.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

#define VARNEL_AVX __attribute__((target("avx")))

namespace varnel::fft {

namespace {

// (w.re * y.re - w.im * y.im, w.re * y.im + w.im * y.re) for both elements of y.
VARNEL_AVX inline __m256d Twiddled(__m256d y, __m256d w) {
    const __m256d wr = _mm256_movedup_pd(w);
    const __m256d wi = _mm256_permute_pd(w, 0xF);
    const __m256d swapped = _mm256_permute_pd(y, 0x5);
    return _mm256_addsub_pd(_mm256_mul_pd(wr, y), _mm256_mul_pd(wi, swapped));
}

VARNEL_AVX inline void Butterfly(__m256d& x, __m256d& y, __m256d w) {
    const __m256d t = Twiddled(y, w);
    y = _mm256_sub_pd(x, t);
    x = _mm256_add_pd(x, t);
}

VARNEL_AVX void Rows2(double* x, double* y, const double* w, std::size_t count) {
    std::size_t c = 0;
    for (; c + 2 <= count; c += 2) {
        __m256d vx = _mm256_loadu_pd(x + 2 * c);
        __m256d vy = _mm256_loadu_pd(y + 2 * c);
        Butterfly(vx, vy, _mm256_loadu_pd(w + 2 * c));
        _mm256_storeu_pd(x + 2 * c, vx);
        _mm256_storeu_pd(y + 2 * c, vy);
    }
    for (; c < count; ++c) ComplexButterfly(x + 2 * c, y + 2 * c, w + 2 * c);
}

VARNEL_AVX void Rows4(double* a, double* b, double* c, double* d, const double* w1, const double* w2a,
                      const double* w2b, std::size_t count) {
    std::size_t e = 0;
    for (; e + 2 <= count; e += 2) {
        const std::size_t o = 2 * e;
        __m256d va = _mm256_loadu_pd(a + o), vb = _mm256_loadu_pd(b + o);
        __m256d vc = _mm256_loadu_pd(c + o), vd = _mm256_loadu_pd(d + o);
        const __m256d first = _mm256_loadu_pd(w1 + o);
        Butterfly(va, vb, first);
        Butterfly(vc, vd, first);
        Butterfly(va, vc, _mm256_loadu_pd(w2a + o));
        Butterfly(vb, vd, _mm256_loadu_pd(w2b + o));
        _mm256_storeu_pd(a + o, va);
        _mm256_storeu_pd(b + o, vb);
        _mm256_storeu_pd(c + o, vc);
        _mm256_storeu_pd(d + o, vd);
    }
    for (; e < count; ++e) {
        const std::size_t o = 2 * e;
        ComplexButterfly(a + o, b + o, w1 + o);
        ComplexButterfly(c + o, d + o, w1 + o);
        ComplexButterfly(a + o, c + o, w2a + o);
        ComplexButterfly(b + o, d + o, w2b + o);
    }
}

// Elements p0 ... p3 in two registers (p0 p1) and (p2 p3): the half-1 butterflies pair
// p0 with p1 and p2 with p3, so the registers are regrouped as (p0 p2) and (p1 p3)
// for them and back for the half-2 butterflies (p0, p2) and (p1, p3).
VARNEL_AVX void FirstTwo(double* data, std::size_t count, const double* w1, const double* w2) {
    const __m256d one = _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(w1));
    const __m256d two = _mm256_loadu_pd(w2);
    for (std::size_t e = 0; e < count; e += 4) {
        double* p = data + 2 * e;
        const __m256d v0 = _mm256_loadu_pd(p), v1 = _mm256_loadu_pd(p + 4);
        __m256d even = _mm256_permute2f128_pd(v0, v1, 0x20);
        __m256d odd = _mm256_permute2f128_pd(v0, v1, 0x31);
        Butterfly(even, odd, one);
        __m256d low = _mm256_permute2f128_pd(even, odd, 0x20);
        __m256d high = _mm256_permute2f128_pd(even, odd, 0x31);
        Butterfly(low, high, two);
        _mm256_storeu_pd(p, low);
        _mm256_storeu_pd(p + 4, high);
    }
}

VARNEL_AVX void SpectrumRows(double* ar, double* ai, double* br, double* bi, const double* ur, const double* ui,
                             std::size_t count) {
    std::size_t c = 0;
    for (; c + 4 <= count; c += 4) {
        const __m256d xr = _mm256_loadu_pd(ar + c), xi = _mm256_loadu_pd(ai + c);
        const __m256d yr = _mm256_loadu_pd(br + c), yi = _mm256_loadu_pd(bi + c);
        const __m256d wr = _mm256_loadu_pd(ur + c), wi = _mm256_loadu_pd(ui + c);
        const __m256d dr = _mm256_sub_pd(xr, yr), di = _mm256_sub_pd(xi, yi);
        _mm256_storeu_pd(br + c, _mm256_sub_pd(_mm256_mul_pd(dr, wr), _mm256_mul_pd(di, wi)));
        _mm256_storeu_pd(bi + c, _mm256_add_pd(_mm256_mul_pd(dr, wi), _mm256_mul_pd(di, wr)));
        _mm256_storeu_pd(ar + c, _mm256_add_pd(xr, yr));
        _mm256_storeu_pd(ai + c, _mm256_add_pd(xi, yi));
    }
    for (; c < count; ++c) SpectrumButterfly(ar[c], ai[c], br[c], bi[c], ur[c], ui[c]);
}

}  // namespace

const Butterflies* AvxButterflies() {
    static const Butterflies avx{Rows2, Rows4, FirstTwo, SpectrumRows};
    return &avx;
}

}  // namespace varnel::fft

#else

namespace varnel::fft {
const Butterflies* AvxButterflies() { return nullptr; }
}  // namespace varnel::fft

#endif
