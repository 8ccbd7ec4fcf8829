// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

namespace testsupport {

// Runs a program with arguments (no shell), feeds it `input` on stdin and returns its stdout.
// Returns the exit status in `status` (-1 when it could not run).
// With `errors`, the program's stderr is collected there instead of going to the test's own.
std::string RunProgram(const std::string& program, const std::vector<std::string>& args,
                       const std::string& input, int& status, std::string* errors = nullptr);

} // namespace testsupport
