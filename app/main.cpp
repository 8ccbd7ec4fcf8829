// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"
#include "app/Drive.h"
#include "app/Run.h"
#include "platform/core/Log.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = app::ParseCommandLine(args, error);
    if (!cl) {
        if (!error.empty()) std::fprintf(stderr, "joltjar: %s\n", error.c_str());
        std::fputs(app::UsageText(), error.empty() ? stdout : stderr);
        return error.empty() ? 0 : 2;
    }
    if (cl->mode == app::RunMode::Drive) return app::RunDrive(*cl);
    return app::RunInteractiveOrDemo(*cl);
}
