#pragma once
// The engine's settings: how many worker threads an analysis uses and whether the
// conversion dither has a fixed seed. They are a value that every record carries
// (CVarnel::settings): an analysis takes its threads, and a conversion its seed, from
// the record it runs on, so records with different settings may work side by side.
// Each front end gives its records their settings: the workbench those it started
// with, varnel-cli those of its command line (--threads, --seed).
//
// Each program reads its start-up settings from the environment once, in main, and
// installs them: VARNEL_THREADS (a count from 1 to kMaxThreads; anything else means
// the machine's hardware threads), VARNEL_SEED (a fixed seed; tests use it) and
// VARNEL_SMOOTHING (auto, direct or filtered: how the Gaussian smoothings sum; anything
// else means auto). A record made without settings of its own starts with them.
#include <cstdint>
#include <optional>

namespace varnel {

// The one accepted range of a thread count: 1 to kMaxThreads.
inline constexpr unsigned kMaxThreads = 1024;

// How SmoothGauss and SmoothGaussNarrow compute their sums: by the direct loop, by the
// filtered FFT path (the same bytes, dsp/GaussFiltered.h), or as a cost model picks.
enum class SmoothingPath { Auto, Direct, Filtered };

struct EngineSettings {
    unsigned threads = 0;                      // 0: the machine's hardware threads
    std::optional<std::uint32_t> ditherSeed;   // none: each conversion seeds with the time
    SmoothingPath smoothing = SmoothingPath::Auto;
};

// The settings the program started with: those its main installed, else the
// defaults (the machine's threads, the dither seeded by the clock).
const EngineSettings& startupSettings();
// Called by main before any record is made; returns the previous ones.
EngineSettings installStartupSettings(const EngineSettings& settings);

// A thread count "1" to "1024"; nothing for any other text (or none).
std::optional<unsigned> ParseThreadCount(const char* text);
// "auto", "direct" or "filtered"; nothing for any other text (or none).
std::optional<SmoothingPath> ParseSmoothingPath(const char* text);
// The settings the environment asks for.
EngineSettings SettingsFromEnvironment();

}  // namespace varnel
