#pragma once
// The extremum scan of one cyclic channel, shared by CountMax (doubles) and
// CountMaxPcm (bytes or words). One pass, one new read per sample (the three
// neighbours slide along in registers), no allocation, no state outside the call.
//
// Each sample i is classified by its neighbours a = x[i-1], b = x[i], c = x[i+1]
// (indices modulo n): a strict maximum or minimum, the start of a run of equal values
// after a rise or a fall, a sample inside a run, the end of a run rising or falling
// on, or a monotone step. A run that was entered rising and left falling is a flat
// maximum, entered falling and left rising a flat minimum; otherwise it is an
// inflection run and not an extremum. A flat extremum is listed at the middle of its
// run: e - ((m - 1) >> 1) for a run of m samples ending at e.
//
// The scan starts at index 0, which may lie inside a run that began near the end of
// the channel: the inner samples met before the first other case are the run's
// leading part, a run end met first is remembered and completed after the last sample
// with the run flags as they then stand. Such a wrapped flat extremum is listed last,
// at the middle of the whole run, (e - ((m - 1) >> 1) + n) mod n.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace varnel {

struct ScanTally {
    std::uint32_t extrema = 0;     // maxima and minima, flat ones included
    std::uint32_t flat = 0;        // flat maxima and minima
    std::uint32_t inflection = 0;  // inflection runs
};

// A sink that lists nothing.
struct NoListing {
    template <class T>
    void operator()(std::uint32_t, T) const {}
};

// The step from one sample to the next: +1 rising, -1 falling, 0 equal. Unordered
// values (NaN) count as equal.
template <class T>
inline int Step(T from, T to) {
    return static_cast<int>(to > from) - static_cast<int>(to < from);
}

// Scans x[0], x[stride], ..., x[(n - 1) * stride] as one cyclic channel. `list(pos,
// value)` is called for every extremum in listing order.
//
// Each sample's case follows from the step into it (before) and the step out of it
// (after): both non-zero and different, a strict extremum; before non-zero and after
// zero, a run start; both zero, inside a run; before zero and after non-zero, a run
// end; equal and non-zero, a monotone step.
template <class T, class List>
ScanTally ScanCyclic(const T* x, std::size_t stride, std::uint32_t n, List&& list) {
    ScanTally tally;
    if (n == 0) return tally;
    const auto at = [x, stride](std::uint32_t i) { return x[std::size_t{i} * stride]; };
    const auto next = [n](std::uint32_t i) { return i + 1 < n ? i + 1 : 0u; };

    bool up = false, down = false;  // the current run was entered rising / falling
    std::uint32_t inner = 0;        // inner samples of the current run

    constexpr bool listing = !std::is_same_v<std::decay_t<List>, NoListing>;
    const auto handle = [&](std::uint32_t i, int before, int after, T b) {
        if (before != 0 && after != 0) {
            // A strict extremum or a monotone step. Outside a run both flags are
            // already clear, so neither needs to touch them.
            if constexpr (listing) {
                if (before != after) {
                    ++tally.extrema;
                    list(i, b);
                }
            } else {
                tally.extrema += static_cast<std::uint32_t>(before != after);
            }
        } else if (before == after) {
            ++inner;  // inside a run
        } else if (after == 0) {
            up = before > 0;
            down = before < 0;
            inner = 0;
        } else {
            // A run ends: entered falling and left rising is a flat minimum, entered
            // rising and left falling a flat maximum, otherwise an inflection run.
            if (after > 0 ? down : up) {
                ++tally.extrema;
                ++tally.flat;
                list(i - ((inner + 1) >> 1), b);
            } else if (up || down) {
                ++tally.inflection;
            }
            up = down = false;
        }
    };

    // The leading part: inner samples of a run that may have begun before index 0.
    std::uint32_t i = 0;
    T b = at(0);
    T c = at(next(0));
    int before = Step(at(n - 1), b);
    int after = Step(b, c);
    std::uint32_t leading = 0;
    while (before == 0 && after == 0) {
        ++leading;
        if (++i == n) return tally;  // a constant channel has no extremum
        b = c;
        before = after;
        c = at(next(i));
        after = Step(b, c);
    }

    // A run end met first belongs to a run that began before index 0: it is completed
    // after the last sample.
    const int remembered = before == 0 ? after : 0;
    const std::uint32_t endIndex = i;
    if (remembered == 0) handle(i, before, after, b);

    for (++i; i < n; ++i) {
        b = c;
        before = after;
        c = at(next(i));
        after = Step(b, c);
        handle(i, before, after, b);
    }

    if (remembered != 0) {
        if (remembered > 0 ? down : up) {
            const std::uint64_t m = std::uint64_t{inner} + leading + 2;
            const auto pos = static_cast<std::uint32_t>((endIndex + std::uint64_t{n} - ((m - 1) >> 1)) % n);
            ++tally.extrema;
            ++tally.flat;
            list(pos, at(endIndex));
        } else if (up || down) {
            ++tally.inflection;
        }
    }
    return tally;
}

}  // namespace varnel
