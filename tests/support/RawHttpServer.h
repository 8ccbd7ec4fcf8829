// SPDX-License-Identifier: MIT
#pragma once
// A hostile server on loopback: whatever the request, it answers with the bytes it was given, exactly as
// they are (a status line that is not UTF-8, a broken chunked body, a nested answer), then closes the
// connection. Serves on its own thread; used by tests and by the HTTP fuzz target.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class RawHttpServer {
public:
    RawHttpServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(listener_, 16);
        thread_ = std::thread([this] { Serve(); });
    }
    ~RawHttpServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    void Answer(std::string bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        answer_ = std::move(bytes);
    }
    // Connections accepted so far: a client that sends nothing never adds one.
    int Connections() const { return connections_; }
    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            ++connections_;
            ReadRequest(fd);
            std::string bytes;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                bytes = answer_;
            }
            for (size_t sent = 0; sent < bytes.size();) {
                ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::shutdown(fd, SHUT_WR);
            Drain(fd); // until the client closes, so it never sees a reset
            ::close(fd);
        }
    }
    // Reads the request's head and as much body as its Content-Length says (bounded by a short wait).
    static void ReadRequest(int fd) {
        std::string got;
        char buffer[4096];
        size_t wanted = std::string::npos;
        while (got.size() < wanted) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0) return;
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            got.append(buffer, static_cast<size_t>(n));
            if (wanted != std::string::npos) continue;
            size_t end = got.find("\r\n\r\n");
            if (end == std::string::npos) continue;
            size_t length = 0;
            if (size_t at = got.find("Content-Length:"); at != std::string::npos && at < end)
                length = std::strtoul(got.c_str() + at + 15, nullptr, 10);
            wanted = end + 4 + length;
        }
    }
    static void Drain(int fd) {
        char buffer[4096];
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0) return;
            if (::recv(fd, buffer, sizeof buffer, 0) <= 0) return;
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::mutex mutex_;
    std::string answer_;
    std::thread thread_;
};

} // namespace testsupport
