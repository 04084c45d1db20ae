// Exploring a tree, on a 10-minute 16-bit mono 44100 Hz recording (a slow tone under
// noise) and on a 1-hour one: the hover look-up of a maxima tree and of a full tree
// (one pointer move: the item under the pointer found), a new level of scale scrubbing
// (the first picture of the 10-minute stretch at that level, and its exact overlay,
// smoothed as Smooth Level smooths it), and the spectrogram of
// the hour opened and redrawn in a 1000-column pane at several zooms. Prints each
// figure against its budget: 16 ms a pointer move, 200 ms to a level's first picture, 2 s to open and
// 50 ms a redraw of the spectrogram.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "analysis/CommandHelpers.h"
#include "analysis/CompleteFullTree.h"
#include "analysis/LevelExtrema.h"
#include "analysis/LevelPreview.h"
#include "analysis/LevelStretch.h"
#include "bench/Ratios.h"
#include "core/PcmHeader.h"
#include "core/Varnel.h"
#include "platform/Failure.h"
#include "platform/headless/RasterSurface.h"
#include "render/DrawSpectrogram.h"
#include "render/SpectrogramSummary.h"
#include "render/TreeHit.h"

namespace {

constexpr std::uint32_t kRate = 44100;
constexpr int kWidth = 1000, kHeight = 400;

CVarnel& Recording(std::uint64_t seconds) {
    static std::vector<std::unique_ptr<CVarnel>> kept;
    for (auto& r : kept)
        if (r->wavHeader.dataSize == seconds * kRate * 2) return *r;
    auto record = std::make_unique<CVarnel>();
    const std::uint64_t frames = seconds * kRate;
    const auto dataSize = static_cast<std::uint32_t>(frames * 2);
    record->wavHeader = varnel::PcmHeader(1, 16, kRate, dataSize);
    record->pBuffer = varnel::HeapBlock::allocate(varnel::kHeaderSize + dataSize, "Bad Memory Allocation");
    std::memcpy(record->pBuffer.data(), &record->wavHeader, varnel::kHeaderSize);
    std::mt19937 engine(5);
    std::normal_distribution<double> noise(0, 1500);
    auto* samples = reinterpret_cast<std::int16_t*>(record->pBuffer.data() + varnel::kHeaderSize);
    for (std::uint64_t i = 0; i < frames; ++i)
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.002) + noise(engine));
    record->SetViews();
    record->settings.ditherSeed = 1;
    kept.push_back(std::move(record));
    return *kept.back();
}

// A tree of the 10-minute recording: `length` positions over the whole of it.
CVarnel& Tree(bool full) {
    static CVarnel trees[2];
    CVarnel& tree = trees[full];
    if (tree.pBuffer.size() != 0) return tree;
    CVarnel& source = Recording(600);
    const std::uint32_t length = full ? 8192 : 65536;
    const std::uint32_t interval = static_cast<std::uint32_t>(600 * kRate / length);
    if (full)
        varnel::CompleteFullTree(source, 0, length, interval, false);
    else
        source.MaximaTree(0, length, interval, 64, false, false, 0);
    tree.AdoptResult(source.pvdData);
    source.pvdData.release();
    std::printf("%s of %u positions: %llu records or extrema\n", full ? "full tree" : "maxima tree", length,
                static_cast<unsigned long long>(tree.treeHead.count1));
    return tree;
}

void Hover(benchmark::State& state, bool full) {
    CVarnel& tree = Tree(full);
    const varnel::Span span{0, varnel::AxisLength(tree)};
    const varnel::TreeHits hits(tree);  // built once per tree, when the pointer first comes
    int x = 0, y = 0;
    for (auto _ : state) {
        x = (x + 37) % kWidth;
        y = (y + 13) % kHeight;
        benchmark::DoNotOptimize(hits.at(x, y, kWidth, kHeight, span));
    }
}

