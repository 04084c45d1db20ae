// The complete full tree against the full tree on 4096 samples of the demo signal:
// on stretches where both finish (the complete one then runs the full tree's walk and
// keeps its nodes), and on stretches only the complete one finishes, beside the time
// the full tree takes to give up there. Then, on one thread, where the complete full
// tree's time goes on those stretches: the bracket search, the full tree's walk up to
// its failure, and the complete walk, split into its smoothings (at the search's scale
// values and at the refinements between them) and the rest (alignments and the tree).
// The search and the walk are timed in a run of their own. Last, the growth of the
// complete full tree's time with the length on white noise, on all threads: the time
// at 4096, 8192 and 16384 samples and the exponent between them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <string>
#include <random>
#include <vector>

#include "analysis/Bisection.h"
#include "analysis/CompleteFullTree.h"
#include "analysis/CompleteWalk.h"
#include "analysis/FullTreeDocument.h"
#include "bench/CountingVarnel.h"
#include "bench/Ratios.h"
#include "bench/StartupSettings.h"
#include "core/DocumentFile.h"
#include "core/PcmHeader.h"
#include "core/Varnel.h"
#include "platform/Failure.h"
#include "platform/WorkerPool.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

using varnel::bench::CountingVarnel;

void Load(CVarnel& record) { varnel::ReadDocument(record, std::string(VARNEL_EXAMPLES) + "/demo.wav"); }

constexpr std::uint32_t kLength = 4096;
// First samples of 4096-sample stretches of the demo (with dither seed 1): where the
// full tree completes, and where it stops (its widest smoothing leaves more than two
// extrema) and only the complete full tree finishes.
constexpr std::uint32_t kBothFinish[] = {4500, 5000};
constexpr std::uint32_t kOnlyComplete[] = {0, 9000, 15000};

// One analysis; false when it gave no result.
bool Run(CVarnel& record, std::uint32_t first, bool complete) {
    try {
        if (complete)
            varnel::CompleteFullTree(record, first, kLength, 1, false);
        else
            record.FullTree(first, kLength, 1, 0, false, false, 0);
    } catch (const varnel::Failure&) {
        record.pvdData.release();
        return false;
    }
    const bool done = !record.pvdData.empty();
    record.pvdData.release();
    return done;
}

// Run once untimed first, so that the times are those of a warm pool.
void Analysis(benchmark::State& state, std::uint32_t first, bool complete, bool expectDone, unsigned threads) {
    CVarnel record;
    Load(record);
    record.settings.threads = threads;
    Run(record, first, complete);
    for (auto _ : state)
        if (Run(record, first, complete) != expectDone)
            state.SkipWithError(expectDone ? "no result" : "the full tree finished");
}

std::string Name(const char* what, std::uint32_t first) { return std::string(what) + "@" + std::to_string(first); }

// Where the time of the complete full tree of one mono stretch goes, on one thread.
void Breakdown(std::uint32_t first) {
    CountingVarnel record;
    record.settings.threads = 1;
    Load(record);

    auto start = Clock::now();
    Run(record, first, false);
    const double literal = Since(start);

    const long before = record.calls.load();
    const double smoothedBefore = record.seconds();
    start = Clock::now();
    const bool done = Run(record, first, true);
    const double total = Since(start);
    const long totalCalls = record.calls.load() - before;
    const double totalSmoothing = record.seconds() - smoothedBefore;

    // The search alone, then the complete walk over its brackets.
    start = Clock::now();
    varnel::HeapBlock reference;
    const std::uint32_t N = varnel::ReferenceStretch(record, 1, first, kLength, 1, reference);
    const long searchFrom = record.calls.load();
    varnel::ChannelBrackets brackets(record, reference, kLength, N, varnel::BisectionSteps(kLength), nullptr);
    const double search = Since(start);
    const long searchCalls = record.calls.load() - searchFrom;

    const std::vector<double> scales = varnel::BracketScales(brackets.mas1.data(), brackets.mas2.data(), brackets.half);
    const long walkFrom = record.calls.load();
    const double walkSmoothingFrom = record.seconds();
    start = Clock::now();
    const varnel::ChannelTree tree = varnel::CompleteWalk(brackets.probes, scales, kLength);
    const double walk = Since(start);
    const long walkCalls = record.calls.load() - walkFrom;
    const double walkSmoothing = record.seconds() - walkSmoothingFrom;

    std::printf("  @%-5u %s  N %u, roots %u; full tree gives up after %.2f s\n", first, done ? "done" : "FAILED", N,
                tree.roots, literal);
    std::printf("         complete %.2f s = %.2f x the full tree's attempt (%ld smoothings, %.2f s of them)\n", total,
                total / literal, totalCalls, totalSmoothing);
    std::printf("           bracket search          %5.2f s (%4.0f %%, %ld smoothings)\n", search, 100 * search / total,
                searchCalls);
    std::printf("           complete walk           %5.2f s (%4.0f %%): %ld smoothings (%zu at the search's scale values,"
                " %u refinements) %.2f s, alignments and tree %.2f s; %u pairs forgotten, %u restarts\n",
                walk, 100 * walk / total, walkCalls, scales.size(), tree.refinements, walkSmoothing,
                walk - walkSmoothing, tree.forgotten, tree.restarts);
    std::printf("           (the two run alone: %.2f s of the %.2f s; the rest is the full tree's walk tried first"
                " and the document)\n",
                search + walk, total);
}

