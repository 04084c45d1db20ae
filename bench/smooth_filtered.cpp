// One level of a tree analysis: SmoothGauss on one thread with extremum lists (as the
// maxima tree, the full tree and the histograms call it), the filtered path against the
// direct loop, at n = 2^16, 2^20 and 2^22 and wide levels, on a dithered 16-bit signal
// of noise and tones. Prints the ratios measured in this run and how many sums the
// filtered path recomputed exactly.
//
// The direct loop's cost is n x (reach + 1) multiply-adds whatever the data, so where
// a direct run would take minutes (n = 2^22 past level 0.6) its time is estimated from
// the measured run at level 0.6 of the same n, scaled by the reach.
//
// With --file=PATH --level=X [--derivative] it runs Smooth Level on that document with
// the filtered path instead (8 threads) and prints its time and how many sums it
// recomputed exactly: the size of the undecided set on a real file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "core/DocumentFile.h"
#include "core/Varnel.h"
#include "dsp/GaussFiltered.h"
#include "dsp/GaussKernel.h"

namespace {

std::vector<double> Signal(std::uint32_t n) {
    std::mt19937 engine(n);
    std::normal_distribution<double> noise(0.0, 3000.0);
    std::uniform_int_distribution<int> dither(0, 32767);
    std::vector<double> out(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double s = noise(engine) + 2400.0 * std::sin(i * 0.25) + 1800.0 * std::sin(i * 0.055);
        out[i] = std::round(std::fmax(-32768.0, std::fmin(32767.0, s))) * 65536.0 + dither(engine) / 131072.0;
    }
    return out;
}

std::map<std::string, varnel::FilteredStats> g_stats;

void Level(benchmark::State& state, varnel::SmoothingPath path, std::uint32_t n, double level, const std::string& name) {
    const std::vector<double> input = Signal(n);
    varnel::EngineSettings settings;
    settings.threads = 1;
    settings.smoothing = path;
    CVarnel record(settings);
    varnel::WaveHeader header{};
    header.formatTag = 1;
    header.channels = 1;
    header.bitsPerSample = 16;
    header.dataSize = 2 * n;
    std::vector<double> values(n);
    std::vector<varnel::ExtremumRec> list(n);
    varnel::FilteredStats stats;
    const varnel::ScopedFilteredStats scope(stats);
    for (auto _ : state) {
        values = input;
        std::uint32_t count1 = 0, count2 = 0;
        record.SmoothGauss(values.data(), &header, level, n, &count1, &count2, list.data(), list.data(), 0, 0, 0);
        benchmark::DoNotOptimize(values.data());
        state.counters["extrema"] = count1;
    }
    g_stats[name] = stats;
}

std::string Name(const char* path, std::uint32_t n, double level) {
    char text[64];
    std::snprintf(text, sizeof text, "%s/n=2^%d/level=%.1f", path, static_cast<int>(std::log2(n)), level);
    return text;
}

// Smooth Level on a document, filtered: its time and counts.
int SmoothFile(const char* path, double level, bool derivative) {
    varnel::EngineSettings settings;
    settings.threads = 8;
    settings.ditherSeed = 1;
    settings.smoothing = varnel::SmoothingPath::Filtered;
    CVarnel record(settings);
    varnel::ReadDocument(record, path);
    varnel::FilteredStats stats;
    const varnel::ScopedFilteredStats scope(stats);
    std::uint32_t count1 = 0, count2 = 0;
    const auto start = std::chrono::steady_clock::now();
    record.SmoothLevel(level, &count1, &count2, derivative ? 1 : 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s level %.2f%s: %.2f s, %llu samples, recomputed %llu for the gain and %llu for the decisions "
                "(%.4f%% of the samples; %llu blocks' bounds narrowed), extrema %u and %u\n",
                path, level, derivative ? " derivative" : "", seconds, static_cast<unsigned long long>(stats.samples),
                static_cast<unsigned long long>(stats.forGain), static_cast<unsigned long long>(stats.forDecisions),
                stats.samples ? 100.0 * static_cast<double>(stats.forGain + stats.forDecisions) / static_cast<double>(stats.samples) : 0.0,
                static_cast<unsigned long long>(stats.narrowed), count1, count2);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* file = nullptr;
    double fileLevel = 1.0;
    bool fileDerivative = false;
    for (int a = 1; a < argc; ++a) {
        if (std::strncmp(argv[a], "--file=", 7) == 0) file = argv[a] + 7;
        if (std::strncmp(argv[a], "--level=", 8) == 0) fileLevel = std::strtod(argv[a] + 8, nullptr);
        if (std::strcmp(argv[a], "--derivative") == 0) fileDerivative = true;
    }
    if (file) return SmoothFile(file, fileLevel, fileDerivative);

    // The twiddle tables are made once per program: not part of any level's time.
    {
        std::vector<double> warm = Signal(4096);
        varnel::EngineSettings settings;
        settings.smoothing = varnel::SmoothingPath::Filtered;
        CVarnel record(settings);
        varnel::WaveHeader header{};
        header.formatTag = 1;
        header.channels = 1;
        header.bitsPerSample = 16;
        header.dataSize = 2 * 4096;
        std::uint32_t count1 = 0, count2 = 0;
        record.SmoothGauss(warm.data(), &header, 1.0, 4096, &count1, &count2, nullptr, nullptr, 0, 0, 0);
    }
    const std::uint32_t sizes[] = {1u << 16, 1u << 20, 1u << 22};
    const double levels[] = {0.6, 0.8, 1.0};
    for (std::uint32_t n : sizes)
        for (double level : levels) {
            const std::string filtered = Name("filtered", n, level), direct = Name("direct", n, level);
            benchmark::RegisterBenchmark(filtered.c_str(), Level, varnel::SmoothingPath::Filtered, n, level, filtered)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
            // The direct runs that take more than about a minute are estimated instead.
            const double work = static_cast<double>(n) * varnel::GaussKernel::Wide(level, n).reach();
            if (work < 2e11 || level == 0.6)
                benchmark::RegisterBenchmark(direct.c_str(), Level, varnel::SmoothingPath::Direct, n, level, direct)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
        }

    benchmark::Initialize(&argc, argv);
    varnel::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nmeasured in this run, one level on one thread (direct time / filtered time):\n");
    for (std::uint32_t n : sizes) {
        const std::string reference = Name("direct", n, 0.6);
        const double referenceWork = static_cast<double>(n) * (varnel::GaussKernel::Wide(0.6, n).reach() + 1);
        for (double level : levels) {
            const std::string filtered = Name("filtered", n, level), direct = Name("direct", n, level);
            const double f = reporter.seconds(filtered);
            if (f <= 0) continue;
            double d = reporter.seconds(direct);
            bool estimated = false;
            if (d <= 0 && reporter.seconds(reference) > 0) {
                d = reporter.seconds(reference) * n * (varnel::GaussKernel::Wide(level, n).reach() + 1.0) / referenceWork;
                estimated = true;
            }
            const varnel::FilteredStats& s = g_stats[filtered];
            std::printf("  n = 2^%-2d level %.1f: filtered %9.3f s, direct %9.3f s%s: %7.1fx; recomputed %llu for the "
                        "gain, %llu for the decisions%s\n",
                        static_cast<int>(std::log2(n)), level, f, d, estimated ? " (estimated)" : "", d > 0 ? d / f : 0.0,
                        static_cast<unsigned long long>(s.forGain), static_cast<unsigned long long>(s.forDecisions),
                        s.gaveUp ? " (gave up: direct)" : "");
        }
    }
    return 0;
}
