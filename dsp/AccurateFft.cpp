#include "dsp/AccurateFft.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace varnel {

AccurateFft::AccurateFft(std::uint64_t N, const char* failText) : n_(N), twiddles_(N < 2 ? 2 : N, failText) {
    double* w = twiddles_.data();
    w[0] = 1.0;
    w[1] = 0.0;
    if (N < 4) return;
    // First octant from cos and sin of angles up to pi/4; the rest of the first
    // quadrant by swapping them, the second quadrant by w[k + N/4] = -i w[k]. All these
    // are exact, so every twiddle carries only the error of one cos or sin of an angle
    // that is itself within 2 ulp.
    const std::uint64_t quarter = N / 4;
    for (std::uint64_t k = 0; k <= N / 8; ++k) {
        const double angle = 2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(N);
        const double c = std::cos(angle), s = std::sin(angle);
        w[2 * k] = c;
        w[2 * k + 1] = -s;
        w[2 * (quarter - k)] = s;
        w[2 * (quarter - k) + 1] = -c;
    }
    for (std::uint64_t k = 0; k < quarter; ++k) {
        w[2 * (k + quarter)] = w[2 * k + 1];
        w[2 * (k + quarter) + 1] = -w[2 * k];
    }
}

void AccurateFft::transform(double* z, bool inverse) const {
    const std::uint64_t N = n_;
    if (N < 2) return;
    for (std::uint64_t i = 1, j = 0; i < N; ++i) {
        std::uint64_t bit = N >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) {
            std::swap(z[2 * i], z[2 * j]);
            std::swap(z[2 * i + 1], z[2 * j + 1]);
        }
    }
    const double* w = twiddles_.data();
    const double sign = inverse ? -1.0 : 1.0;
    for (std::uint64_t len = 2; len <= N; len <<= 1) {
        const std::uint64_t half = len >> 1;
        const std::uint64_t stride = N / len;
        for (std::uint64_t start = 0; start < N; start += len) {
            double* u = z + 2 * start;
            double* v = u + 2 * half;
            for (std::uint64_t j = 0; j < half; ++j) {
                const double wr = w[2 * j * stride];
                const double wi = sign * w[2 * j * stride + 1];
                const double tr = v[2 * j] * wr - v[2 * j + 1] * wi;
                const double ti = v[2 * j] * wi + v[2 * j + 1] * wr;
                v[2 * j] = u[2 * j] - tr;
                v[2 * j + 1] = u[2 * j + 1] - ti;
                u[2 * j] += tr;
                u[2 * j + 1] += ti;
            }
        }
    }
}

}  // namespace varnel
