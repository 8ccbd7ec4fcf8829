// SPDX-License-Identifier: MIT
#include "app/sim/Simulate.h"

#include "app/sim/Scenario.h"
#include "app/sim/SimServer.h"
#include "app/sim/SimSession.h"
#include "app/sim/SimStats.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef JJ_VERSION
// Turns the command line into a batch, a paired comparison, a replay or a fresh summary of saved
// rows. SimulateMain parses the arguments, loads the scenario and calls RunBatch, which starts the
// scenario's server, forks workers and hands them session numbers one at a time through pipes.
// Rows come back as CSV text, are parsed into SessionRow values and go on to the files, the
// statistics and the replays. A forked worker shares no memory with the parent, so whatever the
// parent has to know must travel through the pipe.
#define JJ_VERSION "dev"
#endif

namespace app::sim {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A flag that is not given leaves its default here, except jobs, which ParseArgs first fills from
// the number of processors online. replay and summarise each select a mode; SimulateMain tests
// replay first, so it wins if both are given.
struct Options {
    uint64_t sessions = 100;
    unsigned jobs = 1;
    uint64_t seed = 1;
    uint64_t first = 0; // the first session's number (a cluster task runs a range)
    std::string scenario;
    std::optional<std::string> compareB; // --compare A B: scenario is A
    std::string out = "sim-out";
    std::optional<std::string> replay;
    std::optional<std::string> summarise; // a folder whose sessions.csv is summed up again
    bool verbose = false;
    // Counts in a replay alone; a batch worker passes false in its place.
    bool window = false;
    bool quiet = false;
};

// Accepts the text only if the number uses up the whole of it: "12" gives 12, while "12x" stops at
// the x and fails. An empty text, a number too large for T, and a minus sign on an unsigned T fail
// too.
template <class T> bool ParseWhole(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

eng::Result<Options> ParseArgs(const std::vector<std::string>& args) {
    Options o;
    o.jobs = std::max(1u, static_cast<unsigned>(sysconf(_SC_NPROCESSORS_ONLN)));
    bool help = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop's own ++i then steps past it. A following argument
        // that begins with "--" counts as a missing value, so "--out --quiet" is an error and not
        // a folder named --quiet.
        auto value = [&]() -> eng::Result<std::string> {
            if (i + 1 >= args.size() || args[i + 1].starts_with("--"))
                return eng::Error{a + " needs a value"};
            return args[++i];
        };
        // Serves both the 64-bit and the plain unsigned options. The range check is that of the
        // target's type, so "--jobs 5000000000" is refused where unsigned has 32 bits, and does
        // not wrap.
        auto whole = [&](auto& out) -> eng::Result<void> {
            JJ_TRY_SET(const std::string v, value());
            if (!ParseWhole(v, out)) return eng::Error{a + " needs a whole number, got '" + v + "'"};
            return {};
        };
        if (a == "--sessions") {
            JJ_TRY(whole(o.sessions));
        } else if (a == "--jobs") {
            JJ_TRY(whole(o.jobs));
            if (o.jobs == 0) return eng::Error{"--jobs needs at least 1"};
        } else if (a == "--seed") {
            JJ_TRY(whole(o.seed));
        } else if (a == "--first") {
            JJ_TRY(whole(o.first));
        } else if (a == "--scenario") {
            JJ_TRY_SET(o.scenario, value());
        } else if (a == "--compare") {
            // Two values follow this flag, and each call of value() takes the next one. A goes in
            // the same field as --scenario, so the later code loads A in one way for both modes.
            JJ_TRY_SET(o.scenario, value());
            JJ_TRY_SET(o.compareB, value());
        } else if (a == "--out") {
            JJ_TRY_SET(o.out, value());
        } else if (a == "--replay") {
            JJ_TRY_SET(o.replay, value());
        } else if (a == "--summarise") {
            JJ_TRY_SET(o.summarise, value());
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--window") {
            o.window = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--help" || a == "-h") {
            help = true;
        } else {
            return eng::Error{"unknown argument '" + a + "'"};
        }
    }
    // An error with an empty message stands for a request for help; SimulateMain then prints the
    // usage on stdout and returns 0. It waits until the loop has ended, so a bad argument beside
    // --help is still reported as bad.
    if (help) return eng::Error{""};
    if (o.scenario.empty() && !o.replay && !o.summarise)
        return eng::Error{"--scenario FILE (or --compare A B, or --replay FILE) is needed"};
    return o;
}

// Writes the whole text to the file, replacing it.
eng::Result<void> WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the test because the last buffered bytes are written out here; a full disk may
    // show only at this point.
    out.close();
    if (!out) return eng::Error{"cannot write " + path.string()};
    return {};
}

