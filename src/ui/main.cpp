// SPDX-License-Identifier: MIT
#include "ui/marvend_app.h"

// Hands the arguments to RunMarvend, whose result becomes the process exit code.
int main(int argc, char** argv) {
    return marvend::RunMarvend(argc, argv);
}
