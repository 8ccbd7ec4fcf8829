// SPDX-License-Identifier: MIT
#include "platform/net/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"
#include "platform/net/LoopbackServer.h"
#include "platform/net/Reachability.h"

namespace {

using jjtest::LoopbackServer;
using jjtest::PollUntil;

// What the loopback server saw of the last request; written on its thread, read after the request is done.
struct SeenRequest {
    // Guards the fields below; Record writes them on a server thread while the test thread may be
    // reading.
    std::mutex lock;
    std::string body, contentType, authorization, custom;
    // The decoded query or form fields. httplib keeps them in a multimap, so they are looked up by
    // name and the order they were sent in has to be checked on the raw body.
    httplib::Params params;
    // Counts just the routes that call Record, /echo and /form. A test can therefore use the other
    // routes without changing it.
    int requests = 0;
};

class HttpClientTest : public ::testing::Test {
protected:
    // Registers the routes before the server starts, so no request can meet a half-filled route
    // table. Tests pick a route for its behaviour: plain answers, chosen statuses, a redirect, or
    // answers that are held back until the test releases them.
    void SetUp() override {
        auto& http = server.http;
        http.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        http.Get("/binary", [](const httplib::Request&, httplib::Response& res) {
            // The length is given because the body holds zero bytes; built from the bare literal,
            // the string would end before the first one.
            res.set_content(std::string("\x00\x01\xFF\x00z", 5), "application/octet-stream");
        });
        http.Get("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.set_content("echo " + req.get_param_value("n"), "text/plain");
        });
        http.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nothing here", "text/plain");
        });
        http.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 503;
            res.set_content("try later", "text/plain");
        });
        http.Get("/status", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.get_param_value("code"));
            res.set_content("status body", "text/plain");
        });
        http.Get("/moved",
                 [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        http.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock guard(slowLock);
            // The predicate covers a release that came before the wait as well as spurious
            // wake-ups. The five seconds bound the wait, so a test that never releases cannot hold
            // the worker for good.
            slowRelease.wait_for(guard, std::chrono::seconds(5), [this] { return released; });
            res.set_content("late", "text/plain");
        });
        http.Get("/after5ms", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.set_content("in time", "text/plain");
        });
        // 1000 bytes announced: 400 at once, the rest once released.
        http.Get("/half", [this](const httplib::Request&, httplib::Response& res) {
            // httplib calls the provider again until the announced length is written, passing the
            // offset reached so far. The first call has offset 0 and writes 400 bytes; the second
            // has offset 400, waits for the release and writes the other 600.
            res.set_content_provider(
                1000, "application/octet-stream", [this](size_t offset, size_t, httplib::DataSink& sink) {
                    if (offset > 0) {
                        std::unique_lock guard(slowLock);
                        slowRelease.wait_for(guard, std::chrono::seconds(5), [this] { return released; });
                    }
                    const std::string part(offset == 0 ? 400 : 600, 'b');
                    sink.write(part.data(), part.size());
                    return true;
                });
        });
        http.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.set_content("ok", "text/plain");
        });
        server.Start();
    }
    // Goes from the client to the held handlers to the server. Without the release, handlers still
    // waiting in /slow or /half would run on for up to five seconds while the server is being
    // stopped.
    void TearDown() override {
        // The client's kept-alive connections would hold the server's workers until their idle time-out.
        clientOwner.reset();
        {
            // The flag changes under the lock, so a handler that has just tested it and is about
            // to sleep cannot miss the notification.
            std::lock_guard guard(slowLock);
            released = true;
        }
        slowRelease.notify_all();
        server.Stop();
    }
    // Keeps the last request's details and adds to the count, so after several requests only the
    // number covers them all.
    void Record(const httplib::Request& req) {
        std::lock_guard guard(seen.lock);
        ++seen.requests;
        seen.body = req.body;
        seen.contentType = req.get_header_value("Content-Type");
        seen.authorization = req.get_header_value("Authorization");
        seen.custom = req.get_header_value("X-Custom");
        seen.params = req.params;
    }
    int SeenRequests() {
        std::lock_guard guard(seen.lock);
        return seen.requests;
    }

    LoopbackServer server;
    SeenRequest seen;
    std::mutex slowLock;
    std::condition_variable slowRelease;
    // Guarded by slowLock. Once set it stays set for the rest of the test, and later requests to
    // the held routes are answered without waiting.
    bool released = false;
    // Owned through a pointer so that TearDown can destroy the client before it stops the server.
    // The reference below is bound to it, must be declared after it, and dangles once TearDown has
    // reset it.
    std::unique_ptr<eng::HttpClient> clientOwner = std::make_unique<eng::HttpClient>();
    eng::HttpClient& client = *clientOwner;
};

