#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "platform/EngineSettings.h"
#include "platform/MemoryUse.h"

int main(int argc, char** argv) {
    varnel::KeepLargeBlocksMapped();
    std::vector<std::string> args(argv + 1, argv + argc);
    // VARNEL_THREADS and VARNEL_SEED, read once: a command line's own options override
    // them. Without either seed the dither is seeded with the fixed default, so that
    // runs repeat.
    varnel::EnvironmentReading environment = varnel::ReadEnvironment();
    if (!environment.faults.empty()) {
        for (const std::string& fault : environment.faults) std::cerr << "varnel-cli: " << fault << '\n';
        return varnel::cli::kExitUsage;
    }
    if (!environment.seedGiven) environment.settings.ditherSeed = varnel::cli::kDefaultSeed;
    varnel::installStartupSettings(environment.settings);
    // Batch runs start this very program once per input.
    varnel::cli::SetBatchProgram("/proc/self/exe");
    int status = varnel::cli::Run(args, std::cout, std::cerr);
    // What went to stdout must have arrived there (a full disk, a closed pipe's
    // reader, /dev/full): a command whose output was lost has failed.
    errno = 0;
    std::cout.flush();
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::cerr << "varnel-cli: write error: standard output: "
                  << (errno ? std::strerror(errno) : "the output could not be written") << '\n';
        status = varnel::cli::kExitFailed;
    }
    return status;
}
