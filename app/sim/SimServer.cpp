// SPDX-License-Identifier: MIT
#include "app/sim/SimServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace app::sim {
namespace {

std::filesystem::path ServerProgram() {
    std::error_code ec;
    // The link names the running executable, so the server is looked for beside it whatever the
    // working directory is.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return self.parent_path() / "publisher-server";
}

std::string RandomToken() {
    std::random_device device; // the kernel's: the token guards the admin routes of this run's server
    static const char* hex = "0123456789abcdef";
    std::string out;
    // Each digit takes the low four bits of one draw, so 32 digits hold 128 bits.
    for (int i = 0; i < 32; ++i)
        out += hex[device() & 15u];
    return out;
}

// One request to the server on loopback, answered with its status code; an error when none came back.
eng::Result<int> Send(int port, const std::string& method, const std::string& path, const std::string& token,
                      const std::string& body) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return eng::Error{std::string("socket: ") + std::strerror(errno)};
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return eng::Error{std::string("cannot reach the simulation's server: ") + std::strerror(errno)};
    }
    // "Connection: close" asks the server to close after answering, which is what ends the read
    // loop below; the answer's length is never parsed.
    std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                          "Authorization: Bearer " + token + "\r\nContent-Type: application/json\r\n" +
                          "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    // write may accept only part of the request, so the loop goes on from the first unsent byte.
    for (size_t sent = 0; sent < request.size();) {
        ssize_t n = write(fd, request.data() + sent, request.size() - sent);
        if (n <= 0) {
            close(fd);
            return eng::Error{"the simulation's server closed the connection"};
        }
        sent += static_cast<size_t>(n);
    }
    std::string answer;
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
        answer.append(buf, static_cast<size_t>(n));
    close(fd);
    int status = 0;
    // "HTTP/1.1 200" is 12 characters, the shortest answer that holds a full status code; %*s
    // skips the version.
    if (answer.size() < 12 || std::sscanf(answer.c_str(), "HTTP/%*s %d", &status) != 1)
        return eng::Error{"the simulation's server sent no answer to " + method + " " + path};
    // Only 200 counts as success, so even a 204 becomes an error. What follows the blank line is
    // added to the message, to show the server's own reason.
    if (status != 200) {
        const size_t bodyAt = answer.find("\r\n\r\n");
        return eng::Error{method + " " + path + " answered " + std::to_string(status) + ": " +
                          (bodyAt == std::string::npos ? "" : answer.substr(bodyAt + 4))};
    }
    return status;
}

} // namespace

eng::Result<std::unique_ptr<SimServer>> SimServer::Start(const Scenario& scenario) {
    const std::filesystem::path program = ServerProgram();
    if (!std::filesystem::exists(program))
        return eng::Error{"simulate needs publisher-server beside this program (" + program.string() +
                          "); build it: cmake --build build --target publisher-server"};
    // Made before the fork so that both sides hold it: the child passes it on in its environment,
    // the parent sends it with each request.
    const std::string token = RandomToken();
    int out[2];
    // Both ends close themselves at exec. The copy that dup2 puts on the child's standard output
    // does not inherit the flag, so it alone stays open in the server.
    if (pipe2(out, O_CLOEXEC) != 0) return eng::Error{std::string("pipe: ") + std::strerror(errno)};
    pid_t pid = fork();
    if (pid < 0) return eng::Error{std::string("fork: ") + std::strerror(errno)};
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, STDERR_FILENO);
        setenv("JJ_ADMIN_TOKEN", token.c_str(), 1); // never on the command line, where ps shows it
        // Every session signs in from this one address, thousands a minute: the per-address and the global
        // sign-in budgets, made for the open internet, would refuse them.
        execl(program.c_str(), program.c_str(), "--port", "0", "--db", ":memory:", "--seed-demo", "--quiet",
              "--sign-in-per-minute", "0", "--new-players-per-minute", "0", "--threads", "2",
              static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent, which exit would run and flush a second time.
        _exit(127);
    }
    // The parent must drop its write end, or the read below would never see the end of the pipe if
    // the child died early.
    close(out[1]);
    // From here the child belongs to this object, so each error return below also stops it through
    // the destructor.
    std::unique_ptr<SimServer> server(new SimServer());
    server->pid_ = pid;
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    // Ends at the first newline, at the end of the pipe, or when 10 s pass with nothing to read.
    // The wait starts anew after each piece, so it is not a limit on the whole start.
    while (line.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
        char c[256];
        ssize_t n = read(out[0], c, sizeof c);
        if (n <= 0) break;
        line.append(c, static_cast<size_t>(n));
    }
    close(out[0]);
    const std::string prefix = "listening on ";
    if (!line.starts_with(prefix)) return eng::Error{"the simulation's server did not start"};
    // The address is the rest of the line after the prefix, and the port is what follows its last
    // colon: a line ending in ":40123" gives 40123. It has to be read back because the server was
    // started with port 0.
    server->url_ = line.substr(prefix.size(), line.find('\n') - prefix.size());
    const int port = std::stoi(server->url_.substr(server->url_.rfind(':') + 1));

    // The tables go in before the server is handed out, so a caller never sees it half set up; the
    // first refused one fails the whole start.
    if (!scenario.settingsRow.is_null()) {
        if (eng::Result<int> put = Send(port, "PUT", "/admin/settings", token, scenario.settingsRow.dump());
            !put)
            return eng::Error{"settingsRow: " + put.error().message};
    }
    if (!scenario.gamesTable.is_null()) {
        if (eng::Result<int> put = Send(port, "PUT", "/admin/moregames", token, scenario.gamesTable.dump());
            !put)
            return eng::Error{"gamesTable: " + put.error().message};
    }
    if (!scenario.remoteSwitches.empty()) {
        nlohmann::json body{{"packageId", "*"}, {"settings", scenario.remoteSwitches}};
        if (eng::Result<int> put = Send(port, "PUT", "/admin/remote-config", token, body.dump()); !put)
            return eng::Error{"remoteSwitches: " + put.error().message};
    }
    return server;
}

SimServer::~SimServer() {
    // The guard matters because kill with 0 or a negative pid signals whole groups of processes.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Collects the child so that no zombie is left, and blocks until the server has exited.
        waitpid(pid_, &status, 0);
    }
}

} // namespace app::sim
