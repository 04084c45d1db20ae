#pragma once
// Radix-2 transforms, FFT convolution and the log-magnitude spectrum.
//
// Complex arrays are interleaved doubles: element k has its real part at index 2k and
// its imaginary part at 2k + 1. Sign +1 computes X_j = sum_k x_k e^(+2 pi i jk/N),
// sign -1 uses e^(-2 pi i jk/N); neither divides by N. Transform sizes are powers of
// two; the callers make sure of it.
//
// A packed real spectrum of n values holds X_0 at index 0, X_(n/2) at index 1 and
// X_k at indices 2k, 2k + 1 for k = 1 ... n/2 - 1.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace varnel {

// In-place complex transform of N elements (2N doubles). N = 0 or 1 leaves the data
// unchanged.
void ComplexFFT(double* data, std::uint32_t N, int sign);

// The full complex spectra (sign +1) of two real arrays of n values, computed with one
// complex transform: spectrum1 and spectrum2 receive 2n doubles each.
void TwoRealFFT(const double* first, const double* second, double* spectrum1, double* spectrum2,
                std::uint32_t n);

// TwoRealFFT's split of the transform x of first + i second at bins k and n - k (at
// indices a = 2k and b = 2(n - k)): halves of the sums and differences of the real and
// imaginary parts, from which both spectra are made.
struct BinSplit {
    double sr, dr, si, di;
};
inline BinSplit SplitBins(const double* x, std::size_t a, std::size_t b) {
    return {(x[a] + x[b]) / 2, (x[a] - x[b]) / 2, (x[a + 1] + x[b + 1]) / 2, (x[a + 1] - x[b + 1]) / 2};
}

// In place: sign 1 turns n real values into their packed spectrum; any other sign turns
// a packed spectrum back into n real values multiplied by n/2. n < 2 leaves the data
// unchanged.
void RealFFT(double* data, std::uint32_t n, int sign);

// Circular convolution (isign 1) or deconvolution (isign -1) of n signal values with a
// response of n values in wrap-around order (index k holds lag +k, index n - k lag -k).
// result must hold 2n doubles; result[0 ... n-1] receives the output. m is not used.
// Throws Failure("Bad FFT Allocation") when the work array cannot be had.
void convlv(const double* signal, std::uint32_t n, const double* response, std::uint32_t m, int isign,
            double* result);

// convlv on one array of 2n doubles that holds the signal and the response interleaved
// (signal value k at index 2k, response value k at 2k + 1): the output replaces
// work[0 ... n-1], what follows it is left undefined. The same doubles as convlv,
// which allocates that array and copies.
void ConvolveInPlace(double* work, std::uint32_t n, int isign);

// Replaces the n values of `data` by log10(|X_k| + 1e-10) for bins k = 0 ... n-1 of their
// zero-padded N-point transform (N the smallest power of two >= n, sign -1, not
// divided by N). The vector grows to N values while it works and is back to n values
// when it returns. n = 0 leaves it empty; n = 1 gives log10(|x_0| + 1e-10).
// Throws Failure("Bad input memory ReAllocation"), ("Bad imag memory Allocation") or
// ("Bad input memory Back ReAllocation") when memory cannot be had.
void LogSpectrum(std::vector<double>& data);

// The values LogSpectrumBins transforms, in `pieces` streams: stream m holds the
// values from position m N / pieces on (N the transform length), each read in order.
class SpectrumSource {
public:
    // Every stream back at its first position.
    virtual void rewind() = 0;
    // The next `count` values of stream m into out; they all lie before position n.
    virtual void read(std::size_t stream, std::size_t count, double* out) = 0;

protected:
    ~SpectrumSource() = default;
};

// Bins 0 ... shown - 1 (shown <= n) of LogSpectrum of the source's n values, the same
// doubles, into bins[0 ... shown - 1]: computed as `pieces` (a power of two; at most N
// and 64 are used) transforms of N / pieces elements, so that two arrays of N / pieces
// doubles stand for LogSpectrum's two arrays of N. Each piece reads all the values
// again. Throws LogSpectrum's failure texts.
void LogSpectrumBins(SpectrumSource& source, std::size_t n, std::size_t pieces, std::size_t shown, double* bins);

}  // namespace varnel
