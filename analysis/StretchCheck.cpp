#include "analysis/StretchCheck.h"

#include "analysis/IntervalRule.h"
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

bool RequireStretch(CVarnel& record, std::uint32_t first, std::uint32_t length, std::uint32_t interval) {
    if (!RequireSamples(record)) return false;
    if (length == 0) return refuse(record, kEmptyStretch);
    // Checked against the samples the buffer really holds, which the dialog's full
    // length never exceeds.
    if (!LastSampleInside(first, length, interval, SamplesPerChannel(record.wavHeader)))
        return refuse(record, kLastSampleExceeds);
    return true;
}

bool RequireLevels(CVarnel& record, std::int16_t levels) {
    if (levels < 1) return refuse(record, kBadLevels);
    return true;
}

}  // namespace varnel