// Starting a request completes nothing by itself: it counts as in flight and not done until a Poll
// delivers the answer.
TEST_F(HttpClientTest, GetDeliversStatusTextAndBytesOnlyThroughPoll) {
    auto request = client.Get(server.Url("/hello"));
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(client.InFlight(), 1u);
    ASSERT_TRUE(PollUntil(client, [&] { return request->IsDone(); }));
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Text(), "hello world");
    EXPECT_EQ(std::string(request->Bytes().begin(), request->Bytes().end()), "hello world");
    EXPECT_FALSE(request->IsNetworkError());
    EXPECT_FALSE(request->IsHttpError());
    EXPECT_TRUE(request->Error().empty());
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpClientTest, APollThatMayWaitWaitsOnTheSocketsUntilTheAnswersAreInOrTheMomentHasCome) {
    const auto far = std::chrono::steady_clock::now() + std::chrono::hours(1);
    // Nothing under way: nothing to wait for, the poll returns at once.
    client.Poll(far);
    auto late = client.Get(server.Url("/after5ms"));
    // The limit of one hour is never reached in practice. If the poll waited for the moment
    // instead of the exchange, the test would hang here.
    client.Poll(far); // one poll: it returns as soon as the last exchange under way has finished
    ASSERT_TRUE(late->IsDone());
    EXPECT_EQ(late->Text(), "in time");
    EXPECT_EQ(client.InFlight(), 0u);

    // An answer that does not come within the moment given is left under way.
    auto held = client.Get(server.Url("/slow"));
    // The route holds its answer for up to five seconds, far beyond these 30 ms, so the poll has
    // to give up first and leave the request as it was.
    client.Poll(std::chrono::steady_clock::now() + std::chrono::milliseconds(30));
    EXPECT_FALSE(held->IsDone());
    EXPECT_EQ(client.InFlight(), 1u);
}

// Runs real requests against a clock that moves only when the test sets it. An answer is delivered
// once it has arrived and its due time has come, so both cases are needed: arrived but not due,
// and due but not yet arrived.
TEST_F(HttpClientTest, AScriptedLatencyAnswersAtItsDueTimeNeitherSoonerNorLater) {
    double now = 0; // the scripted clock, seconds
    // Takes two functions: the clock, and the delay in seconds for a URL. The clock reads 0 when
    // the requests start, so here the delays are also the due times.
    client.SetScriptedLatency(
        {[&] { return now; },
         [](const std::string& url) {
             return url.ends_with("/hello") ? 0.5 : url.ends_with("/after5ms") ? 0.0 : 0.2;
         }});
    auto slowToCome = client.Get(server.Url("/after5ms")); // due at once: the poll waits for it
    auto early = client.Get(server.Url("/hello"));         // in long before it is due at 0.5 s
    auto second = client.Get(server.Url("/echo?n=1"));     // due at 0.2 s
    std::vector<std::string> order;
    early->OnDone([&](eng::HttpRequest& r) { order.push_back(r.Text()); });
    second->OnDone([&](eng::HttpRequest& r) { order.push_back(r.Text()); });
    // This Poll is given no moment to wait until, yet it blocks for the answer that is already
    // due. The server takes 5 ms over it, and a poll that only looked would return too early.
    client.Poll();
    ASSERT_TRUE(slowToCome->IsDone()) << "an answer that is due is waited for";
    EXPECT_EQ(slowToCome->Text(), "in time");
    // Let the real answers arrive; the clock still says 0.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    client.Poll();
    EXPECT_FALSE(early->IsDone());
    EXPECT_FALSE(second->IsDone());
    EXPECT_EQ(client.InFlight(), 2u);
    // Exactly the due time, which counts as due. Only the request with the 0.2 s delay may finish
    // here.
    now = 0.2;
    client.Poll();
    EXPECT_TRUE(second->IsDone());
    EXPECT_FALSE(early->IsDone());
    now = 0.5;
    client.Poll();
    EXPECT_TRUE(early->IsDone());
    // The order is that of the due times, although the 0.5 s request was started first and had
    // long been answered.
    EXPECT_EQ((std::vector<std::string>{"echo 1", "hello world"}), order);
}

