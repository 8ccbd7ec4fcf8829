// SPDX-License-Identifier: MIT
// The attacks a public endpoint gets, each in a bounded loop on loopback: refused, with bounded memory,
// and no other client starved.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "server/DemoPictures.h"
#include "server/ServerFixture.h"

namespace {

using jjtest::ServerTest;
using Clock = std::chrono::steady_clock;

// These tests send oversized, slow or malformed HTTP requests to a server on loopback and check
// the status it answers, whether it ends the connection and, where much data is involved, how far
// resident memory grew. RawClient writes the exact bytes of a request, and its ReadUntilClosed
// drains the answer and records whether the peer hung up. The fixture's own client plays the
// ordinary user who must still get an answer. A memory check has a fixed order: build the input,
// reset the peak, take a reading, run the requests, then compare the new peak with that reading.
constexpr const char* Settings = "/vexo/mobile/db/getgamesettings.php";

// A raw loopback connection for requests no well-behaved client would send.
class RawClient {
public:
    // `from` is the loopback address to connect from (any of 127.0.0.0/8 is this machine).
    explicit RawClient(int port, const char* from = nullptr) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (from) {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            ::inet_pton(AF_INET, from, &local.sin_addr);
            ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
        }
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~RawClient() {
        if (fd >= 0) ::close(fd);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Send(const std::string& bytes) {
        size_t sent = 0;
        // One send may take only part of the bytes, so the loop goes on from where the last one
        // stopped. MSG_NOSIGNAL turns a write to a closed connection into an error return; without
        // it SIGPIPE would end the whole test process.
        while (sent < bytes.size()) {
            ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    // Everything the server sends until it closes, or until `wait` has passed.
    std::string ReadUntilClosed(std::chrono::milliseconds wait) {
        std::string out;
        // The deadline is fixed once, so a peer that trickles bytes cannot stretch the wait.
        auto deadline = Clock::now() + wait;
        while (Clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // The remaining time is cut to whole milliseconds, so 0.4 ms becomes 0, and it can
            // even be negative if the deadline has just passed. A negative timeout makes poll wait
            // forever, hence the minimum of 1.
            if (::poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 1))) <= 0) continue;
            char buffer[4096];
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            // Zero is an orderly close and a negative value an error such as a reset; both count
            // as closed by the server. Running out of time leaves the flag false, which is how a
            // test tells a cut connection from one still open.
            if (n <= 0) {
                closedByServer = true;
                break;
            }
            out.append(buffer, static_cast<size_t>(n));
        }
        return out;
    }

    // Whether the server has closed the connection (without reading or waiting).
    bool ClosedNow() {
        char byte;
        ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }

