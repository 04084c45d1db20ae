#pragma once
// The straightforward form of the extremum scan: the case table sample by sample,
// each neighbour read modulo n, the leading state as an explicit flag. The sliding
// scan (ExtremumScan.h) must give the same tallies and the same list; tests and the
// benchmark hold the two side by side. (On unordered values, NaN, the two differ:
// here no case applies, there a NaN counts as equal to its neighbours.)
#include <cstdint>
#include <vector>

#include "analysis/ExtremumScan.h"

namespace varnel {

struct ListedExtremum {
    std::uint32_t pos;
    double ampl;
    bool operator==(const ListedExtremum&) const = default;
};

inline ScanTally ScanCyclicReference(const double* x, std::uint32_t n, std::vector<ListedExtremum>* list) {
    ScanTally t;
    bool up = false, down = false, leading = true;
    std::uint32_t l = 0, k = 0, e = 0;
    int remembered = 0;  // +1 rising on, -1 falling on
    auto add = [&](std::uint32_t pos, double v, bool flat) {
        ++t.extrema;
        if (flat) ++t.flat;
        if (list) list->push_back({pos, v});
    };
    for (std::uint32_t i = 0; i < n; ++i) {
        const double a = x[(i + n - 1) % n], b = x[i], c = x[(i + 1) % n];
        const bool inside = a == b && b == c;
        if (leading) {
            if (inside) {
                ++k;
                continue;
            }
            leading = false;
            if (a == b && b < c) {
                remembered = +1;
                e = i;
                continue;
            }
            if (a == b && b > c) {
                remembered = -1;
                e = i;
                continue;
            }
        }
        if (a < b && c < b) {
            add(i, b, false);
            up = down = false;
        } else if (a > b && c > b) {
            add(i, b, false);
            up = down = false;
        } else if (a < b && b == c) {
            up = true, down = false, l = 0;
        } else if (a > b && b == c) {
            down = true, up = false, l = 0;
        } else if (inside) {
            ++l;
        } else if (a == b && b < c) {
            if (down) add(i - ((l + 1) >> 1), b, true);
            else if (up) ++t.inflection;
            up = down = false;
        } else if (a == b && b > c) {
            if (up) add(i - ((l + 1) >> 1), b, true);
            else if (down) ++t.inflection;
            up = down = false;
        }
    }
    if (remembered != 0) {
        const bool extremum = remembered > 0 ? down : up;
        const bool inflection = remembered > 0 ? up : down;
        const std::uint64_t m = std::uint64_t{l} + k + 2;
        if (extremum) add(static_cast<std::uint32_t>((e + std::uint64_t{n} - ((m - 1) >> 1)) % n), x[e], true);
        else if (inflection) ++t.inflection;
    }
    return t;
}

}  // namespace varnel
