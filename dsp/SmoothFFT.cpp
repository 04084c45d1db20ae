// SmoothFFT: the signal resampled to the next power of two N and smoothed there by FFT
// convolution with a Gaussian kernel (SmoothByFFT); the result has N samples per
// channel. Each channel is convolved in a work array of 2N doubles: the channel
// divided by 2^31 in the real parts, the kernel in wrap-around order in the imaginary
// parts, where TwoRealFFT would put them; ConvolveInPlace leaves the convolution in
// the first N doubles. SmoothFFT keeps that work array inside the result itself, which
// it allocates N doubles longer than the signal and shrinks at the end.
#include <cmath>
#include <cstring>

#include "core/SignalCheck.h"
#include "core/Varnel.h"
#include "dsp/Fft.h"
#include "dsp/Gauss.h"
#include "dsp/PowerOfTwo.h"
#include "dsp/PowerOfTwoSignal.h"
#include "dsp/SignalResults.h"
#include "platform/TypedArray.h"

using namespace varnel;

namespace {

// The level rule of SmoothGaussNarrow: weight 1e-10 at the reference offset d, the
// kernel cut at offset trunc(d). The cut never reaches N, so that the kernel's
// wrap-around positions k and N - k stay inside its N entries.
struct FftKernel {
    std::uint64_t count;
    double step;
};

FftKernel KernelFor(double level, std::uint32_t N) {
    const double d = std::pow(static_cast<double>(N / 2), level);
    std::uint64_t count = static_cast<std::uint64_t>(d);
    if (count > N - 1) count = N - 1;
    return {count, GaussRadius(1e-10) / d};
}

// Convolves the channel whose scaled values stand in the real parts of `work` and
// writes the output to out[0 ... N-1], which may be the work array's first N doubles.
void ConvolveChannel(double* work, std::uint32_t N, const FftKernel& kernel, bool derivative, double* out) {
    // The kernel's weights written in the order of its own loop, so that where offsets
    // k and N - k meet the later one holds, as in a kernel array.
    for (std::uint64_t i = 0; i < N; ++i) work[2 * i + 1] = 0.0;
    work[1] = 1;
    double sum = 0;
    for (std::uint64_t k = 1; k <= kernel.count; ++k) {
        const double g = GaussValue(static_cast<double>(k) * kernel.step);
        work[2 * k + 1] = g;
        work[2 * (N - k) + 1] = g;
        sum += g;
    }
    const double S = 1 + 2 * sum;
    ConvolveInPlace(work, N, 1);
    // Forwards, so that r[i + 1] is still there when out[i] is written over r[i]; the
    // last value's neighbour is r[0], kept before it goes.
    const double* r = work;
    const double first = r[0];
    for (std::uint32_t i = 0; i < N; ++i) {
        const double next = i + 1u == N ? first : r[i + 1];
        const double v = derivative ? r[i] - next : r[i];
        out[i] = v * 2147483648.0 / S;
    }
}

}  // namespace

SmoothedSignal varnel::SmoothFftResult(CVarnel& record, double level, bool derivative) {
    if (!RequireSamples(record)) return {};
    const std::uint32_t n = SamplesPerChannel(record.wavHeader);
    const std::uint64_t channels = record.wavHeader.channels;
    const std::uint32_t N = static_cast<std::uint32_t>(NextPowerOfTwo(n));
    // The signal's channels, then N doubles of room for the work array.
    PowerOfTwoSignal signal = SignalAtPowerOfTwo(record, N);
    const WaveHeader* header = HeaderOf(signal.block.data());
    double* values = DoublesOf(signal.block.data());
    record.RemoveMean(values, header);
    const FftKernel kernel = KernelFor(level, N);
    // Channel 0 works on doubles 0 ... 2N - 1, channel 1 on N ... 3N - 1, its values
    // moved up to the last N beforehand. The scaled values are spread to the even
    // places from the end for channel 0 and from the start for channel 1, so that
    // each value is read before its place is written.
    if (channels == 2) std::memmove(values + 2 * std::uint64_t{N}, values + N, N * sizeof(double));
    for (std::uint64_t i = N; i-- > 0;) values[2 * i] = values[i] * 0x1p-31;
    ConvolveChannel(values, N, kernel, derivative != 0, values);
    if (channels == 2) {
        double* work = values + N;
        for (std::uint64_t i = 0; i < N; ++i) work[2 * i] = work[N + i] * 0x1p-31;
        ConvolveChannel(work, N, kernel, derivative != 0, work);
    }
    record.NormalizeDoubles(values, header);
    SmoothedSignal smoothed;
    record.CountMax(values, header, &smoothed.count1, &smoothed.count2, nullptr, nullptr, 1);
    signal.block.resize(DoubleBufferBytes(channels * N), "Bad pvdData memory ReAllocation");
    smoothed.values = std::move(signal.block);
    return smoothed;
}

void CVarnel::SmoothFFT(double level, std::uint32_t* count1, std::uint32_t* count2, int derivative) {
    pvdData.release();
    SmoothedSignal smoothed = SmoothFftResult(*this, level, derivative != 0);
    KeepSmoothed(*this, smoothed, count1, count2);
}

void CVarnel::SmoothByFFT(std::uint8_t* buffer, double level, std::uint32_t N, std::uint32_t* count1,
                          std::uint32_t* count2, std::int16_t derivative) {
    const WaveHeader* header = HeaderOf(buffer);
    double* values = DoublesOf(buffer);
    const std::uint32_t channels = header->channels;
    if (N == 0) return;
    RemoveMean(values, header);
    const FftKernel kernel = KernelFor(level, N);
    {
        TypedArray<double> workArray(2 * std::uint64_t{N}, "Bad FFT Allocation");
        double* work = workArray.data();
        for (std::uint32_t c = 0; c < channels; ++c) {
            double* channel = values + std::uint64_t{c} * N;
            for (std::uint64_t i = 0; i < N; ++i) work[2 * i] = channel[i] * 0x1p-31;
            ConvolveChannel(work, N, kernel, derivative != 0, channel);
        }
    }
    NormalizeDoubles(values, header);
    CountMax(values, header, count1, count2, nullptr, nullptr, 1);
}
