#include "core/SignalCheck.h"

#include "core/Varnel.h"
#include "platform/Services.h"

namespace varnel {

namespace {
bool refuse(CVarnel& record, const char* text) {
    record.pvdData.release();
    messages().refuse(text);
    return false;
}
}  // namespace

bool RequirePcmSignal(CVarnel& record) {
    const WaveHeader& h = record.wavHeader;
    if (h.formatTag != WAVE_FORMAT_PCM || IdIs(h.dataId, "xxxx") || record.pBuffer.size() < kHeaderSize)
        return refuse(record, kNoSignal);
    if ((h.bitsPerSample != 8 && h.bitsPerSample != 16) || h.channels < 1 || h.channels > 2)
        return refuse(record, kUnsupportedSignal);
    if (kHeaderSize + std::uint64_t{h.dataSize} > record.pBuffer.size()) return refuse(record, kNoSignal);
    return true;
}

bool RequireSamples(CVarnel& record) {
    if (!RequirePcmSignal(record)) return false;
    if (SamplesPerChannel(record.wavHeader) == 0) return refuse(record, kNoSamples);
    return true;
}

}  // namespace varnel
