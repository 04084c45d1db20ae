#include "dsp/GaussFiltered.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <limits>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "dsp/GaussDirectPoints.h"
#include "dsp/GaussFftBound.h"
#include "dsp/GaussConvolution.h"
#include "core/PcmSample.h"
#include "platform/Failure.h"
#include "platform/Progress.h"
#include "platform/TypedArray.h"

namespace varnel {

namespace {

constexpr const char* kFail = "Bad pdTemp memory Allocation";

// Cost model, in multiply-adds of the direct block loop on one thread: one element of
// one transform stage, and one pass of the bound and the decisions over a sample.
constexpr double kStageCost = 16.0;
constexpr double kSampleCost = 200.0;
// The filtered path is chosen when it is expected this many times as fast: the model
// overstates the direct loop's share about twofold (measured: the 10-minute file at
// level 0.5 costs 9.5 times as much CPU direct as filtered, where the model says 17),
// and the recomputations vary with the signal.
constexpr double kMargin = 2.0;

// A block's bound is narrowed (at about the cost of one recomputed value) when at least
// this many of its values are wanted.
constexpr std::size_t kNarrowAt = 3;

// The statistics a ScopedFilteredStats of this thread collects, or nullptr.
FilteredStats* Stats() { return ThreadScoped<FilteredStats>::current(); }

// Samples whose intervals the decisions take at a time.
constexpr std::size_t kChunk = 4096;
// The passes over all samples split into at most this many parts, each a run of whole
// chunks with scratch of its own.
constexpr std::size_t kMaxParts = 64;

// Runs part(0) ... part(count - 1) on the helpers, or in order on this thread.
template <typename Part>
void Spread(ConvolutionHelpers* helpers, std::size_t count, const Part& part) {
    if (helpers && count > 1) {
        const std::function<void(std::size_t)> run = part;
        helpers->spread(count, run);
    } else {
        for (std::size_t p = 0; p < count; ++p) part(p);
    }
}

// The larger (smaller) of a and b, a when they are equal: a fold keeps the first of
// equal values (-0 or +0), so folding parts and then the parts' results in order gives
// the bits of one fold in sample order.
double Larger(double a, double b) { return std::max(a, b); }
double Smaller(double a, double b) { return std::min(a, b); }

// std::nextafter(v, -inf) and std::nextafter(v, +inf) for a finite v, without the call
// (the decisions take them for every value).
double Above(double v) {
    if (v == 0.0) return std::numeric_limits<double>::denorm_min();
    if (!std::isfinite(v)) return std::nextafter(v, HUGE_VAL);
    const auto bits = std::bit_cast<std::uint64_t>(v);
    return std::bit_cast<double>(v > 0.0 ? bits + 1 : bits - 1);
}
double Below(double v) { return -Above(-v); }

// The state of one temp: its FFT value with the channel's bound, or its exact direct
// double, or wanted exactly by a decision.
enum : std::uint8_t { kApprox = 0, kExact = 1, kWanted = 2 };

// lo[k] = lo[k] / s * gain and hi[k] = hi[k] / s * gain for k < m, each rounded as
// written (the vector form performs the same IEEE operations, eight at a time).
void ScaleRangesPlain(double* lo, double* hi, std::size_t m, double s, double gain) {
    for (std::size_t k = 0; k < m; ++k) {
        lo[k] = lo[k] / s * gain;
        hi[k] = hi[k] / s * gain;
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx512f"))) void ScaleRangesAvx512(double* lo, double* hi, std::size_t m, double s,
                                                            double gain) {
    const __m512d vs = _mm512_set1_pd(s), vg = _mm512_set1_pd(gain);
    std::size_t k = 0;
    for (; k + 8 <= m; k += 8) {
        _mm512_storeu_pd(lo + k, _mm512_mul_pd(_mm512_div_pd(_mm512_loadu_pd(lo + k), vs), vg));
        _mm512_storeu_pd(hi + k, _mm512_mul_pd(_mm512_div_pd(_mm512_loadu_pd(hi + k), vs), vg));
    }
    ScaleRangesPlain(lo + k, hi + k, m - k, s, gain);
}
#endif

void ScaleRanges(double* lo, double* hi, std::size_t m, double s, double gain) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (WidestGaussLoop() == GaussLoop::Avx512) return ScaleRangesAvx512(lo, hi, m, s, gain);
#endif
    ScaleRangesPlain(lo, hi, m, s, gain);
}

// The intervals of m temps that share the bound e: [Below(t - e), Above(t + e)], or
// [t, t] for an exact one.
void TempRangesPlain(const double* t, const std::uint8_t* state, std::size_t m, double e, double* lo, double* hi) {
    for (std::size_t k = 0; k < m; ++k) {
        const bool exact = state[k] == kExact;
        lo[k] = exact ? t[k] : Below(t[k] - e);
        hi[k] = exact ? t[k] : Above(t[k] + e);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"  // GCC 12 on the undefined vectors of the intrinsics
// TempRangesPlain eight at a time: the same sums, and the steps of one unit in the last
// place as integer steps of the bits (by the sign; a zero steps to the smallest
// subnormal of the direction); a group with a sum that is not finite goes the plain way.
__attribute__((target("avx512f"))) void TempRangesAvx512(const double* t, const std::uint8_t* state, std::size_t m,
                                                           double e, double* lo, double* hi) {
    const __m512d ve = _mm512_set1_pd(e), zero = _mm512_setzero_pd(), inf = _mm512_set1_pd(HUGE_VAL);
    const __m512i one = _mm512_set1_epi64(1), downTiny = _mm512_set1_epi64(static_cast<long long>(0x8000000000000001ull));
    const __m512i exactState = _mm512_set1_epi64(kExact);
    std::size_t k = 0;
    for (; k + 8 <= m; k += 8) {
        const __m512d tv = _mm512_loadu_pd(t + k);
        const __m512d a = _mm512_sub_pd(tv, ve), b = _mm512_add_pd(tv, ve);
        const __mmask8 finite = _mm512_cmp_pd_mask(_mm512_abs_pd(a), inf, _CMP_LT_OQ) &
                                _mm512_cmp_pd_mask(_mm512_abs_pd(b), inf, _CMP_LT_OQ);
        if (finite != 0xFF) {
            TempRangesPlain(t + k, state + k, 8, e, lo + k, hi + k);
            continue;
        }
        const __m512i ab = _mm512_castpd_si512(a), bb = _mm512_castpd_si512(b);
        __m512i below = _mm512_mask_sub_epi64(downTiny, _mm512_cmp_pd_mask(a, zero, _CMP_GT_OQ), ab, one);
        below = _mm512_mask_add_epi64(below, _mm512_cmp_pd_mask(a, zero, _CMP_LT_OQ), ab, one);
        __m512i above = _mm512_mask_add_epi64(one, _mm512_cmp_pd_mask(b, zero, _CMP_GT_OQ), bb, one);
        above = _mm512_mask_sub_epi64(above, _mm512_cmp_pd_mask(b, zero, _CMP_LT_OQ), bb, one);
        std::uint64_t bytes;
        std::memcpy(&bytes, state + k, 8);
        const __mmask8 exact = _mm512_cmpeq_epi64_mask(
            _mm512_cvtepu8_epi64(_mm_cvtsi64_si128(static_cast<long long>(bytes))), exactState);
        _mm512_storeu_pd(lo + k, _mm512_mask_blend_pd(exact, _mm512_castsi512_pd(below), tv));
        _mm512_storeu_pd(hi + k, _mm512_mask_blend_pd(exact, _mm512_castsi512_pd(above), tv));
    }
    TempRangesPlain(t + k, state + k, m - k, e, lo + k, hi + k);
}
#pragma GCC diagnostic pop
#endif

void TempRanges(const double* t, const std::uint8_t* state, std::size_t m, double e, double* lo, double* hi) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (WidestGaussLoop() == GaussLoop::Avx512) return TempRangesAvx512(t, state, m, e, lo, hi);
#endif
    TempRangesPlain(t, state, m, e, lo, hi);
}

// Every value the direct path computes, as an interval of doubles that contains it:
// w = temp / S, or (temp[i] - temp[i + 1]) / S with the derivative, then v = w * gain.
// Each operation is monotone in its operands (S and gain are positive), so the
// operations applied to the ends of the temps' intervals bound the direct double.
class Intervals {
public:
    Intervals(const double* temp, const std::uint8_t* state, const TempBounds& bounds, const FilteredCall& call,
              double s)
        : temp_(temp), state_(state), bounds_(bounds), n_(call.n), derivative_(call.derivative), s_(s) {}

    // The intervals of d at samples from ... to - 1 of channel c (to <= n): lo[i - from]
    // and hi[i - from], d being temp, or temp[i] - temp[i + 1] with the derivative (temp
    // at 0 past the end); w = d / S.
    void differences(std::size_t c, std::size_t from, std::size_t to, double* lo, double* hi) const {
        const double* t = temp_ + c * n_;
        const std::uint8_t* state = state_ + c * n_;
        const std::size_t m = to - from;
        for (std::size_t i = from; i < to;) {  // a block of one bound at a time
            const std::size_t end = std::min(to, ((i >> bounds_.shift) + 1) << bounds_.shift);
            TempRanges(t + i, state + i, end - i, bounds_.at(c, i), lo + (i - from), hi + (i - from));
            i = end;
        }
        if (!derivative_) return;
        double nextLo, nextHi;
        tempRange(c, t, state, to == n_ ? 0 : to, nextLo, nextHi);
        for (std::size_t k = 0; k + 1 < m; ++k) {
            lo[k] = lo[k] - hi[k + 1];
            hi[k] = hi[k] - lo[k + 1];
        }
        lo[m - 1] = lo[m - 1] - nextHi;
        hi[m - 1] = hi[m - 1] - nextLo;
    }

    // The intervals of v = w * gain at samples from ... to - 1 of channel c, as
    // differences() gives them.
    void fill(std::size_t c, double gain, std::size_t from, std::size_t to, double* lo, double* hi) const {
        differences(c, from, to, lo, hi);
        ScaleRanges(lo, hi, to - from, s_, gain);
    }

    // w of the difference d.
    double w(double d) const { return d / s_; }

    // w from the temps as they stand (exact ones and FFT values): within w's interval.
    double value(std::size_t c, std::size_t i) const {
        const std::size_t a = c * n_ + i;
        if (!derivative_) return temp_[a] / s_;
        return (temp_[a] - temp_[c * n_ + (i + 1 == n_ ? 0 : i + 1)]) / s_;
    }

private:
    // The interval of the temp at sample i of channel c (t and state: the channel's).
    void tempRange(std::size_t c, const double* t, const std::uint8_t* state, std::size_t i, double& lo,
                   double& hi) const {
        if (state[i] == kExact) {
            lo = hi = t[i];
            return;
        }
        const double e = bounds_.at(c, i);
        lo = Below(t[i] - e);
        hi = Above(t[i] + e);
    }

    const double* temp_;
    const std::uint8_t* state_;
    const TempBounds& bounds_;
    std::size_t n_;
    bool derivative_;
    double s_;
};

// The PCM sample a value converts to at adoption.
long Converted(double v, std::uint16_t bits) { return bits == 8 ? ByteOfDouble(v) : Sample16OfDouble(v); }

class Filtered {
public:
    Filtered(double* values, const FilteredCall& call, const GaussKernel& kernel, bool forced,
             ConvolutionHelpers* helpers)
        : x_(values),
          call_(call),
          kernel_(kernel),
          forced_(forced),
          helpers_(helpers),
          total_(std::size_t{call.channels} * call.n),
          temp_(total_, kFail),
          state_(total_, kApprox),
          intervals_(temp_.data(), state_.data(), bounds_, call, kernel.sum()),
          chunksPerChannel_((call.n + kChunk - 1) / kChunk),
          parts_(std::min(kMaxParts, std::size_t{call.channels} * chunksPerChannel_)),
          lo_(parts_ * kChunk),
          hi_(parts_ * kChunk),
          marks_((total_ + 63) / 64) {}

    bool run(ProgressBar* bar);

private:
    // Marks the temps value i of channel c depends on; any thread may mark any value
    // while the parts of a pass run (the states change after, in applyMarks()).
    void want(std::size_t c, std::size_t i) {
        mark(c * call_.n + i);
        if (call_.derivative) mark(c * call_.n + (i + 1 == call_.n ? 0 : i + 1));
    }
    void mark(std::size_t a) {
        std::atomic_ref<std::uint64_t>(marks_[a / 64]).fetch_or(std::uint64_t{1} << (a % 64), std::memory_order_relaxed);
    }
    // The marked approximate temps become wanted; clears the marks.
    void applyMarks();
    // The first and one past the last chunk of part p, chunks counted over the channels
    // in order.
    std::size_t firstChunk(std::size_t p) const {
        return p * (std::size_t{call_.channels} * chunksPerChannel_) / parts_;
    }
    // Recomputes the wanted temps exactly, unless (not forced) that costs more than half
    // the direct loop. Steps the bar once a channel is done when `bar` is given.
    bool recompute(ProgressBar* bar, std::uint64_t FilteredStats::*counted);
    // Marks the values each decision needs exactly, with `gain` the direct one.
    void decide(double gain);
    // Narrows the bounds of the blocks with at least kNarrowAt wanted values and clears
    // the marks; false when there are none.
    bool narrow();
    void stepChannel(ProgressBar* bar) const;
    // Calls use(p, c, from, m, lo, hi) for the chunks of every channel, split into the
    // parts p, each part's chunks in order, with the intervals of d at samples from ...
    // from + m - 1 in lo and hi (the part's scratch).
    template <typename Use>
    void forChunks(const Use& use);
    // The folds of the lower ends with Larger and of the upper ends with Smaller, as one
    // pass in sample order gives them.
    void extremes(double& largestLo, double& smallestHi);

    double* x_;
    const FilteredCall& call_;
    const GaussKernel& kernel_;
    bool forced_;
    ConvolutionHelpers* helpers_;
    std::size_t total_;
    TypedArray<double> temp_;
    std::vector<std::uint8_t> state_;
    TempBounds bounds_;
    Intervals intervals_;
    std::size_t chunksPerChannel_, parts_;
    std::vector<double> lo_, hi_;         // one chunk's intervals for each part
    std::vector<std::uint64_t> marks_;    // one bit for each temp
};

void Filtered::stepChannel(ProgressBar* bar) const {
    if (!bar) return;
    const std::size_t interval = std::max<std::size_t>(call_.n / 98, 1);
    for (std::size_t i = 0; i < call_.n; i += interval) bar->stepIt();
}

void Filtered::applyMarks() {
    const std::size_t words = marks_.size(), per = (words + parts_ - 1) / parts_;
    Spread(helpers_, parts_, [&](std::size_t p) {
        for (std::size_t w = p * per; w < std::min(words, (p + 1) * per); ++w) {
            for (std::uint64_t bits = marks_[w]; bits; bits &= bits - 1) {
                std::uint8_t& s = state_[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))];
                if (s == kApprox) s = kWanted;
            }
            marks_[w] = 0;
        }
    });
}

bool Filtered::recompute(ProgressBar* bar, std::uint64_t FilteredStats::*counted) {
    const std::size_t n = call_.n;
    std::vector<std::vector<std::uint32_t>> wanted(call_.channels);
    // Each channel's list in sample order: the parts count their wanted temps, then
    // write them at their offsets.
    const std::size_t per = (n + parts_ - 1) / parts_;
    std::vector<std::size_t> offsets(parts_ + 1);
    double cost = 0.0;
    for (std::size_t c = 0; c < call_.channels; ++c) {
        const std::uint8_t* state = state_.data() + c * n;
        Spread(helpers_, parts_, [&](std::size_t p) {
            std::size_t count = 0;
            for (std::size_t i = p * per; i < std::min(n, (p + 1) * per); ++i) count += state[i] == kWanted;
            offsets[p + 1] = count;
        });
        for (std::size_t p = 0; p < parts_; ++p) offsets[p + 1] += offsets[p];
        wanted[c].resize(offsets[parts_]);
        std::uint32_t* list = wanted[c].data();
        Spread(helpers_, parts_, [&](std::size_t p) {
            std::size_t at = offsets[p];
            for (std::size_t i = p * per; i < std::min(n, (p + 1) * per); ++i)
                if (state[i] == kWanted) list[at++] = static_cast<std::uint32_t>(i);
        });
        cost += DirectSumsCost(n, kernel_.reach(), wanted[c].data(), wanted[c].size());
    }
    const double direct = static_cast<double>(total_) * static_cast<double>(kernel_.reach() + 1);
    if (!forced_ && cost > 0.5 * direct) return false;
    if (FilteredStats* stats = Stats())
        for (const auto& list : wanted) stats->*counted += list.size();
    std::vector<double> sums;
    for (std::size_t c = 0; c < call_.channels; ++c) {
        sums.resize(wanted[c].size());
        DirectSumsAt(x_ + c * n, n, kernel_, wanted[c].data(), wanted[c].size(), sums.data(), helpers_);
        for (std::size_t t = 0; t < wanted[c].size(); ++t) {
            temp_[c * n + wanted[c][t]] = sums[t];
            state_[c * n + wanted[c][t]] = kExact;
        }
        stepChannel(bar);
    }
    return true;
}

void Filtered::extremes(double& largestLo, double& smallestHi) {
    std::vector<double> partLo(parts_, -HUGE_VAL), partHi(parts_, HUGE_VAL);
    forChunks([&](std::size_t p, std::size_t, std::size_t, std::size_t m, const double* lo, const double* hi) {
        double largest = partLo[p], smallest = partHi[p];  // in registers: the parts' slots share cache lines
        for (std::size_t k = 0; k < m; ++k) {
            largest = Larger(largest, lo[k]);
            smallest = Smaller(smallest, hi[k]);
        }
        partLo[p] = largest;
        partHi[p] = smallest;
    });
    largestLo = -HUGE_VAL;
    smallestHi = HUGE_VAL;
    for (std::size_t p = 0; p < parts_; ++p) {
        largestLo = Larger(largestLo, partLo[p]);
        smallestHi = Smaller(smallestHi, partHi[p]);
    }
}

bool Filtered::run(ProgressBar* bar) {
    const std::size_t C = call_.channels;
    FftTemps(x_, call_.channels, call_.n, kernel_, temp_.data(), bounds_, helpers_);

    // The normalisation, on the differences d (w = d / S is non-decreasing in d, so the
    // largest w is that of the largest d): the largest d is at least the largest lower
    // end, and only values whose upper end reaches it can be the largest (likewise the
    // smallest).
    double highLo, lowHi;
    extremes(highLo, lowHi);
    forChunks([&](std::size_t, std::size_t c, std::size_t from, std::size_t m, const double* lo, const double* hi) {
        for (std::size_t k = 0; k < m; ++k)
            if (lo[k] != hi[k] && (hi[k] >= highLo || lo[k] <= lowHi)) want(c, from + k);
    });
    applyMarks();
    if (!recompute(nullptr, &FilteredStats::forGain)) return false;
    // Every candidate is now exact, so the largest lower end is the largest d.
    double highest, lowest;
    extremes(highest, lowest);
    const double largest = intervals_.w(highest), smallest = intervals_.w(lowest);
    const std::size_t per = (total_ + parts_ - 1) / parts_;
    if (smallest == largest) {
        // All values are equal: NormalizeDoubles leaves them as they are.
        Spread(helpers_, parts_, [&](std::size_t p) {
            for (std::size_t a = p * per; a < std::min(total_, (p + 1) * per); ++a) x_[a] = largest;
        });
        for (std::size_t c = 0; c < C; ++c) stepChannel(bar);
        return true;
    }
    const double gain = 2147483647.0 / std::fmax(std::fabs(smallest), std::fabs(largest));
    if (!std::isfinite(gain)) return false;

    // The decisions with the bounds as they come, then again where narrowing the bounds
    // of the blocks with many undecided values (GaussFftBound.h) is cheaper than
    // recomputing them.
    decide(gain);
    if (narrow()) decide(gain);
    if (!recompute(bar, &FilteredStats::forDecisions)) return false;

    Spread(helpers_, parts_, [&](std::size_t p) {
        const std::size_t end = std::min(total_, (p + 1) * per);
        for (std::size_t a = p * per; a < end;) {
            const std::size_t c = a / call_.n, stop = std::min(end, (c + 1) * call_.n);
            for (std::size_t i = a % call_.n; a < stop; ++a, ++i) x_[a] = intervals_.value(c, i) * gain;
        }
    });
    return true;
}

bool Filtered::narrow() {
    const std::size_t n = call_.n, B = bounds_.block, count = bounds_.blocks;
    bool any = false;
    std::vector<std::uint8_t> many(count);
    std::vector<std::uint32_t> blocks;
    const std::size_t per = (count + parts_ - 1) / parts_;
    for (std::size_t c = 0; c < call_.channels; ++c) {
        Spread(helpers_, parts_, [&](std::size_t p) {
            for (std::size_t b = p * per; b < std::min(count, (p + 1) * per); ++b) {
                std::size_t wanted = 0;
                for (std::size_t i = b * B; i < std::min(n, (b + 1) * B); ++i) wanted += state_[c * n + i] == kWanted;
                many[b] = wanted >= kNarrowAt;
            }
        });
        blocks.clear();
        for (std::size_t b = 0; b < count; ++b)
            if (many[b]) blocks.push_back(static_cast<std::uint32_t>(b));
        if (blocks.empty()) continue;
        NarrowTempBounds(x_ + c * n, n, kernel_, static_cast<std::uint32_t>(c), blocks.data(), blocks.size(), bounds_,
                         helpers_);
        if (FilteredStats* stats = Stats()) stats->narrowed += blocks.size();
        any = true;
    }
    if (any) {
        const std::size_t span = (total_ + parts_ - 1) / parts_;
        Spread(helpers_, parts_, [&](std::size_t p) {
            for (std::size_t a = p * span; a < std::min(total_, (p + 1) * span); ++a)
                if (state_[a] == kWanted) state_[a] = kApprox;
        });
    }
    return any;
}

template <typename Use>
void Filtered::forChunks(const Use& use) {
    Spread(helpers_, parts_, [&](std::size_t p) {
        double* lo = lo_.data() + p * kChunk;
        double* hi = hi_.data() + p * kChunk;
        for (std::size_t g = firstChunk(p); g < firstChunk(p + 1); ++g) {
            const std::size_t c = g / chunksPerChannel_, from = g % chunksPerChannel_ * kChunk;
            const std::size_t to = std::min<std::size_t>(call_.n, from + kChunk);
            intervals_.differences(c, from, to, lo, hi);
            use(p, c, from, to - from, lo, hi);
        }
    });
}

void Filtered::decide(double gain) {
    const std::size_t n = call_.n;
    // Direction of the pair (a, b): +1 rising, -1 falling, 0 equal or undecided (settled
    // false when undecided).
    auto direction = [](double aLo, double aHi, double bLo, double bHi, bool& settled) {
        if (aHi < bLo) return 1;
        if (aLo > bHi) return -1;
        settled = aLo == aHi && bLo == bHi;
        return 0;
    };
    // Each comparison of neighbours, each conversion and, with lists, each value at an
    // extremum or in a run. A chunk takes the direction into its first value from the
    // value before it (the channel's last for the first chunk); the pair is marked by
    // the chunk that holds its first value.
    Spread(helpers_, parts_, [&](std::size_t p) {
        double* lo = lo_.data() + p * kChunk;
        double* hi = hi_.data() + p * kChunk;
        for (std::size_t g = firstChunk(p); g < firstChunk(p + 1); ++g) {
            const std::size_t c = g / chunksPerChannel_, from = g % chunksPerChannel_ * kChunk;
            const std::size_t to = std::min<std::size_t>(n, from + kChunk);
            double firstLo, firstHi;
            intervals_.fill(c, gain, 0, 1, &firstLo, &firstHi);
            intervals_.fill(c, gain, from, to, lo, hi);
            bool settled = true;
            int before;
            if (from == 0) {
                double lastLo, lastHi;
                intervals_.fill(c, gain, n - 1, n, &lastLo, &lastHi);
                before = direction(lastLo, lastHi, firstLo, firstHi, settled);
                if (!settled) {
                    want(c, n - 1);
                    want(c, 0);
                }
            } else {
                double prevLo, prevHi;
                intervals_.fill(c, gain, from - 1, from, &prevLo, &prevHi);
                before = direction(prevLo, prevHi, lo[0], hi[0], settled);
            }
            // The value after the chunk: the next chunk's first, or the channel's first.
            double afterLo = firstLo, afterHi = firstHi;
            if (to < n) intervals_.fill(c, gain, to, to + 1, &afterLo, &afterHi);
            for (std::size_t i = from; i < to; ++i) {
                const std::size_t k = i - from;
                const double hereLo = lo[k], hereHi = hi[k];
                const double nextLo = i + 1 < to ? lo[k + 1] : afterLo, nextHi = i + 1 < to ? hi[k + 1] : afterHi;
                settled = true;
                const int after = direction(hereLo, hereHi, nextLo, nextHi, settled);
                if (!settled) {
                    want(c, i);
                    want(c, i + 1 < n ? i + 1 : 0);
                }
                if (hereLo != hereHi) {
                    if (call_.listsExtrema && !(before == after && after != 0)) want(c, i);
                    else if (Converted(hereLo, call_.bits) != Converted(hereHi, call_.bits)) want(c, i);
                }
                before = after;
            }
        }
    });
    applyMarks();
}

}  // namespace

