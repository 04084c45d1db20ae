/*
 * Turns environment text into engine settings and holds the start-up copy for the whole program.
 * ReadEnvironment passes each variable to its parser: an accepted value goes into the settings, a
 * refused one leaves the default and adds a fault text. The parsers report refusal as an empty
 * optional and never throw a Failure. Nothing read here takes effect until installStartupSettings
 * stores it.
 */
#include "platform/EngineSettings.h"

#include "platform/KernelCap.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

namespace varnel {

namespace {

// Has no lock, so it must be installed before other threads read it.
EngineSettings g_startup;

}  // namespace

const EngineSettings& startupSettings() { return g_startup; }

EngineSettings installStartupSettings(const EngineSettings& settings) {
    EngineSettings previous = g_startup;
    g_startup = settings;
    return previous;
}

// The whole text must be digits: "8x" stops before the end, "-1" and "" give no number, and a
// value too large for unsigned sets ec. 0 is refused although the settings use it for the hardware
// threads; leaving the variable unset selects that.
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

// Two levels of optional keep three outcomes apart: no SeedChoice is a refusal, a SeedChoice
// without a value is the clock, and one with a value is a fixed seed. 4294967296 overflows 32 bits
// and is refused.
std::optional<SeedChoice> ParseSeed(const char* text) {
    if (!text) return std::nullopt;
    if (std::strcmp(text, "time") == 0) return SeedChoice{};
    const char* end = text + std::strlen(text);
    std::uint32_t value = 0;
    const auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || ptr != end || ptr == text) return std::nullopt;
    return SeedChoice{value};
}

std::optional<bool> ParseDither(const char* text) {
    if (!text) return std::nullopt;
    if (std::strcmp(text, "on") == 0) return true;
    if (std::strcmp(text, "off") == 0) return false;
    return std::nullopt;
}

EnvironmentReading ReadEnvironment() {
    EnvironmentReading reading;
    // A variable set to the empty string counts as unset here and below, so it gives no fault.
    if (const char* text = std::getenv("VARNEL_THREADS"); text && *text) {
        if (auto threads = ParseThreadCount(text))
            reading.settings.threads = *threads;
        else
            reading.faults.push_back(std::string("VARNEL_THREADS=") + text + ": takes a thread count from 1 to " +
                                     std::to_string(kMaxThreads));
    }
    if (const char* text = std::getenv("VARNEL_SEED"); text && *text) {
        if (auto seed = ParseSeed(text)) {
            reading.settings.ditherSeed = seed->fixed;
            // "time" leaves ditherSeed empty, just like an unset variable; this flag tells the two
            // apart.
            reading.seedGiven = true;
        } else {
            reading.faults.push_back(std::string("VARNEL_SEED=") + text +
                                     ": takes a seed from 0 to 4294967295, or time");
        }
    }
    if (const char* text = std::getenv("VARNEL_DITHER"); text && *text) {
        if (auto dither = ParseDither(text)) {
            reading.settings.dither = *dither;
            reading.ditherGiven = true;
        } else {
            reading.faults.push_back(std::string("VARNEL_DITHER=") + text + ": takes on or off");
        }
    }
    // Only checked for a fault; no field of the settings carries it.
    if (const char* text = std::getenv("VARNEL_CPU"); text && *text && !ParseKernelLevel(text))
        reading.faults.push_back(std::string("VARNEL_CPU=") + text + ": takes " + kKernelLevels);
    if (const char* text = std::getenv("VARNEL_SMOOTHING"); text && *text) {
        if (auto path = ParseSmoothingPath(text))
            reading.settings.smoothing = *path;
        else
            reading.faults.push_back(std::string("VARNEL_SMOOTHING=") + text + ": takes auto, direct or filtered");
    }
    return reading;
}

EngineSettings SettingsFromEnvironment() { return ReadEnvironment().settings; }

}  // namespace varnel
