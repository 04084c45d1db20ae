#include "analysis/ExtremumScanPcm.h"

#include <cstddef>

#include "analysis/ExtremumScan.h"
#include "platform/KernelCap.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VARNEL_AVX2 __attribute__((target("avx2,popcnt")))
#define VARNEL_HAVE_AVX2_SCAN 1
#endif

namespace varnel {

namespace {

// The runs of one channel seen so far.
struct Runs {
    int entry = 0;      // step into the current run, 0 before the first entry
    int firstExit = 0;  // step out of a run whose entry was not met yet
    std::uint32_t flat = 0;

    void event(int before, int after) {
        if (after == 0) {
            entry = before;
        } else if (entry == 0) {
            firstExit = after;
        } else if (entry != after) {
            ++flat;
        }
    }
    std::uint32_t finish() const { return flat + static_cast<std::uint32_t>(firstExit != 0 && entry != firstExit); }
};

// One flat sample index j (frame j / channels): a strict extremum adds to `strict`, a
// run entry or exit goes to its channel's runs.
template <class T>
inline void Classify(T a, T b, T c, Runs& runs, std::uint32_t& strict) {
    const int before = Step(a, b), after = Step(b, c);
    if (before != 0 && after != 0) {
        strict += static_cast<std::uint32_t>(before != after);
    } else if ((before == 0) != (after == 0)) {
        runs.event(before, after);
    }
}

#ifdef VARNEL_HAVE_AVX2_SCAN

// The lanes of one 256-bit block: 16 words or 32 bytes.
template <class T>
struct Lanes;

template <>
struct Lanes<std::int16_t> {
    static constexpr std::size_t count = 16;
    VARNEL_AVX2 static __m256i load(const std::int16_t* p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    VARNEL_AVX2 static __m256i max(__m256i a, __m256i b) { return _mm256_max_epi16(a, b); }
    VARNEL_AVX2 static __m256i min(__m256i a, __m256i b) { return _mm256_min_epi16(a, b); }
    VARNEL_AVX2 static __m256i greater(__m256i a, __m256i b) { return _mm256_cmpgt_epi16(a, b); }
    VARNEL_AVX2 static __m256i equal(__m256i a, __m256i b) { return _mm256_cmpeq_epi16(a, b); }
    VARNEL_AVX2 static __m256i add(__m256i sum, __m256i mask) { return _mm256_sub_epi16(sum, mask); }
    // Lanes per movemask bit.
    static constexpr unsigned bitsPerLane = 2;
    // The number of flushes-free blocks a lane sum can take.
    static constexpr std::size_t room = 32767;
    // Sum of the lanes whose weight is 1.
    VARNEL_AVX2 static std::uint64_t sum(__m256i lanes, __m256i weights) {
        const __m256i wide = _mm256_madd_epi16(lanes, weights);
        alignas(32) std::int32_t part[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(part), wide);
        std::uint64_t total = 0;
        for (std::int32_t v : part) total += static_cast<std::uint32_t>(v);
        return total;
    }
    VARNEL_AVX2 static __m256i weights(bool evenOnly) { return evenOnly ? _mm256_set1_epi32(1) : _mm256_set1_epi16(1); }
};

template <>
struct Lanes<std::uint8_t> {
    static constexpr std::size_t count = 32;
    // Unsigned order through the signed comparisons: flip the top bit.
    VARNEL_AVX2 static __m256i load(const std::uint8_t* p) {
        return _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), _mm256_set1_epi8(-128));
    }
    VARNEL_AVX2 static __m256i max(__m256i a, __m256i b) { return _mm256_max_epi8(a, b); }
    VARNEL_AVX2 static __m256i min(__m256i a, __m256i b) { return _mm256_min_epi8(a, b); }
    VARNEL_AVX2 static __m256i greater(__m256i a, __m256i b) { return _mm256_cmpgt_epi8(a, b); }
    VARNEL_AVX2 static __m256i equal(__m256i a, __m256i b) { return _mm256_cmpeq_epi8(a, b); }
    VARNEL_AVX2 static __m256i add(__m256i sum, __m256i mask) { return _mm256_sub_epi8(sum, mask); }
    static constexpr unsigned bitsPerLane = 1;
    static constexpr std::size_t room = 255;
    VARNEL_AVX2 static std::uint64_t sum(__m256i lanes, __m256i weights) {
        const __m256i wide = _mm256_sad_epu8(_mm256_and_si256(lanes, weights), _mm256_setzero_si256());
        alignas(32) std::uint64_t part[4];
        _mm256_store_si256(reinterpret_cast<__m256i*>(part), wide);
        return part[0] + part[1] + part[2] + part[3];
    }
    VARNEL_AVX2 static __m256i weights(bool evenOnly) {
        return evenOnly ? _mm256_set1_epi16(0x00FF) : _mm256_set1_epi8(-1);
    }
};

// Flat indices from..to-1 (frames 1 ... n-2 of every channel, so that the neighbours
// at -channels and +channels need no wrapping), whole blocks only; returns where it
// stopped. Strict extrema are summed in lanes, run events go one by one to their
// channel in order.
template <class T>
VARNEL_AVX2 std::size_t Blocks(const T* x, std::size_t from, std::size_t to, std::size_t channels, Runs* runs,
                               std::uint64_t& strict0, std::uint64_t& strictAll) {
    using L = Lanes<T>;
    const __m256i all = L::weights(false);
    const __m256i first = L::weights(channels == 2);
    __m256i sums = _mm256_setzero_si256();
    std::size_t inSums = 0;
    std::size_t j = from;
    for (; j + L::count <= to; j += L::count) {
        const __m256i a = L::load(x + j - channels);
        const __m256i b = L::load(x + j);
        const __m256i c = L::load(x + j + channels);
        const __m256i above = L::greater(b, L::max(a, c));
        const __m256i below = L::greater(L::min(a, c), b);
        sums = L::add(sums, _mm256_or_si256(above, below));
        const __m256i events = _mm256_xor_si256(L::equal(a, b), L::equal(b, c));
        unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(events));
        while (mask != 0) {
            const unsigned k = static_cast<unsigned>(__builtin_ctz(mask)) / L::bitsPerLane;
            mask &= ~(((1u << L::bitsPerLane) - 1) << (k * L::bitsPerLane));
            const std::size_t at = j + k;
            const T pa = x[at - channels], pb = x[at], pc = x[at + channels];
            runs[channels == 2 ? at & 1 : 0].event(Step(pa, pb), Step(pb, pc));
        }
        if (++inSums == L::room) {
            strict0 += L::sum(sums, first);
            strictAll += L::sum(sums, all);
            sums = _mm256_setzero_si256();
            inSums = 0;
        }
    }
    strict0 += L::sum(sums, first);
    strictAll += L::sum(sums, all);
    return j;
}

