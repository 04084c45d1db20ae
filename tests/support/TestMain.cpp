// The main of every test program. The records the tests make start with the settings
// a program reads at start-up (VARNEL_THREADS, VARNEL_SEED, VARNEL_SMOOTHING), the dither seed fixed at
// 1 unless VARNEL_SEED names another, so that a run gives the same numbers each time.
#include <gtest/gtest.h>

#include "platform/EngineSettings.h"

int main(int argc, char** argv) {
    varnel::EngineSettings startup = varnel::SettingsFromEnvironment();
    if (!startup.ditherSeed) startup.ditherSeed = 1;
    varnel::installStartupSettings(startup);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
