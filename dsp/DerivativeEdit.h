#pragma once
// The in-place derivative of the samples of all channels together, in storage order:
// each sample becomes its difference to the next, the last the zero line, after
// halving the signal when a difference would not fit. CVarnel::Derivative8/16 run it
// on the record's editable samples.
#include <cstdint>
#include <span>

namespace varnel {

void DerivativeBytes(std::span<std::uint8_t> bytes);    // 8-bit samples, bytes around 128
void DerivativeWords(std::span<std::int16_t> samples);  // 16-bit samples

}  // namespace varnel
