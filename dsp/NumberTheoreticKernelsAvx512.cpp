// The AVX-512 kernels: one element of eight residues per register, the operations of
// PrimeField.h with mask registers for the corrections.
#include <cstdint>

#include "dsp/NumberTheoreticKernels.h"
#include "dsp/PrimeField.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

// Everything defined below is compiled for AVX-512 and runs only where the processor
// has it (Avx512Kernels checks); the headers above keep the plain instruction set.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f"))), apply_to = function)
#else
#pragma GCC target("avx512f")
// GCC 12 takes the undefined source operand inside its own shift and multiply
// intrinsics for an uninitialised value.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include "dsp/NumberTheoreticLoops.h"

namespace varnel::ntt {

namespace {

struct Wide {
    __m512i v;
    inline static Wide Load(const std::uint64_t* p) { return {_mm512_loadu_si512(p)}; }
    inline static Wide Splat(std::uint64_t w) { return {_mm512_set1_epi64(static_cast<long long>(w))}; }
    inline void store(std::uint64_t* p) const { _mm512_storeu_si512(p, v); }
};

inline __m512i Prime() { return _mm512_set1_epi64(static_cast<long long>(field::kPrime)); }
inline __m512i Epsilon() { return _mm512_set1_epi64(static_cast<long long>(field::kEpsilon)); }

inline Wide Sub(const Wide& a, const Wide& b) {
    const __m512i d = _mm512_sub_epi64(a.v, b.v);
    return {_mm512_mask_add_epi64(d, _mm512_cmplt_epu64_mask(a.v, b.v), d, Prime())};
}
inline Wide Add(const Wide& a, const Wide& b) { return Sub(a, {_mm512_sub_epi64(Prime(), b.v)}); }

// The 128-bit product from four 32 x 32 -> 64 products, then the reduction of
// field::Mul with masks for its corrections.
inline Wide Mul(const Wide& a, const Wide& b) {
    const __m512i low32 = Epsilon();
    const __m512i aHigh = _mm512_srli_epi64(a.v, 32), bHigh = _mm512_srli_epi64(b.v, 32);
    const __m512i ll = _mm512_mul_epu32(a.v, b.v);
    const __m512i lh = _mm512_mul_epu32(a.v, bHigh);
    const __m512i hl = _mm512_mul_epu32(aHigh, b.v);
    const __m512i hh = _mm512_mul_epu32(aHigh, bHigh);
    // Each partial sum stays below 2^64: (2^32 - 1)^2 + 2 (2^32 - 1) < 2^64.
    const __m512i t = _mm512_add_epi64(hl, _mm512_srli_epi64(ll, 32));
    const __m512i t2 = _mm512_add_epi64(lh, _mm512_and_si512(t, low32));
    const __m512i lo = _mm512_or_si512(_mm512_slli_epi64(t2, 32), _mm512_and_si512(ll, low32));
    const __m512i hi = _mm512_add_epi64(_mm512_add_epi64(hh, _mm512_srli_epi64(t, 32)), _mm512_srli_epi64(t2, 32));

    const __m512i h1 = _mm512_srli_epi64(hi, 32), h0 = _mm512_and_si512(hi, low32);
    __m512i r = _mm512_sub_epi64(lo, h1);
    r = _mm512_mask_sub_epi64(r, _mm512_cmplt_epu64_mask(lo, h1), r, low32);
    const __m512i u = _mm512_sub_epi64(_mm512_slli_epi64(h0, 32), h0);
    r = _mm512_add_epi64(r, u);
    r = _mm512_mask_add_epi64(r, _mm512_cmplt_epu64_mask(r, u), r, low32);
    return {_mm512_mask_sub_epi64(r, _mm512_cmpge_epu64_mask(r, Prime()), r, Prime())};
}

}  // namespace

const Kernels& WideKernels() {
    static const Kernels kernels = KernelsOf<Wide>();
    return kernels;
}

}  // namespace varnel::ntt

#if defined(__clang__)
#pragma clang attribute pop
#endif

#endif