template <class T>
void Count(const T* x, std::size_t channels, std::uint32_t n, std::uint32_t* count1, std::uint32_t* count2) {
    Runs runs[2];
    std::uint32_t strict[2] = {0, 0};
    const std::size_t last = std::size_t{n - 1} * channels;
    // Frame 0, its left neighbour the last frame.
    for (std::size_t c = 0; c < channels; ++c) Classify(x[last + c], x[c], x[channels + c], runs[c], strict[c]);
    std::uint64_t strict0 = 0, strictAll = 0;
    std::size_t j = Blocks(x, channels, last, channels, runs, strict0, strictAll);
    for (; j < last; ++j) Classify(x[j - channels], x[j], x[j + channels], runs[j % channels], strict[j % channels]);
    // The last frame, its right neighbour frame 0.
    for (std::size_t c = 0; c < channels; ++c) Classify(x[last - channels + c], x[last + c], x[c], runs[c], strict[c]);
    const auto lanes0 = static_cast<std::uint32_t>(strict0);
    const auto lanes1 = static_cast<std::uint32_t>(strictAll - strict0);
    *count1 += strict[0] + lanes0 + runs[0].finish();
    if (channels == 2) *count2 += strict[1] + lanes1 + runs[1].finish();
}

bool HasAvx2() {
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") && KernelsAllowed(KernelLevel::Avx2);
}

#endif

}  // namespace

bool CountExtremaPcm(const void* samples, bool bytes, std::uint16_t channels, std::uint32_t n, std::uint32_t* count1,
                     std::uint32_t* count2) {
#ifdef VARNEL_HAVE_AVX2_SCAN
    static const bool avx2 = HasAvx2();
    // Three frames at least, so that the first and last frames are not the same.
    if (!avx2 || (channels != 1 && channels != 2) || n < 3) return false;
    if (bytes)
        Count(static_cast<const std::uint8_t*>(samples), channels, n, count1, count2);
    else
        Count(static_cast<const std::int16_t*>(samples), channels, n, count1, count2);
    return true;
#else
    (void)samples, (void)bytes, (void)channels, (void)n, (void)count1, (void)count2;
    return false;
#endif
}

}  // namespace varnel
