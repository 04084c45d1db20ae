#pragma once
// varnel-cli run in-process: its exit status and what it wrote to each stream.
#include <sys/wait.h>

#include <cstdio>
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

// A shell command line run as a program: its exit status (-1 when it did not exit)
// and its stdout.
inline Outcome RunShell(const std::string& line) {
    Outcome result{-1, {}, {}};
    std::FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) return result;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.out.append(buffer, n);
    const int raw = ::pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

}  // namespace clifx
