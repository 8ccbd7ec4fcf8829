// SPDX-License-Identifier: MIT
#pragma once
// The reference publisher server for one simulated batch: publisher-server from beside this program, on a
// free loopback port with a database in memory, filled with the scenario's settings row, games table and
// remote switches through its admin routes, stopped when this goes.
#include "app/sim/Scenario.h"
#include "platform/core/Result.h"

#include <memory>
#include <string>
#include <sys/types.h>

namespace app::sim {

class SimServer {
public:
    static eng::Result<std::unique_ptr<SimServer>> Start(const Scenario& scenario);
    ~SimServer();
    const std::string& url() const { return url_; }

private:
    SimServer() = default;
    pid_t pid_ = -1;
    std::string url_;
};

} // namespace app::sim
