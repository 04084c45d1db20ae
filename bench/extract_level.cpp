// Level extraction of a maxima tree whose head claims a long extent (level 3 of the
// demo's tree of 512 samples and 16 levels, stretched to 2^24 frames: 32 MiB of
// signal): the result in doubles adopted as a signal (what the workbench did before)
// against the signal built straight from the level a piece at a time, and the level's
// walk against the same walk reading its span's knots at every sample. Prints the
// ratios measured in this run.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/ExtractLevel.h"
#include "analysis/LevelWalk.h"
#include "bench/Ratios.h"
#include "core/DocumentFile.h"
#include "core/Varnel.h"

namespace {

constexpr std::uint32_t kExtent = 1u << 24;
constexpr std::uint32_t kLevel = 3;

// The tree, stretched to kExtent.
CVarnel& Tree() {
    static CVarnel tree;
    static const bool made = [] {
        CVarnel demo;
        varnel::ReadDocument(demo, std::string(VARNEL_EXAMPLES) + "/demo.wav");
        demo.MaximaTree(0, 512, 1, 16, false, false, varnel::TREE_MAXIMA);
        std::memcpy(demo.pvdData.data() + varnel::kHeaderSize + offsetof(varnel::TreeHead, extent), &kExtent,
                    sizeof kExtent);
        return tree.AdoptResult(demo.pvdData);
    }();
    if (!made) std::abort();
    return tree;
}

// The level's knots as the extraction makes them: positions, heights from 0 on.
const std::vector<Knot>& Knots() {
    static const std::vector<Knot> knots = [] {
        const CVarnel& tree = Tree();
        const std::uint32_t start = varnel::LoadU32(tree.pLevels1, kLevel);
        const std::uint32_t end = varnel::LoadU32(tree.pLevels1, kLevel + 1);
        std::vector<Knot> out;
        double sum = 0.0;
        for (std::uint32_t k = start; k < end; ++k) {
            const varnel::TreeRec rec = varnel::LoadRec(tree.pRecs1, k);
            out.push_back({rec.pos, sum});
            sum += rec.ampl;
        }
        return out;
    }();
    return knots;
}

void ResultInDoubles(benchmark::State& state) {
    CVarnel& tree = Tree();
    for (auto _ : state) {
        tree.ExtractLevel(kLevel, 0);
        CVarnel signal;
        signal.AdoptResult(tree.pvdData);
        tree.pvdData.release();
        benchmark::DoNotOptimize(signal.pBuffer.data());
    }
}

void StraightIntoSignal(benchmark::State& state) {
    CVarnel& tree = Tree();
    for (auto _ : state) {
        CVarnel signal;
        varnel::ExtractLevelSignal(tree, kLevel, 0, signal);
        benchmark::DoNotOptimize(signal.pBuffer.data());
    }
}

constexpr std::uint32_t kPiece = 1u << 14;

void Walk(benchmark::State& state) {
    const std::vector<Knot>& knots = Knots();
    std::vector<double> piece(kPiece);
    for (auto _ : state) {
        varnel::LevelWalk walk(knots.data(), static_cast<std::uint32_t>(knots.size()), kExtent);
        for (std::uint32_t t = 0; t < kExtent; t += kPiece) {
            walk.fill(piece.data(), kPiece, varnel::HermiteShape);
            benchmark::DoNotOptimize(piece.data());
        }
    }
}

// The same walk reading the span's knots at every sample.
void KnotsAtEverySample(benchmark::State& state) {
    const std::vector<Knot>& knots = Knots();
    const auto f = static_cast<std::uint32_t>(knots.size());
    std::uint32_t start = 0;  // the knot after which the positions wrap
    while (knots[start].pos < knots[(start + 1) % f].pos) ++start;
    const double period = kExtent;
    std::vector<double> piece(kPiece);
    for (auto _ : state) {
        std::uint32_t g = start, t = 0;
        bool firstSpan = true, lastSpan = false;
        for (std::uint32_t p = 0; p < kExtent; p += kPiece) {
            double* out = piece.data();
            for (std::uint32_t i = 0; i < kPiece; ++i, ++t) {
                const std::uint32_t next = (g + 1) % f;
                const double t0 = firstSpan ? knots[g].pos - period : knots[g].pos;
                const double t1 = lastSpan ? period + knots[next].pos : knots[next].pos;
                const double x = (t - t0) / (t1 - t0);
                out[i] = varnel::HermiteShape(knots[g].height, knots[next].height, x);
                if (t == t1) {
                    firstSpan = false;
                    g = next;
                    if (g == start) lastSpan = true;
                }
            }
            benchmark::DoNotOptimize(piece.data());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    Tree();
    Knots();
    benchmark::RegisterBenchmark("result-in-doubles", ResultInDoubles)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("straight-into-signal", StraightIntoSignal)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("walk", Walk)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("knots-at-every-sample", KnotsAtEverySample)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    varnel::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nlevel %u of a maxima tree stretched to %u frames of 16-bit mono, measured in this run:\n", kLevel,
                kExtent);
    const double paths = reporter.ratio("straight-into-signal", "result-in-doubles");
    const double walk = reporter.ratio("knots-at-every-sample", "walk");
    if (paths > 0) std::printf("  straight into the signal takes %.2fx the time of the result in doubles\n", paths);
    if (walk > 0) std::printf("  the walk is %.2fx faster than reading the knots at every sample\n", walk);
    return 0;
}