// The clock stays at 0 and the due time is 1 s, so the answer is never released by time. Losing
// the network must then fail the request even though its real answer is already in.
TEST_F(HttpClientTest, AScriptedAnswerHeldPastTheNetworkGoingAwayFailsLikeOneUnderWay) {
    double now = 0;
    eng::NetworkReachability reach = eng::NetworkReachability::ReachableViaLocalAreaNetwork;
    client.SetReachability([&] { return reach; });
    client.SetScriptedLatency({[&] { return now; }, [](const std::string&) { return 1.0; }});
    auto request = client.Get(server.Url("/hello"));
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    client.Poll(); // in, and held for its due time
    reach = eng::NetworkReachability::NotReachable;
    client.Poll();
    ASSERT_TRUE(request->IsDone());
    EXPECT_TRUE(request->IsNetworkError());
}

TEST_F(HttpClientTest, ADownloadReportsTheBytesReceivedOfTheAnnouncedLengthAsItComesIn) {
    auto request = client.Get(server.Url("/half"));
    // Before any header has arrived the length is unknown, reported as -1, and progress reads 0
    // instead of dividing by it.
    EXPECT_EQ(request->Progress(), 0.0f);
    EXPECT_EQ(request->BytesAnnounced(), -1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Short polls let the loop look at the byte count while the download is still open. The
    // deadline keeps a failure from looping for ever; the assertions after it then report it.
    while (request->BytesReceived() < 400 && std::chrono::steady_clock::now() < deadline)
        client.Poll(std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
    ASSERT_FALSE(request->IsDone());
    EXPECT_EQ(request->BytesReceived(), 400);
    EXPECT_EQ(request->BytesAnnounced(), 1000);
    // 400 of the 1000 announced bytes.
    EXPECT_FLOAT_EQ(request->Progress(), 0.4f);
    {
        std::lock_guard guard(slowLock);
        released = true;
    }
    slowRelease.notify_all();
    // Returns when the remaining 600 bytes are in; the ten seconds are just the upper bound.
    client.Poll(std::chrono::steady_clock::now() + std::chrono::seconds(10));
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Bytes().size(), 1000u);
    EXPECT_EQ(request->Progress(), 1.0f);
}

TEST_F(HttpClientTest, BinaryBodiesKeepEveryByte) {
    auto request = client.Get(server.Url("/binary"));
    ASSERT_TRUE(PollUntil(client, [&] { return request->IsDone(); }));
    EXPECT_EQ(request->Bytes(), (std::vector<uint8_t>{0x00, 0x01, 0xFF, 0x00, 'z'}));
    // The text is what the app may quote anywhere: the byte that is not UTF-8 became U+FFFD.
    EXPECT_EQ(request->Text(), std::string("\x00\x01\xEF\xBF\xBD\x00z", 7));
}

TEST_F(HttpClientTest, FormPostSendsEscapedFieldsInOrderAndTheServerDecodesThemBack) {
    // The values hold the characters that carry meaning in a form body, plus a two-byte UTF-8
    // letter. The last field has a key that needs escaping and an empty value, which must still be
    // sent.
    eng::FormFields fields = {
        {"tablename", "basicsettings"},
        {"packageName", "com.a b&c=d+e%f/\xC3\xBC"},
        {"odd key=", ""},
    };
    auto request = client.Post(server.Url("/form"), fields);
    ASSERT_TRUE(PollUntil(client, [&] { return request->IsDone(); }));
    ASSERT_EQ(request->Status(), 200);

    std::lock_guard guard(seen.lock);
    EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded");
    // Spaces become plus signs, so a real plus has to become %2B to stay distinct. The UTF-8
    // letter is escaped byte by byte, and keys are escaped like values.
    EXPECT_EQ(seen.body, "tablename=basicsettings&packageName=com.a+b%26c%3Dd%2Be%25f%2F%C3%BC&odd+key%3D=");
    ASSERT_EQ(seen.params.size(), 3u);
    // A missing field reads as a marker text, since an empty string would look the same as the
    // field that was sent empty.
    auto param = [&](const std::string& name) {
        auto it = seen.params.find(name);
        return it == seen.params.end() ? std::string("<absent>") : it->second;
    };
    EXPECT_EQ(param("tablename"), "basicsettings");
    EXPECT_EQ(param("packageName"), "com.a b&c=d+e%f/\xC3\xBC");
    EXPECT_EQ(param("odd key="), "");
}

// Letters, digits and the four signs * - . _ pass unchanged and a space becomes a plus. The tilde
// is encoded here, unlike in ordinary URL escaping. The zero byte needs an explicit length to get
// into the input at all.
TEST(FormEscape, KeepsOnlyTheUnreservedSetAndEncodesTheRest) {
    struct Case {
        std::string in, out;
    };
    for (const Case& c : std::vector<Case>{
             {"", ""},
             {"AZaz09*-._", "AZaz09*-._"},
             {"a b", "a+b"},
             {"+&=%", "%2B%26%3D%25"},
             {"~/?#", "%7E%2F%3F%23"},
             {"\r\n", "%0D%0A"},
             {std::string("\0", 1), "%00"},
             {"\xE2\x82\xAC", "%E2%82%AC"},
         })
        EXPECT_EQ(eng::FormEscape(c.in), c.out) << "input: " << c.in;
}

// The caller names no content type, so application/json has to come from PostJson itself, next to
// the two headers that were passed in.
TEST_F(HttpClientTest, JsonPostSendsTheBodyAsItStandsWithTheGivenHeaders) {
    auto request = client.PostJson(server.Url("/form"), R"({"packageId":"a.b"})",
                                   {{"Authorization", "Bearer abc123"}, {"X-Custom", "v"}});
    ASSERT_TRUE(PollUntil(client, [&] { return request->IsDone(); }));
    std::lock_guard guard(seen.lock);
    EXPECT_EQ(seen.body, R"({"packageId":"a.b"})");
    EXPECT_EQ(seen.contentType, "application/json");
    EXPECT_EQ(seen.authorization, "Bearer abc123");
    EXPECT_EQ(seen.custom, "v");
}

// An HTTP error is still an answer: the status and body stay readable, the network flag stays
// clear, and the error text is the status line the server sent.
TEST_F(HttpClientTest, ErrorStatusesSetTheHttpErrorFlagAndKeepTheBody) {
    struct Case {
        const char* path;
        long status;
        const char* text;
        const char* error;
    };
    for (const Case& c : {Case{"/missing", 404, "nothing here", "HTTP/1.1 404 Not Found"},
                          Case{"/broken", 503, "try later", "HTTP/1.1 503 Service Unavailable"}}) {
        auto request = client.Get(server.Url(c.path));
        ASSERT_TRUE(PollUntil(client, [&] { return request->IsDone(); }));
        EXPECT_TRUE(request->IsHttpError()) << c.path;
        EXPECT_FALSE(request->IsNetworkError()) << c.path;
        EXPECT_EQ(request->Status(), c.status);
        EXPECT_EQ(request->Text(), c.text);
        EXPECT_EQ(request->Error(), c.error);
    }
}

// The edge of the error statuses on both sides: 399 is an answer to read, 400 and 499 are HTTP errors.
TEST_F(HttpClientTest, StatusesFrom400OnAreHttpErrorsAndBelowAreAnswers) {
    for (const long status : {200L, 399L, 400L, 404L, 499L, 500L}) {
        // The route answers with whatever code the query asks for and sets no Location header, so
        // 399 gives the client nothing to follow.
        auto request = client.Get(server.Url("/status?code=" + std::to_string(status)));
        ASSERT_TRUE(PollUntil(client, [&] { return request->IsDone(); }));
        EXPECT_EQ(request->Status(), status);
        EXPECT_EQ(request->IsHttpError(), status >= 400) << status;
        EXPECT_FALSE(request->IsNetworkError()) << status;
        EXPECT_EQ(request->Text(), "status body") << status;
        // Compares two truth values, so it checks both sides at once: from 400 on the error begins
        // with the status line, and below that it must not.
        EXPECT_EQ(request->Error().starts_with("HTTP/1.1 " + std::to_string(status)), status >= 400)
            << status << ": " << request->Error();
    }
}

// The request ends with the status and body of /hello; the redirect answer itself is not what the
// caller sees.
TEST_F(HttpClientTest, RedirectsAreFollowedToTheFinalAnswer) {
    auto request = client.Get(server.Url("/moved"));
    ASSERT_TRUE(PollUntil(client, [&] { return request->IsDone(); }));
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Text(), "hello world");
}