    int fd = -1;
    bool connected = false;
    bool closedByServer = false;
};

// The process's peak resident memory since the last ResetPeakMemory, in MiB.
long PeakMemoryMiB() {
    // The kernel reports the figure in kB after the six characters of "VmHWM:". For a value of
    // 204800 kB, stol skips the blanks, stops at the unit, and the division gives 200.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) / 1024;
    // Reached when the status has no such line, so -1 means that no measurement was possible.
    return -1;
}
void ResetPeakMemory() {
    // Writing 5 to this Linux file lowers the recorded peak to the present resident size. Without
    // it an earlier, higher peak would hide what the following requests use.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Far below what the attacks cost before (gigabytes), far above what the server needs with its limits,
// sanitizer bookkeeping included.
constexpr long MemoryBoundMiB = 200;

int StatusOf(const std::string& answer) {
    // The three digits stand at positions 9 to 11, right after "HTTP/1.1 ", so at least twelve
    // characters are needed. An empty or foreign answer gives 0, which equals no status a test
    // expects.
    if (answer.rfind("HTTP/1.1 ", 0) != 0 || answer.size() < 12) return 0;
    return std::stoi(answer.substr(9, 3));
}

// gzip members can be concatenated; 1 MiB of zeros compresses to about 1 KiB, so about 1 MiB of
// members inflates to `inflated` bytes.
std::string GzipBomb(size_t inflated) {
    const size_t chunk = 1u << 20;
    std::string zeros(chunk, '\0');
    z_stream z{};
    // Adding 16 to the window size of 15 makes zlib write a gzip header and trailer instead of its
    // own format, to match the Content-Encoding the test declares.
    deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    // deflateBound gives room for the worst case, so a single deflate call with Z_FINISH can
    // complete the member.
    std::string member(deflateBound(&z, chunk), '\0');
    z.next_in = reinterpret_cast<Bytef*>(zeros.data());
    z.avail_in = static_cast<uInt>(chunk);
    z.next_out = reinterpret_cast<Bytef*>(member.data());
    z.avail_out = static_cast<uInt>(member.size());
    deflate(&z, Z_FINISH);
    member.resize(z.total_out);
    deflateEnd(&z);
    std::string bomb;
    // For 1 GiB this appends 1024 copies of the one compressed member. The division rounds down,
    // so a size that is not a multiple of 1 MiB loses its remainder.
    for (size_t i = 0; i < inflated / chunk; ++i)
        bomb += member;
    return bomb;
}

class ServerAttacks : public ServerTest {};

TEST_P(ServerAttacks, AGzipBombIsRefusedWithoutInflatingIt) {
    std::string bomb = GzipBomb(1u << 30);
    // Guards the premise of the test: 1 GiB of content must travel as less than 2 MiB, or the body
    // would be large in its own right.
    ASSERT_LT(bomb.size(), 2u << 20);
    ResetPeakMemory();
    // The compressed input is already in memory at this point and so belongs to the baseline. The
    // reading is for this process, and the server runs inside it.
    long before = PeakMemoryMiB();
    std::vector<std::unique_ptr<RawClient>> attackers;
    for (const char* path : {"/cloud/remote-config", "/cloud/auth/anonymous", Settings}) {
        auto attacker = std::make_unique<RawClient>(server->Port());
        ASSERT_TRUE(attacker->connected);
        // Only the heads go out in this loop. With three requests open before the first body
        // follows, memory used per request would add up in the peak.
        ASSERT_TRUE(attacker->Send(std::string("POST ") + path +
                                   " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                                   "Content-Encoding: gzip\r\nContent-Length: " +
                                   std::to_string(bomb.size()) + "\r\n\r\n"));
        attackers.push_back(std::move(attacker));
    }
    // Three at once: every body sent in full, every one refused.
    for (auto& attacker : attackers)
        ASSERT_TRUE(attacker->Send(bomb));
    for (auto& attacker : attackers) {
        std::string answer = attacker->ReadUntilClosed(std::chrono::seconds(10));
        EXPECT_EQ(StatusOf(answer), 415) << answer.substr(0, 200);
        // The answer also has to name the form that would be accepted, not just refuse the
        // encoding.
        EXPECT_NE(answer.find("uncompressed"), std::string::npos);
    }
    EXPECT_LT(PeakMemoryMiB() - before, MemoryBoundMiB);
    EXPECT_EQ(client->Get("/health")->status, 200);
}

TEST_P(ServerAttacks, AHugeChunkedBodyGets413AfterTheLimitWithBoundedMemory) {
    // Two routes take the same endless body: a public form post, and an image upload with a valid
    // admin token, so that the second is stopped by the size limit and not by the authorization
    // check.
    for (const std::string& head :
         {std::string("POST ") + Settings +
              " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n",
          std::string("PUT /admin/images/icons/com.a.jpg HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer ") +
              jjtest::TestAdminToken + "\r\n"}) {
        ResetPeakMemory();
        long before = PeakMemoryMiB();
        RawClient attacker(server->Port());
        ASSERT_TRUE(attacker.connected);
        ASSERT_TRUE(attacker.Send(head + "Transfer-Encoding: chunked\r\n\r\n"));
        ::fcntl(attacker.fd, F_SETFL, O_NONBLOCK);
        // One chunk is 65545 bytes on the wire: the size 10000 in hexadecimal with its line end,
        // 65536 bytes of data, and a closing line end.
        const std::string chunk = "10000\r\n" + std::string(0x10000, 'a') + "\r\n";
        // 268435456 divided by 65536 gives 4096 chunks. The terminating zero chunk is never sent,
        // so the server cannot mistake the body for a complete one.
        const size_t chunks = (256u << 20) / 0x10000; // 256 MiB in all
        size_t sent = 0, offset = 0, chunksSent = 0;
        std::string answer;
        auto deadline = Clock::now() + std::chrono::seconds(30);
        while (chunksSent < chunks && answer.empty() && Clock::now() < deadline) {
            pollfd p{attacker.fd, POLLIN | POLLOUT, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            // Reading comes before writing because the server may answer in the middle of the
            // upload. Sending on after it has closed can provoke a reset that throws away the
            // unread answer.
            if (p.revents & POLLIN) {
                char buffer[4096];
                ssize_t n = ::recv(attacker.fd, buffer, sizeof buffer, 0);
                // One read is taken as the answer. If the connection closed without a byte, the
                // answer stays empty and the 413 check fails with status 0.
                if (n > 0) answer.assign(buffer, static_cast<size_t>(n));
                break;
            }
            if (p.revents & (POLLERR | POLLHUP)) break;
            ssize_t n = ::send(attacker.fd, chunk.data() + offset, chunk.size() - offset, MSG_NOSIGNAL);
            // The socket is non-blocking, so a full send buffer ends up here and goes back to
            // poll. Other errors take the same way, and the deadline bounds the repeats.
            if (n < 0) continue;
            sent += static_cast<size_t>(n);
            offset += static_cast<size_t>(n);
            // A partial send resumes inside the chunk: if 40000 of the 65545 bytes were taken, the
            // next call sends the remaining 25545. Starting over would break the chunk framing and
            // earn a different error.
            if (offset == chunk.size()) offset = 0, ++chunksSent;
        }
        EXPECT_EQ(StatusOf(answer), 413) << answer.substr(0, 200);
        // The count includes bytes that only reached socket buffers, so the bound leaves room
        // above the server's own limit while staying at a quarter of the 256 MiB on offer.
        EXPECT_LT(sent, 64u << 20) << "the server kept reading past its limit";
        EXPECT_LT(PeakMemoryMiB() - before, MemoryBoundMiB);
    }
    EXPECT_EQ(client->Get("/health")->status, 200);
}

TEST_P(ServerAttacks, ThousandsOfRangesGetOneWholeAnswer) {
    // A real picture (uploads are decoded) padded past its end to a mebibyte.
    std::string picture = jjserver::MakeDemoJpeg(64, 64, "big");
    picture.resize(1u << 20, 'p');
    auto put = client->Put("/admin/images/bigadlandscape/com.big.jpg", Admin(), picture, "image/jpeg");
    ASSERT_TRUE(put);
    ASSERT_EQ(put->status, 200);
    std::string ranges = "bytes=0-";
    for (int i = 1; i < 2000; ++i)
        ranges += ",0-";
    ResetPeakMemory();
    long before = PeakMemoryMiB();
    auto res = client->Get("/mobilegames/datagames/imgads/bigadlandscape/com.big.jpg", {{"Range", ranges}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body.size(), picture.size());
    EXPECT_EQ(res->body, picture);
    EXPECT_FALSE(res->has_header("Content-Range"));
    EXPECT_LT(PeakMemoryMiB() - before, MemoryBoundMiB);
}

// Short limits so the test sees them act within its bounded wait.
class ServerSlowClients : public ServerTest {
protected:
    jjserver::ServerOptions FirstOptions() override {
        auto options = Options();
        options.limits.headerTimeout = std::chrono::milliseconds(1500);
        options.limits.readTimeout = std::chrono::milliseconds(1500);
        return options;
    }
};

TEST_P(ServerSlowClients, TwoHundredSlowClientsStarveNobodyAndAreCutOffAtTheHeaderLimit) {
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 200; ++i) {
        auto attacker = std::make_unique<RawClient>(server->Port());
        ASSERT_TRUE(attacker->connected);
        ASSERT_TRUE(attacker->Send("GET /health HTTP/1.1\r\nHost: x\r\n"));
        slow.push_back(std::move(attacker));
    }
    // One more header line each: dripping does not extend the time a head may take.
    for (auto& attacker : slow)
        ASSERT_TRUE(attacker->Send("X-Drip: 1\r\n"));

    auto started = Clock::now();
    httplib::Client fresh("127.0.0.1", server->Port());
    fresh.set_read_timeout(1, 0);
    auto health = fresh.Get("/health");
    auto took = Clock::now() - started;
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_LT(took, std::chrono::seconds(1));

    int cutOff = 0;
    for (auto& attacker : slow) {
        std::string answer = attacker->ReadUntilClosed(std::chrono::seconds(5));
        if (attacker->closedByServer) ++cutOff;
        EXPECT_EQ(StatusOf(answer), 408) << answer.substr(0, 100); // answered before the close
    }
    EXPECT_EQ(cutOff, 200);
}

TEST_P(ServerSlowClients, ABodyThatStopsComingGets408) {
    RawClient attacker(server->Port());
    ASSERT_TRUE(attacker.Send(std::string("POST ") + Settings +
                              " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                              "Content-Length: 100\r\n\r\ntablename="));
    std::string answer = attacker.ReadUntilClosed(std::chrono::seconds(5));
    EXPECT_EQ(StatusOf(answer), 408) << answer.substr(0, 100);
    EXPECT_TRUE(attacker.closedByServer);
}

// Small connection limits, so that one client can reach them in a test.
class ServerConnectionLimits : public ServerTest {
protected:
    jjserver::ServerOptions FirstOptions() override {
        auto options = Options();
        options.limits.maxConnections = 300;
        options.limits.maxConnectionsPerClient = 100;
        options.limits.busyConnections = 150;
        options.limits.idleTimeoutWhenBusy = std::chrono::milliseconds(300);
        return options;
    }
};

TEST_P(ServerConnectionLimits, OneClientHoldingIdleConnectionsLocksNobodyElseOut) {
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 120; ++i) {
        held.push_back(std::make_unique<RawClient>(server->Port(), "127.0.0.1"));
        ASSERT_TRUE(held.back()->connected);
    }
    // Past its cap the client's connections are closed at once; the others stay open.
    int refused = 0;
    for (auto deadline = Clock::now() + std::chrono::seconds(5); refused < 20 && Clock::now() < deadline;) {
        refused = static_cast<int>(std::count_if(
            held.begin(), held.end(), [](const auto& connection) { return connection->ClosedNow(); }));
        if (refused < 20) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(refused, 20);
    RawClient other(server->Port(), "127.0.0.2");
    ASSERT_TRUE(other.Send("GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
    EXPECT_EQ(StatusOf(other.ReadUntilClosed(std::chrono::seconds(3))), 200);
}

TEST_P(ServerConnectionLimits, IdleKeepAliveConnectionsAreClosedSoonWhileTheServerIsBusy) {
    // 200 idle connections from two clients: past the busy mark, far below the head timeout of 10 s.
    std::vector<std::unique_ptr<RawClient>> idle;
    for (const char* from : {"127.0.0.3", "127.0.0.4"})
        for (int i = 0; i < 100; ++i) {
            idle.push_back(std::make_unique<RawClient>(server->Port(), from));
            ASSERT_TRUE(idle.back()->connected);
        }
    // Closed until the server is no longer busy: at least the 50 past the mark, within a few idle spans.
    auto deadline = Clock::now() + std::chrono::seconds(3);
    int closed = 0;
    for (auto& connection : idle) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        connection->ReadUntilClosed(std::max(left, std::chrono::milliseconds(1)));
        closed += connection->closedByServer;
    }
    EXPECT_GE(closed, 50);
    RawClient asking(server->Port(), "127.0.0.6");
    ASSERT_TRUE(asking.Send("GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
    EXPECT_EQ(StatusOf(asking.ReadUntilClosed(std::chrono::seconds(3))), 200);
    // Once it is no longer busy, an idle connection keeps its full time.
    idle.clear();
    RawClient quiet(server->Port(), "127.0.0.5");
    quiet.ReadUntilClosed(std::chrono::seconds(1));
    EXPECT_FALSE(quiet.closedByServer);
}

TEST_P(ServerAttacks, ADeeplyNestedJsonBodyIsRefusedBeforeItIsParsed) {
    std::string nested(16u << 20, '[');
    for (const std::string& head :
         {std::string("POST /cloud/auth/anonymous HTTP/1.1\r\nHost: x\r\n"),
          std::string("PUT /admin/settings HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer ") +
              jjtest::TestAdminToken + "\r\n"}) {
        ResetPeakMemory();
        long before = PeakMemoryMiB();
        RawClient attacker(server->Port());
        ASSERT_TRUE(attacker.Send(head + "Content-Type: application/json\r\nContent-Length: " +
                                  std::to_string(nested.size()) + "\r\nConnection: close\r\n\r\n"));
        ASSERT_TRUE(attacker.Send(nested));
        std::string answer = attacker.ReadUntilClosed(std::chrono::seconds(10));
        EXPECT_EQ(StatusOf(answer), 400) << answer.substr(0, 200);
        EXPECT_NE(answer.find("nests deeper"), std::string::npos);
        // The body itself and its copies; nothing per level.
        EXPECT_LT(PeakMemoryMiB() - before, 64) << head;
    }
    EXPECT_EQ(client->Get("/health")->status, 200);
}

TEST_P(ServerAttacks, OversizedOrTooManyHeadersAre431) {
    // With Host this makes 201 headers in only about 2 KiB, so it is their number that is tested.
    // The second request has few headers but one value of 32 KiB, which tests the size.
    std::string many = "GET /health HTTP/1.1\r\nHost: x\r\n";
    for (int i = 0; i < 200; ++i)
        many += "X-H" + std::to_string(i) + ": v\r\n";
    for (const std::string& request : {many + "\r\n", "GET /health HTTP/1.1\r\nHost: x\r\nX-Big: " +
                                                          std::string(32 * 1024, 'b') + "\r\n\r\n"}) {
        RawClient attacker(server->Port());
        ASSERT_TRUE(attacker.Send(request));
        std::string answer = attacker.ReadUntilClosed(std::chrono::seconds(5));
        EXPECT_EQ(StatusOf(answer), 431) << answer.substr(0, 100);
        EXPECT_TRUE(attacker.closedByServer);
    }
}

TEST_P(ServerAttacks, AmbiguousBodyFramingIsRefused) {
    // The shapes that let a request hide inside another behind a proxy.
    struct Case {
        const char* headers;
        int status;
    };
    for (const Case& c : std::vector<Case>{{"Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", 400},
                                           {"Content-Length: 1\r\nContent-Length: 2\r\n", 400},
                                           {"Transfer-Encoding: gzip, chunked\r\n", 501},
                                           {"Transfer-Encoding: chunked, chunked\r\n", 501}}) {
        RawClient attacker(server->Port());
        // The five bytes "0\r\n\r\n" end the body whether it is read as Content-Length 5 or as
        // chunked, so a lenient server would go on to answer the GET behind them.
        ASSERT_TRUE(attacker.Send(std::string("POST /cloud/auth/anonymous HTTP/1.1\r\nHost: x\r\n") +
                                  c.headers + "\r\n0\r\n\r\nGET /health HTTP/1.1\r\nHost: x\r\n\r\n"));
        std::string answer = attacker.ReadUntilClosed(std::chrono::seconds(3));
        EXPECT_EQ(StatusOf(answer), c.status) << c.headers;
        EXPECT_EQ(answer.find("HTTP/1.1 200"), std::string::npos) << c.headers; // nothing smuggled through
        // Once the framing is in doubt, nobody can tell where the next request begins, so the
        // connection must end instead of being reused.
        EXPECT_TRUE(attacker.closedByServer) << c.headers;
    }
}

TEST_P(ServerAttacks, AnAdminBodyIsNotReadWithoutTheToken) {
    // 8 MiB declared, none sent: the 403 comes at once, without waiting for the body.
    RawClient attacker(server->Port());
    ASSERT_TRUE(attacker.Send(
        "PUT /admin/images/icons/com.a.jpg HTTP/1.1\r\nHost: x\r\nContent-Length: 8388608\r\n\r\n"));
    // A server that waited for the declared body would let these three seconds pass in silence,
    // and the status would come out as 0.
    std::string answer = attacker.ReadUntilClosed(std::chrono::seconds(3));
    EXPECT_EQ(StatusOf(answer), 403) << answer.substr(0, 100);
}

TEST_P(ServerAttacks, AClientThatAsksToContinueGetsTheGoAheadBeforeSendingItsBody) {
    RawClient uploader(server->Port());
    std::string body = "tablename=gamesdata";
    ASSERT_TRUE(
        uploader.Send("POST /vexo/mobile/db/getmoregames.php HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\n"
                      "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                      std::to_string(body.size()) + "\r\n\r\n"));
    char buffer[256];
    pollfd p{uploader.fd, POLLIN, 0};
    // Waiting for readability first keeps the recv below from blocking forever if no interim
    // answer comes.
    ASSERT_EQ(::poll(&p, 1, 3000), 1);
    ssize_t n = ::recv(uploader.fd, buffer, sizeof buffer, 0);
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)).rfind("HTTP/1.1 100 Continue\r\n\r\n", 0), 0u);
    // The next request follows the 19 body bytes in the same send. It is understood only if the
    // server consumed exactly the declared length. Its Connection: close lets the read below end
    // before the timeout.
    ASSERT_TRUE(uploader.Send(body + "GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
    std::string answers = uploader.ReadUntilClosed(std::chrono::seconds(3));
    EXPECT_EQ(StatusOf(answers), 200);
    // The first answer has status 200, so these words are body text, not a status line. The health
    // reply after it proves that the connection stayed in step.
    EXPECT_NE(answers.find("Not Found"), std::string::npos);
    EXPECT_NE(answers.find("{\"ok\":true}"), std::string::npos);
}

// The HTTP layer is the same whatever the store; SQLite is enough here.
INSTANTIATE_TEST_SUITE_P(Store, ServerAttacks, ::testing::Values(jjtest::Store::Sqlite), jjtest::StoreName);
INSTANTIATE_TEST_SUITE_P(Store, ServerSlowClients, ::testing::Values(jjtest::Store::Sqlite),
                         jjtest::StoreName);
INSTANTIATE_TEST_SUITE_P(Store, ServerConnectionLimits, ::testing::Values(jjtest::Store::Sqlite),
                         jjtest::StoreName);

} // namespace
