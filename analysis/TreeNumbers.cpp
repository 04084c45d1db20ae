/*
 * Lays the numbers of the two histograms out as table columns and named figures in a
 * ResultNumbers. The tree histogram arrives whole, so its rows are filled by index; the full
 * histogram arrives one channel at a time and is appended. Both turn smoothing levels into widths
 * in samples, then into seconds.
 */
#include "analysis/TreeNumbers.h"

#include <cmath>
#include <string>

#include "dsp/SmoothingWidth.h"

namespace varnel {

void KeepTreeHistogram(ResultNumbers& keep, const double* counts, std::uint16_t C, std::uint32_t L,
                       std::uint32_t length, std::uint32_t interval, std::uint32_t sampleRate) {
    const std::uint64_t rows = std::uint64_t{C} * L;
    keep.operation = "tree-histogram";
    for (const char* name : {"channel", "level"}) keep.column(name, "", true, rows);
    keep.column("smoothing", "", false, rows);
    keep.column("width", "samples", false, rows);
    keep.column("width_time", "s", false, rows);
    keep.column("extrema", "", true, rows);
    for (std::uint64_t r = 0; r < rows; ++r) {
        const std::uint32_t l = static_cast<std::uint32_t>(r % L);
        // The same fraction the tree histogram smooths with: L = 4 gives 0, 0.2, 0.4 and 0.6.
        const double level = static_cast<double>(l) / (L + 1.0);
        const double sigma = WideGaussSigma(level, length);
        // Counts are channel-major: with L = 4, r = 5 is channel 2, level 1. The column indices
        // follow the order of the column calls above.
        keep.columns[0].values[r] = static_cast<double>(r / L + 1);
        keep.columns[1].values[r] = l;
        keep.columns[2].values[r] = level;
        keep.columns[3].values[r] = sigma;
        // Sigma counts stretch samples: 10 at interval 2 and 8000 Hz is 0.0025 s.
        keep.columns[4].values[r] = sigma * interval / sampleRate;
        keep.columns[5].values[r] = counts[r];
    }
}

void KeepPowerLaw(ResultNumbers& keep, std::uint16_t c, double deg, double korr) {
    const std::string channel = std::to_string(c + 1);
    keep.figures.push_back({"deg_channel" + channel, deg});
    keep.figures.push_back({"korr_channel" + channel, korr});
}

void KeepFullHistogramChannel(ResultNumbers& keep, std::uint16_t channel, const double* mas1, const double* mas2,
                              std::uint32_t half, std::uint32_t length, std::uint32_t interval,
                              std::uint32_t sampleRate) {
    // Only the first channel adds the columns, with no rows, because each call appends its own.
    if (keep.empty()) {
        keep.operation = "full-histogram";
        for (const char* name : {"channel", "pairs_vanished"}) keep.column(name, "", true, 0);
        keep.column("scale_low", "", false, 0);
        keep.column("scale_high", "", false, 0);
        keep.column("width_low", "samples", false, 0);
        keep.column("width_low_time", "s", false, 0);
    }
    for (std::uint32_t k = 0; k < half; ++k) {
        // A bracket never observed holds -1.0 and has no width.
        const double sigma = mas1[k] < 0 ? -1.0 : WideGaussSigma(std::log2(1.0 + mas1[k]), length);
        // One entry for each column, in the order they were added.
        const double row[] = {static_cast<double>(channel), static_cast<double>(k), mas1[k], mas2[k], sigma,
                              mas1[k] < 0 ? -1.0 : sigma * interval / sampleRate};
        for (std::size_t f = 0; f < keep.columns.size(); ++f) keep.columns[f].values.push_back(row[f]);
    }
}

}  // namespace varnel
