// make-completion OUT: writes the bash completion of varnel-cli from the command table
// (run by the build).
#include <fstream>
#include <iostream>

#include "cli/Cli.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make-completion OUT\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    varnel::cli::WriteBashCompletion(out);
    out.close();
    return out ? 0 : 1;
}
