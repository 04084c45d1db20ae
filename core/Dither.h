#pragma once
// The conversion dither: a 15-bit linear congruential generator. Seeding sets the
// state; each draw advances state = state * 214013 + 2531011 (mod 2^32) and yields
// (state >> 16) & 0x7FFF. Every conversion has a generator of its own, seeded with
// the fixed seed of its record's settings when one is set, else with the current time
// in seconds, so that a run can be repeated.
#include <cstdint>
#include <optional>

namespace varnel::dither {

class Generator {
public:
    explicit Generator(std::uint32_t seed) : state_(seed) {}
    int draw() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }

private:
    std::uint32_t state_;
};

// The generator of one conversion: seeded with `fixedSeed` if there is one, else with
// the time in seconds.
Generator ForConversion(const std::optional<std::uint32_t>& fixedSeed);

}  // namespace varnel::dither