void HoverIndex(benchmark::State& state, bool full) {
    CVarnel& tree = Tree(full);
    for (auto _ : state) benchmark::DoNotOptimize(varnel::TreeHits(tree));
}

// Scale scrubbing over the whole 10-minute recording as one stretch: the copy of the
// stretch (made once, when the pointer first comes to the tree), the first picture of a
// new level (its preview), and the exact overlay (Smooth Level's doubles and their
// extrema), which is stopped after kExactCap (the smoothing's own stop).
constexpr double kExactCap = 30.0;

const CVarnel& WholeStretch() {
    static CVarnel stretch;
    if (stretch.pBuffer.size() == 0) varnel::LoadStretch(Recording(600), {0, 600 * kRate, 1}, stretch);
    return stretch;
}

void ScrubCopy(benchmark::State& state) {
    Recording(600);
    for (auto _ : state) {
        CVarnel stretch;
        varnel::LoadStretch(Recording(600), {0, 600 * kRate, 1}, stretch);
    }
}

void ScrubPreview(benchmark::State& state, double level) {
    for (auto _ : state) benchmark::DoNotOptimize(varnel::LevelPreview(WholeStretch(), level));
}

std::map<double, bool> stopped;

void ScrubExact(benchmark::State& state, double level) {
    const CVarnel& stretch = WholeStretch();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
        try {
            const varnel::SmoothedStretch values =
                varnel::SmoothLevelValues(stretch, level, [&] { return seconds() > kExactCap; });
            const varnel::ScopedCommandHelpers helpers(stretch.settings);
            benchmark::DoNotOptimize(varnel::LevelExtrema(values.values(), values.count));
        } catch (const varnel::Failure&) {
            stopped[level] = true;
        }
        state.SetIterationTime(seconds());
    }
}

const varnel::Spectrogram& HourSpectrogram() {
    static varnel::Spectrogram s(*varnel::PcmValuesOf(Recording(3600)), {});
    return s;
}

// Opening: the frames of the first picture computed, then drawn.
void SpectrogramOpen(benchmark::State& state) {
    const varnel::Spectrogram& s = HourSpectrogram();
    const varnel::Span span{0, s.source().frames};
    varnel::RasterSurface surface(kWidth, kHeight);
    for (auto _ : state) {
        varnel::CachedSpectrogramFrames frames(s);
        frames.prepare(varnel::FramesOfDrawing(s, span, kWidth), 4);
        const varnel::DecibelScale scale{varnel::TopDecibels(s, frames, span, kWidth), 100};
        varnel::DrawSpectrogram(s, frames, surface, 0, 0, kWidth, kHeight, span, scale);
    }
}

// A redraw at a zoom whose frames were not yet kept (the worst case: a new zoom).
void SpectrogramRedraw(benchmark::State& state, std::uint64_t zoom) {
    const varnel::Spectrogram& s = HourSpectrogram();
    varnel::RasterSurface surface(kWidth, kHeight);
    std::uint64_t start = 0;
    for (auto _ : state) {
        const std::uint64_t length = s.source().frames / zoom;
        const std::uint64_t room = s.source().frames - length;
        start = room ? (start + length / 3 + 12345) % room : 0;
        const varnel::Span span{start, start + length};
        varnel::CachedSpectrogramFrames frames(s);
        frames.prepare(varnel::FramesOfDrawing(s, span, kWidth), 4);
        const varnel::DecibelScale scale{varnel::TopDecibels(s, frames, span, kWidth), 100};
        varnel::DrawSpectrogram(s, frames, surface, 0, 0, kWidth, kHeight, span, scale);
    }
}

// The summary of all the hour's frames, built in the background once the pane opens.
void SummaryBuild(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(varnel::SpectrogramSummary::Build(HourSpectrogram(), 4));
}

