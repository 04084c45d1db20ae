#pragma once
// An 8 x 8 transpose of AVX-512 vectors: the side-by-side sums of eight outputs hold,
// per output, eight consecutive offsets' terms in one vector; transposed, out[j] holds
// offset j's term of every output, so the sums can add them in offset order.
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

namespace varnel {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"  // GCC 12 on the undefined vectors of permutes
__attribute__((target("avx512f"), always_inline)) inline void Transpose8(const __m512d* r, __m512d* out) {
    const __m512d t0 = _mm512_unpacklo_pd(r[0], r[1]), t1 = _mm512_unpackhi_pd(r[0], r[1]);
    const __m512d t2 = _mm512_unpacklo_pd(r[2], r[3]), t3 = _mm512_unpackhi_pd(r[2], r[3]);
    const __m512d t4 = _mm512_unpacklo_pd(r[4], r[5]), t5 = _mm512_unpackhi_pd(r[4], r[5]);
    const __m512d t6 = _mm512_unpacklo_pd(r[6], r[7]), t7 = _mm512_unpackhi_pd(r[6], r[7]);
    const __m512d u0 = _mm512_shuffle_f64x2(t0, t2, 0x88), u1 = _mm512_shuffle_f64x2(t1, t3, 0x88);
    const __m512d u2 = _mm512_shuffle_f64x2(t0, t2, 0xDD), u3 = _mm512_shuffle_f64x2(t1, t3, 0xDD);
    const __m512d u4 = _mm512_shuffle_f64x2(t4, t6, 0x88), u5 = _mm512_shuffle_f64x2(t5, t7, 0x88);
    const __m512d u6 = _mm512_shuffle_f64x2(t4, t6, 0xDD), u7 = _mm512_shuffle_f64x2(t5, t7, 0xDD);
    out[0] = _mm512_shuffle_f64x2(u0, u4, 0x88);
    out[1] = _mm512_shuffle_f64x2(u1, u5, 0x88);
    out[2] = _mm512_shuffle_f64x2(u2, u6, 0x88);
    out[3] = _mm512_shuffle_f64x2(u3, u7, 0x88);
    out[4] = _mm512_shuffle_f64x2(u0, u4, 0xDD);
    out[5] = _mm512_shuffle_f64x2(u1, u5, 0xDD);
    out[6] = _mm512_shuffle_f64x2(u2, u6, 0xDD);
    out[7] = _mm512_shuffle_f64x2(u3, u7, 0xDD);
}
#pragma GCC diagnostic pop

}  // namespace varnel
#endif
