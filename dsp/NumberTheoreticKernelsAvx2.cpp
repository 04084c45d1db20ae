// The AVX2 kernels: one element of eight residues in two 256-bit registers, the
// operations of PrimeField.h with comparison masks for the corrections (AVX2 compares
// signed 64-bit integers only, so both sides have their top bit flipped first).
#include <cstdint>

#include "dsp/NumberTheoreticKernels.h"
#include "dsp/PrimeField.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

// Everything defined below is compiled for AVX2 and runs only where the processor has
// it (Avx2Kernels checks); the headers above keep the plain instruction set.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC target("avx2")
#endif
#include "dsp/NumberTheoreticLoops.h"

namespace varnel::ntt {

namespace {

inline __m256i Splat4(std::uint64_t w) { return _mm256_set1_epi64x(static_cast<long long>(w)); }

// All ones where a < b, as unsigned numbers.
inline __m256i Below(__m256i a, __m256i b) {
    const __m256i top = Splat4(std::uint64_t{1} << 63);
    return _mm256_cmpgt_epi64(_mm256_xor_si256(b, top), _mm256_xor_si256(a, top));
}

inline __m256i Sub4(__m256i a, __m256i b) {
    return _mm256_add_epi64(_mm256_sub_epi64(a, b), _mm256_and_si256(Below(a, b), Splat4(field::kPrime)));
}

inline __m256i Mul4(__m256i a, __m256i b) {
    const __m256i low32 = Splat4(field::kEpsilon);
    const __m256i aHigh = _mm256_srli_epi64(a, 32), bHigh = _mm256_srli_epi64(b, 32);
    const __m256i ll = _mm256_mul_epu32(a, b);
    const __m256i lh = _mm256_mul_epu32(a, bHigh);
    const __m256i hl = _mm256_mul_epu32(aHigh, b);
    const __m256i hh = _mm256_mul_epu32(aHigh, bHigh);
    // Each partial sum stays below 2^64: (2^32 - 1)^2 + 2 (2^32 - 1) < 2^64.
    const __m256i t = _mm256_add_epi64(hl, _mm256_srli_epi64(ll, 32));
    const __m256i t2 = _mm256_add_epi64(lh, _mm256_and_si256(t, low32));
    const __m256i lo = _mm256_or_si256(_mm256_slli_epi64(t2, 32), _mm256_and_si256(ll, low32));
    const __m256i hi = _mm256_add_epi64(_mm256_add_epi64(hh, _mm256_srli_epi64(t, 32)), _mm256_srli_epi64(t2, 32));

    const __m256i h1 = _mm256_srli_epi64(hi, 32), h0 = _mm256_and_si256(hi, low32);
    __m256i r = _mm256_sub_epi64(lo, h1);
    r = _mm256_sub_epi64(r, _mm256_and_si256(Below(lo, h1), low32));
    const __m256i u = _mm256_sub_epi64(_mm256_slli_epi64(h0, 32), h0);
    r = _mm256_add_epi64(r, u);
    r = _mm256_add_epi64(r, _mm256_and_si256(Below(r, u), low32));
    const __m256i prime = Splat4(field::kPrime);
    return _mm256_sub_epi64(r, _mm256_andnot_si256(Below(r, prime), prime));
}

struct Pair {
    __m256i v[2];
    inline static Pair Load(const std::uint64_t* p) {
        return {{_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
                 _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 4))}};
    }
    inline static Pair Splat(std::uint64_t w) { return {{Splat4(w), Splat4(w)}}; }
    inline void store(std::uint64_t* p) const {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v[0]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 4), v[1]);
    }
};

inline Pair Sub(const Pair& a, const Pair& b) { return {{Sub4(a.v[0], b.v[0]), Sub4(a.v[1], b.v[1])}}; }
inline Pair Add(const Pair& a, const Pair& b) {
    const __m256i prime = Splat4(field::kPrime);
    return Sub(a, {{_mm256_sub_epi64(prime, b.v[0]), _mm256_sub_epi64(prime, b.v[1])}});
}
inline Pair Mul(const Pair& a, const Pair& b) { return {{Mul4(a.v[0], b.v[0]), Mul4(a.v[1], b.v[1])}}; }

}  // namespace

const Kernels& PairKernels() {
    static const Kernels kernels = KernelsOf<Pair>();
    return kernels;
}

}  // namespace varnel::ntt

#if defined(__clang__)
#pragma clang attribute pop
#endif

#endif
