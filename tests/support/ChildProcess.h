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

// A program kept running with pipes to its stdin and stdout, for a conversation of one line each way
// when a test's next line depends on what happened outside the program (another window took the focus).
// Its stderr goes to the test's own.
class ChildSession {
public:
    ChildSession(const std::string& program, const std::vector<std::string>& args);
    ~ChildSession(); // closes its stdin and waits for it to end
    ChildSession(const ChildSession&) = delete;
    ChildSession& operator=(const ChildSession&) = delete;

    // Writes `line` and a line break, then reads one line back (without its break); "" once the program
    // has ended.
    std::string Exchange(const std::string& line);
    // Closes its stdin and waits: the exit status, -1 when it did not exit normally.
    int Finish();

private:
    int pid_ = -1, in_ = -1, out_ = -1;
    std::string buffered_;
};

} // namespace testsupport
