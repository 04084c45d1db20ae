#pragma once
// The in-place amplitude edits on the samples of all channels together, in storage
// order: Normalize (the largest whole gain that keeps the peak inside the sample
// range) and Adjust Zero (the mean removed). CVarnel's members of the same names run
// them on the record's editable samples (core/EditableSamples.h).
#include <cstdint>
#include <span>

namespace varnel {

void NormalizeBytes(std::span<std::uint8_t> bytes);    // 8-bit samples, bytes around 128
void NormalizeWords(std::span<std::int16_t> samples);  // 16-bit samples
void AdjustZeroBytes(std::span<std::uint8_t> bytes);
void AdjustZeroWords(std::span<std::int16_t> samples);

}  // namespace varnel
