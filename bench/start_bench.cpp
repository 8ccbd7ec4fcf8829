// SPDX-License-Identifier: MIT
// Start-up of the headless drive interface: wall time from starting the process to the answer of the
// first frame stepped on the menu scene ({"cmd":"start","scene":"Menu"}, then one frame). The baseline,
// measured in the same run, is the same spawn-and-answer round trip through `cat`: what starting any
// small dynamically linked process and reading its first line costs on this machine.
//   start_bench [--app PATH] [--runs N]      (PATH defaults to joltjar beside this program's folder)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Starts argv with pipes on stdin and stdout, writes `input`, and returns the milliseconds until
// `answers` lines have come back (negative when the process ended first).
double TimeAnswers(const std::vector<std::string>& argv, const std::string& input, int answers) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", 1 /*O_WRONLY*/, 0);
    posix_spawn_file_actions_addclose(&fa, in[1]);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const auto t0 = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(in[0]);
    close(out[1]);
    double ms = -1;
    if (rc == 0) {
        if (write(in[1], input.data(), input.size()) == static_cast<ssize_t>(input.size())) {
            int seen = 0;
            char buf[4096];
            ssize_t n = 0;
            while (seen < answers && (n = read(out[0], buf, sizeof buf)) > 0)
                seen += static_cast<int>(std::count(buf, buf + n, '\n'));
            if (seen >= answers) ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        }
    }
    close(in[1]); // the drive ends at the end of its input
    close(out[0]);
    if (rc == 0) waitpid(pid, nullptr, 0);
    return ms;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    std::string app = (std::filesystem::path(argv[0]).parent_path().parent_path() / "joltjar").string();
    int runs = 21;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--app")
            app = argv[i + 1];
        else if (flag == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    const std::string data = (std::filesystem::temp_directory_path() / "jj-start-bench").string();
    std::filesystem::create_directories(data);
    const std::string commands = "{\"cmd\":\"start\",\"scene\":\"Menu\"}\n{\"cmd\":\"step\",\"frames\":1}\n";
    std::vector<double> appMs, baseMs;
    for (int i = 0; i < runs; ++i) { // interleaved, so both see the same machine
        appMs.push_back(TimeAnswers({app, "drive", "--data-dir", data}, commands, 2));
        baseMs.push_back(TimeAnswers({"/bin/cat"}, commands, 2));
    }
    std::filesystem::remove_all(data);
    if (std::any_of(appMs.begin(), appMs.end(), [](double ms) { return ms < 0; })) {
        std::fprintf(stderr, "start_bench: %s did not answer\n", app.c_str());
        return 1;
    }
    const auto [lo, hi] = std::minmax_element(appMs.begin(), appMs.end());
    std::printf("start_ms=%.2f min_ms=%.2f max_ms=%.2f baseline_ms=%.2f runs=%d\n", Median(appMs), *lo, *hi,
                Median(baseMs), runs);
    return 0;
}
