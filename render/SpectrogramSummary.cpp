/*
 * Condenses a spectrogram into per-block maxima with several threads and reads them back for a
 * range of frames. Build numbers every block of every channel as one job and lets the threads draw
 * jobs from a shared counter. envelope then merges the rows of the blocks a range touches.
 */
#include "render/SpectrogramSummary.h"

#include <algorithm>
#include <thread>

namespace varnel {

std::optional<SpectrogramSummary> SpectrogramSummary::Build(const Spectrogram& s, unsigned threads,
                                                            const std::atomic<bool>* cancel) {
    SpectrogramSummary summary;
    summary.bins_ = s.bins();
    // Rounds up, so 130 frames make 3 blocks, the last one of 2 frames.
    summary.blocks_ = (s.frames() + kBlock - 1) / kBlock;
    const std::uint64_t jobs = summary.blocks_ * s.channels();
    summary.largest_.assign(jobs * summary.bins_, 0.0f);
    std::atomic<std::uint64_t> next{0};
    auto run = [&] {
        std::vector<double> power(summary.bins_), work(s.parameters().length);
        // fetch_add hands each job to one thread, and each job writes its own row, so the rows
        // need no lock.
        for (std::uint64_t job; (job = next.fetch_add(1)) < jobs;) {
            if (cancel && cancel->load()) return;
            const auto channel = static_cast<std::uint32_t>(job / summary.blocks_);
            // With 3 blocks a channel, job 4 is channel 1, block 1, whose frames start at 64.
            const std::uint64_t first = job % summary.blocks_ * kBlock;
            const std::uint64_t end = std::min(first + kBlock, s.frames());
            float* out = summary.largest_.data() + job * summary.bins_;
            for (std::uint64_t f = first; f < end; ++f) {
                s.frame(channel, f, power.data(), work.data());
                for (std::uint32_t k = 0; k < summary.bins_; ++k)
                    out[k] = std::max(out[k], static_cast<float>(power[k]));
            }
        }
    };
    std::vector<std::thread> helpers;
    // Counting starts at 1 because the calling thread works too; 0 or 1 threads start no helper.
    for (unsigned t = 1; t < std::max(1u, threads); ++t) helpers.emplace_back(run);
    run();
    for (std::thread& t : helpers) t.join();
    if (cancel && cancel->load()) return std::nullopt;
    return summary;
}

void SpectrogramSummary::envelope(std::uint32_t channel, std::uint64_t a, std::uint64_t b, double* out) const {
    std::fill(out, out + bins_, 0.0);
    if (blocks_ == 0 || a >= b) return;
    const std::uint64_t first = std::min(a / kBlock, blocks_ - 1);
    // b is exclusive, so [0, 64) reads block 0 alone and [0, 65) reads blocks 0 and 1.
    const std::uint64_t last = std::min((b - 1) / kBlock, blocks_ - 1);
    for (std::uint64_t j = first; j <= last; ++j) {
        const float* row = largest_.data() + (channel * blocks_ + j) * bins_;
        for (std::uint32_t k = 0; k < bins_; ++k) out[k] = std::max(out[k], static_cast<double>(row[k]));
    }
}

}  // namespace varnel
