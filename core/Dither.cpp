#include "core/Dither.h"

#include <cstdlib>
#include <ctime>

namespace varnel::dither {

namespace {
std::uint32_t g_state = 1;

// VARNEL_SEED in the environment fixes the seed for a whole run (tests use it).
std::optional<std::uint32_t> seedFromEnvironment() {
    const char* text = std::getenv("VARNEL_SEED");
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    unsigned long value = std::strtoul(text, &end, 10);
    if (*end != '\0') return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::optional<std::uint32_t>& fixedSeed() {
    static std::optional<std::uint32_t> seed = seedFromEnvironment();
    return seed;
}
}  // namespace

void Seed(std::uint32_t seed) { g_state = seed; }

int Draw() {
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFF);
}

void SeedForConversion() {
    const auto& fixed = fixedSeed();
    Seed(fixed ? *fixed : static_cast<std::uint32_t>(std::time(nullptr)));
}

void SetFixedSeed(std::optional<std::uint32_t> seed) { fixedSeed() = seed; }
std::optional<std::uint32_t> FixedSeed() { return fixedSeed(); }

}  // namespace varnel::dither