// ---------------------------------------------------------------- the batch over worker processes

struct Worker {
    pid_t pid = -1;
    int toWorker = -1;   // session numbers, one line each; closed: no more work
    int fromWorker = -1; // "R <csv line>" per finished session
    std::string pending; // bytes read, not yet a whole line
    // The session last handed out. It stays set after its row has arrived, so RunBatch also looks
    // among the finished lines before it calls a session crashed.
    std::optional<uint64_t> running;
};

// The body of a worker process; it ends in _exit and never returns. It reads one session number
// per line, plays that session, answers with its row, and stops when the command pipe reaches its
// end.
void WorkerLoop(const Scenario& scenario, const Options& o, const std::string& serverUrl, int in, int out,
                const fs::path& dataDir) {
    FILE* commands = fdopen(in, "r");
    SessionSetup setup{serverUrl, dataDir, o.verbose, false};
    // A 64-bit number has at most 20 digits, so the number and its newline fit with room to spare.
    char line[64];
    while (commands && std::fgets(line, sizeof line, commands)) {
        uint64_t index = std::strtoull(line, nullptr, 10);
        SessionRow row = RunSession(scenario, o.seed, index, setup);
        // The header goes with each row, so the parent has the column names whichever worker
        // answers first.
        std::string text = "R " + CsvHeader(row) + "R " + CsvLine(row);
        // write may take just a part of the text, so the loop sends the rest from where it
        // stopped.
        for (size_t sent = 0; sent < text.size();) {
            ssize_t n = write(out, text.data() + sent, text.size() - sent);
            if (n <= 0) _exit(3);
            sent += static_cast<size_t>(n);
        }
    }
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    // Asked after the last session, so that the peak covers everything this worker played.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const std::string peak = "M " + std::to_string(usage.ru_maxrss) + "\n"; // KiB
    if (write(out, peak.data(), peak.size()) < 0) _exit(3);
    // _exit skips the exit handlers and static destructors copied from the parent, which are the
    // parent's to run.
    _exit(0);
}

// Makes one pipe for each direction, then forks. The scenario and options need no sending, since
// the child begins with a copy of the parent's memory.
eng::Result<Worker> StartWorker(const Scenario& scenario, const Options& o, const std::string& serverUrl,
                                const fs::path& dataDir) {
    int down[2], up[2];
    if (pipe2(down, O_CLOEXEC) != 0 || pipe2(up, O_CLOEXEC) != 0)
        return eng::Error{std::string("pipe: ") + std::strerror(errno)};
    // Text still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) return eng::Error{std::string("fork: ") + std::strerror(errno)};
    if (pid == 0) {
        // The child drops the parent's ends. If it kept down[1], its own copy would hold the
        // command pipe open and it would never see the end of its input.
        close(down[1]);
        close(up[0]);
        WorkerLoop(scenario, o, serverUrl, down[0], up[1], dataDir);
    }
    // The parent drops the child's ends. If up[1] stayed open here, read would not report the end
    // when the worker goes, and its exit would pass unnoticed.
    close(down[0]);
    close(up[1]);
    Worker w;
    w.pid = pid;
    w.toWorker = down[1];
    w.fromWorker = up[0];
    return w;
}

