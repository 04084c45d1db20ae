/*
 * Reduces PCM samples to per-channel minimum and maximum tables at two block sizes and answers
 * range queries from them. Build scans a view of the record's buffer once into the fine table,
 * then folds the coarse table from the fine one. RangeOf joins raw samples at the edges of a range
 * with whole blocks in between. The view points into the buffer without owning it, so the buffer
 * must stay in place while the view is read.
 */
#include "render/DrawSummary.h"

#include <algorithm>
#include <cstring>

#include "core/Varnel.h"
#include "core/WaveHeader.h"

namespace varnel {

std::int32_t PcmSamples::at(std::uint64_t frame, std::uint32_t channel) const {
    const std::uint64_t index = frame * channels + channel;
    if (eightBit) return std::int32_t{payload[index]} - 128;
    std::int16_t sample;
    // Copied as bytes because the payload need not be aligned for a 16-bit read.
    std::memcpy(&sample, payload + index * 2, 2);
    return sample;
}

PcmSamples PcmSamplesOf(const CVarnel& record) {
    const WaveHeader& h = record.wavHeader;
    PcmSamples samples;
    if (h.formatTag != WAVE_FORMAT_PCM || h.channels == 0 || h.bitsPerSample == 0 || record.pBuffer.size() <= kHeaderSize)
        return samples;
    samples.payload = PayloadOf(record.pBuffer.data());
    samples.channels = h.channels;
    samples.eightBit = h.bitsPerSample == 8;
    // The data size in bits over the bits of one frame, rounded down: 1000 bytes of 16-bit stereo
    // give 8000 / 32 = 250 frames.
    samples.frames = std::uint64_t{h.dataSize} * 8u / (std::uint64_t{h.bitsPerSample} * h.channels);
    const std::uint64_t frameBytes = std::uint64_t{h.channels} * (samples.eightBit ? 1 : 2);
    // A buffer shorter than the header announces leaves held below frames, and Build then refuses
    // the samples.
    samples.held = std::min<std::uint64_t>(samples.frames, (record.pBuffer.size() - kHeaderSize) / frameBytes);
    return samples;
}

namespace {

void Widen(SampleRange& range, const SampleRange& part) {
    range.min = std::min(range.min, part.min);
    range.max = std::max(range.max, part.max);
}

// The ranges of consecutive groups of `factor` ranges (full groups only).
std::vector<SampleRange> Coarsen(const std::vector<SampleRange>& fine, std::uint32_t channels, std::uint64_t factor) {
    // Blocks after the last full group get no coarse entry: 600 fine blocks at factor 256 give 2
    // groups, and the other 88 are found only in the fine table.
    const std::uint64_t groups = fine.size() / channels / factor;
    std::vector<SampleRange> coarse(groups * channels);
    for (std::uint64_t g = 0; g < groups; ++g)
        for (std::uint32_t c = 0; c < channels; ++c) {
            SampleRange range = fine[g * factor * channels + c];
            for (std::uint64_t i = 1; i < factor; ++i) Widen(range, fine[(g * factor + i) * channels + c]);
            coarse[g * channels + c] = range;
        }
    return coarse;
}

}  // namespace

std::optional<SampleSummary> SampleSummary::Build(const PcmSamples& samples, const std::atomic<bool>* cancel) {
    SampleSummary summary;
    summary.samples_ = samples;
    if (!samples.payload || samples.held < samples.frames) return std::nullopt;
    const std::uint64_t blocks = samples.frames / kFine;
    const std::uint32_t channels = samples.channels;
    summary.fine_.resize(blocks * channels);
    std::vector<SampleRange> block(channels);
    for (std::uint64_t b = 0; b < blocks; ++b) {
        // Polled every 1024 blocks, so a cancelled build reads at most 262144 more frames.
        if (cancel && (b & 1023) == 0 && cancel->load(std::memory_order_relaxed)) return std::nullopt;
        const std::uint64_t first = b * kFine;
        for (std::uint32_t c = 0; c < channels; ++c) {
            const std::int32_t v = samples.at(first, c);
            block[c] = {v, v};
        }
        for (std::uint64_t s = first + 1; s < first + kFine; ++s)
            for (std::uint32_t c = 0; c < channels; ++c) {
                const std::int32_t v = samples.at(s, c);
                block[c].min = std::min(block[c].min, v);
                block[c].max = std::max(block[c].max, v);
            }
        std::copy(block.begin(), block.end(), summary.fine_.begin() + static_cast<std::ptrdiff_t>(b * channels));
    }
    summary.coarse_ = Coarsen(summary.fine_, channels, kCoarse / kFine);
    return summary;
}

SampleRange RangeOf(const PcmSamples& samples, const SampleSummary* summary, std::uint32_t channel, std::uint64_t a,
                    std::uint64_t b) {
    const std::int32_t first = samples.at(a, channel);
    SampleRange range{first, first};
    auto raw = [&](std::uint64_t from, std::uint64_t to) {
        for (std::uint64_t s = from; s < to; ++s) {
            const std::int32_t v = samples.at(s, channel);
            range.min = std::min(range.min, v);
            range.max = std::max(range.max, v);
        }
    };
    // Equality compares the payload pointer and the layout, not the sample values, so a summary
    // must be dropped when samples change in place.
    if (!summary || !(summary->samples() == samples)) {
        raw(a + 1, b);
        return range;
    }
    const std::uint32_t channels = samples.channels;
    // [a, b) split into raw edges, fine blocks and coarse blocks in the middle.
    auto blocks = [&](const std::vector<SampleRange>& table, std::uint64_t from, std::uint64_t to) {
        for (std::uint64_t i = from; i < to; ++i) Widen(range, table[i * channels + channel]);
    };
    constexpr std::uint64_t F = SampleSummary::kFine, K = SampleSummary::kCoarse;
    // The start rounds up and the end down, so only blocks wholly inside [a, b) count. For a =
    // 100, b = 200000 these are fine blocks 1 to 780; below, coarse blocks 1 and 2 replace fine
    // blocks 256 to 767.
    const std::uint64_t fineFirst = (a + F - 1) / F, fineEnd = b / F;
    if (fineFirst >= fineEnd) {
        raw(a + 1, b);
        return range;
    }
    // Frame a already seeded the range; when a starts a block this loop does nothing.
    raw(a + 1, fineFirst * F);
    raw(fineEnd * F, b);
    const std::uint64_t coarseFirst = (fineFirst * F + K - 1) / K, coarseEnd = fineEnd * F / K;
    if (coarseFirst >= coarseEnd) {
        blocks(summary->fine_, fineFirst, fineEnd);
        return range;
    }
    blocks(summary->fine_, fineFirst, coarseFirst * (K / F));
    blocks(summary->fine_, coarseEnd * (K / F), fineEnd);
    blocks(summary->coarse_, coarseFirst, coarseEnd);
    return range;
}

}  // namespace varnel
