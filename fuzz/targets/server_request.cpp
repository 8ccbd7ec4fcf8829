// SPDX-License-Identifier: MIT
// The publisher server's request side end to end: the input is sent as the raw bytes of a connection
// (head, framing, body, perhaps several requests) to a server on loopback with the demo data. Whatever
// arrives, every answer is a well-formed HTTP/1.1 status line, none is a 500, and the server keeps
// serving.
#include "fuzz/FuzzTarget.h"
#include "server/PublisherServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace {

jjserver::PublisherServer& Server() {
    static std::unique_ptr<jjserver::PublisherServer> server = [] {
        jjserver::ServerOptions options;
        options.port = 0;
        options.threads = 2;
        options.seedDemo = true;
        options.adminToken = "fuzz-admin-token";
        options.logRequests = false;
        options.signInPerMinute = 0;
        options.newPlayersPerMinute = 0;
        auto started = std::make_unique<jjserver::PublisherServer>(options);
        FUZZ_CHECK(started->Start().ok(), "the server starts");
        return started;
    }();
    return *server;
}

// Everything the server answers to `bytes` sent on one connection that is then half-closed.
std::string Exchange(const std::string& bytes) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(Server().Port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    FUZZ_CHECK(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0, "the server accepts");
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break; // the server may refuse and close before reading it all
        sent += static_cast<size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
    std::string answer;
    char buffer[16384];
    ssize_t n;
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
        answer.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    return answer;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)Server();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string answer = Exchange(std::string(FuzzText(data, size)));
    // The first answer (a body may quote anything, so the later ones are not told apart here).
    if (!answer.empty()) {
        FUZZ_CHECK(answer.size() >= 12, "a whole status line");
        FUZZ_CHECK(answer.rfind("HTTP/1.1 ", 0) == 0 || answer.rfind("HTTP/1.0 ", 0) == 0,
                   "an HTTP/1.x answer");
        FUZZ_CHECK(answer.compare(9, 3, "500") != 0, "no internal error");
    }
    std::string health = Exchange("GET /health HTTP/1.1\r\nHost: x\r\n\r\n");
    FUZZ_CHECK(health.rfind("HTTP/1.1 200", 0) == 0, "the server still serves");
    return 0;
}
