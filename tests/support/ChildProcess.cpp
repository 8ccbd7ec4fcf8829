// SPDX-License-Identifier: MIT
#include "support/ChildProcess.h"

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

// In the forked child: becomes `program`, or ends with 127 as a shell would.
[[noreturn]] void ExecOrExit(const std::string& program, const std::vector<std::string>& args) {
    // The const_casts only satisfy execv's parameter type; the first entry is the program itself,
    // so `args` start at argv[1].
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the list by this null pointer.
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv failed. _exit skips the exit handlers and stdio flush that the child
    // inherited from the test process, so buffered test output is not printed twice.
    _exit(127);
}

} // namespace

std::string RunProgram(const std::string& program, const std::vector<std::string>& args,
                       const std::string& input, int& status, std::string* errors) {
    status = -1;
    int in[2], out[2], err[2] = {-1, -1};
    if (pipe(in) != 0 || pipe(out) != 0) return {};
    if (errors && pipe(err) != 0) return {};
    pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        if (errors) {
            dup2(err[1], 2);
            close(err[0]);
        }
        // While the child held this write end, its own stdin would never reach end of file.
        close(in[1]);
        close(out[0]);
        ExecOrExit(program, args);
    }
    close(in[0]);
    // The parent's copy must go too, or the reads below would never see the end of the output.
    close(out[1]);
    if (errors) close(err[1]);
    // Writing to a child that has already ended now fails with -1 instead of killing the test; the
    // setting is process-wide and stays in force.
    std::signal(SIGPIPE, SIG_IGN);
    // Small inputs fit in the pipe buffer; write all, then read all.
    size_t off = 0;
    while (off < input.size()) {
        ssize_t n = write(in[1], input.data() + off, input.size() - off);
        if (n <= 0) break;
        off += static_cast<size_t>(n);
    }
    close(in[1]);
    std::string output;
    char buf[4096];
    // Both pipes at once: a child that fills one while the other is read would wait for ever.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {errors ? err[0] : -1, POLLIN, 0}};
    int open = errors ? 2 : 1;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) break;
        for (int i = 0; i < 2; ++i) {
            // A closed pipe with nothing left may report POLLHUP alone, and it still has to be
            // read to get the 0 that retires it.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                close(fds[i].fd);
                // poll skips negative descriptors, so the other pipe can go on alone.
                fds[i].fd = -1;
                --open;
                continue;
            }
            (i == 0 ? output : *errors).append(buf, static_cast<size_t>(n));
        }
    }
    int st = 0;
    waitpid(pid, &st, 0);
    // An exit with 3 gives 3, a failed execv 127, and death by a signal -1.
    status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return output;
}

ChildSession::ChildSession(const std::string& program, const std::vector<std::string>& args) {
    int in[2], out[2];
    // On an early return the members keep their -1, so Exchange answers "" and Finish -1.
    if (pipe(in) != 0) return;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    const pid_t pid = fork();
    if (pid < 0) return;
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[1]);
        close(out[0]);
        ExecOrExit(program, args);
    }
    close(in[0]);
    close(out[1]);
    std::signal(SIGPIPE, SIG_IGN);
    pid_ = pid;
    in_ = in[1];
    out_ = out[0];
}

ChildSession::~ChildSession() {
    Finish();
}

std::string ChildSession::Exchange(const std::string& line) {
    if (in_ < 0 || out_ < 0) return {};
    const std::string sent = line + "\n";
    for (size_t off = 0; off < sent.size();) {
        const ssize_t n = write(in_, sent.data() + off, sent.size() - off);
        if (n <= 0) return {};
        off += static_cast<size_t>(n);
    }
    char buf[4096];
    for (;;) {
        // One read may bring several lines: from "a\nb\nc" this call returns "a" and "b\nc" waits
        // for the next.
        if (const size_t end = buffered_.find('\n'); end != std::string::npos) {
            std::string answer = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return answer;
        }
        const ssize_t n = read(out_, buf, sizeof buf);
        if (n <= 0) return {};
        buffered_.append(buf, static_cast<size_t>(n));
    }
}

int ChildSession::Finish() {
    if (pid_ < 0) return -1;
    if (in_ >= 0) close(in_);
    // Marks it closed, so a later Exchange returns "" at once.
    in_ = -1;
    int st = 0;
    waitpid(pid_, &st, 0);
    // A second call, such as the destructor's after an explicit Finish, then returns -1 without
    // waiting again.
    pid_ = -1;
    if (out_ >= 0) close(out_);
    out_ = -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

} // namespace testsupport
