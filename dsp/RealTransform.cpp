/*
 * Gets the power spectrum of n real values from a complex transform half that long. The
 * constructor tabulates the twiddle factors and bit-reversed positions; power() reorders its
 * input, runs the butterflies in place and then separates the bins. The tables stay unchanged
 * afterwards, while each call destroys its input.
 */
#include "dsp/RealTransform.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace varnel {

RealTransform::RealTransform(std::uint32_t n) : n_(n) {
    const std::uint32_t m = n / 2;
    stage_.resize(std::max<std::uint32_t>(m / 2, 1) * 2);
    for (std::uint32_t j = 0; j < m / 2; ++j) {
        const double angle = 2.0 * std::numbers::pi * j / m;
        stage_[2 * j] = std::cos(angle);
        stage_[2 * j + 1] = -std::sin(angle);
    }
    split_.resize(2 * (m + 1));
    for (std::uint32_t k = 0; k <= m; ++k) {
        const double angle = 2.0 * std::numbers::pi * k / n;
        split_[2 * k] = std::cos(angle);
        split_[2 * k + 1] = -std::sin(angle);
    }
    reversed_.resize(m);
    unsigned bits = 0;
    while ((1u << bits) < m) ++bits;
    for (std::uint32_t i = 0; i < m; ++i) {
        std::uint32_t r = 0;
        // Bit b moves to the mirrored place: with m = 8, i = 3 (011) becomes 6 (110).
        for (unsigned b = 0; b < bits; ++b) r |= ((i >> b) & 1u) << (bits - 1 - b);
        reversed_[i] = r;
    }
}

void RealTransform::power(double* z, double* power) const {
    const std::uint32_t m = n_ / 2;
    // z holds m complex values z_j = x_2j + i x_(2j+1); transform them in place.
    for (std::uint32_t i = 0; i < m; ++i) {
        const std::uint32_t r = reversed_[i];
        // Swapping only when r > i exchanges each pair once; otherwise the second visit would undo
        // the first.
        if (r > i) {
            std::swap(z[2 * i], z[2 * r]);
            std::swap(z[2 * i + 1], z[2 * r + 1]);
        }
    }
    for (std::uint32_t half = 1; half < m; half *= 2) {
        // The table fits the last stage, and shorter stages skip through it: with m = 8, half = 2
        // uses entries 0 and 2.
        const std::uint32_t stride = m / (2 * half);
        for (std::uint32_t start = 0; start < m; start += 2 * half) {
            for (std::uint32_t j = 0; j < half; ++j) {
                const double wr = stage_[2 * j * stride], wi = stage_[2 * j * stride + 1];
                double* a = z + 2 * (start + j);
                double* b = z + 2 * (start + j + half);
                const double tr = wr * b[0] - wi * b[1];
                const double ti = wr * b[1] + wi * b[0];
                // b is written first, because it needs a's old value.
                b[0] = a[0] - tr;
                b[1] = a[1] - ti;
                a[0] += tr;
                a[1] += ti;
            }
        }
    }
    // X_k = E_k + e^(-2 pi i k / n) O_k with E_k = (Z_k + conj Z_(m-k)) / 2 and
    // O_k = (Z_k - conj Z_(m-k)) / 2i, Z_m = Z_0.
    for (std::uint32_t k = 0; k <= m; ++k) {
        // Both k = 0 and k = m read Z_0, giving X_0 = zr + zi and X_m = zr - zi.
        const std::uint32_t a = k % m, b = (m - k) % m;
        const double zr = z[2 * a], zi = z[2 * a + 1], cr = z[2 * b], ci = -z[2 * b + 1];
        const double er = (zr + cr) / 2, ei = (zi + ci) / 2;
        const double orr = (zi - ci) / 2, oi = -(zr - cr) / 2;
        const double wr = split_[2 * k], wi = split_[2 * k + 1];
        const double xr = er + wr * orr - wi * oi;
        const double xi = ei + wr * oi + wi * orr;
        power[k] = xr * xr + xi * xi;
    }
}

}  // namespace varnel
