#include "platform/EngineSettings.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace varnel {

namespace {

EngineSettings g_startup;

}  // namespace

const EngineSettings& startupSettings() { return g_startup; }

EngineSettings installStartupSettings(const EngineSettings& settings) {
    EngineSettings previous = g_startup;
    g_startup = settings;
    return previous;
}

std::optional<unsigned> ParseThreadCount(const char* text) {
    if (!text) return std::nullopt;
    const char* end = text + std::strlen(text);
    unsigned value = 0;
    const auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || ptr != end || value < 1 || value > kMaxThreads) return std::nullopt;
    return value;
}

std::optional<SmoothingPath> ParseSmoothingPath(const char* text) {
    if (!text) return std::nullopt;
    if (std::strcmp(text, "auto") == 0) return SmoothingPath::Auto;
    if (std::strcmp(text, "direct") == 0) return SmoothingPath::Direct;
    if (std::strcmp(text, "filtered") == 0) return SmoothingPath::Filtered;
    return std::nullopt;
}

EngineSettings SettingsFromEnvironment() {
    EngineSettings settings;
    settings.threads = ParseThreadCount(std::getenv("VARNEL_THREADS")).value_or(0);
    if (const char* text = std::getenv("VARNEL_SEED"); text && *text) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(text, &end, 10);
        if (*end == '\0') settings.ditherSeed = static_cast<std::uint32_t>(value);
    }
    settings.smoothing = ParseSmoothingPath(std::getenv("VARNEL_SMOOTHING")).value_or(SmoothingPath::Auto);
    return settings;
}

}  // namespace varnel
