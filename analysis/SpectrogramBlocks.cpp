/*
 * Splits each channel's frames into fixed blocks, one job per block, numbered channel by channel.
 * Workers compute the powers into per-slot buffers, while the calling thread takes the jobs in
 * number order and hands each block to the consumer. Slots are reused, so a block's powers must be
 * used or copied within the consumer's call.
 */
#include "analysis/SpectrogramBlocks.h"

#include <algorithm>
#include <vector>

#include "platform/WorkerPool.h"

namespace varnel {

void ForEachSpectrogramBlock(const Spectrogram& spectrogram, unsigned threads, const SpectrogramConsumer& consume) {
    const std::uint64_t frames = spectrogram.frames();
    // Rounded up: 130 frames give (130 + 63) / 64 = 3 blocks, the last holding 2 frames.
    const std::uint64_t perChannel = (frames + kSpectrogramBlockFrames - 1) / kSpectrogramBlockFrames;
    const std::size_t jobsCount = static_cast<std::size_t>(perChannel * spectrogram.channels());
    if (jobsCount == 0) return;
    const std::size_t bins = spectrogram.bins();
    const std::size_t length = spectrogram.parameters().length;
    JobWindow window;
    // Must match the size of a scratch vector below, since the number of slots is worked out from
    // it.
    window.slotBytes = (kSpectrogramBlockFrames * bins + length) * sizeof(double);
    const std::size_t slots = OrderedJobs::SlotsFor(threads, window);
    // Each slot: the block's powers, then the transform's work array.
    std::vector<std::vector<double>> scratch(slots, std::vector<double>(kSpectrogramBlockFrames * bins + length));
    auto blockOf = [&](std::size_t job) {
        // With 3 blocks per channel, job 4 is channel 1 from frame 64.
        const std::uint32_t channel = static_cast<std::uint32_t>(job / perChannel);
        const std::uint64_t first = (job % perChannel) * kSpectrogramBlockFrames;
        return std::pair{channel, first};
    };
    // Declared after the buffers and blockOf, which the workers use, so that it is destroyed
    // before them.
    OrderedJobs jobs(jobsCount, threads, window);
    jobs.start([&](std::size_t job, std::size_t slot) {
        const auto [channel, first] = blockOf(job);
        const std::uint64_t count = std::min(kSpectrogramBlockFrames, frames - first);
        double* powers = scratch[slot].data();
        double* work = powers + kSpectrogramBlockFrames * bins;
        for (std::uint64_t f = 0; f < count; ++f) spectrogram.frame(channel, first + f, powers + f * bins, work);
    });
    for (std::size_t job = 0; job < jobsCount; ++job) {
        // The slot may be read only once its job is taken; job % slots then finds the buffer that
        // the worker filled.
        jobs.take(job);
        const auto [channel, first] = blockOf(job);
        consume(channel, first, std::min(kSpectrogramBlockFrames, frames - first),
                scratch[job % slots].data());
    }
}

}  // namespace varnel
