#include <iostream>
#include <string>
#include <vector>

#include "cli/Cli.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Batch runs start this very program once per input.
    varnel::cli::SetBatchProgram("/proc/self/exe");
    return varnel::cli::Run(args, std::cout, std::cerr);
}
