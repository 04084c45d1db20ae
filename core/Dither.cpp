/*
 * Both functions build a generator from a fixed seed or else the clock in seconds, so unseeded
 * conversions started within the same second draw alike.
 */
#include "core/Dither.h"

#include <ctime>

namespace varnel::dither {

Generator ForConversion(const std::optional<std::uint32_t>& fixedSeed) {
    return Generator(fixedSeed ? *fixedSeed : static_cast<std::uint32_t>(std::time(nullptr)));
}

Generator ForConversion(const EngineSettings& settings) {
    const std::uint32_t seed = settings.ditherSeed ? *settings.ditherSeed : static_cast<std::uint32_t>(std::time(nullptr));
    return Generator(seed, !settings.dither);
}

}  // namespace varnel::dither
