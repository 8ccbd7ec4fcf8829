// SPDX-License-Identifier: MIT
#pragma once
// One simulated session: the whole app from start-up, headless on the fixed step, in a data folder of its
// own, played by a bot player drawn from the scenario's population, against the scenario's ad network,
// network spells and the publisher's server. What happened comes back as one row of named figures; a
// broken rule of the app (coins below zero or changed by nothing, a run stuck, a revived character that
// does not stand again, an advert left on screen, one full-screen advert over another, an unhandled error)
// comes back as the session's violation.
#include "app/sim/Scenario.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace app::sim {

struct SessionRow {
    uint64_t index = 0;
    uint64_t seed = 0;
    // Figures in column order; every session of a batch has the same names.
    std::vector<std::pair<std::string, double>> figures;
    std::string violation; // empty: every rule held

    double Get(const std::string& name) const;
};

struct SessionSetup {
    std::string serverUrl;         // the publisher's server, "http://127.0.0.1:PORT"
    std::filesystem::path dataDir; // emptied and used as the session's data folder
    bool verbose = false;          // the app's log on stderr
    bool window = false;           // watch it (the windowed program only)
};

SessionRow RunSession(const Scenario& scenario, uint64_t batchSeed, uint64_t index,
                      const SessionSetup& setup);

// The row as CSV: a header of the column names, then one line per row. Numbers are written in their
// shortest exact form, so the same session is the same bytes everywhere.
std::string CsvHeader(const SessionRow& any);
std::string CsvLine(const SessionRow& row);

} // namespace app::sim
