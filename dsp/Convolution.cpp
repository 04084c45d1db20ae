// Circular convolution by FFT: both inputs are transformed with one complex transform,
// multiplied bin by bin and transformed back. The spectra of the two inputs are taken
// apart bin by bin as TwoRealFFT does and multiplied at once, so that the product of
// bin k lands where the transform kept bin k and the whole convolution needs one array
// of 2n doubles.
#include <cstddef>
#include <cstring>

#include "dsp/Fft.h"
#include "platform/Services.h"
#include "platform/TypedArray.h"

namespace varnel {

namespace {

// out = d * r (isign 1) or d / r (isign -1), divided by `half`; any other isign
// leaves r, as the response's spectrum stays where no product is written.
void Combine(double dRe, double dIm, double rRe, double rIm, int isign, double half, double* out) {
    if (isign == 1) {
        out[0] = (dRe * rRe - dIm * rIm) / half;
        out[1] = (dIm * rRe + dRe * rIm) / half;
    } else if (isign == -1) {
        const double mag2 = rRe * rRe + rIm * rIm;
        if (mag2 == 0.0) messages().ok("Deconvolving at response zero in convlv");
        out[0] = (dRe * rRe + dIm * rIm) / mag2 / half;
        out[1] = (dIm * rRe - dRe * rIm) / mag2 / half;
    } else {
        messages().ok("No meaning for  isign in convlv");
        out[0] = rRe;
        out[1] = rIm;
    }
}

}  // namespace

void ConvolveInPlace(double* work, std::uint32_t n, int isign) {
    if (n == 0) return;
    ComplexFFT(work, n, 1);
    // The division by n/2 cancels the factor of the inverse RealFFT. A single value
    // needs no inverse transform (RealFFT leaves it alone), so nothing is divided.
    const double half = n >= 2 ? static_cast<double>(n / 2) : 1.0;
    // Bin 0: both spectra are real there.
    Combine(work[0], 0.0, work[1], 0.0, isign, half, work);
    for (std::size_t k = 1; k <= n / 2; ++k) {
        // TwoRealFFT's split of bins k and n - k; bin k's slot is read by no other bin.
        const std::size_t a = 2 * k;
        const std::size_t b = 2 * (n - k);
        const auto [sr, dr, si, di] = SplitBins(work, a, b);
        // At k = n/2 the bin is its own mirror, whose values TwoRealFFT writes last.
        if (a == b)
            Combine(sr, -di, si, dr, isign, half, work + a);
        else
            Combine(sr, di, si, -dr, isign, half, work + a);
    }
    // The real value at n/2 moves into the packed position.
    work[1] = work[n];
    RealFFT(work, n, -1);
}

void convlv(const double* signal, std::uint32_t n, const double* response, std::uint32_t /*m*/, int isign,
            double* result) {
    if (n == 0) return;
    TypedArray<double> work(2 * static_cast<std::uint64_t>(n), "Bad FFT Allocation");
    double* w = work.data();
    for (std::size_t k = 0; k < n; ++k) {
        w[2 * k] = signal[k];
        w[2 * k + 1] = response[k];
    }
    ConvolveInPlace(w, n, isign);
    std::memcpy(result, w, n * sizeof(double));
}

}  // namespace varnel
