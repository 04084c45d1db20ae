#include "core/Dither.h"

#include <ctime>

#include "platform/EngineSettings.h"

namespace varnel::dither {

namespace {
std::uint32_t g_state = 1;
}  // namespace

void Seed(std::uint32_t seed) { g_state = seed; }

int Draw() {
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFF);
}

void SeedForConversion() {
    const auto& fixed = engineSettings().ditherSeed;
    Seed(fixed ? *fixed : static_cast<std::uint32_t>(std::time(nullptr)));
}

void SetFixedSeed(std::optional<std::uint32_t> seed) {
    EngineSettings settings = engineSettings();
    settings.ditherSeed = seed;
    installEngineSettings(settings);
}

std::optional<std::uint32_t> FixedSeed() { return engineSettings().ditherSeed; }

}  // namespace varnel::dither
