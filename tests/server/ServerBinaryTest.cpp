// SPDX-License-Identifier: MIT
// The publisher-server program itself, as the dev run starts it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/AppConfig.h"
#include "server/CommandLine.h"
#include "server/ServerFixture.h"
#include "support/TempDir.h"

// Runs the built server as a separate process and talks to it as a user would: arguments and
// environment in, the first stdout line, HTTP requests, then SIGTERM and the exit status.
// ChildServer owns the process and the pipe from its stdout; the order is Start, ReadLine,
// Terminate. ReadLine doubles as the wait for readiness, since the line carries the port to
// connect to. The last two cases call the command line parser directly, without a process.
extern char** environ;

namespace {

// A child publisher-server; killed on destruction if the test did not stop it.
class ChildServer {
public:
    ~ChildServer() {
        // The check matters: kill with pid -1 would signal every process the user may signal.
        // Waiting afterwards keeps the killed child from staying a zombie.
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (out >= 0) ::close(out);
    }

    // Call it once per object, because a second call would overwrite the pid and pipe of the first
    // child. On failure it returns false and sets error.
    bool Start(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
               std::string& error) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return error = "pipe failed", false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // These actions run in the child in the order added: stdout becomes the pipe's write end,
        // then the read end, which belongs to the parent, is closed.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        if (!stderrFile.empty())
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> argStore = {JJ_SERVER_BINARY};
        argStore.insert(argStore.end(), args.begin(), args.end());
        // argv points into the strings of argStore, so argStore must be complete before this and
        // must not change until the spawn. envStore and envp follow the same rule.
        std::vector<char*> argv;
        for (auto& a : argStore)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envStore;
        // A token set in the developer's shell is left out, so the child sees JJ_ADMIN_TOKEN only
        // when extraEnv gives it.
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind("JJ_ADMIN_TOKEN=", 0) != 0) envStore.emplace_back(*e);
        envStore.insert(envStore.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> envp;
        for (auto& e : envStore)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        int rc = posix_spawn(&pid, JJ_SERVER_BINARY, &actions, nullptr, argv.data(), envp.data());
        // The parent also closes its copy of the write end. While that was open, the pipe would
        // not report end of file when the child exits, and ReadLine would wait out its full ten
        // seconds.
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        // Stored before the result is checked, so the destructor closes the read end after a
        // failed spawn too.
        out = pipeFds[0];
        if (rc != 0) {
            // The pid is unspecified after a failed spawn; resetting it keeps the destructor from
            // killing an unrelated process.
            pid = -1;
            return error = "cannot start " JJ_SERVER_BINARY, false;
        }
        return true;
    }

    // The first stdout line, waiting at most ten seconds.
    std::string ReadLine() {
        std::string line;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{out, POLLIN, 0};
            // Short waits of 100 ms let the loop look at the deadline again even if the child
            // stays silent.
            if (::poll(&p, 1, 100) <= 0) continue;
            char c;
            // Reading one byte at a time leaves everything after the newline in the pipe. End of
            // file or an error ends the loop, and whatever came so far is returned, possibly an
            // empty string.
            if (::read(out, &c, 1) != 1) break;
            if (c == '\n') return line;
            line.push_back(c);
        }
        return line;
    }

    // Sends SIGTERM and returns the exit status, or -1 if it had not exited after ten seconds.
    int Terminate() {
        ::kill(pid, SIGTERM);
        // 1000 tries with 10 ms between them make the ten seconds.
        for (int i = 0; i < 1000; ++i) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                // The child has been reaped and its number may be reused, so the destructor must
                // not signal it.
                pid = -1;
                // Death by a signal maps to 128 plus its number, as shells do. A server that did
                // not handle SIGTERM would give 128 + 15 = 143 and not the 0 of an orderly stop.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    // When set before Start, the child's stderr goes to this file.
    std::string stderrFile;

private:
    pid_t pid = -1;
    int out = -1;
};

TEST(ServerBinary, StartsOnAFreePortServesTheSeededAppAndStopsCleanlyOnSigterm) {
    ChildServer child;
    std::string error;
    ASSERT_TRUE(child.Start({"--port", "0", "--seed-demo", "--demo-package", "com.smoke.app", "--quiet"},
                            {"JJ_ADMIN_TOKEN=env-token-1"}, error))
        << error;
    // This also waits until the server listens; connecting earlier could be refused.
    std::string line = child.ReadLine();
    const std::string prefix = "listening on http://127.0.0.1:";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    // Port 0 let the system choose, so the real number has to come from the line. stoi stops at
    // the first character that is not a digit.
    int port = std::stoi(line.substr(prefix.size()));
    ASSERT_GT(port, 0);

    httplib::Client client("127.0.0.1", port);
    auto settings =
        client.Post("/vexo/mobile/db/getgamesettings.php",
                    httplib::Params{{"tablename", "basicsettings"}, {"packageName", "com.smoke.app"}});
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->status, 200);
    EXPECT_NE(settings->body.find("\"packageName\":\"com.smoke.app\""), std::string::npos) << settings->body;

    // The admin token from the environment is in force.
    auto admin = client.Put("/admin/settings", {{"Authorization", "Bearer env-token-1"}},
                            R"({"packageName":"com.b"})", "application/json");
    ASSERT_TRUE(admin);
    EXPECT_EQ(admin->status, 200);
    auto wrong = client.Put("/admin/settings", {{"Authorization", "Bearer env-token-2"}},
                            R"({"packageName":"com.b"})", "application/json");
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 403);

    EXPECT_EQ(child.Terminate(), 0);
}

