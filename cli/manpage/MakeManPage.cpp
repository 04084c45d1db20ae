// make-manpage OUT: writes varnel-cli(1) from the command table (run by the build).
#include <fstream>
#include <iostream>

#include "cli/Cli.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make-manpage OUT\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    varnel::cli::WriteManPage(out);
    out.close();
    return out ? 0 : 1;
}
