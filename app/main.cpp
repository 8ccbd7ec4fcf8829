// SPDX-License-Identifier: MIT
#include "app/Run.h"

// Runs app::Main as the Headless program and returns its exit code.
int main(int argc, char** argv) {
    return app::Main(argc, argv, app::Program::Headless);
}
