// SPDX-License-Identifier: MIT
#pragma once
// Every fuzz target defines LLVMFuzzerTestOneInput (and may define LLVMFuzzerInitialize). The same source
// builds two ways: with clang's libFuzzer (scripts/fuzz.sh, -DJJ_FUZZ=ON) and, in the ordinary builds, with
// ReplayMain.cpp, which runs the seeds, the stored crash inputs and a fixed number of mutations of them
// (the test command runs it, under the sanitizers in the sanitizer build).
//
// A target reports a finding by crashing: a sanitizer report, or FUZZ_CHECK failing.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

#define FUZZ_CHECK(cond, what)                                                                               \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            std::fprintf(stderr, "fuzz check failed: %s (%s) at %s:%d\n", what, #cond, __FILE__, __LINE__);  \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

inline std::string_view FuzzText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of the run's own for targets that read files: made once (from LLVMFuzzerInitialize) under the
// temporary folder, removed when the program ends.
struct FuzzFolder {
    std::filesystem::path path;
    void Make(const char* prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr, "a temporary folder for the target's files");
        path = pattern;
    }
    ~FuzzFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};