// Reports on stderr in two ways: a terminal gets one line that is redrawn in place, and a log file
// gets at most ten lines for the batch.
class Progress {
public:
    Progress(uint64_t total, bool quiet)
        : total_(total), quiet_(quiet), tty_(isatty(STDERR_FILENO)), start_(Clock::now()) {}
    void Update(uint64_t done) {
        if (quiet_) return;
        const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
        const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
        // The time left assumes the average rate so far. With 50 of 200 sessions done in 10 s the
        // rate is 5/s, and the 150 left take 30 s.
        const double left = rate > 0 ? static_cast<double>(total_ - done) / rate : 0;
        if (tty_) {
            const auto now = Clock::now();
            // At most five redraws a second, but the last update is always drawn, so that the line
            // ends at the full count.
            if (done != total_ && now - lastDraw_ < std::chrono::milliseconds(200)) return;
            lastDraw_ = now;
            std::fprintf(stderr, "\r%llu/%llu sessions, %.1f/s, %.0f s left   ",
                         static_cast<unsigned long long>(done), static_cast<unsigned long long>(total_), rate,
                         left);
            if (done == total_) std::fputc('\n', stderr);
        } else {
            // Not a terminal: a line at each tenth.
            const uint64_t tenth = total_ >= 10 ? done * 10 / total_ : (done == total_ ? 10 : 0);
            // lastTenth_ starts at 0, so nothing is printed before the first tenth. With 200
            // sessions the lines come at 20, 40 and so on up to 200; with fewer than 10 there is
            // one line, at the end.
            if (tenth == lastTenth_) return;
            lastTenth_ = tenth;
            std::fprintf(stderr, "%llu/%llu sessions, %.1f/s, %.0f s left\n",
                         static_cast<unsigned long long>(done), static_cast<unsigned long long>(total_), rate,
                         left);
        }
    }

private:
    uint64_t total_;
    bool quiet_, tty_;
    Clock::time_point start_, lastDraw_{};
    uint64_t lastTenth_ = 0;
};

// What RunBatch returns. A crashed session has an entry in rows but no line in lines, so the two
// can differ in length.
struct Batch {
    std::vector<SessionRow> rows; // by session number
    // Ends with its newline, as each entry of lines does, so the CSV file is plain concatenation.
    // Empty if no session finished.
    std::string header;
    std::vector<std::string> lines; // CSV lines in session order
    double seconds = 0;             // wall time of the sessions
    long peakWorkerKiB = 0;         // the largest worker's peak resident memory
    unsigned jobs = 0;
};

// Parses one CSV line of ours back into a row (numbers and the quoted violation).
SessionRow ParseRow(const std::string& header, const std::string& line) {
    // Header and line must come without their newline; otherwise it would become part of the last
    // column's name and its figure would go by the wrong name.
    SessionRow row;
    std::vector<std::string> names;
    {
        std::stringstream h(header);
        for (std::string n; std::getline(h, n, ',');)
            names.push_back(n);
    }
    size_t pos = 0;
    for (size_t col = 0; col < names.size(); ++col) {
        std::string cell;
        // A quoted cell may hold commas, and a doubled quote inside it stands for one: "a ""b"",
        // c" in the file becomes a "b", c here.
        if (pos < line.size() && line[pos] == '"') {
            ++pos;
            while (pos < line.size()) {
                // Tested before the single quote; the other way round, the first half of a doubled
                // quote would end the cell.
                if (line[pos] == '"' && pos + 1 < line.size() && line[pos + 1] == '"') {
                    cell += '"';
                    pos += 2;
                } else if (line[pos] == '"') {
                    ++pos;
                    break;
                } else {
                    cell += line[pos++];
                }
            }
        } else {
            // A plain cell runs to the next comma or the end of the line. If the line has fewer
            // cells than the header, the missing ones read as empty, which strtod turns into 0.
            size_t comma = line.find(',', pos);
            cell = line.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
            pos = comma == std::string::npos ? line.size() : comma;
        }
        if (pos < line.size() && line[pos] == ',') ++pos;
        const std::string& name = names[col];
        // These columns have their own fields; any other column is taken as a figure under its
        // header name, in column order, so a new figure needs no change here.
        if (name == "session")
            row.index = std::strtoull(cell.c_str(), nullptr, 10);
        else if (name == "seed")
            row.seed = std::strtoull(cell.c_str(), nullptr, 10);
        else if (name == "violation")
            row.violation = cell;
        else
            row.figures.emplace_back(name, std::strtod(cell.c_str(), nullptr));
    }
    return row;
}

