// The fast Gaussian smoothing loop against the straightforward one (every offset up to
// n div 2, zero weights included, neighbours taken modulo n), and the widest loop this
// processor runs against the AVX one, on the kernel of SmoothGauss, on one thread; and
// at n = 2^20 the AVX-512 loop with its window sliding over the channel against the
// same loop on a copy of the whole channel. Prints the ratios measured in this run.
//
// The straightforward loop at n = 2^20 would take the better part of an hour. Its cost
// is K = n div 2 multiply-adds for every output whatever the data, so its time is
// estimated from a measured run at n = 2^16 scaled by n x K, i.e. by 256.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstddef>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "dsp/GaussConvolution.h"
#include "dsp/GaussKernel.h"
#include "dsp/GaussSmoothReference.h"

namespace {

using Smoother = void (*)(double*, std::uint32_t, std::uint32_t, const varnel::GaussKernel&, bool,
                          varnel::ProgressBar*);

void AvxLoop(double* values, std::uint32_t channels, std::uint32_t n, const varnel::GaussKernel& kernel,
             bool derivative, varnel::ProgressBar* bar) {
    varnel::SmoothChannelsWith(varnel::GaussLoop::Avx, values, channels, n, kernel, derivative, bar);
}

// The AVX-512 loop on a copy of the whole channel, without a sliding window.
void WholeCopy(double* values, std::uint32_t channels, std::uint32_t n, const varnel::GaussKernel& kernel,
               bool derivative, varnel::ProgressBar* bar) {
    varnel::SmoothChannelsWith(varnel::GaussLoop::Avx512, values, channels, n, kernel, derivative, bar,
                               SIZE_MAX);
}

std::vector<double> Signal(std::uint32_t n) {
    std::mt19937 engine(n);
    std::uniform_real_distribution<double> value(-1e9, 1e9);
    std::vector<double> out(n);
    for (double& v : out) v = value(engine);
    return out;
}

void Smooth(benchmark::State& state, Smoother smoother, std::uint32_t n, double level) {
    const std::vector<double> input = Signal(n);
    const varnel::GaussKernel kernel = varnel::GaussKernel::Wide(level, n);
    std::vector<double> values(n);
    for (auto _ : state) {
        values = input;
        smoother(values.data(), 1, n, kernel, false, nullptr);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.counters["offsets"] = kernel.reach();
    // Two additions and a multiplication per offset and output.
    state.counters["flops"] = benchmark::Counter(3.0 * n * kernel.reach(), benchmark::Counter::kIsIterationInvariantRate);
}

std::string Name(const char* loop, std::uint32_t n, double level) {
    char text[64];
    std::snprintf(text, sizeof text, "%s/n=%u/level=%.2f", loop, n, level);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const double levels[] = {0.25, 0.5, 0.75, 1.0};
    for (double level : levels) {
        benchmark::RegisterBenchmark(Name("fast", 4096, level).c_str(), Smooth, &varnel::SmoothChannels, 4096u,
                                     level)->Unit(benchmark::kMicrosecond);
        if (varnel::GaussLoopRuns(varnel::GaussLoop::Avx))
            benchmark::RegisterBenchmark(Name("avx", 4096, level).c_str(), Smooth, &AvxLoop, 4096u, level)
                ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(Name("straightforward", 4096, level).c_str(), Smooth,
                                     &varnel::SmoothChannelsReference, 4096u, level)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark(Name("fast", 1u << 20, 0.5).c_str(), Smooth, &varnel::SmoothChannels, 1u << 20,
                                 0.5)->Unit(benchmark::kMillisecond);
    if (varnel::GaussLoopRuns(varnel::GaussLoop::Avx512))
        benchmark::RegisterBenchmark(Name("whole copy", 1u << 20, 0.5).c_str(), Smooth, &WholeCopy, 1u << 20, 0.5)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(Name("straightforward", 1u << 16, 0.5).c_str(), Smooth,
                                 &varnel::SmoothChannelsReference, 1u << 16, 0.5)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);

    benchmark::Initialize(&argc, argv);
    varnel::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const char* widest[] = {"plain", "AVX", "AVX-512"};
    std::printf("\nmeasured in this run (the fast loop is the %s one):\n",
                widest[static_cast<int>(varnel::WidestGaussLoop())]);
    for (double level : levels) {
        const double ratio = reporter.ratio(Name("straightforward", 4096, level), Name("fast", 4096, level));
        const double toAvx = reporter.ratio(Name("avx", 4096, level), Name("fast", 4096, level));
        if (ratio > 0) std::printf("  n = 4096     level %.2f: %8.1fx faster than straightforward", level, ratio);
        if (ratio > 0 && toAvx > 0) std::printf(", %.2fx faster than the AVX loop", toAvx);
        if (ratio > 0) std::printf("\n");
    }
    const double bigFast = reporter.seconds(Name("fast", 1u << 20, 0.5));
    const double bigSlow = reporter.seconds(Name("straightforward", 1u << 16, 0.5));
    if (bigFast > 0 && bigSlow > 0) {
        const double estimate = bigSlow * 256.0;  // (2^20 x 2^19) / (2^16 x 2^15)
        std::printf("  n = 1048576  level 0.50: %8.1fx faster than straightforward (estimated at %.0f s from n = 65536)\n",
                    estimate / bigFast, estimate);
    }
    const double window = reporter.ratio(Name("whole copy", 1u << 20, 0.5), Name("fast", 1u << 20, 0.5));
    if (window > 0)
        std::printf("  n = 1048576  level 0.50: the sliding window runs at %.3fx the speed of the whole copy\n", window);
    return 0;
}
