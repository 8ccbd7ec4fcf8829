// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>

#include "server/DemoSeed.h"

namespace jjserver {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080; // 0 picks a free port
    std::string dbPath = ":memory:";
    std::string imagesDir;  // empty: pictures only from the database
    std::string adminToken; // empty: admin endpoints answer 403
    bool seedDemo = false;
    std::string demoPackage = DefaultDemoPackage;
    bool logRequests = true; // one "METHOD PATH STATUS" line per request on stderr; never headers or bodies
};

// The publisher's web service, image host and cloud stand-in in one HTTP server. Start opens the database,
// seeds it when asked, binds, and serves on a background thread pool until Stop (or destruction).
class PublisherServer {
  public:
    explicit PublisherServer(ServerOptions options);
    ~PublisherServer();
    PublisherServer(const PublisherServer&) = delete;
    PublisherServer& operator=(const PublisherServer&) = delete;

    // False with a reason when the database cannot be opened or seeded or the address cannot be bound.
    bool Start(std::string& error);
    // Stops accepting, lets running requests finish and joins the serving thread. Safe to call twice.
    void Stop();

    bool Running() const;
    const std::string& Host() const { return options.host; }
    // The bound port (the chosen one when the options asked for 0); 0 before Start.
    int Port() const { return port; }
    // "http://HOST:PORT", with an IPv6 host in brackets.
    std::string BaseUrl() const;

  private:
    struct Impl;
    ServerOptions options;
    int port = 0;
    std::unique_ptr<Impl> impl;
};

} // namespace jjserver
