// SPDX-License-Identifier: MIT
// Every request the publisher's services make that fails leaves one log line naming its address and why.
#include "publisher/PublisherFixture.h"
#include "support/RawHttpServer.h"

using nlohmann::json;

namespace {

struct Failure {
    // Also the source of the test's name, with everything but letters and digits removed, so two
    // names must differ in more than spaces or punctuation.
    const char* name;
    std::string answer; // what the server sends to every request, then it closes the connection
    const char* why;    // in the line of each picture
};

// GoogleTest finds this overload by the argument's type and prints the short name instead of the
// bytes of the struct.
void PrintTo(const Failure& f, std::ostream* os) {
    *os << f.name;
}

// Each answer fails at a different step: at the status, during the transfer (1000 bytes announced,
// 3 sent), at the size (4 MiB and one byte), and at decoding, where the transfer itself is
// complete.
const Failure kFailures[] = {
    {"a missing picture", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", "404 Not Found"},
    {"a body cut off mid-way", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n\xFF\xD8\xFF", "partial"},
    {"a picture larger than the limit",
     "HTTP/1.1 200 OK\r\nContent-Length: 4194305\r\n\r\n" + std::string(4194305, 'x'), "more than"},
    {"bytes that are not a picture", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello",
     "cannot be decoded"},
};

class FailedRequests : public pubtest::PublisherTest, public ::testing::WithParamInterface<Failure> {
protected:
    testsupport::RawHttpServer server; // outlives the app, which TearDown ends
    // Counts lines, not occurrences: a line that holds the address twice adds 1.
    int LinesNaming(const std::string& url) {
        int n = 0;
        for (const auto& line : eng::Log::Captured())
            n += line.text.find(url) != std::string::npos;
        return n;
    }
    // Gives the first match, or an empty string, in which no reason can be found, so a missing
    // line fails the check too.
    std::string LineNaming(const std::string& url) {
        for (const auto& line : eng::Log::Captured())
            if (line.text.find(url) != std::string::npos) return line.text;
        return "";
    }
};

TEST_P(FailedRequests, EachLogsOneLineWithItsAddressAndWhy) {
    const Failure& f = GetParam();
    // Set before the start, so that the first request already gets this answer.
    server.Answer(f.answer);
    const std::string base = server.Url(""); // http://127.0.0.1:PORT
    // No settings service: the installation's record names the pictures.
    StartAt(base, {{"gameSettingsLink", sdktest::ClosedAddress() + "/vexo/mobile/"}}, std::string("Menu"));
    ASSERT_TRUE(Send({{"cmd", "advance"}, {"seconds", 3}})["ok"].get<bool>());

    for (const char* picture :
         {"bigadlandscape/com.vexogames.skyhopper.jpg", "icons/com.vexogames.tilerush.jpg",
          "moregames/com.vexogames.bubblepop.jpg"}) {
        const std::string url = base + "/mobilegames/datagames/imgads/" + picture;
        // Exactly one: a failure that is logged twice breaks the test just as a silent one does.
        EXPECT_EQ(LinesNaming(url), 1) << url;
        EXPECT_NE(LineNaming(url).find(f.why), std::string::npos) << LineNaming(url);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, FailedRequests, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<Failure>& p) {
                             std::string n;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "a missing picture" becomes "amissingpicture". The cast
                             // is needed because isalnum is undefined for negative char values.
                             for (char c : std::string(p.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(c))) n += c;
                             return n;
                         });

class FailedRequestLines : public pubtest::PublisherTest {
protected:
    testsupport::RawHttpServer server;
};

TEST_F(FailedRequestLines, AnHttpErrorOfTheSettingsAndTheCloudNamesTheAddressBesideTheStatus) {
    // The same answer goes to every request, so the settings and the sign-in both fail in one run.
    server.Answer("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n");
    const std::string base = server.Url(""); // http://127.0.0.1:PORT
    StartAt(base, {}, std::string("Menu"));
    ASSERT_TRUE(Send({{"cmd", "advance"}, {"seconds", 3}})["ok"].get<bool>());
    EXPECT_TRUE(Logged("HTTP/1.1 500 Internal Server Error (" + base + "/vexo/mobile/db/getgamesettings.php)",
                       eng::LogLevel::Error));
    EXPECT_TRUE(Logged("CloudServices: the anonymous sign-in at " + base + "/cloud/auth/anonymous failed",
                       eng::LogLevel::Warning));
    // The address is for the log alone; listeners get the bare status text, and only once.
    EXPECT_EQ(ear->heard, std::vector<std::string>{"HTTP/1.1 500 Internal Server Error"})
        << "the listeners still hear the error text as it stands";
}

} // namespace
