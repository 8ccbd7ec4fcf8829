// SPDX-License-Identifier: MIT
#pragma once
#include <httplib.h>

#include <chrono>
#include <thread>

#include "platform/net/HttpClient.h"

namespace jjtest {

// A cpp-httplib server on 127.0.0.1 with a free port, serving on its own thread for one test.
class LoopbackServer {
public:
    httplib::Server http;

    // "Connection: close" on every answer: a kept-alive connection would hold Stop() for the server's
    // keep-alive timeout (5 s) while the client never asks again.
    LoopbackServer() { http.set_keep_alive_max_count(1); }
    ~LoopbackServer() { Stop(); }

    // Call after registering the routes.
    void Start() {
        port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        if (!thread.joinable()) return;
        http.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

private:
    int port = 0;
    std::thread thread;
};

// Polls until `done` holds or ten seconds pass (a real socket is being waited on); true when it held.
template <typename Done> bool PollUntil(eng::HttpClient& client, Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace jjtest
