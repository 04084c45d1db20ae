// Circular convolution by FFT: both inputs are transformed with one complex transform,
// multiplied bin by bin and transformed back.
#include <cstddef>

#include "dsp/Fft.h"
#include "platform/Services.h"
#include "platform/TypedArray.h"

namespace varnel {

void convlv(const double* signal, std::uint32_t n, const double* response, std::uint32_t /*m*/, int isign,
            double* result) {
    if (n == 0) return;
    TypedArray<double> work(2 * static_cast<std::uint64_t>(n), "Bad FFT Allocation");
    TwoRealFFT(signal, response, work.data(), result, n);

    // The division by n/2 cancels the factor of the inverse RealFFT. A single value
    // needs no inverse transform (RealFFT leaves it alone), so nothing is divided.
    const double half = n >= 2 ? static_cast<double>(n / 2) : 1.0;
    for (std::size_t k = 0; k <= n / 2; ++k) {
        const std::size_t re = 2 * k;
        const std::size_t im = re + 1;
        const double dRe = work[re];
        const double dIm = work[im];
        const double rRe = result[re];
        const double rIm = result[im];
        if (isign == 1) {
            result[re] = (dRe * rRe - dIm * rIm) / half;
            result[im] = (dIm * rRe + dRe * rIm) / half;
        } else if (isign == -1) {
            const double mag2 = rRe * rRe + rIm * rIm;
            if (mag2 == 0.0) messages().ok("Deconvolving at response zero in convlv");
            result[re] = (dRe * rRe + dIm * rIm) / mag2 / half;
            result[im] = (dIm * rRe - dRe * rIm) / mag2 / half;
        } else {
            messages().ok("No meaning for  isign in convlv");
        }
    }
    // The real value at n/2 moves into the packed position.
    result[1] = result[n];
    RealFFT(result, n, -1);
}

}  // namespace varnel
