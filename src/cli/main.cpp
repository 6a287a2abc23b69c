// SPDX-License-Identifier: MIT
#include <iostream>

#include "cli/cli_app.h"
#include "cli/cli_status.h"

int main(int argc, char** argv) {
    const int status = marvend::RunCli(argc, argv);
    std::cout.flush();
    if (!std::cout) {
        // A full disk or a closed pipe must not pass for a complete answer.
        std::cerr << "marvend-cli: cannot write to standard output\n";
        return marvend::kExitFileError;
    }
    return status;
}
