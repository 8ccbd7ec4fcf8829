// SPDX-License-Identifier: MIT
#pragma once
// The app's service addresses default to a port on loopback where a developer's publisher-server may well
// be answering. Runs that bring no server of their own aim every such address at a ClosedPort instead: a
// socket bound to a loopback port and never listened on, so connections there are refused at once, and no
// other program can take the port while the socket is held.

#include "TempDir.h" // beside this header, for the bench and fuzz programs that include it too
#include "app/AppConfig.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

// Every installation setting whose default names a service on loopback, aimed at `base`
// ("http://127.0.0.1:PORT") in place of the default port, the path after it kept.
inline nlohmann::json ServiceSettingsAt(const std::string& base) {
    static const std::string kLoopback = "http://127.0.0.1:";
    nlohmann::json out = nlohmann::json::object();
    const nlohmann::json defaults = app::DefaultConfig();
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        if (!it->is_string()) continue;
        const std::string value = it->get<std::string>();
        if (!value.starts_with(kLoopback)) continue;
        const size_t path = value.find_first_not_of("0123456789", kLoopback.size());
        out[it.key()] = base + (path == std::string::npos ? "" : value.substr(path));
    }
    return out;
}

// Settings written as a configuration file (--config) named `name` in `folder`; its path.
inline std::filesystem::path WriteConfigFile(const std::filesystem::path& folder,
                                             const nlohmann::json& settings,
                                             const std::string& name = "services.json") {
    const std::filesystem::path file = folder / name;
    std::ofstream(file) << settings.dump(2) << '\n';
    return file;
}

class ClosedPort {
public:
    ClosedPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            const std::string why = std::strerror(errno);
            if (fd_ >= 0) ::close(fd_);
            throw std::runtime_error("could not hold a loopback port: " + why);
        }
        port_ = ntohs(addr.sin_port);
    }
    ~ClosedPort() { ::close(fd_); }
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    int port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

    nlohmann::json ServiceSettings() const { return ServiceSettingsAt(BaseUrl()); }

private:
    int fd_ = -1;
    int port_ = 0;
};

// One port held for the whole test program.
inline const ClosedPort& ProcessClosedPort() {
    static const ClosedPort port;
    return port;
}

// The installation defaults with every service aimed at the program's closed port, for worlds built
// without the app.
inline nlohmann::json DefaultsWithClosedServices() {
    nlohmann::json settings = app::DefaultConfig();
    settings.update(ProcessClosedPort().ServiceSettings());
    return settings;
}

// Arguments for joltjar with every service aimed at the program's closed port (through a configuration
// file written once).
inline std::vector<std::string> WithClosedServices(std::vector<std::string> args) {
    static const TempDir folder{"services"};
    static const std::filesystem::path file =
        WriteConfigFile(folder.path(), ProcessClosedPort().ServiceSettings());
    args.push_back("--config");
    args.push_back(file.string());
    return args;
}

} // namespace testsupport
