/*
 * Gates operations on a record: RequireSamples builds on RequirePcmSignal, and each failed check
 * ends in RefuseOperation, whose constant false lets a caller refuse and return in one statement.
 */
#include "core/SignalCheck.h"

#include "core/Varnel.h"
#include "platform/Services.h"

namespace varnel {

bool RefuseOperation(CVarnel& record, const char* text) {
    record.pvdData.release();
    messages().refuse(text);
    return false;
}

bool RequirePcmSignal(CVarnel& record) {
    const WaveHeader& h = record.wavHeader;
    if (h.formatTag != WAVE_FORMAT_PCM || IdIs(h.dataId, "xxxx") || record.pBuffer.size() < kHeaderSize)
        return RefuseOperation(record, kNoSignal);
    if ((h.bitsPerSample != 8 && h.bitsPerSample != 16) || h.channels < 1 || h.channels > 2)
        return RefuseOperation(record, kUnsupportedSignal);
    // The sum is taken in 64 bits, so a dataSize near 2^32 cannot wrap to a small value and pass.
    if (kHeaderSize + std::uint64_t{h.dataSize} > record.pBuffer.size()) return RefuseOperation(record, kNoSignal);
    return true;
}

bool RequireSamples(CVarnel& record) {
    if (!RequirePcmSignal(record)) return false;
    if (SamplesPerChannel(record.wavHeader) == 0) return RefuseOperation(record, kNoSamples);
    return true;
}

}  // namespace varnel
