// The full tree and the maxima tree of the demo signal, on one thread and on all, and
// the full tree against the same analysis built on the straightforward smoothing loop
// (every offset up to n div 2, one thread). Prints the ratios measured in this run.
//
// The straightforward full tree of 4096 samples would take minutes. Its smoothings cost
// n x n div 2 multiply-adds each whatever the scale value, so its time is estimated as
// the fast one-thread run's time outside the smoothings plus its number of smoothings
// times a measured straightforward smoothing. At 512 samples it is also run whole.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "bench/CountingVarnel.h"
#include "bench/Ratios.h"
#include "bench/StartupSettings.h"
#include "core/DocumentFile.h"
#include "core/Varnel.h"
#include "dsp/GaussConvolution.h"
#include "dsp/GaussKernel.h"
#include "dsp/GaussSmoothReference.h"
#include "platform/Failure.h"
#include "platform/WorkerPool.h"

namespace {

using Clock = std::chrono::steady_clock;

using varnel::bench::CountingVarnel;

// SmoothGauss on the straightforward loop.
class StraightforwardVarnel : public CVarnel {
public:
    void SmoothGauss(double* values, const varnel::WaveHeader* header, double level, std::uint32_t n,
                     std::uint32_t* count1, std::uint32_t* count2, varnel::ExtremumRec* records1,
                     varnel::ExtremumRec* records2, std::int16_t derivative, int, int countFlag) override {
        RemoveMean(values, header);
        {
            const varnel::GaussKernel kernel = varnel::GaussKernel::Wide(level, n);
            varnel::SmoothChannelsReference(values, header->channels, n, kernel, derivative != 0, nullptr);
        }
        NormalizeDoubles(values, header);
        CountMax(values, header, count1, count2, records1, records2, countFlag);
    }
};

void Load(CVarnel& record) { varnel::ReadDocument(record, std::string(VARNEL_EXAMPLES) + "/demo.wav"); }


// A stretch of the demo whose full tree completes at each length.
struct Stretch {
    std::uint32_t first, length;
};
constexpr Stretch kFull4096{5000, 4096};
constexpr Stretch kFull512{7000, 512};

// The fast analyses first run once untimed, so that the times are those of a warm
// pool (its threads started, their memory in place), with one thread as with many.
template <class Record>
void FullTree(benchmark::State& state, Stretch stretch, unsigned threads) {
    Record record;
    Load(record);
    record.settings.threads = threads;
    if constexpr (std::is_same_v<Record, CVarnel>) {  // the straightforward loop takes seconds
        record.FullTree(stretch.first, stretch.length, 1, 0, false, false, 0);
        record.pvdData.release();
    }
    for (auto _ : state) {
        record.FullTree(stretch.first, stretch.length, 1, 0, false, false, 0);
        if (record.pvdData.empty()) state.SkipWithError("the full tree gave no result");
        record.pvdData.release();
    }
}

void MaximaTree(benchmark::State& state, unsigned threads) {
    CVarnel record;
    Load(record);
    record.settings.threads = threads;
    record.MaximaTree(0, 4096, 6, 192, false, false, 0);
    record.pvdData.release();
    for (auto _ : state) {
        record.MaximaTree(0, 4096, 6, 192, false, false, 0);
        if (record.pvdData.empty()) state.SkipWithError("the maxima tree gave no result");
        record.pvdData.release();
    }
}

// One straightforward smoothing of n samples, in seconds.
double StraightforwardSmoothing(std::uint32_t n) {
    StraightforwardVarnel record;
    Load(record);
    std::vector<std::uint8_t> buffer(varnel::kHeaderSize + 8ull * n + 16);
    auto* header = reinterpret_cast<varnel::WaveHeader*>(buffer.data());
    std::memcpy(header, record.pBuffer.data(), varnel::kHeaderSize);
    header->dataSize = 2 * n;
    std::vector<double> values(n);
    std::vector<varnel::ExtremumRec> list(n);
    const int repeats = 8;
    const auto start = Clock::now();
    for (int r = 0; r < repeats; ++r) {
        for (std::uint32_t i = 0; i < n; ++i) values[i] = record.pSamples16[i] * 65536.0;
        std::uint32_t c1 = 0, c2 = 0;
        record.SmoothGauss(values.data(), header, 0.5, n, &c1, &c2, list.data(), list.data(), 0, 0, 0);
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / repeats;
}

}  // namespace

int main(int argc, char** argv) {
    // The threads of the "all threads" runs: VARNEL_THREADS when it is set, else the
    // machine's; the dither seed fixed.
    const unsigned all = varnel::WorkerThreads(varnel::bench::InstallStartupSettings());
    const std::string allName = "/threads=" + std::to_string(all);
    benchmark::RegisterBenchmark("FullTree4096/threads=1", FullTree<CVarnel>, kFull4096, 1u)
        ->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::RegisterBenchmark(("FullTree4096" + allName).c_str(), FullTree<CVarnel>, kFull4096, all)
        ->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("MaximaTree4096x192/threads=1", MaximaTree, 1u)
        ->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark(("MaximaTree4096x192" + allName).c_str(), MaximaTree, all)
        ->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::RegisterBenchmark(("FullTree512" + allName).c_str(), FullTree<CVarnel>, kFull512, all)
        ->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("FullTree512/straightforward/threads=1", FullTree<StraightforwardVarnel>,
                                 kFull512, 1u)
        ->Unit(benchmark::kMillisecond)->Iterations(1);

    benchmark::Initialize(&argc, argv);
    varnel::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The straightforward full tree of 4096 samples, estimated from its smoothings.
    CountingVarnel counted;
    Load(counted);
    counted.settings.threads = 1;
    const auto start = Clock::now();
    counted.FullTree(kFull4096.first, kFull4096.length, 1, 0, false, false, 0);
    const double fastOne = std::chrono::duration<double>(Clock::now() - start).count();
    const double outside = fastOne - counted.seconds();
    const double perSmoothing = StraightforwardSmoothing(4096);
    const double estimate = outside + static_cast<double>(counted.calls.load()) * perSmoothing;

    std::printf("\nmeasured in this run (all threads: %u):\n", all);
    const double fullSpeedUp = reporter.ratio("FullTree4096/threads=1", "FullTree4096" + allName);
    const double maximaSpeedUp = reporter.ratio("MaximaTree4096x192/threads=1", "MaximaTree4096x192" + allName);
    std::printf("  FullTree 4096, all threads over one:      %6.2fx (%.0f %% of %u)\n", fullSpeedUp,
                100 * fullSpeedUp / all, all);
    std::printf("  MaximaTree 4096 x 192, all over one:      %6.2fx (%.0f %% of %u)\n", maximaSpeedUp,
                100 * maximaSpeedUp / all, all);
    std::printf("  FullTree 512, straightforward 1 thread over fast all threads: %6.1fx\n",
                reporter.ratio("FullTree512/straightforward/threads=1", "FullTree512" + allName));
    const double fastAll = reporter.seconds("FullTree4096" + allName);
    if (fastAll > 0)
        std::printf("  FullTree 4096, straightforward 1 thread over fast all threads: %6.1fx (straightforward "
                    "estimated at %.0f s: %ld smoothings of %.2f ms)\n",
                    estimate / fastAll, estimate, counted.calls.load(), perSmoothing * 1e3);
    return 0;
}