TEST(ServerBinary, ListeningBeyondLoopbackWarnsThatTheAdminTokenTravelsInTheClear) {
    testsupport::TempDir tmp{"server-stderr"};
    const std::filesystem::path log = tmp.path() / "stderr.txt";
    for (const char* host : {"0.0.0.0", "127.0.0.1"}) {
        ChildServer child;
        // Both rounds use the same file. Start opens it with O_TRUNC, so the warning from the
        // first host cannot be found again in the second round.
        child.stderrFile = log.string();
        std::string error;
        ASSERT_TRUE(child.Start({"--host", host, "--port", "0", "--quiet"}, {"JJ_ADMIN_TOKEN=t"}, error))
            << error;
        EXPECT_EQ(child.ReadLine().rfind(std::string("listening on http://") + host + ":", 0), 0u);
        EXPECT_EQ(child.Terminate(), 0);
        // Read after Terminate, when the child has exited and can write no more to it.
        std::ifstream in(log);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bool warned =
            text.find("admin token travels in the clear unless TLS is terminated") != std::string::npos;
        EXPECT_EQ(warned, std::string(host) == "0.0.0.0") << host << ": " << text;
    }
}

TEST(ServerBinary, ABadArgumentExitsWithUsage) {
    ChildServer child;
    std::string error;
    // Start succeeds here because the program does launch; it then rejects the port itself, as
    // 99999 is above 65535.
    ASSERT_TRUE(child.Start({"--port", "99999"}, {}, error)) << error;
    // With no line to return, ReadLine ends when the child's exit closes stdout. That wait keeps
    // the SIGTERM below from arriving before the program has chosen its own exit status 2.
    EXPECT_EQ(child.ReadLine(), ""); // nothing on stdout: no "listening on" line
    EXPECT_EQ(child.Terminate(), 2);
}

TEST(ServerCommandLine, ReadsEveryOptionAndTheFlagTokenBeatsTheEnvironment) {
    // The second argument is the value of the token variable. Both sources are given here, so
    // "flag" in the result shows which one wins.
    auto line = jjserver::ParseCommandLine({"--host", "::1", "--port", "0", "--db", "x.db", "--images",
                                            "pics", "--admin-token", "flag", "--seed-demo", "--demo-package",
                                            "com.p", "--quiet"},
                                           "env");
    ASSERT_TRUE(testsupport::Succeeded(line));
    EXPECT_EQ(line->options.host, "::1");
    EXPECT_EQ(line->options.port, 0);
    EXPECT_EQ(line->options.dbPath, "x.db");
    EXPECT_EQ(line->options.imagesDir, "pics");
    EXPECT_EQ(line->options.adminToken, "flag");
    EXPECT_TRUE(line->options.seedDemo);
    EXPECT_EQ(line->options.demoPackage, "com.p");
    EXPECT_FALSE(line->options.logRequests);

    // A null second argument stands for a variable that is not set, which leaves the token empty.
    auto defaults = jjserver::ParseCommandLine({}, nullptr);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->options.host, "127.0.0.1");
    // The app's installation default looks for the server there, so both started with defaults meet.
    const std::string appUrl = app::DefaultConfig()["remoteConfigUrl"].get<std::string>();
    EXPECT_EQ(appUrl, "http://127.0.0.1:" + std::to_string(defaults->options.port));
    EXPECT_TRUE(defaults->options.adminToken.empty());
    EXPECT_EQ(jjserver::ParseCommandLine({}, "env")->options.adminToken, "env");
}

TEST(ServerCommandLine, RefusesBadArguments) {
    // The list covers options without their value, an empty token and an unknown option. For
    // ports, 65536 is one past the largest, and "80x" shows that the whole text must be a number,
    // not just its start.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"--port"},
                                                                                      {"--port", "http"},
                                                                                      {"--port", "-1"},
                                                                                      {"--port", "65536"},
                                                                                      {"--port", "80x"},
                                                                                      {"--db"},
                                                                                      {"--admin-token", ""},
                                                                                      {"--verbose"},
                                                                                      {"--host"}}) {
        EXPECT_FALSE(testsupport::ErrorOf(jjserver::ParseCommandLine(args, nullptr)).empty()) << args[0];
    }
}

} // namespace
