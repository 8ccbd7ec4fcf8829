// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Result.h"

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/Records.h"

namespace jjserver {

// "What if" jobs for the console: the app's simulator (`joltjar simulate --compare`) run on the current
// and a proposed settings row, on the same seeds, as a background process on this machine. Jobs wait in a
// queue and run one at a time per server; a job waiting or running can be cancelled (the simulator's whole
// process group is stopped). Jobs live in this process only: a restart forgets them.
class WhatIfQueue {
public:
    struct Options {
        std::string simulator; // the joltjar program; empty: what-if is off
        std::string scenario;  // the scenario both rows are played in (its settingsRow is replaced)
        std::string workDir;   // a folder of its own per job below this
        int sessions = 200;    // per side
        int workers = 4;       // the simulator's worker processes (it shares the machine with the server)
    };

    explicit WhatIfQueue(Options options);
    ~WhatIfQueue(); // cancels what runs, forgets what waits
    WhatIfQueue(const WhatIfQueue&) = delete;
    WhatIfQueue& operator=(const WhatIfQueue&) = delete;

    bool Enabled() const { return !options.simulator.empty(); }
    // The job's number; refused when what-if is off or the scenario cannot be read.
    eng::Result<long long> Submit(const std::string& account, const SettingsRecord& current,
                                  const SettingsRecord& proposed, long long now);
    // {"id","account","packageName","state","submittedAt","before","after","result"?,"error"?}; state is
    // "queued", "running", "done", "failed" or "cancelled". Null when there is no such job.
    nlohmann::ordered_json Describe(long long id);
    // Every job, newest first.
    nlohmann::ordered_json List();
    // Whether the job was waiting or running (and now is cancelled).
    bool Cancel(long long id);

private:
    struct Job {
        long long id = 0;
        std::string account;
        SettingsRecord current, proposed;
        long long submittedAt = 0;
        std::string state = "queued";
        nlohmann::json result;
        std::string error;
        bool cancel = false;
        int pid = 0;
    };
    nlohmann::ordered_json DescribeLocked(const Job& job) const;
    void Work();
    // Runs one job's simulator to its end or until cancelled; fills its state, result or error.
    void Run(std::shared_ptr<Job> job);

    Options options;
    nlohmann::json scenario;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Job>> jobs; // every job, oldest first
    long long nextId = 1;
    bool stopping = false;
    std::thread worker;
};

} // namespace jjserver
