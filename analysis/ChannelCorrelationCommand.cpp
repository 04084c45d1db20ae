// ChannelCorrelation: the circular cross-correlation of the two channels of a stereo
// signal, one value per lag, as a 16-bit mono signal of the source's length; its
// transforms run on the engine's worker threads.
#include <cstring>
#include <optional>

#include "analysis/AnalysisResults.h"
#include "analysis/CommandHelpers.h"
#include "core/PcmHeader.h"
#include "core/SignalCheck.h"
#include "core/Varnel.h"
#include "dsp/ChannelCorrelation.h"
#include "dsp/SignalNumbers.h"
#include "platform/Progress.h"
#include "platform/Services.h"

using namespace varnel;

HeapBlock varnel::ChannelCorrelationResult(CVarnel& record, bool progress) {
    std::optional<ProgressBar> bar;
    if (progress) bar.emplace(0, 100, 1);
    if (!RequirePcmSignal(record)) return {};
    if (record.wavHeader.channels != 2) {
        messages().refuse("Only 2 Channels");
        return {};
    }
    if (!RequireSamples(record)) return {};
    const std::uint32_t n = SamplesPerChannel(record.wavHeader);

    HeapBlock result = HeapBlock::allocate(DoubleBufferBytes(n), "Bad pvdData memory Allocation");
    std::memcpy(result.data(), record.pBuffer.data(), kHeaderSize);
    WaveHeader* header = HeaderOf(result.data());
    header->channels = 1;
    SetPcmFrame(*header, 1, 16);
    SetPcmDataSize(*header, 2 * n);
    record.SetViews();

    double* values = DoublesOf(result.data());
    const ScopedCommandHelpers helpers(record.settings);
    CorrelationSums(PayloadOf(record.pBuffer.data()), record.wavHeader.bitsPerSample, n, values, bar ? &*bar : nullptr);
    if (ResultNumbers* keep = ResultNumbersSink()) KeepCorrelation(*keep, values, n, record.wavHeader.sampleRate);
    record.NormalizeDoubles(values, header);
    return result;
}

void CVarnel::ChannelCorrelation(int progress) {
    pvdData.release();
    pvdData = ChannelCorrelationResult(*this, progress != 0);
}
