// Export of large results: the full tree of the demo (its default stretch) and the
// maxima tree of a 10-minute recording (the demo repeated; a stretch of 65536 samples
// every 100th, so it spans the whole recording), each written as CSV, JSON and NPY.
// Prints rows and bytes per second and each format's time against NPY's, measured in
// this run. The rows are computed as they are written, so the memory an export needs
// beyond the document is its output buffer (and, for a full tree, 4 bytes per node for
// the parents); measure the peak with /usr/bin/time -v varnel-cli export ... .
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/IntervalRule.h"
#include "bench/Ratios.h"
#include "bench/StartupSettings.h"
#include "core/DocumentFile.h"
#include "core/Varnel.h"
#include "io/ExportDocument.h"
#include "io/ExportFormats.h"

namespace {

using varnel::io::ExportFormat;

const std::string kDemo = std::string(VARNEL_EXAMPLES) + "/demo.wav";

std::string Scratch(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("varnel-bench-export-" + name)).string();
}

// Runs the analysis and lets `result` adopt what it made.
template <typename Analysis>
void Analyse(const std::string& input, CVarnel& result, Analysis analysis) {
    CVarnel source;
    varnel::ReadDocument(source, input);
    analysis(source);
    if (!source.pvdData || !result.AdoptResult(source.pvdData)) {
        std::fprintf(stderr, "the analysis left no result\n");
        std::exit(1);
    }
}

// The demo's 16-bit samples repeated for ten minutes at its rate, as a WAV file.
std::string TenMinutes() {
    CVarnel demo;
    varnel::ReadDocument(demo, kDemo);
    const std::uint32_t frames = 600 * demo.wavHeader.sampleRate;
    const std::uint32_t have = demo.wavHeader.dataSize / 2;
    std::vector<std::uint8_t> file(44 + 2ull * frames);
    std::memcpy(file.data(), demo.pBuffer.data(), 44);
    auto* header = varnel::HeaderOf(file.data());
    header->dataSize = 2 * frames;
    header->riffSize = header->dataSize + 36;
    for (std::uint32_t j = 0; j < frames; ++j)
        std::memcpy(file.data() + 44 + 2ull * j, demo.pBuffer.data() + 44 + 2ull * (j % have), 2);
    const std::string path = Scratch("ten-minutes.wav");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
    return path;
}

struct Subject {
    const char* name;
    CVarnel record;
    std::unique_ptr<varnel::io::ExportTable> table;
};

Subject& FullTree() {
    static Subject s{"full tree of the demo", {}, nullptr};
    if (!s.table) {
        Analyse(kDemo, s.record, [](CVarnel& r) {
            const std::uint32_t full = varnel::FullLength(r.wavHeader);
            r.FullTree(0, varnel::kDefaultIntervalLength, varnel::DefaultInterval(full), 192, false, false, 0);
        });
        s.table = varnel::io::DocumentTable(s.record, {}, {"demo.wav", "full-tree", {}, 1});
    }
    return s;
}

Subject& MaximaTree() {
    static Subject s{"maxima tree of 10 minutes", {}, nullptr};
    if (!s.table) {
        Analyse(TenMinutes(), s.record, [](CVarnel& r) { r.MaximaTree(0, 65536, 100, 192, false, false, 0); });
        s.table = varnel::io::DocumentTable(s.record, {}, {"ten-minutes.wav", "maxima-tree", {}, 1});
    }
    return s;
}

void Export(benchmark::State& state, Subject& (*subject)(), ExportFormat format, const char* extension) {
    Subject& s = subject();
    const std::string path = Scratch(std::string("out") + extension);
    for (auto _ : state) varnel::io::WriteExport(*s.table, format, path);
    const double bytes = static_cast<double>(std::filesystem::file_size(path));
    state.counters["rows"] = static_cast<double>(s.table->rows());
    state.counters["MB"] = bytes / 1e6;
    constexpr auto kPerIteration = benchmark::Counter::kIsIterationInvariantRate;
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(s.table->rows()), kPerIteration);
    state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, kPerIteration);
    std::remove(path.c_str());
}

// The maxima tree's rows as a writer takes them: one at a time, or a batch at a time
// (each level's widths worked out once), as the NPY writer does.
void MaximaRows(benchmark::State& state, std::size_t batch) {
    Subject& s = MaximaTree();
    const std::size_t width = s.table->fields().size();
    std::vector<double> values(batch * width);
    const std::uint64_t rows = s.table->rows();
    for (auto _ : state) {
        for (std::uint64_t r = 0; r < rows; r += batch) {
            const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(batch, rows - r));
            if (batch == 1)
                s.table->row(r, values.data());
            else
                s.table->rowsFrom(r, count, values.data());
            benchmark::DoNotOptimize(values.data());
        }
    }
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK_CAPTURE(MaximaRows, one_at_a_time, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MaximaRows, batched, 4096)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Export, full_tree_csv, FullTree, ExportFormat::Csv, ".csv")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Export, full_tree_json, FullTree, ExportFormat::Json, ".json")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Export, full_tree_npy, FullTree, ExportFormat::Npy, ".npy")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Export, maxima_tree_csv, MaximaTree, ExportFormat::Csv, ".csv")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Export, maxima_tree_json, MaximaTree, ExportFormat::Json, ".json")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Export, maxima_tree_npy, MaximaTree, ExportFormat::Npy, ".npy")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    varnel::bench::InstallStartupSettings();  // the demo's full tree completes with its seed
    varnel::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\ntime against NPY, same rows:\n");
    for (const char* subject : {"full_tree", "maxima_tree"})
        for (const char* format : {"csv", "json"}) {
            const std::string name = std::string("Export/") + subject + "_" + format;
            const std::string npy = std::string("Export/") + subject + "_npy";
            if (const double r = reporter.ratio(name, npy)) std::printf("  %-12s %-5s %6.2f x\n", subject, format, r);
        }
    if (const double r = reporter.ratio("MaximaRows/one_at_a_time", "MaximaRows/batched"))
        std::printf("maxima tree rows one at a time against a batch: %.2f x\n", r);
    benchmark::Shutdown();
    std::remove(Scratch("ten-minutes.wav").c_str());
    return 0;
}
