// CountMax's sliding scan against the straightforward case-by-case scan (neighbours
// read modulo n), with the extrema listed, on a noisy signal (an extremum every few
// samples) and a smooth one with plateaus (quantised sine: long runs, few extrema).
// Also CountMax itself (scan, lists and alternation check). Prints the ratios
// measured in this run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "analysis/ExtremumScan.h"
#include "analysis/ExtremumScanReference.h"
#include "bench/Ratios.h"
#include "core/Varnel.h"

namespace {

// Each benchmark builds one of two signals of kN doubles before its timed loop, then scans it
// again and again. The listing pair fills a list of extrema, the count-only pair keeps just the
// result, and CountMax runs the record's own method on the same samples. main registers all five
// for both signals and afterwards looks their times up by name, so a name must be spelt alike at
// registration and in the report.
constexpr std::uint32_t kN = 1u << 20;

// The fixed seed gives every benchmark the same noisy samples. The smooth signal fits 64 whole
// periods of 16,384 samples into kN, so the cyclic step from the last sample to the first
// continues the wave. Rounding to whole steps between -200 and 200 makes the runs of equal values,
// about 370 samples long at a crest.
std::vector<double> Signal(bool noisy) {
    std::vector<double> x(kN);
    std::mt19937 engine(7);
    std::uniform_real_distribution<double> value(-1e9, 1e9);
    for (std::uint32_t i = 0; i < kN; ++i)
        x[i] = noisy ? value(engine) : std::round(std::sin(i * 6.283185307179586 * 64 / kN) * 200.0);
    return x;
}

// Holds a pointer, so a copy of this functor still appends to the caller's vector.
struct Collect {
    std::vector<varnel::ListedExtremum>* out;
    void operator()(std::uint32_t pos, double v) const { out->push_back({pos, v}); }
};

void Sliding(benchmark::State& state, bool noisy) {
    const std::vector<double> x = Signal(noisy);
    std::vector<varnel::ListedExtremum> list;
    // Room for one extremum per sample is reserved here and clear() keeps it, so the timed loop
    // need not regrow the list.
    list.reserve(kN);
    for (auto _ : state) {
        list.clear();
        benchmark::DoNotOptimize(varnel::ScanCyclic(x.data(), 1, kN, Collect{&list}));
        benchmark::ClobberMemory();
    }
}

void Straightforward(benchmark::State& state, bool noisy) {
    const std::vector<double> x = Signal(noisy);
    std::vector<varnel::ListedExtremum> list;
    list.reserve(kN);
    for (auto _ : state) {
        list.clear();
        benchmark::DoNotOptimize(varnel::ScanCyclicReference(x.data(), kN, &list));
        benchmark::ClobberMemory();
    }
}

void CountOnly(benchmark::State& state, bool noisy) {
    const std::vector<double> x = Signal(noisy);
    for (auto _ : state) benchmark::DoNotOptimize(varnel::ScanCyclic(x.data(), 1, kN, varnel::NoListing{}));
}

void CountOnlyStraightforward(benchmark::State& state, bool noisy) {
    const std::vector<double> x = Signal(noisy);
    for (auto _ : state) benchmark::DoNotOptimize(varnel::ScanCyclicReference(x.data(), kN, nullptr));
}

void CountMax(benchmark::State& state, bool noisy) {
    const std::vector<double> x = Signal(noisy);
    varnel::WaveHeader h{};
    h.channels = 1;
    h.bitsPerSample = 16;
    // At 16 bits mono a sample counts as two bytes, so this size describes kN samples although x
    // holds doubles; it has to follow kN.
    h.dataSize = kN * 2;
    std::vector<varnel::ExtremumRec> records(kN);
    CVarnel record;
    for (auto _ : state) {
        std::uint32_t c1 = 0, c2 = 0;
        record.CountMax(x.data(), &h, &c1, &c2, records.data(), records.data(), 0);
        benchmark::DoNotOptimize(c1);
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (bool noisy : {true, false}) {
        const std::string kind = noisy ? "noisy" : "plateaus";
        benchmark::RegisterBenchmark(("sliding/" + kind).c_str(), Sliding, noisy)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("straightforward/" + kind).c_str(), Straightforward, noisy)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("count-only/" + kind).c_str(), CountOnly, noisy)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("count-only-straightforward/" + kind).c_str(), CountOnlyStraightforward, noisy)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("CountMax/" + kind).c_str(), CountMax, noisy)->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    varnel::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nstraightforward / sliding, n = %u, measured in this run:\n", kN);
    for (const std::string kind : {"noisy", "plateaus"}) {
        const double listing = reporter.ratio("straightforward/" + kind, "sliding/" + kind);
        const double counting = reporter.ratio("count-only-straightforward/" + kind, "count-only/" + kind);
        // A kind is left out unless both ratios are positive. The last figure turns seconds per
        // pass into time per sample: 1 ms over 1,048,576 samples is about 0.95 ns.
        if (listing > 0 && counting > 0)
            std::printf("  %-9s listing %6.2fx, counting only %6.2fx   (CountMax with lists and check: %.2f ns per "
                        "sample)\n",
                        kind.c_str(), listing, counting, reporter.seconds("CountMax/" + kind) * 1e9 / kN);
    }
    return 0;
}
