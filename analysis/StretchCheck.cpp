#include "analysis/StretchCheck.h"

#include "analysis/IntervalRule.h"
#include "core/SignalCheck.h"
#include "core/Varnel.h"

namespace varnel {

bool RequireStretch(CVarnel& record, std::uint32_t first, std::uint32_t length, std::uint32_t interval) {
    if (!RequireSamples(record)) return false;
    if (length == 0) return RefuseOperation(record, kEmptyStretch);
    // Checked against the samples the buffer really holds, which the dialog's full
    // length never exceeds.
    if (!LastSampleInside(first, length, interval, SamplesPerChannel(record.wavHeader)))
        return RefuseOperation(record, kLastSampleExceeds);
    return true;
}

bool RequireLevels(CVarnel& record, std::int16_t levels) {
    if (levels < 1) return RefuseOperation(record, kBadLevels);
    return true;
}

}  // namespace varnel
