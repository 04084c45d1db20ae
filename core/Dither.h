#pragma once
// The conversion dither: a 15-bit linear congruential generator. Seeding sets the
// state; each draw advances state = state * 214013 + 2531011 (mod 2^32) and yields
// (state >> 16) & 0x7FFF. Every conversion has a generator of its own, seeded with
// the fixed seed of its record's settings when one is set, else with the current time
// in seconds, so that a run can be repeated.
#include <cstdint>
#include <optional>

#include "platform/EngineSettings.h"

namespace varnel::dither {

class Generator {
public:
    // A silent generator advances the same way and yields 0 at every draw.
    explicit Generator(std::uint32_t seed, bool silent = false) : state_(seed), silent_(silent) {}
    int draw() {
        state_ = state_ * 214013u + 2531011u;
        return silent_ ? 0 : static_cast<int>((state_ >> 16) & 0x7FFF);
    }
    // Advances the state as `draws` draws would, in log2(draws) steps (a conversion
    // split into parts gives each part the draws it would have had in one pass).
    void skip(std::uint64_t draws) {
        std::uint32_t scale = 1, shift = 0;                       // the draws taken so far, as state * scale + shift
        std::uint32_t stepScale = 214013u, stepShift = 2531011u;  // 2^i draws
        for (; draws; draws >>= 1) {
            if (draws & 1) {
                scale *= stepScale;
                shift = shift * stepScale + stepShift;
            }
            stepShift = stepShift * stepScale + stepShift;
            stepScale *= stepScale;
        }
        state_ = state_ * scale + shift;
    }

private:
    std::uint32_t state_;
    bool silent_;
};

// The generator of one conversion: seeded with `fixedSeed` if there is one, else with
// the time in seconds.
Generator ForConversion(const std::optional<std::uint32_t>& fixedSeed);
// The same for a record's settings: silent when they turn the dither off.
Generator ForConversion(const EngineSettings& settings);

}  // namespace varnel::dither
