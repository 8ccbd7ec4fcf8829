// SPDX-License-Identifier: MIT
// publisher-server: the publisher's web service, image host and cloud stand-in for development and tests.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "server/CommandLine.h"
#include "server/PublisherServer.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto line = jjserver::ParseCommandLine(args, std::getenv("JJ_ADMIN_TOKEN"));
    if (!line) {
        std::fprintf(stderr, "publisher-server: %s\n%s", line.error().message.c_str(), jjserver::UsageText());
        return 2;
    }
    if (line->help) {
        std::fputs(jjserver::UsageText(), stdout);
        return 0;
    }

    // Blocked before any thread starts, so every server thread inherits the mask and only sigwait below
    // sees the stop signals; a write to a closed socket reports an error instead of killing the process.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigset_t blocked = stopSignals;
    sigaddset(&blocked, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);

    jjserver::PublisherServer server(line->options);
    if (auto started = server.Start(); !started) {
        std::fprintf(stderr, "publisher-server: %s\n", started.error().message.c_str());
        return 1;
    }
    if (line->options.adminToken.empty())
        std::fprintf(stderr, "publisher-server: admin endpoints disabled\n");
    if (!jjserver::IsLoopbackHost(line->options.host))
        std::fprintf(stderr,
                     "publisher-server: warning: listening on %s, reachable from other machines over plain "
                     "HTTP; the admin token travels in the clear unless TLS is terminated in front of this "
                     "server (see server/README.md)\n",
                     line->options.host.c_str());
    std::printf("listening on %s\n", server.BaseUrl().c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    std::fprintf(stderr, "publisher-server: stopping\n");
    server.Stop();
    return 0;
}
