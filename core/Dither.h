#pragma once
// The conversion dither: a 15-bit linear congruential generator. Seeding sets the
// state; each draw advances state = state * 214013 + 2531011 (mod 2^32) and yields
// (state >> 16) & 0x7FFF. Every conversion re-seeds it with the current time in
// seconds, or with the fixed seed when one is set, so that a run can be repeated.
#include <cstdint>
#include <optional>

namespace varnel::dither {

void Seed(std::uint32_t seed);
int Draw();
// Seeds with the fixed seed of the engine settings if one is set, else with the time
// in seconds.
void SeedForConversion();
// The fixed seed of the engine settings (platform/EngineSettings.h), set and read.
void SetFixedSeed(std::optional<std::uint32_t> seed);
std::optional<std::uint32_t> FixedSeed();

}  // namespace varnel::dither
