// The straightforward transforms, one butterfly after another with the twiddle
// factors advanced by their recurrence between them, exactly as the fast transforms
// (Fft.cpp, LogSpectrum.cpp) must reproduce them. Positions in the comments are
// 1-based as in the usual statement of the algorithm (position p is data[p - 1]).
#include "dsp/FftReference.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace varnel {

void ComplexFFTReference(double* data, std::uint32_t N, int sign) {
    const std::size_t n2 = 2 * static_cast<std::size_t>(N);

    // Bit reversal of the element order.
    std::size_t j = 1;
    // i and j are positions of real parts, j the bit-reversed partner of i. Swapping only when j >
    // i exchanges each pair once. For N = 8, j runs 1, 9, 5, 13, 3, 11, 7, 15, so only positions 3
    // and 9, and 7 and 13, trade places.
    for (std::size_t i = 1; i < n2; i += 2) {
        if (j > i) {
            std::swap(data[j - 1], data[i - 1]);
            std::swap(data[j], data[i]);
        }
        std::size_t h = N;
        while (h >= 2 && j > h) {
            j -= h;
            h >>= 1;
        }
        j += h;
    }

    // Butterflies, span 2, 4, ... positions.
    std::size_t span = 2;
    // span counts doubles, so partners lie span / 2 elements apart and the last stage has span =
    // N. N = 0 or 1 never enters the loop.
    while (n2 > span) {
        const std::size_t stride = 2 * span;
        const double theta = sign * (6.28318530717959 / static_cast<double>(span));
        const double s = std::sin(0.5 * theta);
        // pr is cos(theta) - 1 written through the half angle, which keeps its digits when theta
        // is small; hence the "+ cr" and "+ ci" in the recurrence below.
        const double pr = -2.0 * s * s;
        const double pi = std::sin(theta);
        double cr = 1.0;
        double ci = 0.0;
        for (std::size_t q = 1; q < span; q += 2) {
            for (std::size_t i = q; i <= n2; i += stride) {
                const std::size_t k = i + span;  // position j of the butterfly
                double* di = &data[i - 1];
                double* dj = &data[k - 1];
                const double tr = cr * dj[0] - ci * dj[1];
                const double ti = cr * dj[1] + ci * dj[0];
                // dj is written first because it still needs the old di.
                dj[0] = di[0] - tr;
                dj[1] = di[1] - ti;
                di[0] = di[0] + tr;
                di[1] = di[1] + ti;
            }
            const double old = cr;
            cr = cr * pr - ci * pi + cr;
            ci = ci * pr + old * pi + ci;
        }
        span = stride;
    }
}

void RealFFTReference(double* data, std::uint32_t n, int sign) {
    // A single value is its own spectrum; position 2 below would be outside the array.
    if (n < 2) return;
    double theta = 3.141592653589793 / static_cast<double>(n / 2);
    const double a = 0.5;
    double b;
    if (sign == 1) {
        b = -0.5;
        ComplexFFTReference(data, n / 2, 1);
    } else {
        b = 0.5;
        theta = -theta;
    }
    const double s = std::sin(0.5 * theta);
    const double pr = -2.0 * s * s;
    const double pi = std::sin(theta);
    // The loop starts at bin 1, so the twiddle starts one step in, at e^(i theta), rather than at
    // 1.
    double cr = 1.0 + pr;
    double ci = pi;
    const std::size_t quarter = n / 4;
    // Pairs bin i - 1 with bin n/2 - (i - 1). For n = 16, i = 2 takes data[2], data[3] with
    // data[14], data[15]. Bin n/4 is its own partner and would come out unchanged, so the loop
    // stops before it.
    for (std::size_t i = 2; i <= quarter; ++i) {
        const std::size_t p1 = 2 * i - 1;
        const std::size_t p2 = p1 + 1;
        const std::size_t p3 = n + 3 - p2;
        const std::size_t p4 = p3 + 1;
        double& d1 = data[p1 - 1];
        double& d2 = data[p2 - 1];
        double& d3 = data[p3 - 1];
        double& d4 = data[p4 - 1];
        const double er = a * (d1 + d3);
        const double ei = a * (d2 - d4);
        const double orr = -b * (d2 + d4);
        const double oi = b * (d1 - d3);
        d1 = er + cr * orr - ci * oi;
        d2 = ei + cr * oi + ci * orr;
        d3 = er - cr * orr + ci * oi;
        d4 = -ei + cr * oi + ci * orr;
        const double old = cr;
        cr = cr * pr - ci * pi + cr;
        ci = ci * pr + old * pi + ci;
    }
    const double first = data[0];
    // Bins 0 and n/2 are both real and share the first two places. Values 3 and 1 become 4 and 2
    // forward; the halving on the way back restores 3 and 1.
    if (sign == 1) {
        data[0] = first + data[1];
        data[1] = first - data[1];
    } else {
        data[0] = a * (first + data[1]);
        data[1] = a * (first - data[1]);
        // The inverse undoes the forward steps in reverse order, so the complex transform comes
        // last here.
        ComplexFFTReference(data, n / 2, -1);
    }
}

void LogSpectrumReference(std::vector<double>& data) {
    const std::size_t n = data.size();
    if (n == 0) return;
    std::size_t N = 1;
    while (N < n) N *= 2;
    data.resize(N, 0.0);
    std::vector<double> imag(N, 0.0);
    // Taken only after the resize, which may move the storage.
    double* xr = data.data();
    double* xi = imag.data();

    // Decimation in frequency: spans shrink from N to 2 and the twiddle multiplies the difference
    // after the subtraction. The bins therefore end up in bit-reversed order and are reordered
    // afterwards.
    for (std::size_t le = N; le >= 2; le /= 2) {
        const std::size_t h = le / 2;
        const double theta = 3.14159265358 / static_cast<double>(h);
        const double wr = std::cos(theta);
        const double wi = -std::sin(theta);
        double ur = 1.0;
        double ui = 0.0;
        for (std::size_t j = 0; j < h; ++j) {
            for (std::size_t i = j; i < N; i += le) {
                const std::size_t p = i + h;
                const double tr = xr[i] + xr[p];
                const double ti = xi[i] + xi[p];
                const double dr = xr[i] - xr[p];
                const double di = xi[i] - xi[p];
                xr[p] = dr * ur - di * ui;
                xi[p] = dr * ui + di * ur;
                xr[i] = tr;
                xi[i] = ti;
            }
            const double next = ur * wr - ui * wi;
            ui = ur * wi + ui * wr;
            ur = next;
        }
    }

    // Bit-reversal reordering (j is the 1-based partner of position i).
    std::size_t j = 1;
    // Must stop before i = N: there j = N, k would halve down to 0 and the inner loop would never
    // end. The last position is its own partner anyway.
    for (std::size_t i = 1; i < N; ++i) {
        if (i < j) {
            std::swap(xr[i - 1], xr[j - 1]);
            std::swap(xi[i - 1], xi[j - 1]);
        }
        std::size_t k = N / 2;
        while (k < j) {
            j -= k;
            k /= 2;
        }
        j += k;
    }

    // The added 1e-10 keeps an empty bin finite, at log10(1e-10) = -10.
    for (std::size_t i = 0; i < N; ++i) xr[i] = std::log10(std::sqrt(xr[i] * xr[i] + xi[i] * xi[i]) + 1e-10);

    data.resize(n);
}

}  // namespace varnel
