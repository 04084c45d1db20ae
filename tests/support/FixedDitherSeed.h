#pragma once
// Fixes the dither seed while it lives and puts back the one before: two conversions
// in one test then draw the same dither (seeded by the clock, two a second apart
// would not).
#include <cstdint>
#include <optional>

#include "core/Dither.h"

namespace testfx {

class FixedDitherSeed {
public:
    explicit FixedDitherSeed(std::uint32_t seed = 1) : previous_(varnel::dither::FixedSeed()) {
        varnel::dither::SetFixedSeed(seed);
    }
    ~FixedDitherSeed() { varnel::dither::SetFixedSeed(previous_); }
    FixedDitherSeed(const FixedDitherSeed&) = delete;
    FixedDitherSeed& operator=(const FixedDitherSeed&) = delete;

private:
    std::optional<std::uint32_t> previous_;
};

}  // namespace testfx
