// Histogram: how often each of 256 amplitude classes occurs per channel, of the
// samples or of the cyclic neighbour differences, on a linear or log2 count scale.
// The result is a 16-bit signal of 2048 bins per channel (each class 8 bins wide).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/PcmHeader.h"
#include "core/SignalCheck.h"
#include "core/Varnel.h"
#include "dsp/SignalNumbers.h"
#include "dsp/SignalResults.h"

using namespace varnel;

namespace {

constexpr std::uint32_t kBins = 2048;

// The class of frame j of channel c and the bin its 8 bins start from.
std::int64_t FirstBin(const std::uint8_t* payload, std::uint16_t bits, std::uint32_t channels, std::uint32_t n,
                      std::uint32_t c, std::uint32_t j, bool signal) {
    const std::uint64_t here = std::uint64_t{j} * channels + c;
    const std::uint64_t next = std::uint64_t{(j + 1u == n) ? 0u : j + 1u} * channels + c;
    if (bits == 8) {
        if (signal) return 8 * std::int64_t{payload[here]};
        return 1024 + 8 * ((int{payload[next]} - int{payload[here]}) / 2);
    }
    std::int16_t s, t;
    std::memcpy(&s, payload + 2 * here, 2);
    std::memcpy(&t, payload + 2 * next, 2);
    if (signal) return 1024 + 8 * (int{s} / 256);
    return 1024 + 8 * ((int{t} - int{s}) / 512);
}

}  // namespace

HeapBlock varnel::HistogramResult(CVarnel& record, bool signal, bool logScale) {
    if (!RequirePcmSignal(record)) return {};
    const std::uint32_t n = SamplesPerChannel(record.wavHeader);
    const std::uint32_t channels = record.wavHeader.channels;
    const std::uint16_t bits = record.wavHeader.bitsPerSample;

    HeapBlock result = HeapBlock::allocate(DoubleBufferBytes(std::uint64_t{channels} * kBins),
                                           "Bad pdData memory Allocation");
    std::memcpy(result.data(), record.pBuffer.data(), kHeaderSize);
    WaveHeader* header = HeaderOf(result.data());
    SetPcmFrame(*header, channels, 16);
    SetPcmDataSize(*header, channels * kBins * 2);

    double* bins = DoublesOf(result.data());
    std::fill(bins, bins + std::uint64_t{channels} * kBins, 0.0);
    const std::uint8_t* payload = PayloadOf(record.pBuffer.data());
    for (std::uint32_t c = 0; c < channels; ++c) {
        double* channelBins = bins + std::uint64_t{c} * kBins;
        for (std::uint32_t j = 0; j < n; ++j) {
            const std::int64_t first = FirstBin(payload, bits, channels, n, c, j, signal != 0);
            for (int k = 0; k < 8; ++k) channelBins[first + k] += 1;
        }
    }
    if (ResultNumbers* keep = ResultNumbersSink()) KeepHistogram(*keep, bins, channels, bits, signal != 0, logScale != 0);
    if (logScale)
        for (std::uint64_t b = 0; b < std::uint64_t{channels} * kBins; ++b)
            bins[b] = std::log(bins[b] + 0.00001) / std::log(2.0);
    record.NormalizeDoubles(bins, header);

    return result;
}

void CVarnel::Histogram(int signal, int logScale) {
    pvdData.release();
    KeepValues(*this, HistogramResult(*this, signal != 0, logScale != 0));
}
