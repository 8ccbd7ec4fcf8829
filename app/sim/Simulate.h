// SPDX-License-Identifier: MIT
#pragma once
// `joltjar simulate`: many seeded headless sessions against a scenario, spread over worker processes, with
// rows, a summary, paired comparisons and replays of sessions that broke a rule (docs/simulator.md).
#include <string>
#include <vector>

namespace app::sim {

// The arguments after "simulate"; returns the process exit code (0 all sessions held every rule, 1 a
// violation, 2 bad arguments or scenario).
int SimulateMain(const std::vector<std::string>& args);
const char* SimulateUsage();

} // namespace app::sim
