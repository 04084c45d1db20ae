// ChannelCorrelation: the circular cross-correlation of the two channels of a stereo
// signal, one value per lag, as a 16-bit mono signal of the source's length.
#include <cstring>
#include <optional>

#include "analysis/CommandHelpers.h"
#include "core/PcmHeader.h"
#include "core/SignalCheck.h"
#include "core/Varnel.h"
#include "dsp/ChannelCorrelation.h"
#include "dsp/ExactCorrelation.h"
#include "dsp/SignalNumbers.h"
#include "platform/Progress.h"
#include "platform/Services.h"

using namespace varnel;

namespace varnel {

void CorrelationSums(const std::uint8_t* payload, std::uint16_t bits, std::uint32_t n, double* out,
                     ProgressBar* bar) {
    // The integers go into the output's own memory (8 bytes each, as the doubles) and
    // are replaced one by one by their scaled values: no second array of n values.
    static_assert(sizeof(std::int64_t) == sizeof(double));
    ExactChannelCorrelation(payload, bits, n, reinterpret_cast<std::int64_t*>(out));
    const double scale = CorrelationScale(bits);
    const std::uint32_t every = n / 120 ? n / 120 : 1;
    for (std::uint32_t i = 0; i < n; ++i) {
        std::int64_t sum;
        std::memcpy(&sum, out + i, sizeof sum);
        out[i] = static_cast<double>(sum) * scale;
        if (bar && i % every == 0) bar->stepIt();
    }
}

}  // namespace varnel

void CVarnel::ChannelCorrelation(int progress) {
    std::optional<ProgressBar> bar;
    if (progress) bar.emplace(0, 100, 1);
    pvdData.release();
    if (!RequirePcmSignal(*this)) return;
    if (wavHeader.channels != 2) {
        messages().refuse("Only 2 Channels");
        return;
    }
    if (!RequireSamples(*this)) return;
    const std::uint32_t n = SamplesPerChannel(wavHeader);

    HeapBlock result = HeapBlock::allocate(DoubleBufferBytes(n), "Bad pvdData memory Allocation");
    std::memcpy(result.data(), pBuffer.data(), kHeaderSize);
    WaveHeader* header = HeaderOf(result.data());
    header->channels = 1;
    SetPcmFrame(*header, 1, 16);
    SetPcmDataSize(*header, 2 * n);
    SetViews();

    double* values = DoublesOf(result.data());
    const ScopedCommandHelpers helpers(settings);
    CorrelationSums(PayloadOf(pBuffer.data()), wavHeader.bitsPerSample, n, values, bar ? &*bar : nullptr);
    if (ResultNumbers* keep = ResultNumbersSink()) KeepCorrelation(*keep, values, n, wavHeader.sampleRate);
    NormalizeDoubles(values, header);
    pvdData = std::move(result);
}
