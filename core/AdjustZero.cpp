// AdjustZero8 / AdjustZero16: remove the mean of the record's samples in place (one
// mean for all channels). Results are clamped to 128 +- 127 (bytes 1 to 255) or to
// -32767 to 32767, then truncated toward zero.
#include <algorithm>
#include <cmath>

#include "core/Varnel.h"
#include "core/EditableSamples.h"

using namespace varnel;

void CVarnel::AdjustZero8() {
    const std::size_t length = EditableBytes8(*this);
    if (length == 0) return;
    std::uint8_t* bytes = pSamples8;
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < length; ++i) sum += bytes[i] - 128;
    if (sum == 0) return;
    const double mean = static_cast<double>(sum) / static_cast<double>(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double x = std::clamp(bytes[i] - mean, 1.0, 255.0);
        bytes[i] = static_cast<std::uint8_t>(std::trunc(x));
    }
}

void CVarnel::AdjustZero16() {
    const std::size_t count = EditableWords16(*this);
    if (count == 0) return;
    std::int16_t* samples = pSamples16;
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += samples[i];
    if (sum == 0) return;
    const double mean = static_cast<double>(sum) / static_cast<double>(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double x = std::clamp(samples[i] - mean, -32767.0, 32767.0);
        samples[i] = static_cast<std::int16_t>(std::trunc(x));
    }
}