TEST(HttpClient, RefusedConnectionSetsTheNetworkErrorFlag) {
    // A bound socket that never listens: connecting to it is refused, and the port cannot be reused
    // meanwhile.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Zero-initialised, so the port is 0 and the system picks a free one at bind. getsockname
    // reads back which one it chose.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x";

    eng::HttpClient client;
    auto request = client.Get(url);
    ASSERT_TRUE(PollUntil(client, [&] { return request->IsDone(); }));
    ::close(fd);
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_FALSE(request->IsHttpError());
    // No HTTP answer was received, so there is no status to report, and 0 stands for that.
    EXPECT_EQ(request->Status(), 0);
    EXPECT_NE(request->Error().find("connect"), std::string::npos) << request->Error();
}

// Covers three ways to fail before any HTTP exchange: a host under .invalid, a name reserved so
// that it never resolves, an empty address, and a scheme that is not HTTP. Each has to finish
// through Poll with an error text, not hang or throw.
TEST(HttpClient, UnresolvableAndMalformedAddressesAreNetworkErrors) {
    eng::HttpClient client;
    client.SetTimeout(std::chrono::seconds(5)); // a slow resolver must not outlast the polling bound
    for (const char* url : {"http://host.invalid/x", "", "ftp://127.0.0.1/x"}) {
        auto request = client.Get(url);
        ASSERT_TRUE(PollUntil(client, [&] { return request->IsDone(); })) << url;
        EXPECT_TRUE(request->IsNetworkError()) << url;
        EXPECT_FALSE(request->Error().empty()) << url;
    }
}