// A redraw of the whole hour from the summary: every column the loudest of its frames.
void SummaryRedraw(benchmark::State& state) {
    const varnel::Spectrogram& s = HourSpectrogram();
    static const auto summary = varnel::SpectrogramSummary::Build(s, 4);
    const varnel::Span span{0, s.source().frames};
    varnel::RasterSurface surface(kWidth, kHeight);
    for (auto _ : state) {
        varnel::CachedSpectrogramFrames frames(s);
        const varnel::DecibelScale scale{varnel::TopDecibels(s, frames, span, kWidth, &*summary), 100};
        varnel::DrawSpectrogram(s, frames, surface, 0, 0, kWidth, kHeight, span, scale, &*summary);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("hover/maxima-tree", Hover, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("hover/full-tree", Hover, true)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("hover-index/maxima-tree", HoverIndex, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("hover-index/full-tree", HoverIndex, true)->Unit(benchmark::kMillisecond);
    const double levels[] = {0.05, 0.2, 0.35, 0.5, 0.65, 0.8, 1.0};
    auto named = [](const char* what, double level) {
        return std::string("scrub/") + what + "-" + std::to_string(level).substr(0, 4);
    };
    benchmark::RegisterBenchmark("scrub/stretch-copy", ScrubCopy)->Unit(benchmark::kMillisecond)->Iterations(3);
    for (double level : levels)
        benchmark::RegisterBenchmark(named("preview", level).c_str(), ScrubPreview, level)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    // The exact overlay at level 1, whose kernel spans the whole stretch, takes as long as
    // Smooth Level of the 10 minutes at level 1: many minutes, with stops minutes apart.
    for (double level : levels)
        if (level < 1.0)
            benchmark::RegisterBenchmark(named("exact", level).c_str(), ScrubExact, level)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1);
    benchmark::RegisterBenchmark("spectrogram/open", SpectrogramOpen)->Unit(benchmark::kMillisecond);
    const std::uint64_t zooms[] = {1, 16, 256, 4096};
    for (std::uint64_t zoom : zooms)
        benchmark::RegisterBenchmark(("spectrogram/redraw-x" + std::to_string(zoom)).c_str(), SpectrogramRedraw, zoom)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("spectrogram/summary-build", SummaryBuild)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("spectrogram/redraw-summary-x1", SummaryRedraw)->Unit(benchmark::kMillisecond);
    varnel::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto line = [&](const std::string& name, double budget) {
        const double s = reporter.wallSeconds(name);
        if (s > 0) std::printf("  %-26s %10.3f ms   budget %6.0f ms   %s\n", name.c_str(), s * 1e3, budget * 1e3,
                               s <= budget ? "within" : "OVER");
    };
    std::printf("\nExploring a tree, measured in this run (10-minute and 1-hour 44100 Hz recordings):\n");
    line("hover/maxima-tree", 0.016);
    line("hover/full-tree", 0.016);
    line("scrub/stretch-copy", 0.2);
    for (double level : levels) {
        line(named("preview", level), 0.2);
        const double exact = reporter.wallSeconds(named("exact", level));
        if (exact > 0)
            std::printf("  %-26s %10.3f ms   %s (%.0f x the first picture)\n", named("exact", level).c_str(),
                        exact * 1e3, stopped[level] ? "stopped, not done" : "replaces the preview",
                        exact / std::max(1e-9, reporter.wallSeconds(named("preview", level))));
        else if (level == 1.0 && reporter.wallSeconds(named("preview", level)) > 0)
            std::printf("  %-26s %13s   not run: minutes (as Smooth Level at level 1)\n", named("exact", level).c_str(),
                        "");
    }
    line("spectrogram/open", 2.0);
    for (std::uint64_t zoom : zooms) line("spectrogram/redraw-x" + std::to_string(zoom), 0.05);
    line("spectrogram/redraw-summary-x1", 0.05);
    const double build = reporter.wallSeconds("spectrogram/summary-build");
    if (build > 0) std::printf("  %-26s %10.3f ms   (in the background, 4 threads)\n", "spectrogram/summary-build", build * 1e3);
    return 0;
}
