// SmoothFFT: the signal resampled to the next power of two N and smoothed there by FFT
// convolution with a Gaussian kernel (SmoothByFFT); the result has N samples per
// channel.
#include <algorithm>
#include <cmath>

#include "core/SignalCheck.h"
#include "core/Varnel.h"
#include "dsp/Fft.h"
#include "dsp/Gauss.h"
#include "dsp/PowerOfTwoSignal.h"
#include "platform/TypedArray.h"

using namespace varnel;

void CVarnel::SmoothFFT(double level, std::uint32_t* count1, std::uint32_t* count2, int derivative) {
    pvdData.release();
    if (!RequireSamples(*this)) return;
    PowerOfTwoSignal signal = SignalAtPowerOfTwo(*this);
    SmoothByFFT(signal.block.data(), level, signal.length, count1, count2, static_cast<std::int16_t>(derivative != 0));
    pvdData = std::move(signal.block);
    pValues = DoublesOf(pvdData.data());
}

void CVarnel::SmoothByFFT(std::uint8_t* buffer, double level, std::uint32_t N, std::uint32_t* count1,
                          std::uint32_t* count2, std::int16_t derivative) {
    const WaveHeader* header = HeaderOf(buffer);
    double* values = DoublesOf(buffer);
    const std::uint32_t channels = header->channels;
    if (N == 0) return;
    RemoveMean(values, header);

    // The level rule of SmoothGaussNarrow: weight 1e-10 at the reference offset d, the
    // kernel cut at offset trunc(d). The cut never reaches N, so that the kernel's
    // wrap-around positions k and N - k stay inside its N entries.
    const double d = std::pow(static_cast<double>(N / 2), level);
    std::uint64_t count = static_cast<std::uint64_t>(d);
    if (count > N - 1) count = N - 1;
    const double step = GaussRadius(1e-10) / d;
    {
        // The kernel is allocated for its weights, then enlarged to the transform length;
        // each step reports its own failure text.
        TypedArray<double> kernelArray(count, "Bad pdGauss memory Allocation");
        kernelArray.resize(N, "Bad pdGauss memory ReAllocation");
        double* kernel = kernelArray.data();
        std::fill(kernel, kernel + N, 0.0);
        kernel[0] = 1;
        double sum = 0;
        for (std::uint64_t k = 1; k <= count; ++k) {
            const double g = GaussValue(static_cast<double>(k) * step);
            kernel[k] = g;
            kernel[N - k] = g;
            sum += g;
        }
        const double S = 1 + 2 * sum;

        const std::uint64_t all = std::uint64_t{channels} * N;
        TypedArray<double> tempArray(all, "Bad pdTemp memory Allocation");
        tempArray.resize(all, "Bad pdTemp memory ReAllocation");
        double* temp = tempArray.data();
        for (std::uint64_t i = 0; i < all; ++i) temp[i] = values[i] * 0x1p-31;
        TypedArray<double> convolved(2 * std::uint64_t{N}, "Bad pdResult memory Allocation");
        for (std::uint32_t c = 0; c < channels; ++c) {
            const double* r = convolved.data();
            double* out = values + std::uint64_t{c} * N;
            convlv(temp + std::uint64_t{c} * N, N, kernel, N, 1, convolved.data());
            for (std::uint32_t i = 0; i < N; ++i) {
                const double v = derivative ? r[i] - r[(i + 1u == N) ? 0 : i + 1u] : r[i];
                out[i] = v * 2147483648.0 / S;
            }
        }
    }
    NormalizeDoubles(values, header);
    CountMax(values, header, count1, count2, nullptr, nullptr, 1);
}
