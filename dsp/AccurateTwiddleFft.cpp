#include "dsp/AccurateTwiddleFft.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <mutex>

#include "dsp/BitReverse.h"
#include "dsp/GaussConvolution.h"
#include "dsp/FftKernels.h"
#include "dsp/FftSchedule.h"
#include "platform/Failure.h"
#include "platform/TypedArray.h"

namespace varnel {

namespace {

// e^(i pi m / 2^31) for m < 2^32 as the product of two long-double factors,
// e^(i pi (m >> 16) / 2^15) and e^(i pi (m & 0xFFFF) / 2^31). Each factor is a
// long-double cosine and sine (error a few units of 2^-64), so the product is within
// about 2^-61 of the root and its rounding to doubles adds at most 2^-53 to each part:
// |error| <= sqrt(2) 2^-53 + 2^-61 < 2^-52.
class Roots {
public:
    explicit Roots(const char* failText) : high_(2 * (1u << 16), failText), low_(2 * (1u << 16), failText) {
        const long double pi = 3.141592653589793238462643383279502884L;
        for (std::uint32_t m = 0; m < (1u << 16); ++m) {
            const long double a = pi * static_cast<long double>(m) / 32768.0L;
            const long double b = pi * static_cast<long double>(m) / 2147483648.0L;
            high_[2 * m] = std::cos(a);
            high_[2 * m + 1] = std::sin(a);
            low_[2 * m] = std::cos(b);
            low_[2 * m + 1] = std::sin(b);
        }
    }
    // e^(i sign pi m / 2^31) rounded to doubles.
    void at(std::uint64_t m, int sign, double* out) const {
        const std::size_t h = (m >> 16) & 0xFFFF, l = m & 0xFFFF;
        const long double* high = high_.data() + 2 * h;
        const long double* low = low_.data() + 2 * l;
        const long double hr = high[0], hi = high[1], lr = low[0], li = low[1];
        out[0] = static_cast<double>(hr * lr - hi * li);
        const double im = static_cast<double>(hr * li + hi * lr);
        out[1] = sign < 0 ? -im : im;
    }

private:
    TypedArray<long double> high_, low_;
};

// The twiddles of stage half h (a power of two up to 2^31): w_j = e^(i sign pi j / h).
void FillStage(const Roots& roots, int sign, std::size_t h, std::size_t j, std::size_t count, double* out) {
    const std::uint64_t stride = (std::uint64_t{1} << 31) / h;
    for (std::size_t c = 0; c < count; ++c) roots.at((j + c) * stride, sign, out + 2 * c);
}

// Kept for the program's lifetime once made: the roots and the tables of the stages of
// half below kScheduleSpan, for both signs.
struct Tables {
    explicit Tables(const char* failText)
        : roots(failText), forward(2 * fft::kScheduleSpan, failText), backward(2 * fft::kScheduleSpan, failText) {
        for (unsigned s = 0; (std::size_t{2} << s) <= fft::kScheduleSpan; ++s) {
            const std::size_t h = std::size_t{1} << s;
            FillStage(roots, 1, h, 0, h, forward.data() + 2 * h);
            FillStage(roots, -1, h, 0, h, backward.data() + 2 * h);
        }
    }
    Roots roots;
    TypedArray<double> forward, backward;  // stage of half h at pairs h ... 2h - 1
};

std::mutex g_mutex;
Tables* g_tables = nullptr;

const Tables& TablesOf(const char* failText) {
    const std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_tables) g_tables = new Tables(failText);  // kept until the program ends
    return *g_tables;
}

class StageSource final : public fft::TwiddleSource {
public:
    StageSource(const Roots& roots, int sign) : roots_(roots), sign_(sign) {}
    void fill(std::size_t h, std::size_t j, std::size_t count, double* out) override {
        FillStage(roots_, sign_, h, j, count, out);
    }
    bool anyOrder() const override { return true; }

private:
    const Roots& roots_;
    int sign_;
};

struct Complex {
    double re, im;
};

// Parts of a transform spread over helpers, and the shortest transform spread.
constexpr unsigned kPartBits = 4;
constexpr std::size_t kSpreadLength = std::size_t{1} << 20;
constexpr std::size_t kTwiddleChunk = 1024;

// The stage of half h on all N elements, the butterflies of twiddle j in [from, to).
void StageColumns(const fft::Butterflies& k, const Roots& roots, int sign, double* data, std::size_t N, std::size_t h,
                  std::size_t from, std::size_t to) {
    double w[2 * kTwiddleChunk];
    for (std::size_t j = from; j < to; j += kTwiddleChunk) {
        const std::size_t count = std::min(kTwiddleChunk, to - j);
        FillStage(roots, sign, h, j, count, w);
        for (std::size_t b = 0; b < N; b += 2 * h) k.rows2(data + 2 * (b + j), data + 2 * (b + j + h), w, count);
    }
}

}  // namespace

void AccurateComplexFFT(double* data, std::size_t N, int sign, const char* failText, ConvolutionHelpers* helpers) {
    if (N < 2) return;
    if (!std::has_single_bit(N) || N > (std::size_t{1} << 31)) throw Failure(failText);
    const Tables& tables = TablesOf(failText);
    const unsigned bits = static_cast<unsigned>(std::countr_zero(N));
    const bool spread = helpers && N >= kSpreadLength;
    if (spread)
        helpers->spread(std::size_t{1} << kPartBits, [&](std::size_t p) {
            fft::BitReverse(reinterpret_cast<Complex*>(data), bits, p, std::size_t{1} << kPartBits);
        });
    else
        fft::BitReverse(reinterpret_cast<Complex*>(data), bits);
    const double* table[64] = {};
    const double* base = sign < 0 ? tables.backward.data() : tables.forward.data();
    for (unsigned s = 0; s < bits && (std::size_t{2} << s) <= fft::kScheduleSpan; ++s)
        table[s] = base + 2 * (std::size_t{1} << s);
    const fft::Butterflies& k = fft::ButterfliesForThisMachine();
    if (!spread) {
        StageSource source(tables.roots, sign);
        fft::RadixTwoStages(k, data, bits, table, source);
        return;
    }
    // After the bit reversal the stages of half below N / P act within blocks of N / P
    // elements: each block is a transform of its own. The last stages go by columns.
    const std::size_t parts = std::size_t{1} << kPartBits;
    const std::size_t block = N >> kPartBits;
    helpers->spread(parts, [&](std::size_t p) {
        StageSource source(tables.roots, sign);
        fft::RadixTwoStages(k, data + 2 * p * block, bits - kPartBits, table, source);
    });
    for (std::size_t h = block; h < N; h *= 2) {
        const std::size_t columns = std::max<std::size_t>(h / parts, 1);
        helpers->spread(parts, [&](std::size_t p) {
            StageColumns(k, tables.roots, sign, data, N, h, std::min(h, p * columns), std::min(h, (p + 1) * columns));
        });
    }
}

}  // namespace varnel
