// CountMaxPcm (the status line's extremum counts) on one hour of 16-bit stereo at
// 11025 Hz, against the channel-by-channel sliding scan it used before and against a
// plain read of the same bytes (a sum of their 64-bit words). The signal is a sine
// with noise and stretches of digital silence. Prints the ratios measured in this run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "analysis/ExtremumScan.h"
#include "bench/Ratios.h"
#include "core/Varnel.h"

namespace {

// Three benchmarks go over the same 39,690,000 stereo frames, held in one static buffer:
// CountMaxPcm counts both channels in one call, ChannelScans walks the buffer once per channel,
// and PlainRead only sums its words as a floor for the cost of touching the memory. main builds
// the buffer first, then registers, runs and compares the three by name.
constexpr std::uint32_t kFrames = 11025u * 3600u;

// Built on the first call and shared from then on. The header area in front of the samples stays
// zero; CountMaxPcm below sets the format in the record's own header instead.
const std::vector<std::uint8_t>& Buffer() {
    static const std::vector<std::uint8_t> buffer = [] {
        std::vector<std::uint8_t> out(varnel::kHeaderSize + std::size_t{kFrames} * 4);
        std::mt19937 engine(3);
        std::normal_distribution<double> noise(0.0, 300.0);
        auto* words = reinterpret_cast<std::int16_t*>(out.data() + varnel::kHeaderSize);
        for (std::uint32_t i = 0; i < kFrames; ++i) {
            // The first 5 seconds of every minute are silent, 300 seconds over the hour. No noise
            // is added there, so the samples are exactly zero and form long runs of equal values.
            const bool silent = (i / 11025) % 60 < 5;
            for (int c = 0; c < 2; ++c) {
                const double v = silent ? 0.0 : 8000.0 * std::sin(i * (0.01 + 0.003 * c)) + noise(engine);
                words[2 * std::size_t{i} + c] = static_cast<std::int16_t>(std::lround(v));
            }
        }
        return out;
    }();
    return buffer;
}

void CountMaxPcm(benchmark::State& state) {
    const std::vector<std::uint8_t>& buffer = Buffer();
    CVarnel record;
    record.wavHeader.channels = 2;
    record.wavHeader.bitsPerSample = 16;
    record.wavHeader.dataSize = kFrames * 4;
    for (auto _ : state) {
        std::uint32_t c1 = 0, c2 = 0;
        record.CountMaxPcm(buffer.data(), &c1, &c2);
        benchmark::DoNotOptimize(c1);
        benchmark::DoNotOptimize(c2);
    }
}

void ChannelScans(benchmark::State& state) {
    const auto* words = reinterpret_cast<const std::int16_t*>(Buffer().data() + varnel::kHeaderSize);
    for (auto _ : state) {
        std::uint32_t c1 = varnel::ScanCyclic(words, 2, kFrames, varnel::NoListing{}).extrema;
        // Starting one word later with the same stride of 2 picks out the second channel of the
        // interleaved samples.
        std::uint32_t c2 = varnel::ScanCyclic(words + 1, 2, kFrames, varnel::NoListing{}).extrema;
        benchmark::DoNotOptimize(c1);
        benchmark::DoNotOptimize(c2);
    }
}

void PlainRead(benchmark::State& state) {
    const std::vector<std::uint8_t>& buffer = Buffer();
    const std::size_t words = (buffer.size() - varnel::kHeaderSize) / 8;
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i < words; ++i) {
            std::uint64_t w;
            // The samples start kHeaderSize bytes into the buffer, and memcpy reads a word there
            // whatever its alignment. The sum may wrap; it only keeps the reads from being
            // optimised away.
            std::memcpy(&w, buffer.data() + varnel::kHeaderSize + 8 * i, 8);
            sum += w;
        }
        benchmark::DoNotOptimize(sum);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Built before anything is timed, so no benchmark pays for generating the signal.
    Buffer();
    benchmark::RegisterBenchmark("CountMaxPcm", CountMaxPcm)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("channel-scans", ChannelScans)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("plain-read", PlainRead)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    varnel::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\none hour of 16-bit stereo at 11025 Hz, measured in this run:\n");
    // The two ratios are read in opposite senses: this one is a cost, with 1.25 meaning a quarter
    // slower than the plain read, while the next is a gain, where more is better.
    const double toRead = reporter.ratio("CountMaxPcm", "plain-read");
    const double speedup = reporter.ratio("channel-scans", "CountMaxPcm");
    if (toRead > 0) std::printf("  CountMaxPcm takes %.2fx the time of a plain read of the bytes\n", toRead);
    if (speedup > 0) std::printf("  CountMaxPcm is %.1fx faster than the channel-by-channel scans\n", speedup);
    return 0;
}
