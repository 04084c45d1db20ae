#pragma once
// The walk of a level extraction over one channel: its knots, in positional order
// around the cyclic stretch, and the samples between them interpolated by a shape.
// The walk can stop after any sample and go on later, so a long signal can be made
// a piece at a time with the same doubles as in one go.
#include <cstdint>

#include "core/Varnel.h"
#include "platform/Failure.h"

namespace varnel {

inline constexpr const char* kErrorSplineApprox = "ErrorSplineApprox";

// Cubic Hermite segment with zero slope at both knots.
inline double HermiteShape(double a, double b, double x) {
    return a * (1 - x) * (1 - x) * (1 + 2 * x) + b * x * x * (3 - 2 * x);
}
inline double LinearShape(double a, double b, double x) { return a + (b - a) * x; }

class LevelWalk {
public:
    // f knots of a stretch of n samples; a Failure when there are none or their
    // positions do not wrap round once.
    LevelWalk(const Knot* knots, std::uint32_t f, std::uint32_t n)
        : knots_(knots), f_(f), period_(n), g_(StartKnot(knots, f)), stop_(g_) {}

    // The next `count` samples. The first span starts at the start knot one period
    // earlier, the last ends at its successor one period later. Each span is read
    // from the knots once, not at every sample: the compiler cannot tell the samples
    // written from the knots' heights, so it would read them again after each one.
    template <class Shape>
    void fill(double* out, std::uint32_t count, Shape shape) {
        Span span = current();
        for (std::uint32_t i = 0; i < count; ++i, ++t_) {
            const double x = (t_ - span.t0) / (span.t1 - span.t0);
            out[i] = shape(span.a, span.b, x);
            if (t_ == span.t1) {
                firstSpan_ = false;
                g_ = span.next;
                if (g_ == stop_) lastSpan_ = true;
                span = current();
            }
        }
    }

    // The next `count` samples of an extraction in `mode`: 0 smooth, else linear.
    void fill(double* out, std::uint32_t count, std::int16_t mode) {
        if (mode == 0)
            fill(out, count, HermiteShape);
        else
            fill(out, count, LinearShape);
    }

private:
    // The span from knot g_ to the next: its ends in samples and their heights.
    struct Span {
        std::uint32_t next;
        double t0, t1, a, b;
    };
    Span current() const {
        const std::uint32_t next = (g_ + 1) % f_;
        const double t0 = firstSpan_ ? knots_[g_].pos - period_ : knots_[g_].pos;
        const double t1 = lastSpan_ ? period_ + knots_[next].pos : knots_[next].pos;
        return {next, t0, t1, knots_[g_].height, knots_[next].height};
    }

    // The knot after which the positions wrap: the start of the walk.
    static std::uint32_t StartKnot(const Knot* knots, std::uint32_t f) {
        if (f == 0) throw Failure(kErrorSplineApprox);
        if (!(knots[0].pos < knots[1 % f].pos)) return 0;
        for (std::uint32_t g = 0; g < f; ++g)
            if (knots[g].pos >= knots[(g + 1) % f].pos) return g;
        throw Failure(kErrorSplineApprox);
    }

    const Knot* knots_;
    std::uint32_t f_;
    double period_;
    std::uint32_t g_, stop_;
    std::uint32_t t_ = 0;
    bool firstSpan_ = true, lastSpan_ = false;
};

}  // namespace varnel
