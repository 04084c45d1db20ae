#pragma once
// The engine's settings: how many worker threads the analyses use and whether the
// conversion dither has a fixed seed. Each front end passes its values in: the
// workbench those of its start-up, varnel-cli those of its command line (--threads,
// --seed) for that command line only. At start-up they come from the environment,
// read once: VARNEL_THREADS (a count from 1 to kMaxThreads; anything else means the
// machine's hardware threads) and VARNEL_SEED (a fixed seed; tests use it).
#include <cstdint>
#include <optional>

namespace varnel {

inline constexpr unsigned kMaxThreads = 1024;

struct EngineSettings {
    unsigned threads = 0;                      // 0: the machine's hardware threads
    std::optional<std::uint32_t> ditherSeed;   // none: each conversion seeds with the time
};

// The settings in force; the start-up ones until a front end installs others.
const EngineSettings& engineSettings();
// Replaces the settings in force and returns the previous ones.
EngineSettings installEngineSettings(const EngineSettings& settings);

// A thread count "1" to "1024"; nothing for any other text (or none).
std::optional<unsigned> ParseThreadCount(const char* text);
// The settings the environment asks for.
EngineSettings SettingsFromEnvironment();

}  // namespace varnel