// The 200 ms limit runs out well before the route's own five seconds, so the failure comes from
// the client and not from a late answer.
TEST_F(HttpClientTest, ATimedOutRequestIsANetworkError) {
    client.SetTimeout(std::chrono::milliseconds(200));
    auto request = client.Get(server.Url("/slow"));
    ASSERT_TRUE(PollUntil(client, [&] { return request->IsDone(); }));
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_NE(request->Error().find("Timeout"), std::string::npos) << request->Error();
}

// Polls, waiting on the sockets, until `done` holds or ten seconds pass; true when it held.
template <typename Done> bool WaitUntil(eng::HttpClient& client, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        client.Poll(std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
    // Asks once more after the loop, so a condition that became true in the very last poll still
    // counts as success.
    return done();
}

// The stalled requests take up the host's connections, and the queued one is sent only after they
// time out at about 1000 ms. Were its own time counted from Get, it would run out together with
// them; counted from sending, it has a full second left.
TEST_F(HttpClientTest, ARequestWaitingForAConnectionCountsItsTimeOutFromWhenItIsSent) {
    // Long enough that the queued request, sent once the six time out, is answered within it on a busy
    // machine.
    client.SetTimeout(std::chrono::milliseconds(1000));
    std::vector<std::shared_ptr<eng::HttpRequest>> stalled;
    for (int i = 0; i < eng::HttpClient::MaxConnectionsPerHost; ++i)
        stalled.push_back(client.Get(server.Url("/slow")));
    auto queued = client.Get(server.Url("/hello")); // waits for one of the six connections
    ASSERT_TRUE(WaitUntil(client, [&] { return queued->IsDone(); }));
    EXPECT_EQ(queued->Status(), 200) << queued->Error();
    EXPECT_EQ(queued->Text(), "hello world");
    for (const auto& request : stalled) {
        EXPECT_TRUE(request->IsNetworkError());
        EXPECT_NE(request->Error().find("Timeout"), std::string::npos) << request->Error();
    }
}

// Fills the host's connections with stalled requests, then starts an ordinary request and a
// control request. The control one must finish although it was started last.
TEST_F(HttpClientTest, AControlRequestGoesPastAHostsStalledDownloads) {
    std::vector<std::shared_ptr<eng::HttpRequest>> stalled;
    for (int i = 0; i < eng::HttpClient::MaxConnectionsPerHost; ++i)
        stalled.push_back(client.Get(server.Url("/slow")));
    auto download = client.Get(server.Url("/echo?n=7"));
    // The empty braces mean no extra headers; they are there to reach the lane argument.
    auto control = client.Get(server.Url("/hello"), {}, eng::HttpLane::Control);
    ASSERT_TRUE(WaitUntil(client, [&] { return control->IsDone(); }));
    EXPECT_EQ(control->Text(), "hello world");
    // The downloads still hold their connections, and the next one still waits for one of them.
    for (const auto& request : stalled)
        EXPECT_FALSE(request->IsDone());
    EXPECT_FALSE(download->IsDone());
    // /echo records what it receives while /slow and /hello do not, so 0 proves that the waiting
    // download never reached the server.
    EXPECT_EQ(SeenRequests(), 0);
    // The stalled requests plus the download still waiting; the control request has left the
    // count.
    EXPECT_EQ(client.InFlight(), stalled.size() + 1);
}

// Starts twice as many requests as the six connections a host gets, so some wait their turn. Each
// has its own number in the URL, which shows up any answer handed to the wrong request.
TEST_F(HttpClientTest, ManyRequestsInFlightEachCompleteOnceWithTheirOwnAnswer) {
    constexpr int count = 12;
    std::vector<std::shared_ptr<eng::HttpRequest>> requests;
    std::vector<int> calls(count, 0);
    std::vector<std::string> texts(count);
    bool insidePoll = false;
    bool calledOutsidePoll = false;
    for (int i = 0; i < count; ++i) {
        requests.push_back(client.Get(server.Url("/echo?n=" + std::to_string(i))));
        // The index is captured by value because the loop variable is gone by the time the
        // callback runs; the counters are shared by reference.
        requests.back()->OnDone([&, i](eng::HttpRequest& done) {
            ++calls[i];
            texts[i] = done.Text();
            // The flag is true only around the Poll call below, so a callback that ran at any
            // other moment is noticed here.
            if (!insidePoll) calledOutsidePoll = true;
        });
    }
    EXPECT_EQ(client.InFlight(), static_cast<size_t>(count));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (client.InFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        insidePoll = true;
        client.Poll();
        insidePoll = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(client.InFlight(), 0u);
    EXPECT_FALSE(calledOutsidePoll);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(calls[i], 1) << i;
        EXPECT_EQ(texts[i], "echo " + std::to_string(i));
        EXPECT_TRUE(requests[i]->IsDone());
    }
    // The server's own count matches too, so no request was sent twice behind the caller's back.
    EXPECT_EQ(SeenRequests(), count);
}

TEST_F(HttpClientTest, ACallbackMayStartTheNextRequest) {
    std::shared_ptr<eng::HttpRequest> second;
    auto first = client.Get(server.Url("/hello"));
    // Runs inside Poll and adds a request to the client while Poll is still delivering, so
    // delivery has to cope with the set of requests growing under it.
    first->OnDone([&](eng::HttpRequest&) { second = client.Get(server.Url("/echo?n=2")); });
    // The pointer stays null until the first callback has run, so it is tested before it is used.
    ASSERT_TRUE(PollUntil(client, [&] { return second && second->IsDone(); }));
    EXPECT_EQ(second->Text(), "echo 2");
}

// The callback runs inside OnDone itself, without a further Poll. The poll afterwards checks that
// it is not called a second time.
TEST_F(HttpClientTest, ACallbackSetAfterCompletionRunsAtOnce) {
    auto request = client.Get(server.Url("/hello"));
    ASSERT_TRUE(PollUntil(client, [&] { return request->IsDone(); }));
    int calls = 0;
    request->OnDone([&](eng::HttpRequest& done) {
        ++calls;
        EXPECT_EQ(done.Text(), "hello world");
    });
    EXPECT_EQ(calls, 1);
    client.Poll();
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, AHeaderWithALineBreakFailsTheRequestWithoutSendingIt) {
    // Holds back what the client logs about the refused header. The capture is switched off again
    // below so that later tests log as usual.
    eng::Log::SetCapture(true);
    // Sent as it stands, the line break would end the header and make the rest of the value a
    // header of its own.
    auto request = client.Get(server.Url("/echo?n=1"), {{"X-Custom", "a\r\nX-Injected: 1"}});
    int calls = 0;
    request->OnDone([&](eng::HttpRequest&) { ++calls; });
    EXPECT_FALSE(request->IsDone()); // completes through Poll like every other failure
    client.Poll();
    eng::Log::TakeCaptured();
    eng::Log::SetCapture(false);
    EXPECT_TRUE(request->IsDone());
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_EQ(calls, 1);
    EXPECT_NE(request->Error().find("X-Custom"), std::string::npos) << request->Error();
    // /echo records its requests, so 0 shows that nothing was sent, not merely that the answer was
    // dropped.
    EXPECT_EQ(SeenRequests(), 0);
}

TEST_F(HttpClientTest, AnAnswerOverTheSizeLimitIsCutOffAsANetworkError) {
    // The body "hello world" has 11 bytes, so it passes the limit of 5 in the middle of the
    // transfer.
    client.SetMaxResponseBytes(5);
    auto request = client.Get(server.Url("/hello"));
    ASSERT_TRUE(PollUntil(client, [&] { return request->IsDone(); }));
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_NE(request->Error().find("larger than 5 bytes"), std::string::npos) << request->Error();
}

TEST_F(HttpClientTest,
       ARequestInFlightWhenTheNetworkGoesAwayFailsAtTheNextPollAndTheNextOneOnlineGoesThrough) {
    auto reachability = eng::NetworkReachability::ReachableViaCarrierDataNetwork;
    // The client asks this function again as it polls, so changing the variable is enough to take
    // the network away during a request.
    client.SetReachability([&] { return reachability; });
    auto slow = client.Get(server.Url("/slow"));
    int calls = 0;
    slow->OnDone([&](eng::HttpRequest&) { ++calls; });
    // Gives the request time to get under way. It must survive these polls, or the failure further
    // down would not be due to the lost network.
    for (int i = 0; i < 20; ++i) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(slow->IsDone());

    reachability = eng::NetworkReachability::NotReachable;
    client.Poll();
    EXPECT_TRUE(slow->IsDone());
    EXPECT_TRUE(slow->IsNetworkError());
    // The fixed text tells a lost network apart from a time-out or a refused connection.
    EXPECT_EQ(slow->Error(), eng::kNoNetworkError);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client.InFlight(), 0u);

    reachability = eng::NetworkReachability::ReachableViaLocalAreaNetwork;
    // Being offline leaves no lasting state: the same client serves a new request as soon as the
    // function reports a network again.
    auto next = client.Get(server.Url("/hello"));
    ASSERT_TRUE(PollUntil(client, [&] { return next->IsDone(); }));
    EXPECT_EQ(next->Text(), "hello world");
}

TEST_F(HttpClientTest, DestroyingTheClientAbortsRequestsInFlightWithoutCallbacks) {
    // A client of its own, so the test can destroy it halfway while the fixture's client stays for
    // TearDown.
    auto owned = std::make_unique<eng::HttpClient>();
    auto request = owned->Get(server.Url("/slow"));
    int calls = 0;
    request->OnDone([&](eng::HttpRequest&) { ++calls; });
    for (int i = 0; i < 20; ++i) {
        owned->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The caller's shared pointer outlives the client, so the request has to be left in a finished
    // state for anyone who still looks at it. The callback is skipped, since what it captured may
    // be going away along with the client.
    owned.reset();
    EXPECT_TRUE(request->IsDone());
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_NE(request->Error().find("aborted"), std::string::npos);
    EXPECT_EQ(calls, 0);
}

} // namespace
