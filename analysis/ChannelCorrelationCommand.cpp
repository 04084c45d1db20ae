// ChannelCorrelation: the circular cross-correlation of the two channels of a stereo
// signal, one value per lag, as a 16-bit mono signal of the source's length; its
// transforms run on the engine's worker threads.
#include <cstring>
#include <optional>

#include "analysis/CommandHelpers.h"
#include "core/PcmHeader.h"
#include "core/SignalCheck.h"
#include "core/Varnel.h"
#include "dsp/ChannelCorrelation.h"
#include "dsp/SignalNumbers.h"
#include "platform/Progress.h"
#include "platform/Services.h"

using namespace varnel;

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
