// The exact channel correlation (number-theoretic transform) against the direct n^2
// sum, at n = 2^14 and 2^16, and on a 10-minute stereo recording at 11025 Hz (6.6
// million frames), where the direct sum would take hours, against the double FFT with
// digits that it replaced (bench/DoubleFftCorrelation.h), on one thread and with 8
// threads. Prints the ratios measured in this run, the CPU time (of all threads) and
// wall time of the long one, and whether both long runs gave the same integers; and
// the forward and inverse transform of 2^24 residues with each set of kernels the
// processor runs, against the plain ones.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "analysis/CommandHelpers.h"
#include "bench/DoubleFftCorrelation.h"
#include "bench/Ratios.h"
#include "dsp/ChannelCorrelation.h"
#include "dsp/NumberTheoreticKernels.h"
#include "dsp/NumberTheoreticTransform.h"
#include "dsp/PrimeField.h"
#include "platform/TypedArray.h"

namespace {

// 600 s of 11025 frames each make 6,615,000. That isn't a power of two, so the double FFT pads: 2n
// = 13,230,000 rounds up to N = 2^24. Correlate also tests n against this value to decide which
// outputs to keep.
constexpr std::uint32_t kTenMinutes = 600u * 11025u;

using Sums = void (*)(const std::uint8_t*, std::uint16_t, std::uint32_t, double*, varnel::ProgressBar*);

// Ignores the progress bar, so that all three methods share the Sums signature and Correlate can
// time any of them through one pointer.
void Direct(const std::uint8_t* payload, std::uint16_t bits, std::uint32_t n, double* out, varnel::ProgressBar*) {
    varnel::DirectCorrelationSums(payload, bits, n, out);
}
// Correlate recognises this method by its address when it files the long run's output.
void Fast(const std::uint8_t* payload, std::uint16_t bits, std::uint32_t n, double* out, varnel::ProgressBar*) {
    varnel::CorrelationSums(payload, bits, n, out);
}
// CorrelationSums's steps with the double FFT.
void Before(const std::uint8_t* payload, std::uint16_t bits, std::uint32_t n, double* out, varnel::ProgressBar*) {
    constexpr const char* kFailed = "Bad correlation memory Allocation";
    // The samples are widened to 32 bits, the type the digit split works on.
    varnel::TypedArray<std::int32_t> left(n, kFailed), right(n, kFailed);  // as it was
    for (std::uint32_t j = 0; j < n; ++j) {
        // Frames are interleaved: frame j has its left sample at index 2j and its right one at 2j
        // + 1. Widening j before doubling keeps the index from wrapping at 32 bits.
        left.data()[j] = varnel::StereoSample(payload, bits, 2 * std::uint64_t{j});
        right.data()[j] = varnel::StereoSample(payload, bits, 2 * std::uint64_t{j} + 1);
    }
    varnel::TypedArray<std::int64_t> sums(n, kFailed);
    // The bit count sets the digit width and the error bound. Whatever isn't 8 bits is treated as
    // 16.
    varnel::bench::doublefft::DoubleFftCorrelation(left.data(), right.data(), n, bits == 8 ? 8 : 16, sums.data());
    // Scaling waits until the integer sums are complete. For the long run they stay within
    // 6,615,000 x 2^30, about 7.1e15, which is below 2^53, so the conversion to double is exact
    // and only the multiplication can round.
    const double scale = varnel::CorrelationScale(bits);
    for (std::uint32_t i = 0; i < n; ++i) out[i] = static_cast<double>(sums.data()[i]) * scale;
}

// n frames of random full-scale 16-bit stereo.
std::vector<std::uint8_t> Stereo16(std::uint32_t n) {
    // Seeding with n gives every run of the same length the same bytes. Without that the ratios
    // would compare different inputs and the final equality check would mean nothing.
    std::mt19937 engine(n);
    // The distribution draws int because the standard doesn't define it for 8-bit types.
    std::uniform_int_distribution<int> value(0, 255);
    // Two channels of two bytes make 4 bytes a frame.
    std::vector<std::uint8_t> bytes(4 * std::size_t{n});
    for (auto& b : bytes) b = static_cast<std::uint8_t>(value(engine));
    return bytes;
}

// The last output of each long run, to compare the two methods.
std::vector<double> g_lastFast, g_lastBefore;

// The payload, the output and the helpers are set up before the loop, so only the sums are timed.
void Correlate(benchmark::State& state, Sums sums, std::uint32_t n, unsigned threads) {
    const std::vector<std::uint8_t> payload = Stereo16(n);
    std::vector<double> out(n);
    varnel::CommandHelpers helpers(threads);
    // Declared after helpers and so destroyed before it: the scope never outlives the object it
    // points to. One thread passes null.
    const varnel::ScopedConvolutionHelpers scope(threads > 1 ? &helpers : nullptr);
    for (auto _ : state) {
        sums(payload.data(), 16, n, out.data(), nullptr);
        // Together with ClobberMemory this makes the compiler treat the output as read, so it
        // can't drop the computation.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Direct is never registered at this length, so a method other than Fast is Before here. Each
    // run overwrites the one before it: in registration order, the 8-thread outputs are the ones
    // left to compare.
    if (n == kTenMinutes) (sums == &Fast ? g_lastFast : g_lastBefore) = out;
}

// Forward and inverse transform of 2^24 residues on one thread.
void Transform(benchmark::State& state, const varnel::ntt::Kernels* kernels) {
    constexpr std::uint64_t kSize = std::uint64_t{1} << 24;
    std::vector<std::uint64_t> x(kSize);
    std::mt19937_64 engine(1);
    // The remainder brings each 64-bit draw below the prime, into the range of residues.
    for (auto& v : x) v = engine() % varnel::field::kPrime;
    varnel::NumberTheoreticTransform transform(kSize, "Bad correlation memory Allocation", kernels);
    // The array is carried over from one iteration to the next, so filling its 128 MiB is never
    // part of the time.
    for (auto _ : state) {
        transform.forward(x.data());
        transform.inverse(x.data());
        benchmark::DoNotOptimize(x.data());
    }
}

// A null pointer marks a set that can't be used here; main doesn't register it. The plain set is
// the address of a reference, so it is always there as the base of the ratios.
const std::pair<const char*, const varnel::ntt::Kernels*> kKernelSets[] = {
    {"plain", &varnel::ntt::PlainKernels()},
    {"AVX2", varnel::ntt::Avx2Kernels()},
    {"AVX-512", varnel::ntt::Avx512Kernels()},
};

}  // namespace

int main(int argc, char** argv) {
    // The names built here are the reporter's keys. The printing code below rebuilds them piece by
    // piece, so a change to one must be made in both places.
    for (std::uint32_t n : {1u << 14, 1u << 16}) {
        const std::string size = "/n=" + std::to_string(n);
        benchmark::RegisterBenchmark(("fast" + size).c_str(), Correlate, &Fast, n, 1u)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
        // The direct sum's work grows with n^2: 2^28 products at n = 2^14 but 2^32 at 2^16, 16
        // times as many, hence one iteration instead of three.
        benchmark::RegisterBenchmark(("direct" + size).c_str(), Correlate, &Direct, n, 1u)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(n > (1u << 14) ? 1 : 3)
            ->MeasureProcessCPUTime();
    }
    // Process CPU time includes the helper threads; the main thread's alone would make the
    // 8-thread runs look far cheaper than they are.
    for (unsigned threads : {1u, 8u})
        for (auto [name, sums] : {std::pair{"fast", &Fast}, std::pair{"double FFT", &Before}})
            benchmark::RegisterBenchmark(
                (std::string(name) + "/10 minutes at 11025 Hz/threads=" + std::to_string(threads)).c_str(),
                Correlate, sums, kTenMinutes, threads)
                ->Unit(benchmark::kSecond)
                ->Iterations(2)
                ->MeasureProcessCPUTime();

    for (auto [name, kernels] : kKernelSets)
        if (kernels)
            benchmark::RegisterBenchmark((std::string("transform 2^24/") + name).c_str(), Transform, kernels)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(2)
                ->MeasureProcessCPUTime();

    // Takes the library's own flags out of argv, among them the filter that can leave some
    // benchmarks out.
    benchmark::Initialize(&argc, argv);
    // Ratios are of CPU time; the wall times are kept beside them and read through wallSeconds.
    varnel::bench::RatioReporter reporter(varnel::bench::RatioReporter::Clock::Cpu);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nCPU time ratio, direct sum / number-theoretic transform (one run):\n");
    for (std::uint32_t n : {1u << 14, 1u << 16}) {
        const std::string size = "/n=" + std::to_string(n);
        // A filtered-out run gives ratio 0, and its line isn't printed.
        const double ratio = reporter.ratio("direct" + size, "fast" + size);
        if (ratio > 0) std::printf("  n = %-8u %8.0fx\n", n, ratio);
    }
    for (unsigned threads : {1u, 8u}) {
        const std::string suffix = "/10 minutes at 11025 Hz/threads=" + std::to_string(threads);
        for (const char* method : {"fast", "double FFT"}) {
            const std::string name = method + suffix;
            if (reporter.seconds(name) > 0)
                std::printf("10-minute stereo recording at 11025 Hz (%u frames), %-10s %u thread(s): %.2f s of CPU, "
                            "%.2f s wall\n",
                            kTenMinutes, method, threads, reporter.seconds(name), reporter.wallSeconds(name));
        }
        const double cpu = reporter.ratio("double FFT" + suffix, "fast" + suffix);
        // A positive ratio means that both runs were recorded, so the wall time divided by is
        // there too.
        if (cpu > 0)
            std::printf("  double FFT / number-theoretic transform, %u thread(s): %.2fx CPU, %.2fx wall\n", threads,
                        cpu, reporter.wallSeconds("double FFT" + suffix) / reporter.wallSeconds("fast" + suffix));
    }
    for (auto [name, kernels] : kKernelSets) {
        // The plain set is compared with itself and prints 1.00x. If it was filtered out, no set
        // has a ratio and none is printed.
        const double ratio = reporter.ratio("transform 2^24/plain", std::string("transform 2^24/") + name);
        if (kernels && ratio > 0)
            std::printf("Transform of 2^24 residues, forward and inverse, %-7s kernels: %.0f ms, %.2fx the plain ones\n",
                        name, 1000 * reporter.seconds(std::string("transform 2^24/") + name), ratio);
    }
    // The doubles are compared exactly, with no tolerance. Both vectors are filled only when each
    // method ran at the full length.
    if (!g_lastFast.empty() && !g_lastBefore.empty())
        std::printf("Both methods gave the same sums: %s\n", g_lastFast == g_lastBefore ? "yes" : "NO");
    return 0;
}
