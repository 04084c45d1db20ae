// The completion table of the complete full tree: 259 stretches of 1024 samples (the
// test speech and the demo every 512 samples, 8-bit sines whose widest smoothings are
// flat to within their rounding, 16-bit sines, noise, flat runs, steps, chirps and
// clicks), each run once. Prints how many finish, the slowest and the total time.
// A stretch whose walk never ended before its refinements were bounded would hold the
// table up for ever; today every one ends.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "analysis/CompleteFullTree.h"
#include "platform/WorkerPool.h"
#include "bench/StartupSettings.h"
#include "core/DocumentFile.h"
#include "core/PcmHeader.h"
#include "core/Varnel.h"
#include "platform/Failure.h"

namespace {

// One signal and where its stretch starts. The length isn't stored: main analyses 1024 samples, so
// first + 1024 must not exceed the number of samples in bytes.
struct Row {
    std::string name;
    std::vector<std::uint8_t> bytes;  // the samples, as stored
    std::uint16_t bits;
    // Counted in samples, not bytes.
    std::uint32_t first;
};

// Builds in memory what reading a mono file at 11025 Hz would give: the header, then the samples
// right behind it in one block. The header in the block is a copy of wavHeader, so the two agree.
void Load(CVarnel& record, const Row& row) {
    const auto size = static_cast<std::uint32_t>(row.bytes.size());
    record.wavHeader = varnel::PcmHeader(1, row.bits, 11025, size);
    record.pBuffer = varnel::HeapBlock::allocate(varnel::kHeaderSize + size, "Bad Memory Allocation");
    std::memcpy(record.pBuffer.data(), &record.wavHeader, varnel::kHeaderSize);
    std::memcpy(record.pBuffer.data() + varnel::kHeaderSize, row.bytes.data(), size);
    // Called last, once the header and the buffer are both filled.
    record.SetViews();
}

template <class F>
std::vector<std::uint8_t> Bytes8(F f) {
    // 1200 samples leave room for a stretch to start as late as sample 176.
    std::vector<std::uint8_t> b(1200);
    // Rounds to the nearest integer, then clamps before the cast: a noise value of 300 becomes
    // 255, where the cast alone would wrap it to 44.
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(std::clamp(std::lround(f(i)), 0l, 255l));
    return b;
}
template <class F>
std::vector<std::uint8_t> Bytes16(F f) {
    std::vector<std::uint8_t> b(2400);
    for (std::size_t i = 0; i < 1200; ++i) {
        const auto s = static_cast<std::int16_t>(std::clamp(std::lround(f(i)), -32768l, 32767l));
        // Stores the sample's two bytes in the machine's own order, low byte first on x86.
        std::memcpy(&b[2 * i], &s, 2);
    }
    return b;
}

// The synthetic part adds 102 rows: 48 sines, 6 sines with later starts, 20 of noise, 4 flat, and
// 24 of steps, chirps and clicks. The rest come from the two files.
std::vector<Row> Table() {
    std::vector<Row> rows;
    for (const auto& [path, name] : {std::pair{std::string(VARNEL_TEST_DATA) + "/speech.wav", "speech"},
                                     {std::string(VARNEL_EXAMPLES) + "/demo.wav", "demo"}}) {
        CVarnel file;
        varnel::ReadDocument(file, path);
        // Two bytes a sample: both files are taken as 16-bit mono.
        const std::uint32_t n = file.wavHeader.dataSize / 2;
        std::vector<std::uint8_t> bytes(file.pBuffer.data() + varnel::kHeaderSize,
                                        file.pBuffer.data() + varnel::kHeaderSize + 2ull * n);
        // Neighbouring stretches overlap by half. A file shorter than 1024 samples gives no row.
        // Each row holds its own copy of the whole file's samples.
        for (std::uint32_t first = 0; first + 1024 <= n; first += 512)
            rows.push_back({std::string(name) + "@" + std::to_string(first), bytes, 16, first});
    }
    const double tau = 6.283185307179586;
    for (double period : {5.0, 9.0, 13.0, 23.0, 37.0, 61.0, 97.0, 150.0, 257.0, 400.0, 700.0, 1500.0}) {
        // The sines span 130 to 210, 28 to 228 and 125 to 131, so none reaches the clamp.
        for (const auto& [amplitude, base] : {std::pair{40.0, 170.0}, {100.0, 128.0}, {3.0, 128.0}})
            rows.push_back({"sine8 " + std::to_string(int(period)) + " x" + std::to_string(int(amplitude)),
                            Bytes8([&](std::size_t i) { return base + amplitude * std::sin(tau * static_cast<double>(i) / period); }), 8, 0});
        // The second sine's period isn't a multiple of the first's: 14.5 against 5, for example.
        // The peak is at most 15000, well inside 16 bits.
        rows.push_back({"sine16 " + std::to_string(int(period)), Bytes16([&](std::size_t i) {
                            return 12000 * std::sin(tau * static_cast<double>(i) / period) + 3000 * std::sin(tau * static_cast<double>(i) / (period * 2.7 + 1));
                        }), 16, 0});
    }
    // The last start ends at 170 + 1024 = 1194, still within the 1200 samples.
    for (std::uint32_t first : {100u, 150u, 170u})
        for (double period : {37.0, 61.0})
            rows.push_back({"sine8 " + std::to_string(int(period)) + " x40 @" + std::to_string(first),
                            Bytes8([&](std::size_t i) { return 170 + 40 * std::sin(tau * static_cast<double>(i) / period); }), 8, first});
    // The noise and clicks rows draw from this one engine in turn, so adding, removing or moving
    // one of them changes the samples of those after it.
    std::mt19937 engine(5);
    for (int k = 0; k < 10; ++k) {
        const double spread8[] = {1, 3, 10, 40, 80}, spread16[] = {10, 300, 3000, 9000, 20000};
        // k % 5 goes through the five spreads twice, with fresh draws the second time. The widest
        // ones run into the clamp.
        std::normal_distribution<double> a(0, spread8[k % 5]), b(0, spread16[k % 5]);
        rows.push_back({"noise8 " + std::to_string(k), Bytes8([&](std::size_t) { return 128 + a(engine); }), 8, 0});
        rows.push_back({"noise16 " + std::to_string(k), Bytes16([&](std::size_t) { return b(engine); }), 16, 0});
    }
    for (int v : {128, 0, 255, 200}) rows.push_back({"flat8 " + std::to_string(v), Bytes8([&](std::size_t) { return v; }), 8, 0});
    std::uniform_int_distribution<int> jitter(-1, 1);
    for (int k = 0; k < 8; ++k) {
        // Runs last 17 + 13k samples, from 17 to 108. For k = 0 the first 17 samples are 108, the
        // next 17 are 148, and so on.
        rows.push_back({"steps8 " + std::to_string(k),
                        Bytes8([&](std::size_t i) { return 128 + ((i / (17 + 13 * k)) % 2 ? 20 : -20); }), 8, 0});
        // The phase advances by about 2e-4 (k + 1) i + 0.01 radians a sample. The fastest, k = 7,
        // reaches some 1.93 at the end, still below pi, so the chirp doesn't fold back.
        rows.push_back({"chirp16 " + std::to_string(k), Bytes16([&](std::size_t i) {
                            return 12000 * std::sin(1e-4 * (k + 1) * double(i) * double(i) + 0.01 * double(i));
                        }), 16, 0});
        // One sample in every 50 + 11k stands 100 above the base: for k = 0 those at 3, 53, 103
        // and so on. The jitter of -1 to 1 breaks up the flat stretches between them.
        rows.push_back({"clicks8 " + std::to_string(k), Bytes8([&](std::size_t i) {
                            return 128 + (i % (50 + 11 * k) == 3 ? 100 : 0) + jitter(engine);
                        }), 8, 0});
    }
    return rows;
}

}  // namespace

