// Derivative8 / Derivative16: replace each sample in place by its difference to the
// next one (samples taken as one sequence in storage order); the last sample becomes
// the zero line. When a difference would not fit (beyond +-127 or +-32767), the
// signal is halved first. The Derivative command normalises the result afterwards.
#include "dsp/DerivativeEdit.h"

#include "core/EditableSamples.h"
#include "core/Varnel.h"

using namespace varnel;

void CVarnel::Derivative8() { DerivativeBytes(EditableSpan8(*this)); }
void CVarnel::Derivative16() { DerivativeWords(EditableSpan16(*this)); }

void varnel::DerivativeBytes(std::span<std::uint8_t> bytes) {
    const std::size_t length = bytes.size();
    if (length == 0) return;
    bool halve = false;
    for (std::size_t i = 0; i + 1 < length; ++i) {
        const int d = bytes[i] - bytes[i + 1];
        if (d > 127 || d < -127) {
            halve = true;
            break;
        }
    }
    if (halve)
        for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>((bytes[i] >> 1) + 64);
    for (std::size_t i = 0; i + 1 < length; ++i)
        bytes[i] = static_cast<std::uint8_t>((bytes[i] - bytes[i + 1] + 128) & 0xFF);
    bytes[length - 1] = 128;
}

void varnel::DerivativeWords(std::span<std::int16_t> samples) {
    const std::size_t count = samples.size();
    if (count == 0) return;
    bool halve = false;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const int d = samples[i] - samples[i + 1];
        if (d > 32767 || d < -32767) {
            halve = true;
            break;
        }
    }
    if (halve)
        for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(samples[i] / 2);
    for (std::size_t i = 0; i + 1 < count; ++i)
        samples[i] = static_cast<std::int16_t>(samples[i] - samples[i + 1]);
    samples[count - 1] = 0;
}
