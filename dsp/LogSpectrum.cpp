// Log-magnitude spectrum: a radix-2 decimation-in-frequency transform of the
// zero-padded values, then log10 of each magnitude. The pi below is the 11-decimal
// value the stored spectra were computed with.
#include <cmath>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <utility>

#include "dsp/Fft.h"
#include "platform/Failure.h"

namespace varnel {

namespace {
template <typename Action>
void orFail(const char* text, Action action) {
    try {
        action();
    } catch (const std::bad_alloc&) {
        throw Failure(text);
    } catch (const std::length_error&) {
        throw Failure(text);
    }
}
}  // namespace

void LogSpectrum(std::vector<double>& data) {
    const std::size_t n = data.size();
    if (n == 0) return;
    std::size_t N = 1;
    while (N < n) N *= 2;

    orFail("Bad input memory ReAllocation", [&] { data.resize(N, 0.0); });
    std::vector<double> imag;
    orFail("Bad imag memory Allocation", [&] { imag.assign(N, 0.0); });
    double* xr = data.data();
    double* xi = imag.data();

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

    for (std::size_t i = 0; i < N; ++i) xr[i] = std::log10(std::sqrt(xr[i] * xr[i] + xi[i] * xi[i]) + 1e-10);

    imag = std::vector<double>();
    orFail("Bad input memory Back ReAllocation", [&] {
        data.resize(n);
        data.shrink_to_fit();
    });
}

}  // namespace varnel
