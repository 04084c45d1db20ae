// SmoothFFT: the signal resampled to the next power of two N and smoothed there by FFT
// convolution with a Gaussian kernel (SmoothByFFT); the result has N samples per
// channel.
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
        // One channel at a time in one work array: the channel divided by 2^31 in the
        // real parts, the kernel in wrap-around order in the imaginary parts, where
        // TwoRealFFT would put them; ConvolveInPlace leaves the convolution in the
        // first N doubles.
        TypedArray<double> workArray(2 * std::uint64_t{N}, "Bad FFT Allocation");
        double* work = workArray.data();
        double S = 1;
        for (std::uint32_t c = 0; c < channels; ++c) {
            double* channel = values + std::uint64_t{c} * N;
            for (std::uint64_t i = 0; i < N; ++i) {
                work[2 * i] = channel[i] * 0x1p-31;
                work[2 * i + 1] = 0.0;
            }
            // The kernel's weights written in the order of its own loop, so that where
            // offsets k and N - k meet the later one holds, as in a kernel array.
            work[1] = 1;
            double sum = 0;
            for (std::uint64_t k = 1; k <= count; ++k) {
                const double g = GaussValue(static_cast<double>(k) * step);
                work[2 * k + 1] = g;
                work[2 * (N - k) + 1] = g;
                sum += g;
            }
            S = 1 + 2 * sum;
            ConvolveInPlace(work, N, 1);
            const double* r = work;
            for (std::uint32_t i = 0; i < N; ++i) {
                const double v = derivative ? r[i] - r[(i + 1u == N) ? 0 : i + 1u] : r[i];
                channel[i] = v * 2147483648.0 / S;
            }
        }
    }
    NormalizeDoubles(values, header);
    CountMax(values, header, count1, count2, nullptr, nullptr, 1);
}
