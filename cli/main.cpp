#include <iostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "platform/EngineSettings.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // VARNEL_THREADS and VARNEL_SEED, read once: a command line's own options override them.
    varnel::installStartupSettings(varnel::SettingsFromEnvironment());
    // Batch runs start this very program once per input.
    varnel::cli::SetBatchProgram("/proc/self/exe");
    return varnel::cli::Run(args, std::cout, std::cerr);
}
