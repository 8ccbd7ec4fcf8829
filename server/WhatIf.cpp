// SPDX-License-Identifier: MIT
#include "server/WhatIf.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "server/RecordJson.h"

// Runs submitted comparisons as child processes, one at a time, on a single worker thread. Submit
// appends a job and notifies `wake`; Work takes the oldest queued job and hands it to Run, which
// writes two scenario files, starts the simulator through Spawn, polls it until it exits and
// stores the outcome. `lock` guards the job list, the scenario and the job fields that change; it
// is not held across a simulator's run, so callers can list and cancel meanwhile. Cancelling a
// running job sets a flag that Run's polling loop turns into a signal.
extern char** environ;

namespace jjserver {
namespace {

namespace fs = std::filesystem;

constexpr size_t MaxQueued = 8; // waiting jobs at most; more are refused
constexpr size_t MaxKept = 50;  // finished jobs remembered for the console

// A file that cannot be opened reads as an empty string, which the JSON checks in Submit and Run
// then reject like malformed text.
std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The last lines of the simulator's output, as printable text, for a job that failed.
std::string Tail(const std::string& text) {
    std::string tail = text.size() > 600 ? text.substr(text.size() - 600) : text;
    // Without the cast, bytes above 127 would be negative where char is signed and would be
    // blanked along with the control characters.
    for (char& c : tail)
        if (static_cast<unsigned char>(c) < 32 && c != '\n') c = ' ';
    return tail;
}

nlohmann::json ScenarioFor(const nlohmann::json& base, const char* name, const SettingsRecord& row) {
    nlohmann::json scenario = base;
    scenario["name"] = name;
    nlohmann::ordered_json settings = SettingsToJson(row);
    settings.erase("sno");
    scenario["settingsRow"] = nlohmann::json::parse(settings.dump());
    return scenario;
}

// Starts `args` in a process group of its own, output to `log`, with the signals a server blocks set back
// and without the admin token in its environment.
eng::Result<int> Spawn(const std::vector<std::string>& args, const fs::path& log) {
    // The pointers borrow from `args` and `environ`, which outlive the posix_spawn call; both
    // arrays must end in a null pointer.
    std::vector<char*> argv;
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "JJ_ADMIN_TOKEN=", 15) != 0) envp.push_back(*e);
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Comes after the open of descriptor 1, so errors go to the same log and share its write
    // position.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGINT, SIGTERM, SIGPIPE})
        sigaddset(&defaults, sig);
    // A child inherits its parent's blocked signals, so without the empty mask a blocked SIGTERM
    // would stay pending in the simulator and Run's cancel would not take effect.
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // Zero makes the child the leader of a new group whose id is its own pid, which is what lets
    // Run signal the whole group with a negative pid.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, args[0].c_str(), &files, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    if (failed != 0)
        return eng::Error{"the simulator could not be started: " + std::string(std::strerror(failed))};
    return static_cast<int>(pid);
}

} // namespace

WhatIfQueue::WhatIfQueue(Options opts) : options(std::move(opts)) {
    if (!Enabled()) return;
    if (options.workDir.empty()) options.workDir = fs::temp_directory_path().string();
    // Started last, when the options are final, because Work may run at once; with what-if off,
    // `worker` stays unjoinable and the destructor skips the join.
    worker = std::thread([this] { Work(); });
}

