// AdjustZero8 / AdjustZero16: remove the mean of the record's samples in place (one
// mean for all channels). Results are clamped to 128 +- 127 (bytes 1 to 255) or to
// -32767 to 32767, then truncated toward zero.
#include "core/AmplitudeEdits.h"

#include <algorithm>
#include <cmath>

#include "core/EditableSamples.h"
#include "core/Varnel.h"

using namespace varnel;

void CVarnel::AdjustZero8() { AdjustZeroBytes(EditableSpan8(*this)); }
void CVarnel::AdjustZero16() { AdjustZeroWords(EditableSpan16(*this)); }

void varnel::AdjustZeroBytes(std::span<std::uint8_t> bytes) {
    const std::size_t length = bytes.size();
    if (length == 0) return;
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < length; ++i) sum += bytes[i] - 128;
    if (sum == 0) return;
    const double mean = static_cast<double>(sum) / static_cast<double>(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double x = std::clamp(bytes[i] - mean, 1.0, 255.0);
        bytes[i] = static_cast<std::uint8_t>(std::trunc(x));
    }
}

void varnel::AdjustZeroWords(std::span<std::int16_t> samples) {
    const std::size_t count = samples.size();
    if (count == 0) return;
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += samples[i];
    if (sum == 0) return;
    const double mean = static_cast<double>(sum) / static_cast<double>(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double x = std::clamp(samples[i] - mean, -32767.0, 32767.0);
        samples[i] = static_cast<std::int16_t>(std::trunc(x));
    }
}
