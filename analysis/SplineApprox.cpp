// SplineApprox and LinearApprox: a level's extrema as knots, and the samples between
// them interpolated around the cyclic stretch.
#include <cstdint>

#include "core/Varnel.h"
#include "platform/Failure.h"

using namespace varnel;

namespace {

constexpr const char* kErrorSplineApprox = "ErrorSplineApprox";

// The knot after which the positions wrap: the start of the walk.
std::uint32_t StartKnot(const Knot* knots, std::uint32_t f) {
    if (f == 0) throw Failure(kErrorSplineApprox);
    if (!(knots[0].pos < knots[1 % f].pos)) return 0;
    for (std::uint32_t g = 0; g < f; ++g)
        if (knots[g].pos >= knots[(g + 1) % f].pos) return g;
    throw Failure(kErrorSplineApprox);
}

// Walks the spans of one channel: the first span starts at the start knot one period
// earlier, the last ends at its successor one period later.
template <class Shape>
void Approximate(const Knot* knots, std::uint32_t f, double* out, std::uint32_t n, Shape shape) {
    std::uint32_t g = StartKnot(knots, f);
    const std::uint32_t stop = g;
    bool firstSpan = true, lastSpan = false;
    const double period = n;
    for (std::uint32_t t = 0; t < n; ++t) {
        const std::uint32_t next = (g + 1) % f;
        const double t0 = firstSpan ? knots[g].pos - period : knots[g].pos;
        const double t1 = lastSpan ? period + knots[next].pos : knots[next].pos;
        const double x = (t - t0) / (t1 - t0);
        out[t] = shape(knots[g].height, knots[next].height, x);
        if (t == t1) {
            firstSpan = false;
            g = next;
            if (g == stop) lastSpan = true;
        }
    }
}

}  // namespace

void CVarnel::SplineApprox(std::uint16_t channels, const Knot* const* knots, const std::uint32_t* counts,
                           double* output, std::uint32_t length) {
    // Cubic Hermite segments with zero slope at every knot.
    auto shape = [](double a, double b, double x) {
        return a * (1 - x) * (1 - x) * (1 + 2 * x) + b * x * x * (3 - 2 * x);
    };
    for (std::uint16_t c = 0; c < channels; ++c)
        Approximate(knots[c], counts[c], output + std::uint64_t{c} * length, length, shape);
}

void CVarnel::LinearApprox(std::uint16_t channels, const Knot* const* knots, const std::uint32_t* counts,
                           double* output, std::uint32_t length) {
    auto shape = [](double a, double b, double x) { return a + (b - a) * x; };
    for (std::uint16_t c = 0; c < channels; ++c)
        Approximate(knots[c], counts[c], output + std::uint64_t{c} * length, length, shape);
}