int main() {
    // The settings are installed before Table reads the files and before any record is made, so
    // that all of them start from the same dither seed.
    const unsigned threads = varnel::WorkerThreads(varnel::bench::InstallStartupSettings());
    const std::vector<Row> rows = Table();
    using Clock = std::chrono::steady_clock;
    double total = 0, slowest = 0;
    std::string slowestName;
    int finished = 0, refused = 0;
    std::vector<double> times;
    for (const Row& row : rows) {
        // A new record for each row, loaded before the clock starts, so neither an earlier result
        // nor the copying enters the time.
        CVarnel record;
        Load(record, row);
        const auto start = Clock::now();
        // A Failure doesn't stop the table. The row's time still counts, and whether pvdData is
        // empty decides how the row is classed.
        try {
            varnel::CompleteFullTree(record, row.first, 1024, 1, false);
        } catch (const varnel::Failure&) {
        }
        const double t = std::chrono::duration<double>(Clock::now() - start).count();
        (record.pvdData.empty() ? refused : finished)++;
        times.push_back(t);
        total += t;
        // The name is taken here because the sort below separates the times from their rows. On a
        // tie the earlier row stays.
        if (t > slowest) slowest = t, slowestName = row.name;
    }
    // Sorted for the median only: with 259 times the middle one is at index 129.
    std::sort(times.begin(), times.end());
    std::printf("completion table: %zu stretches of 1024 samples on %u threads\n", rows.size(), threads);
    std::printf("  %d trees, %d refused (fewer than two extrema, or a failure of the walk)\n", finished, refused);
    std::printf("  slowest %.3f s (%s), median %.3f s, total %.1f s\n", slowest, slowestName.c_str(),
                times[times.size() / 2], total);
    return 0;
}
