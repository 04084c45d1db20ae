#pragma once
// The engine's settings: how many worker threads an analysis uses and whether the
// conversion dither has a fixed seed. They are a value that every record carries
// (CVarnel::settings): an analysis takes its threads, and a conversion its seed, from
// the record it runs on, so records with different settings may work side by side.
// Each front end gives its records their settings: the workbench those it started
// with, varnel-cli those of its command line (--threads, --seed).
//
// Each program reads its start-up settings from the environment once, in main, and
// installs them: VARNEL_THREADS (a count from 1 to kMaxThreads) and VARNEL_SEED (a
// fixed seed from 0 to 4294967295, or "time" for the clock; tests use it),
// VARNEL_DITHER (on or off: off converts without the dither) and VARNEL_SMOOTHING
// (auto, direct or filtered: how the Gaussian smoothings sum); VARNEL_CPU is read by
// the kernel choice itself (platform/KernelCap.h). A value outside these is ignored
// and named in the reading's faults, which varnel-cli refuses. A record made without
// settings of its own starts with them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

// The one accepted range of a thread count: 1 to kMaxThreads.
inline constexpr unsigned kMaxThreads = 1024;

// How SmoothGauss and SmoothGaussNarrow compute their sums: by the direct loop, by the
// filtered FFT path (the same bytes, dsp/GaussFiltered.h), or as a cost model picks.
enum class SmoothingPath { Auto, Direct, Filtered };

struct EngineSettings {
    unsigned threads = 0;                      // 0: the machine's hardware threads
    std::optional<std::uint32_t> ditherSeed;   // none: each conversion seeds with the time
    // false: the conversions of samples into doubles for the analyses add no dither,
    // so equal neighbouring samples stay equal (flat runs stay plateaus).
    bool dither = true;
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
// A dither seed as a user gives it: "time" (the clock) or 0 to 4294967295 in decimal.
struct SeedChoice {
    std::optional<std::uint32_t> fixed;  // none: the clock
};
std::optional<SeedChoice> ParseSeed(const char* text);

// "on" or "off"; nothing for any other text (or none).
std::optional<bool> ParseDither(const char* text);

struct EnvironmentReading {
    EngineSettings settings;
    bool seedGiven = false;           // VARNEL_SEED named a seed or the clock
    bool ditherGiven = false;         // VARNEL_DITHER said on or off
    std::vector<std::string> faults;  // "VARNEL_X=VALUE: what it takes", one per refused variable
};
EnvironmentReading ReadEnvironment();
// The settings the environment asks for (its refused values left out).
EngineSettings SettingsFromEnvironment();

}  // namespace varnel