// Plays sessions first to first + sessions - 1 and gathers their rows. Returns once no worker has
// an open result pipe. The server belongs to this function and lives until it returns, so
// restarted workers use the same one.
eng::Result<Batch> RunBatch(const Scenario& scenario, const Options& o, const fs::path& out) {
    JJ_TRY_SET(std::unique_ptr<SimServer> server, SimServer::Start(scenario));
    const uint64_t total = o.sessions;
    // No more workers than sessions, but at least one: 8 jobs for 3 sessions start 3 workers, and
    // 0 sessions still start one.
    const unsigned jobs = static_cast<unsigned>(std::min<uint64_t>(o.jobs, std::max<uint64_t>(1, total)));
    std::map<uint64_t, std::string> lines;
    std::string header;
    std::vector<uint64_t> crashed;
    Progress progress(total, o.quiet);
    uint64_t next = 0, done = 0;
    std::vector<Worker> workers;
    // Hands the worker its next session, or closes its command pipe if none is left. Work goes out
    // one session at a time, so a long session holds up its own worker and not a share of the
    // batch fixed beforehand.
    auto give = [&](Worker& w) {
        if (next >= total) {
            if (w.toWorker >= 0) close(w.toWorker);
            w.toWorker = -1;
            return;
        }
        // next counts from 0 within the batch and first shifts it: with first 100 and 50 sessions
        // the numbers are 100 to 149.
        const uint64_t index = o.first + next++;
        w.running = index;
        const std::string line = std::to_string(index) + "\n";
        if (write(w.toWorker, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            w.running.reset();
    };
    const fs::path work = out / "work";
    for (unsigned k = 0; k < jobs; ++k) {
        // Each worker gets a data folder of its own, so sessions running side by side do not write
        // over each other's files.
        JJ_TRY_SET(Worker w, StartWorker(scenario, o, server->url(), work / ("worker-" + std::to_string(k))));
        workers.push_back(w);
        // Must get the element in the vector and not w, which is a copy: give changes running and
        // toWorker, and the loop below reads them from the vector.
        give(workers.back());
    }
    unsigned restarts = 0;
    long peakKiB = 0;
    const auto began = Clock::now();
    while (true) {
        // Built anew on each pass, because workers leave and replacements bring new descriptors.
        std::vector<pollfd> fds;
        for (Worker& w : workers)
            if (w.fromWorker >= 0) fds.push_back({w.fromWorker, POLLIN, 0});
        if (fds.empty()) break;
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            return eng::Error{std::string("poll: ") + std::strerror(errno)};
        for (Worker& w : workers) {
            if (w.fromWorker < 0) continue;
            char buf[65536];
            ssize_t n = read(w.fromWorker, buf, sizeof buf);
            if (n > 0) {
                // A read can end in the middle of a line or bring several, so bytes wait in
                // pending until their newline has come.
                w.pending.append(buf, static_cast<size_t>(n));
                for (size_t nl; (nl = w.pending.find('\n')) != std::string::npos;) {
                    const char kind = w.pending[0];
                    // Skips the kind letter and the space. For "R 7,x\n" the newline is at 5, so 4
                    // characters from position 2 give "7,x\n".
                    std::string line = w.pending.substr(2, nl - 1); // keeps the newline
                    w.pending.erase(0, nl + 1);
                    if (kind == 'M') {
                        peakKiB = std::max(peakKiB, std::strtol(line.c_str(), nullptr, 10));
                        continue;
                    }
                    // The header comes before each row; storing it again changes nothing as long
                    // as the workers send the same columns.
                    if (line.starts_with("session,")) {
                        header = line;
                        continue;
                    }
                    // The session number is the first column, and strtoull stops at the comma
                    // after it.
                    const uint64_t index = std::strtoull(line.c_str(), nullptr, 10);
                    // The map keeps the lines in order of session number, whatever order the
                    // workers finish in.
                    lines[index] = line;
                    ++done;
                    progress.Update(done);
                    give(w);
                }
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // The worker is gone: a session that was running when it went is a crash.
            close(w.fromWorker);
            w.fromWorker = -1;
            if (w.toWorker >= 0) close(w.toWorker);
            w.toWorker = -1;
            int status = 0;
            // Collects the exit status, which tells a signal from an ordinary exit, and keeps the
            // process from staying behind as a zombie.
            waitpid(w.pid, &status, 0);
            // A worker that ended normally still has its last session in running, but that
            // session's line is in the map. Only a session without a line counts as crashed.
            if (w.running && !lines.contains(*w.running)) {
                crashed.push_back(*w.running);
                ++done;
                progress.Update(done);
                std::fprintf(stderr, "session %llu crashed the worker (%s)\n",
                             static_cast<unsigned long long>(*w.running),
                             WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "exit");
                w.running.reset();
                // A replacement starts only while sessions are waiting, and at most 100 times in a
                // batch, so a scenario that crashes each session cannot fork without end.
                if (next < total && restarts++ < 100) {
                    JJ_TRY_SET(Worker fresh, StartWorker(scenario, o, server->url(),
                                                         work / ("worker-r" + std::to_string(restarts))));
                    // Overwrites the dead worker in place. The vector does not grow, so the loop's
                    // references stay valid, and the fresh worker starts with an empty pending.
                    w = fresh;
                    give(w);
                }
            }
        }
    }
    std::error_code ec;
    fs::remove_all(work, ec);
    Batch batch;
    batch.header = header;
    batch.seconds = std::chrono::duration<double>(Clock::now() - began).count();
    batch.peakWorkerKiB = peakKiB;
    batch.jobs = jobs;
    // A crashed session sent no figures, so its row is made here with the number, the seed and a
    // violation. That violation makes SaveReplays write a replay for it and sets the exit code to
    // 1.
    for (uint64_t index : crashed) {
        SessionRow row;
        row.index = index;
        row.seed = SessionSeed(o.seed, index);
        row.violation = "the session crashed its process";
        batch.rows.push_back(row);
    }
    for (auto& [index, line] : lines) {
        batch.lines.push_back(line);
        // Both texts lose their newline for ParseRow. The header cannot be empty here, since a
        // worker sends it ahead of each row.
        batch.rows.push_back(ParseRow(header.substr(0, header.size() - 1), line.substr(0, line.size() - 1)));
    }
    // Crashed rows were put first; sorting brings them back to their place by session number.
    std::sort(batch.rows.begin(), batch.rows.end(),
              [](const SessionRow& a, const SessionRow& b) { return a.index < b.index; });
    return batch;
}

// Records what decides the batch's results: scenario, seed and range of sessions. The number of
// jobs is left out, as it is not meant to change any session.
nlohmann::json Meta(const Scenario& scenario, const Options& o) {
    return {{"version", JJ_VERSION},
            {"seed", o.seed},
            {"first", o.first},
            {"sessions", o.sessions},
            {"scenario", scenario.source}};
}

// Saves each violating session as a replay file; answers how many there were.
int SaveReplays(const Scenario& scenario, const Options& o, const Batch& batch, const fs::path& out) {
    int violations = 0;
    for (const SessionRow& row : batch.rows) {
        if (row.violation.empty()) continue;
        ++violations;
        // Made inside the loop, so a batch without violations leaves no empty replays folder.
        fs::create_directories(out / "replays");
        const fs::path file = out / "replays" / ("session-" + std::to_string(row.index) + ".json");
        // The seed is the batch's and not the row's own: Replay passes it to RunSession with the
        // session number, just as WorkerLoop does. The violation and version are notes for the
        // reader; Replay does not use them.
        nlohmann::json replay{{"scenario", scenario.source},
                              {"seed", o.seed},
                              {"session", row.index},
                              {"violation", row.violation},
                              {"version", JJ_VERSION}};
        (void)WriteFile(file, replay.dump(2) + "\n");
        std::fprintf(stderr, "violation in session %llu: %s\n  replay: joltjar simulate --replay %s\n",
                     static_cast<unsigned long long>(row.index), row.violation.c_str(), file.c_str());
    }
    return violations;
}

// Runs one scenario and writes its files to out. The value is the number of violations; an error
// means that the batch could not run or one of the three main files could not be written.
eng::Result<int> RunAndWrite(const Scenario& scenario, const Options& o, const fs::path& out) {
    fs::create_directories(out);
    JJ_TRY_SET(Batch batch, RunBatch(scenario, o, out));
    std::string csv = batch.header;
    for (const std::string& line : batch.lines)
        csv += line;
    JJ_TRY(WriteFile(out / "sessions.csv", csv));
    JJ_TRY(WriteFile(out / "meta.json", Meta(scenario, o).dump(2) + "\n"));
    nlohmann::json summary = SummaryJson(batch.rows);
    JJ_TRY(WriteFile(out / "summary.json", summary.dump(2) + "\n"));
    const int violations = SaveReplays(scenario, o, batch, out);
    if (!o.quiet) {
        const auto& fig = summary["figures"];
        // Skips a figure the summary does not have, so a scenario without some ad format prints
        // fewer lines.
        auto show = [&](const char* name, const char* label, double scale) {
            if (!fig.contains(name)) return;
            std::printf("%-40s %12.3f  (95%%: %.3f .. %.3f)\n", label,
                        fig[name]["mean"].get<double>() * scale, fig[name]["low"].get<double>() * scale,
                        fig[name]["high"].get<double>() * scale);
        };
        std::printf("%llu sessions of \"%s\", seed %llu: %s\n", static_cast<unsigned long long>(o.sessions),
                    scenario.name.c_str(), static_cast<unsigned long long>(o.seed), out.c_str());
        // Amounts are kept in millionths of a currency unit; 1e-6 turns 2500000 into 2.5.
        show("revenue_per_session_micros", "revenue per session (currency units)", 1e-6);
        show("revenue_per_game_hour_micros", "revenue per game hour (currency units)", 1e-6);
        show("runs_per_session", "runs per session", 1);
        show("game_minutes_per_session", "game minutes per session", 1);
        show("interstitial_impressions_per_game_hour", "interstitial impressions per game hour", 1);
        show("rewarded_impressions_per_game_hour", "rewarded impressions per game hour", 1);
        std::printf("violations: %d\n", violations);
        std::printf("wall time %.1f s, %.1f sessions/s on %u workers, peak memory per worker %.1f MiB\n",
                    batch.seconds,
                    batch.seconds > 0 ? static_cast<double>(batch.rows.size()) / batch.seconds : 0,
                    batch.jobs, static_cast<double>(batch.peakWorkerKiB) / 1024.0);
    }
    return violations;
}

// The summary of rows written elsewhere (a cluster's merged rows), by the same code as a local batch's.
int Summarise(const Options& o) {
    const fs::path dir = *o.summarise;
    std::ifstream in(dir / "sessions.csv", std::ios::binary);
    std::string header, line;
    // The leading column name is the test for our own CSV; without a known header ParseRow would
    // take the cells for the wrong figures.
    if (!in || !std::getline(in, header) || !header.starts_with("session,")) {
        std::fprintf(stderr, "joltjar simulate: %s has no sessions.csv of ours\n", dir.c_str());
        return 2;
    }
    std::vector<SessionRow> rows;
    while (std::getline(in, line))
        if (!line.empty()) rows.push_back(ParseRow(header, line));
    if (eng::Result<void> written = WriteFile(dir / "summary.json", SummaryJson(rows).dump(2) + "\n");
        !written) {
        std::fprintf(stderr, "joltjar simulate: %s\n", written.error().message.c_str());
        return 2;
    }
    return 0;
}

// Plays one saved session in this process, with no worker in between, so a crash ends the program
// itself and can be caught in a debugger.
int Replay(const Options& o) {
    std::ifstream in(*o.replay, std::ios::binary);
    // The last argument turns exceptions off: broken JSON, or a file that did not open, gives a
    // discarded value, which the next test refuses.
    nlohmann::json replay = nlohmann::json::parse(in, nullptr, false);
    if (replay.is_discarded() || !replay.is_object() || !replay.contains("scenario") ||
        !replay.contains("session")) {
        std::fprintf(stderr, "joltjar simulate: %s is not a replay file\n", o.replay->c_str());
        return 2;
    }
    eng::Result<Scenario> scenario = ParseScenario(replay["scenario"]);
    if (!scenario) {
        std::fprintf(stderr, "joltjar simulate: %s: %s\n", o.replay->c_str(),
                     scenario.error().message.c_str());
        return 2;
    }
    eng::Result<std::unique_ptr<SimServer>> server = SimServer::Start(*scenario);
    if (!server) {
        std::fprintf(stderr, "joltjar simulate: %s\n", server.error().message.c_str());
        return 2;
    }
    // The process number in the name keeps two replays running at once out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("joltjar-replay-" + std::to_string(getpid()));
    SessionSetup setup{(*server)->url(), dir, o.verbose, o.window};
    // A file without a seed is played with 1, the same default as --seed.
    SessionRow row =
        RunSession(*scenario, replay.value("seed", uint64_t{1}), replay["session"].get<uint64_t>(), setup);
    std::error_code ec;
    fs::remove_all(dir, ec);
    std::fputs(CsvHeader(row).c_str(), stdout);
    std::fputs(CsvLine(row).c_str(), stdout);
    if (!row.violation.empty()) {
        std::fprintf(stderr, "violation again: %s\n", row.violation.c_str());
        return 1;
    }
    std::printf("the session held every rule this time\n");
    return 0;
}

} // namespace

// Kept by hand beside ParseArgs: a flag or default changed there must be changed in this text too.
const char* SimulateUsage() {
    return "usage: joltjar simulate --scenario FILE [--sessions N] [--jobs J] [--seed S] [--out DIR]\n"
           "       joltjar simulate --compare A.json B.json [--sessions N] [--jobs J] [--seed S] [--out "
           "DIR]\n"
           "       joltjar simulate --replay FILE [--verbose] [--window]\n"
           "       joltjar simulate --summarise DIR\n"
           "\n"
           "  Plays N whole sessions of the app headless (loading, consent, menu, runs, results, second\n"
           "  chance, coins panel, the publisher's pieces) against the scenario's ad network, network and\n"
           "  publisher's server (publisher-server from beside this program, started for the batch), each\n"
           "  by a bot player drawn from the scenario's population. Session K of seed S is the same session\n"
           "  byte for byte whatever J and whichever machine runs it. docs/simulator.md has the scenario.\n"
           "\n"
           "  --scenario FILE  the scenario (JSON); a bad one is refused with the field's path\n"
           "  --sessions N     how many sessions (default 100)\n"
           "  --jobs J         worker processes (default: one per core)\n"
           "  --seed S         the batch's seed (default 1)\n"
           "  --first K        number the sessions from K (a slice of a larger batch; default 0)\n"
           "  --out DIR        sessions.csv (a row per session), summary.json (mean, spread, 95% interval\n"
           "                   per figure), meta.json (scenario, seed, version), replays/ (default sim-out)\n"
           "  --compare A B    both scenarios on the same seeds (paired): each figure's change with its\n"
           "                   95% interval, printed and written to DIR/compare.json (A in DIR/a, B in "
           "DIR/b)\n"
           "  --replay FILE    plays a session saved for a violation again and prints its row; with\n"
           "                   --window it plays in a window at the display's pace, to watch\n"
           "  --summarise DIR  writes DIR/summary.json from DIR/sessions.csv (rows merged from elsewhere)\n"
           "  --verbose        the app's log on stderr\n"
           "  --quiet          no progress and no summary on the terminal\n"
           "\n"
           "  Exit code: 0 every session held every rule, 1 a violation (each saved in DIR/replays and\n"
           "  named on stderr), 2 bad arguments or a bad scenario.\n";
}

// Modes are tried in the order replay, summarise, batch, comparison. The first two return before a
// scenario file is loaded, since a replay carries its scenario and a summary needs none.
int SimulateMain(const std::vector<std::string>& args) {
    eng::Result<Options> parsed = ParseArgs(args);
    if (!parsed) {
        if (!parsed.error().message.empty()) {
            std::fprintf(stderr, "joltjar simulate: %s\n", parsed.error().message.c_str());
            std::fputs(SimulateUsage(), stderr);
            return 2;
        }
        std::fputs(SimulateUsage(), stdout);
        return 0;
    }
    const Options& o = *parsed;
    if (o.replay) return Replay(o);
    if (o.summarise) return Summarise(o);
    eng::Result<Scenario> a = LoadScenario(o.scenario);
    if (!a) {
        std::fprintf(stderr, "joltjar simulate: %s\n", a.error().message.c_str());
        return 2;
    }
    if (!o.compareB) {
        eng::Result<int> violations = RunAndWrite(*a, o, o.out);
        if (!violations) {
            std::fprintf(stderr, "joltjar simulate: %s\n", violations.error().message.c_str());
            return 2;
        }
        return *violations > 0 ? 1 : 0;
    }
    eng::Result<Scenario> b = LoadScenario(*o.compareB);
    if (!b) {
        std::fprintf(stderr, "joltjar simulate: %s\n", b.error().message.c_str());
        return 2;
    }
    Options quiet = o;
    quiet.quiet = true;
    int violations = 0;
    std::vector<SessionRow> rows[2];
    // Both sides use the same seed and range, so session K of A and session K of B start from the
    // same seed and can be compared as a pair. They run one after the other, each with its own
    // server and folder.
    for (int side = 0; side < 2; ++side) {
        const Scenario& s = side == 0 ? *a : *b;
        const fs::path dir = fs::path(o.out) / (side == 0 ? "a" : "b");
        if (!o.quiet) std::fprintf(stderr, "%s: %s\n", side == 0 ? "A" : "B", s.name.c_str());
        Options each = o;
        each.quiet = true;
        fs::create_directories(dir);
        eng::Result<Batch> batch = RunBatch(s, o, dir);
        if (!batch) {
            std::fprintf(stderr, "joltjar simulate: %s\n", batch.error().message.c_str());
            return 2;
        }
        std::string csv = batch->header;
        for (const std::string& line : batch->lines)
            csv += line;
        (void)WriteFile(dir / "sessions.csv", csv);
        (void)WriteFile(dir / "meta.json", Meta(s, o).dump(2) + "\n");
        (void)WriteFile(dir / "summary.json", SummaryJson(batch->rows).dump(2) + "\n");
        violations += SaveReplays(s, o, *batch, dir);
        rows[side] = std::move(batch->rows);
    }
    // Compare gets A first, so a positive change means that B has more. RunBatch has sorted both
    // lists by session number.
    const std::vector<FigureChange> changes = Compare(rows[0], rows[1]);
    nlohmann::json result{{"a", a->name},
                          {"b", b->name},
                          {"sessions", o.sessions},
                          {"seed", o.seed},
                          {"figures", CompareJson(changes)},
                          {"violations", violations}};
    (void)WriteFile(fs::path(o.out) / "compare.json", result.dump(2) + "\n");
    std::printf("%s -> %s, %llu paired sessions:\n%s", a->name.c_str(), b->name.c_str(),
                static_cast<unsigned long long>(o.sessions), CompareText(changes).c_str());
    return violations > 0 ? 1 : 0;
}

} // namespace app::sim
