// SPDX-License-Identifier: MIT
// Writes the seed corpus of every fuzz target: jj_fuzz_seeds DIR makes DIR/<target>/seed-<n>.
#include "fuzz/Seeds.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: jj_fuzz_seeds DIR\n";
        return 2;
    }
    for (const auto& target : fuzzseeds::Targets()) {
        const auto dir = std::filesystem::path(argv[1]) / target;
        std::filesystem::create_directories(dir);
        int n = 0;
        for (const auto& seed : fuzzseeds::SeedsFor(target))
            std::ofstream(dir / ("seed-" + std::to_string(++n)), std::ios::binary) << seed;
    }
    return 0;
}
