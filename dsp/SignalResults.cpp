/*
 * Hands a finished result buffer over to the record, which then owns it.
 */
#include "dsp/SignalResults.h"

#include <utility>

#include "core/PcmHeader.h"
#include "core/Varnel.h"

namespace varnel {

void KeepValues(CVarnel& record, HeapBlock result) {
    record.pvdData = std::move(result);
    if (record.pvdData) record.pValues = DoublesOf(record.pvdData.data());
}

void KeepSmoothed(CVarnel& record, SmoothedSignal& smoothed, std::uint32_t* count1, std::uint32_t* count2) {
    // A refused smoothing comes back empty and leaves the counts and the record's result
    // untouched.
    if (smoothed.values.empty()) return;
    *count1 = smoothed.count1;
    *count2 = smoothed.count2;
    KeepValues(record, std::move(smoothed.values));
}

}  // namespace varnel
