// Redrawing a 1-hour 16-bit stereo 11025 Hz recording (a 440 Hz tone with tremolo and
// noise) in a 640 x 480 view: today's whole-signal drawing (one sample per column),
// the span drawing at several zooms, plain and with the envelope taken from the
// min/max summary, against the envelope read from every sample. Also the building of
// the summary, and the status line counted at every refresh against its cache.
// Prints the ratios measured in this run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "analysis/StatusText.h"
#include "bench/Ratios.h"
#include "core/PcmHeader.h"
#include "core/Varnel.h"
#include "platform/headless/RasterSurface.h"
#include "render/DrawSpan.h"
#include "render/DrawSummary.h"

namespace {

// The benchmarks draw or count one shared recording, made once and kept in a static record, with
// its min/max summary kept the same way. Today and Span draw into a surface created before their
// timed loops, and the status pair asks for the same text with and without a cache. main builds
// both shared objects first, registers Span once per zoom and drawing kind, then reads the times
// back through the names that Name makes.
constexpr std::uint32_t kRate = 11025;
constexpr std::uint64_t kFrames = std::uint64_t{kRate} * 3600;
constexpr int kWidth = 640, kHeight = 480;

// A buffer of non-zero size marks the record as already made, so later calls return it at once.
// The header is written both to the record's field and to the front of the buffer, and the two
// must agree; SetViews comes last, when header and samples are in place.
CVarnel& Recording() {
    static CVarnel record;
    if (record.pBuffer.size() != 0) return record;
    const auto dataSize = static_cast<std::uint32_t>(kFrames * 4);
    record.wavHeader = varnel::PcmHeader(2, 16, kRate, dataSize);
    record.pBuffer = varnel::HeapBlock::allocate(varnel::kHeaderSize + dataSize, "Bad Memory Allocation");
    std::memcpy(record.pBuffer.data(), &record.wavHeader, varnel::kHeaderSize);
    std::mt19937 engine(3);
    std::uniform_int_distribution<int> noise(-300, 300);
    auto* samples = reinterpret_cast<std::int16_t*>(record.pBuffer.data() + varnel::kHeaderSize);
    for (std::uint64_t i = 0; i < kFrames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The tremolo moves the amplitude between 2400 and 12000. With noise of at most 300 the
        // left channel stays within 12300 and the right, inverted and halved, within 6300, so the
        // casts to 16 bits cannot overflow.
        const double v = 12000.0 * (0.6 + 0.4 * std::sin(6.283185307179586 * 3 * t)) * std::sin(6.283185307179586 * 440 * t);
        samples[2 * i] = static_cast<std::int16_t>(v + noise(engine));
        samples[2 * i + 1] = static_cast<std::int16_t>(-v / 2 + noise(engine));
    }
    record.SetViews();
    return record;
}

const varnel::SampleSummary& Summary() {
    static const auto summary = varnel::SampleSummary::Build(varnel::PcmSamplesOf(Recording()));
    return *summary;
}

// The span of the recording a view zoomed in `zoom` times shows, in its middle.
varnel::Span Zoomed(std::uint64_t zoom) {
    // The length never falls below NarrowestSpan, which is what lets kZooms use kFrames as its
    // last zoom: the division alone would give a single frame. At zoom 16 the length is 2,480,625
    // frames, starting at frame 18,604,687.
    const std::uint64_t length = std::max<std::uint64_t>(kFrames / zoom, varnel::NarrowestSpan(kWidth));
    const std::uint64_t from = (kFrames - length) / 2;
    return {from, from + length};
}

void Today(benchmark::State& state) {
    CVarnel& record = Recording();
    varnel::RasterSurface surface(kWidth, kHeight);
    for (auto _ : state) record.Draw(surface, 0, 0, kWidth, kHeight);
}

void Span(benchmark::State& state, std::uint64_t zoom, bool envelope, bool summary) {
    CVarnel& record = Recording();
    // Fetched before the loop, so building the summary is not timed here. A null pointer selects
    // the drawing without a summary, which main registers as envelope-from-samples.
    const varnel::SampleSummary* s = summary ? &Summary() : nullptr;
    varnel::RasterSurface surface(kWidth, kHeight);
    for (auto _ : state) varnel::DrawSpan(record, surface, 0, 0, kWidth, kHeight, Zoomed(zoom), envelope, s);
}

void BuildSummary(benchmark::State& state) {
    const varnel::PcmSamples samples = varnel::PcmSamplesOf(Recording());
    for (auto _ : state) benchmark::DoNotOptimize(varnel::SampleSummary::Build(samples));
}

void StatusEveryRefresh(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(varnel::StatusLineText(Recording()));
}

void StatusCached(benchmark::State& state) {
    // One cache serves all iterations of a run, so whatever its first call has to work out is
    // spread over the calls that follow.
    varnel::StatusLineCache cache;
    for (auto _ : state) benchmark::DoNotOptimize(cache.text(Recording(), 1));
}

const std::uint64_t kZooms[] = {1, 16, 256, 4096, 65536, kFrames};

// Used for registering and for looking up results, which keeps the two in step. The zoom equal to
// kFrames is shown as "deepest" instead of its number.
std::string Name(const char* kind, std::uint64_t zoom) {
    return std::string(kind) + "/" + (zoom == kFrames ? std::string("deepest") : "x" + std::to_string(zoom));
}

}  // namespace

int main(int argc, char** argv) {
    // Both are built ahead of the runs, so the first benchmark to use them does not carry their
    // cost.
    Recording();
    Summary();
    benchmark::RegisterBenchmark("today", Today)->Unit(benchmark::kMillisecond);
    for (const std::uint64_t zoom : kZooms) {
        benchmark::RegisterBenchmark(Name("plain", zoom).c_str(), Span, zoom, false, true)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name("envelope", zoom).c_str(), Span, zoom, true, true)
            ->Unit(benchmark::kMillisecond);
    }
    // Differs from envelope/x1 only in passing no summary, so the ratio of the two printed at the
    // end is the gain from the summary alone.
    benchmark::RegisterBenchmark("envelope-from-samples/x1", Span, 1, true, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("build-summary", BuildSummary)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("status/every-refresh", StatusEveryRefresh)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("status/cached", StatusCached)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    varnel::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n1-hour 16-bit stereo %u Hz recording (%llu frames), %d x %d view, measured in this run:\n", kRate,
                static_cast<unsigned long long>(kFrames), kWidth, kHeight);
    for (const std::uint64_t zoom : kZooms)
        for (const char* kind : {"plain", "envelope"}) {
            const std::string name = Name(kind, zoom);
            // A drawing with no measured time, for example one left out by a benchmark filter,
            // gets no line.
            if (reporter.seconds(name) > 0)
                std::printf("  %-18s %8.3f ms  = %6.2f x today's whole-signal drawing\n", name.c_str(),
                            reporter.seconds(name) * 1e3, reporter.seconds(name) / reporter.seconds("today"));
        }
    if (const double r = reporter.ratio("envelope-from-samples/x1", "envelope/x1"))
        std::printf("  envelope at fit: every sample read / from the summary = %.1fx\n", r);
    if (const double r = reporter.ratio("status/every-refresh", "status/cached"))
        std::printf("  status line: counted at every refresh / cached = %.0fx (%.1f ms a refresh before)\n", r,
                    reporter.seconds("status/every-refresh") * 1e3);
    return 0;
}