WhatIfQueue::~WhatIfQueue() {
    {
        // Set under the lock so that Work cannot test `stopping`, miss the change and then sleep
        // through the notification.
        std::lock_guard guard(lock);
        stopping = true;
        for (auto& job : jobs)
            job->cancel = true;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
}

eng::Result<long long> WhatIfQueue::Submit(const std::string& account, const SettingsRecord& current,
                                           const SettingsRecord& proposed, long long now) {
    if (!Enabled()) return eng::Error{"this server has no simulator (start it with --simulator)"};
    // Read for each job, so that an edited scenario file counts from the next job on.
    auto base = nlohmann::json::parse(ReadWhole(options.scenario), nullptr, false);
    if (!base.is_object())
        return eng::Error{"the what-if scenario " + options.scenario + " is not a JSON object"};
    std::lock_guard guard(lock);
    size_t waiting = 0;
    for (const auto& job : jobs)
        waiting += job->state == "queued" ? 1 : 0;
    if (waiting >= MaxQueued) return eng::Error{"the queue is full; wait for a job to end or cancel one"};
    auto job = std::make_shared<Job>();
    job->id = nextId++;
    job->account = account;
    job->current = current;
    job->proposed = proposed;
    job->submittedAt = now;
    jobs.push_back(job);
    scenario = std::move(base);
    // Trimming stops at the first unfinished job, so a finished job behind it is kept even above
    // MaxKept.
    while (jobs.size() > MaxKept && jobs.front()->state != "queued" && jobs.front()->state != "running")
        jobs.pop_front();
    wake.notify_all();
    return job->id;
}

nlohmann::ordered_json WhatIfQueue::DescribeLocked(const Job& job) const {
    nlohmann::ordered_json out = {{"id", job.id},
                                  {"account", job.account},
                                  {"packageName", job.proposed.packageName},
                                  {"state", job.state},
                                  {"submittedAt", job.submittedAt},
                                  {"sessions", options.sessions},
                                  {"before", SettingsToJson(job.current)},
                                  {"after", SettingsToJson(job.proposed)}};
    if (job.state == "done") out["result"] = job.result;
    // A done job can carry an error too: Run stores one when the simulator exits with code 1.
    if (!job.error.empty()) out["error"] = job.error;
    return out;
}

nlohmann::ordered_json WhatIfQueue::Describe(long long id) {
    std::lock_guard guard(lock);
    for (const auto& job : jobs)
        if (job->id == id) return DescribeLocked(*job);
    return nullptr;
}

nlohmann::ordered_json WhatIfQueue::List() {
    std::lock_guard guard(lock);
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (auto it = jobs.rbegin(); it != jobs.rend(); ++it) {
        nlohmann::ordered_json entry = DescribeLocked(**it);
        entry.erase("result");
        out.push_back(std::move(entry));
    }
    return out;
}

bool WhatIfQueue::Cancel(long long id) {
    std::lock_guard guard(lock);
    for (auto& job : jobs) {
        if (job->id != id) continue;
        if (job->state == "queued") {
            // Work picks jobs by the state "queued", so changing the state is enough to have this
            // one passed over.
            job->state = "cancelled";
            return true;
        }
        if (job->state != "running") return false;
        job->cancel = true;
        wake.notify_all();
        return true;
    }
    return false;
}

void WhatIfQueue::Work() {
    std::unique_lock guard(lock);
    while (!stopping) {
        std::shared_ptr<Job> next;
        for (auto& job : jobs)
            if (job->state == "queued") {
                next = job;
                break;
            }
        if (!next) {
            // No predicate is needed: the loop tests `stopping` and the queue again after every
            // wake, spurious ones included.
            wake.wait(guard);
            continue;
        }
        // Changed before the lock is released, so Cancel finds the job either still queued or
        // already running. Run takes the same non-recursive lock, so it must be free by then.
        next->state = "running";
        guard.unlock();
        Run(next);
        guard.lock();
    }
}

void WhatIfQueue::Run(std::shared_ptr<Job> job) {
    nlohmann::json base;
    {
        std::lock_guard guard(lock);
        base = scenario;
    }
    fs::path dir = fs::path(options.workDir) /
                   ("jj-whatif-" + std::to_string(::getpid()) + "-" + std::to_string(job->id));
    std::error_code ec;
    // Clears what an earlier process with the same pid and job number may have left.
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    auto finish = [&](const char* state, std::string error, nlohmann::json result = nullptr) {
        std::lock_guard guard(lock);
        job->state = state;
        job->error = std::move(error);
        job->result = std::move(result);
        job->pid = 0;
    };
    {
        // Each temporary stream closes at the end of its statement, so both files are complete
        // before Spawn runs.
        std::ofstream(dir / "current.json") << ScenarioFor(base, "current row", job->current).dump(2);
        std::ofstream(dir / "proposed.json") << ScenarioFor(base, "proposed row", job->proposed).dump(2);
    }
    auto pid =
        Spawn({options.simulator, "simulate", "--compare", (dir / "current.json").string(),
               (dir / "proposed.json").string(), "--sessions", std::to_string(options.sessions), "--seed",
               "1", "--jobs", std::to_string(options.workers), "--out", (dir / "out").string(), "--quiet"},
              dir / "log.txt");
    if (!pid) {
        finish("failed", pid.error().message);
        fs::remove_all(dir, ec);
        return;
    }
    {
        std::lock_guard guard(lock);
        job->pid = *pid;
    }
    int status = 0;
    bool signalled = false;
    while (true) {
        // Returns 0 while the child still runs. A blocking wait would keep this thread from
        // noticing `cancel`.
        pid_t done = waitpid(*pid, &status, WNOHANG);
        if (done == *pid) break;
        std::unique_lock guard(lock);
        if (job->cancel && !signalled) {
            kill(-*pid, SIGTERM); // the simulator and every worker it started
            signalled = true;
        }
        // Gives up the lock for up to 100 ms; Cancel's notification ends the wait early, while a
        // plain exit is noticed at the next poll.
        wake.wait_for(guard, std::chrono::milliseconds(100));
    }
    // Tested first, so a simulator that answers SIGTERM by exiting with code 0 still counts as
    // cancelled.
    if (signalled) {
        kill(-*pid, SIGKILL); // workers that outlived their parent
        finish("cancelled", "");
    } else if (WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1)) {
        auto result = nlohmann::json::parse(ReadWhole(dir / "out" / "compare.json"), nullptr, false);
        if (result.is_object())
            finish("done",
                   WEXITSTATUS(status) == 1 ? "some sessions broke a rule of the app (see the simulator)"
                                            : "",
                   std::move(result));
        else
            finish("failed", "the simulator wrote no comparison: " + Tail(ReadWhole(dir / "log.txt")));
    } else {
        finish("failed", "the simulator stopped (" +
                             (WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status))
                                                : "signal " + std::to_string(WTERMSIG(status))) +
                             "): " + Tail(ReadWhole(dir / "log.txt")));
    }
    fs::remove_all(dir, ec);
}

} // namespace jjserver
