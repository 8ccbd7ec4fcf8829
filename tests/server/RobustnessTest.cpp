// SPDX-License-Identifier: MIT
// Garbage in any shape gets a 4xx answer and leaves the server serving.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>

#include "server/ServerFixture.h"

namespace {

using jjtest::ServerTest;

// Sends malformed input to an in-process server and then checks that it still answers. The first
// case goes through the HTTP client with arbitrary bodies on valid routes, the second writes raw
// bytes to a socket below the HTTP layer, and the third exceeds the body size limit. The first two
// end with a GET of /health, because a crashed or stuck server may show up just on the next
// request.
class ServerRobustness : public ServerTest {};

TEST_P(ServerRobustness, RandomBodiesOnEveryRouteNeverCauseA5xx) {
    // The fixed seed repeats the same bodies on each run, so the round number in a failure message
    // is enough to reproduce it.
    std::mt19937 random(1234);
    const std::vector<std::pair<std::string, std::string>> routes = {
        {"POST", "/vexo/mobile/db/getgamesettings.php"},
        {"POST", "/vexo/mobile/db/getmoregames.php"},
        {"POST", "/cloud/auth/anonymous"},
        {"POST", "/cloud/remote-config"},
        {"PUT", "/admin/settings"},
        {"PUT", "/admin/moregames"},
        {"PUT", "/admin/remote-config"},
        {"PUT", "/admin/images/icons/com.a.jpg"},
    };
    const std::vector<std::string> contentTypes = {"application/json", "application/x-www-form-urlencoded",
                                                   "multipart/form-data; boundary=xyz", "text/plain"};
    for (int round = 0; round < 40; ++round) {
        // The length runs from 0 to 299, so an empty body is possible too.
        std::string body(random() % 300, '\0');
        for (char& c : body)
            c = static_cast<char>(random() % 256);
        if (round % 4 == 1) body = "{\"packageName\":" + body; // truncated JSON
        if (round % 4 == 2) body = "tablename=basicsettings&packageName=%" + body;
        for (const auto& [method, path] : routes) {
            // The type changes with the round and not with the route: 40 rounds over four types
            // send each type ten times to every route.
            const std::string& type = contentTypes[static_cast<size_t>(round) % contentTypes.size()];
            auto res = method == "PUT" ? client->Put(path.c_str(), Admin(), body, type.c_str())
                                       : client->Post(path.c_str(), Admin(), body, type.c_str());
            // A missing response means the connection failed, and reading its status would
            // dereference nothing, so the test stops here.
            ASSERT_TRUE(res) << path;
            EXPECT_LT(res->status, 500) << path << " round " << round;
        }
    }
    auto health = client->Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

TEST_P(ServerRobustness, BytesThatAreNotHttpAtAllLeaveTheServerServing) {
    // The explicit length 5 keeps the trailing zero byte, which the plain constructor would take
    // as the end of the string.
    for (const std::string& junk : {std::string("\x16\x03\x01\x02\x00", 5), std::string("GET\r\n\r\n"),
                                    std::string(20000, 'A') + "\r\n\r\n",
                                    std::string("POST / HTTP/1.1\r\nContent-Length: -5\r\n\r\n")}) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(server->Port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        // MSG_NOSIGNAL turns a write to an already closed connection into an error return instead
        // of a SIGPIPE that would kill the test program.
        ASSERT_GT(::send(fd, junk.data(), junk.size(), MSG_NOSIGNAL), 0);
        ::shutdown(fd, SHUT_WR);
        char buffer[512];
        timeval timeout{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        // Reads until the server closes, an error occurs or five seconds pass without data, so the
        // server has had its chance to handle the junk before the next connection.
        while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
        }
        ::close(fd);
    }
    auto health = client->Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

TEST_P(ServerRobustness, AnOversizedBodyIsRefusedNotBuffered) {
    // 17 MiB is 17,825,792 bytes. The request carries the admin token, so the refusal comes from
    // the size and not from missing authorization.
    std::string huge(17u * 1024u * 1024u, 'x');
    auto res = client->Put("/admin/images/icons/com.a.jpg", Admin(), huge, "image/jpeg");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413);
}

// The HTTP layer is the same whatever the store; SQLite is enough here.
INSTANTIATE_TEST_SUITE_P(Store, ServerRobustness, ::testing::Values(jjtest::Store::Sqlite),
                         jjtest::StoreName);

} // namespace