// n samples of 16-bit white noise (a fixed seed), as a mono record.
void LoadNoise(CVarnel& record, std::uint32_t n) {
    std::mt19937 generator(7);
    std::normal_distribution<double> normal(0.0, 6000.0);
    std::vector<std::int16_t> samples(n);
    for (std::int16_t& v : samples) v = static_cast<std::int16_t>(std::lround(std::clamp(normal(generator), -32767.0, 32767.0)));
    const auto bytes = static_cast<std::uint32_t>(2 * n);
    record.wavHeader = varnel::PcmHeader(1, 16, 11025, bytes);
    record.pBuffer = varnel::HeapBlock::allocate(varnel::kHeaderSize + bytes, "Bad Memory Allocation");
    std::memcpy(record.pBuffer.data(), &record.wavHeader, varnel::kHeaderSize);
    std::memcpy(record.pBuffer.data() + varnel::kHeaderSize, samples.data(), bytes);
    record.SetViews();
}

// The complete full tree of white noise at doubling lengths: time and growth exponent.
void Growth(unsigned threads) {
    std::printf("\ncomplete full tree of white noise (%u threads):\n", threads);
    double previous = 0;
    for (std::uint32_t n : {4096u, 8192u, 16384u}) {
        CVarnel record;
        LoadNoise(record, n);
        record.settings.threads = threads;
        const auto start = Clock::now();
        varnel::CompleteFullTree(record, 0, n, 1, false);
        const double seconds = Since(start);
        const bool done = !record.pvdData.empty();
        std::printf("  %6u samples %7.2f s%s", n, seconds, done ? "" : " (no result)");
        if (previous > 0) std::printf(", exponent %.2f from half the length", std::log2(seconds / previous));
        std::printf("\n");
        previous = seconds;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // VARNEL_THREADS when it is set, else the machine's; the dither seed fixed.
    const unsigned all = varnel::WorkerThreads(varnel::bench::InstallStartupSettings());
    for (std::uint32_t first : kBothFinish) {
        benchmark::RegisterBenchmark(Name("FullTree", first).c_str(), Analysis, first, false, true, all)
            ->Unit(benchmark::kMillisecond)->Iterations(3);
        benchmark::RegisterBenchmark(Name("CompleteFullTree", first).c_str(), Analysis, first, true, true, all)
            ->Unit(benchmark::kMillisecond)->Iterations(3);
    }
    for (std::uint32_t first : kOnlyComplete) {
        benchmark::RegisterBenchmark(Name("FullTreeGivesUp", first).c_str(), Analysis, first, false, false, all)
            ->Unit(benchmark::kMillisecond)->Iterations(3);
        benchmark::RegisterBenchmark(Name("CompleteFullTree", first).c_str(), Analysis, first, true, true, all)
            ->Unit(benchmark::kMillisecond)->Iterations(3);
    }
    benchmark::Initialize(&argc, argv);
    varnel::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nmeasured in this run (%u threads), 4096 samples of the demo:\n", all);
    for (std::uint32_t first : kBothFinish)
        std::printf("  both finish @%-5u  complete over full tree: %5.2fx\n", first,
                    reporter.ratio(Name("CompleteFullTree", first), Name("FullTree", first)));
    for (std::uint32_t first : kOnlyComplete)
        std::printf("  only complete @%-5u complete %.0f ms, %5.2fx the full tree's time to give up\n", first,
                    1e3 * reporter.seconds(Name("CompleteFullTree", first)),
                    reporter.ratio(Name("CompleteFullTree", first), Name("FullTreeGivesUp", first)));
    std::printf("\nwhere the complete full tree's time goes (one thread):\n");
    for (std::uint32_t first : kOnlyComplete) Breakdown(first);
    Growth(all);
    return 0;
}
