/*
 * Generates twiddle factors by recurrence and keeps finished tables for the whole process. The
 * table functions check the size and hand Kept a builder, which runs a fresh recurrence into a new
 * array the first time that kind, sign and size are requested. One mutex guards all slots; a
 * filled slot is never replaced, so callers read its table without the lock.
 */
#include "dsp/FftTwiddles.h"

#include <bit>
#include <cmath>
#include <memory>
#include <mutex>
#include <new>

namespace varnel::fft {

AngleRecurrence::AngleRecurrence(double theta, bool startAtOne) {
    const double s = std::sin(0.5 * theta);
    // This is cos(theta) - 1, written with the half angle so that small angles do not lose digits
    // to cancellation.
    pr_ = -2.0 * s * s;
    pi_ = std::sin(theta);
    cr_ = startAtOne ? 1.0 : 1.0 + pr_;
    ci_ = startAtOne ? 0.0 : pi_;
}

AngleRecurrence AngleRecurrence::Stage(int sign, std::size_t half) {
    // The digits of this constant are part of the result: a closer value of 2 pi would change the
    // doubles in every table.
    return AngleRecurrence(sign * (6.28318530717959 / static_cast<double>(2 * half)), true);
}

AngleRecurrence AngleRecurrence::Real(int sign, std::size_t n) {
    const double theta = 3.141592653589793 / static_cast<double>(n / 2);
    return AngleRecurrence(sign == 1 ? theta : -theta, false);
}

// The state carries over between calls, so two calls of 1024 give the same factors as one of 2048.
void AngleRecurrence::fill(double* out, std::size_t count) {
    for (std::size_t t = 0; t < count; ++t) {
        out[2 * t] = cr_;
        out[2 * t + 1] = ci_;
        // The imaginary part needs the real part from before this step.
        const double old = cr_;
        cr_ = cr_ * pr_ - ci_ * pi_ + cr_;
        ci_ = ci_ * pr_ + old * pi_ + ci_;
    }
}

SpectrumRecurrence::SpectrumRecurrence(std::size_t half) {
    const double theta = 3.14159265358 / static_cast<double>(half);
    wr_ = std::cos(theta);
    wi_ = -std::sin(theta);
}

void SpectrumRecurrence::fill(double* re, double* im, std::size_t count) {
    for (std::size_t j = 0; j < count; ++j) next(re[j], im[j]);
}

void SpectrumRecurrence::FillSideBySide(SpectrumRecurrence* recurrences, std::size_t count, double* out,
                                        std::size_t stride, std::size_t len) {
    // Local copies of the states, which no store to `out` can touch.
    double ur[64], ui[64], wr[64], wi[64];
    for (std::size_t t = 0; t < count; ++t) {
        ur[t] = recurrences[t].ur_;
        ui[t] = recurrences[t].ui_;
        wr[t] = recurrences[t].wr_;
        wi[t] = recurrences[t].wi_;
    }
    for (std::size_t j = 0; j < len; ++j) {
        for (std::size_t t = 0; t < count; ++t) {
            out[2 * t * stride + j] = ur[t];
            out[(2 * t + 1) * stride + j] = ui[t];
            Step(ur[t], ui[t], wr[t], wi[t]);
        }
    }
    // Saving the states lets the next call continue the sequences; wr and wi stay constant and
    // need no saving.
    for (std::size_t t = 0; t < count; ++t) {
        recurrences[t].ur_ = ur[t];
        recurrences[t].ui_ = ui[t];
    }
}

namespace {

enum Kind { kStage, kReal, kSpectrum, kKinds };
constexpr int kLevels = 64;

struct Cache {
    std::mutex mutex;
    std::unique_ptr<double[]> tables[kKinds][2][kLevels];
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// The table of (kind, sign, size), built by `build` into `doubles` doubles the first
// time it is asked for.
template <typename Build>
const double* Kept(Kind kind, int sign, std::size_t size, std::size_t doubles, Build build) {
    // Only powers of two have a slot of their own, as the index is log2(size); zero is rejected
    // here too.
    if ((sign != 1 && sign != -1) || !std::has_single_bit(size)) return nullptr;
    Cache& cache = TheCache();
    // The lock is held through the build, so a second thread waits for the finished table instead
    // of seeing a partial one.
    const std::lock_guard<std::mutex> lock(cache.mutex);
    std::unique_ptr<double[]>& slot = cache.tables[kind][sign == 1 ? 0 : 1][std::countr_zero(size)];
    if (!slot) {
        // A failed allocation leaves the slot empty, and a later request tries again.
        slot.reset(new (std::nothrow) double[doubles]);
        if (slot) build(slot.get());
    }
    return slot.get();
}

}  // namespace

const double* StageTable(int sign, std::size_t half) {
    if (half == 0 || half > kMaxTableHalf) return nullptr;
    return Kept(kStage, sign, half, 2 * half, [&](double* out) { AngleRecurrence::Stage(sign, half).fill(out, half); });
}

const double* RealTable(int sign, std::size_t n) {
    if (n < 8 || n / 4 > kMaxTableHalf) return nullptr;
    // Real treats every sign other than 1 as negative, so all of those share the table of -1. For
    // n = 8 it holds one factor.
    return Kept(kReal, sign == 1 ? 1 : -1, n, 2 * (n / 4 - 1),
                [&](double* out) { AngleRecurrence::Real(sign, n).fill(out, n / 4 - 1); });
}

const double* SpectrumTable(std::size_t half) {
    if (half == 0 || half > kMaxTableHalf) return nullptr;
    return Kept(kSpectrum, 1, half, 2 * half,
                [&](double* out) { SpectrumRecurrence(half).fill(out, out + half, half); });
}

}  // namespace varnel::fft