bool ChoosesFiltered(SmoothingPath path, const FilteredCall& call, const GaussKernel& kernel) {
    if (path == SmoothingPath::Direct) return false;
    const std::size_t N = FilteredTransformLength(call.n, kernel.reach());
    if (N == 0) return false;
    if (path == SmoothingPath::Filtered) return true;
    const double samples = static_cast<double>(call.channels) * call.n;
    // The direct loop's threads count at half for each beyond the first: they share
    // memory bandwidth and, on a busy machine, the cores (on 15 threads the 10-minute
    // mono file's loop ran 7 times as fast as on one, at a load of 13).
    const double threads = 1.0 + (std::max(1u, call.threads) - 1.0) / 2.0;
    const double direct = samples * static_cast<double>(kernel.reach() + 1) / threads;
    const double transforms = static_cast<double>((call.channels + 1) / 2 * 2 + 1);
    const double Nd = static_cast<double>(N);
    const double filtered = transforms * Nd * std::log2(Nd) * kStageCost + samples * kSampleCost;
    return direct > kMargin * filtered;
}

bool SmoothFiltered(double* values, const FilteredCall& call, const GaussKernel& kernel, bool forced,
                    ConvolutionHelpers* helpers, ProgressBar* bar) {
    const std::size_t total = std::size_t{call.channels} * call.n;
    if (total == 0 || FilteredTransformLength(call.n, kernel.reach()) == 0) return false;
    for (std::size_t a = 0; a < total; ++a)
        if (!std::isfinite(values[a]) || (values[a] == 0.0 && std::signbit(values[a]))) return false;
    bool done = false;
    try {
        Filtered filtered(values, call, kernel, forced, helpers);
        done = filtered.run(bar);
    } catch (const std::bad_alloc&) {
        throw Failure(kFail);  // the lists of wanted sums and the decision states
    }
    if (FilteredStats* stats = Stats()) {
        ++stats->calls;
        stats->samples += total;
        stats->gaveUp += !done;
    }
    return done;
}

}  // namespace varnel
