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

// Scans x[0], x[stride], ..., x[(n - 1) * stride] as one cyclic channel. `list(pos,
// value)` is called for every extremum in listing order.
template <class T, class List>
ScanTally ScanCyclic(const T* x, std::size_t stride, std::uint32_t n, List&& list) {
    ScanTally tally;
    if (n == 0) return tally;
    const auto at = [x, stride](std::uint32_t i) { return x[std::size_t{i} * stride]; };
    const auto next = [n](std::uint32_t i) { return i + 1 < n ? i + 1 : 0u; };

    bool up = false, down = false;
    std::uint32_t inner = 0;  // inner samples of the current run

    // One sample's case. Comparisons that fail for unordered values (NaN) fall
    // through to "nothing", like a monotone step.
    const auto handle = [&](std::uint32_t i, T a, T b, T c) {
        if (a < b) {
            if (c < b) {
                ++tally.extrema;
                list(i, b);
                up = down = false;
            } else if (b == c) {
                up = true;
                down = false;
                inner = 0;
            }
        } else if (a > b) {
            if (c > b) {
                ++tally.extrema;
                list(i, b);
                up = down = false;
            } else if (b == c) {
                down = true;
                up = false;
                inner = 0;
            }
        } else if (a == b) {
            if (b == c) {
                ++inner;
            } else if (b < c) {
                if (down) {
                    ++tally.extrema;
                    ++tally.flat;
                    list(i - ((inner + 1) >> 1), b);
                } else if (up) {
                    ++tally.inflection;
                }
                up = down = false;
            } else if (b > c) {
                if (up) {
                    ++tally.extrema;
                    ++tally.flat;
                    list(i - ((inner + 1) >> 1), b);
                } else if (down) {
                    ++tally.inflection;
                }
                up = down = false;
            }
        }
    };

    // The leading part: inner samples of a run that may have begun before index 0.
    std::uint32_t i = 0;
    T a = at(n - 1), b = at(0), c = at(next(0));
    std::uint32_t leading = 0;
    while (a == b && b == c) {
        ++leading;
        if (++i == n) return tally;  // a constant channel has no extremum
        a = b;
        b = c;
        c = at(next(i));
    }

    enum class End { None, RisingOn, FallingOn };
    End remembered = End::None;
    const std::uint32_t endIndex = i;
    if (a == b && b < c)
        remembered = End::RisingOn;
    else if (a == b && b > c)
        remembered = End::FallingOn;
    else
        handle(i, a, b, c);

    for (++i; i < n; ++i) {
        a = b;
        b = c;
        c = at(next(i));
        handle(i, a, b, c);
    }

    if (remembered != End::None) {
        const bool extremum = remembered == End::RisingOn ? down : up;
        const bool inflection = remembered == End::RisingOn ? up : down;
        if (extremum) {
            const std::uint64_t m = std::uint64_t{inner} + leading + 2;
            const auto pos = static_cast<std::uint32_t>((endIndex + std::uint64_t{n} - ((m - 1) >> 1)) % n);
            ++tally.extrema;
            ++tally.flat;
            list(pos, at(endIndex));
        } else if (inflection) {
            ++tally.inflection;
        }
    }
    return tally;
}

}  // namespace varnel
