// Normalize8 / Normalize16: amplify the record's samples in place by the largest whole
// gain that keeps the peak within 127 (bytes around 128) or 32767. All channels share
// the one gain. A signal that already reaches the most negative sample (byte 0 or
// -32768) would get gain 0 and be flattened: it is left as it is.
#include "core/AmplitudeEdits.h"

#include <algorithm>
#include <cstdlib>

#include "core/EditableSamples.h"
#include "core/Varnel.h"

using namespace varnel;

void CVarnel::Normalize8() { NormalizeBytes(EditableSpan8(*this)); }
void CVarnel::Normalize16() { NormalizeWords(EditableSpan16(*this)); }

void varnel::NormalizeBytes(std::span<std::uint8_t> bytes) {
    const std::size_t length = bytes.size();
    if (length == 0) return;
    int smallest = bytes[0] - 128, largest = smallest;
    for (std::size_t i = 1; i < length; ++i) {
        const int v = bytes[i] - 128;
        if (v < smallest) smallest = v;
        if (v > largest) largest = v;
    }
    if (smallest == largest) return;
    const int peak = std::max(std::abs(smallest), std::abs(largest));
    const int gain = 127 / peak;
    if (gain <= 1) return;
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>((bytes[i] - 128) * gain + 128);
}

void varnel::NormalizeWords(std::span<std::int16_t> samples) {
    const std::size_t count = samples.size();
    if (count == 0) return;
    int smallest = samples[0], largest = smallest;
    for (std::size_t i = 1; i < count; ++i) {
        if (samples[i] < smallest) smallest = samples[i];
        if (samples[i] > largest) largest = samples[i];
    }
    if (smallest == largest) return;
    const int peak = std::max(std::abs(smallest), std::abs(largest));
    const int gain = 32767 / peak;
    if (gain <= 1) return;
    for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(samples[i] * gain);
}
