#pragma once
// The start-up settings of a benchmark that runs analyses: VARNEL_THREADS when it is
// set, else the machine's threads, and the dither seed 1 (the CLI's default). The
// conversion's dither decides ties, and with them whether a stretch of the demo
// completes its full tree: every run uses the same one.
#include "platform/EngineSettings.h"

namespace varnel::bench {

inline EngineSettings InstallStartupSettings() {
    EngineSettings startup = SettingsFromEnvironment();
    startup.ditherSeed = 1;
    installStartupSettings(startup);
    return startup;
}

}  // namespace varnel::bench
