// A document opened from bytes, then one cheap operation on it, picked by the first
// byte: an in-place edit, a histogram, a short interval analysis, a level
// extraction or a smoothing. A result is adopted by a new record and goes through the save round
// trip, as varnel-cli does with it.
#include "FuzzSupport.h"

namespace {

void Operate(CVarnel& record, std::uint8_t pick, std::uint8_t parameter) {
    const bool eight = record.wavHeader.bitsPerSample == 8;
    switch (pick % 9) {
        case 0: eight ? record.Normalize8() : record.Normalize16(); break;
        case 1: eight ? record.AdjustZero8() : record.AdjustZero16(); break;
        case 2: eight ? record.Derivative8() : record.Derivative16(); break;
        case 3: record.Histogram(parameter & 1, parameter >> 1 & 1); break;
        case 4: record.MaximaTree(parameter, 64, 1 + parameter % 3, 8, parameter & 1, false, varnel::TREE_MAXIMA); break;
        case 5: record.TreeHistogram(parameter, 64, 1 + parameter % 3, 8, parameter & 1, false); break;
        case 6: record.ExtractLevel(parameter % 16, parameter >> 7); break;
        case 7: record.FullTree(parameter, 32, 1 + parameter % 2, 6, parameter & 1, false, 0); break;
        default: {
            std::uint32_t count1 = 0, count2 = 0;
            record.SmoothLevel(parameter / 255.0, &count1, &count2, parameter & 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    fuzzfx::Quiet();
    CVarnel record;
    if (!fuzzfx::Open(record, fuzzfx::Bytes(data + 2, data + size))) return 0;
    try {
        Operate(record, data[0], data[1]);
    } catch (const varnel::Failure&) {
        return 0;  // abandoned with its message, as the command boundary does
    }
    fuzzfx::RoundTrip(record);
    varnel::HeapBlock result = std::move(record.pvdData);
    if (!result) return 0;
    CVarnel adopted;
    try {
        if (!adopted.AdoptResult(result)) return 0;
    } catch (const varnel::Failure&) {
        return 0;
    }
    fuzzfx::RoundTrip(adopted);
    return 0;
}
