#pragma once
// varnel-cli run in-process: its exit status and what it wrote to each stream.
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"

namespace clifx {

struct Outcome {
    int status;
    std::string out, err;
};

inline Outcome RunCli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = varnel::cli::Run(args, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace clifx
