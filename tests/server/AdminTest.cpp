// SPDX-License-Identifier: MIT
#include "server/PublisherServer.h"
#include "server/RouteHelpers.h"
#include "server/Router.h"
#include "server/ServerFixture.h"

namespace {

using jjtest::ServerTest;

// The suite takes the store as its parameter, so each TEST_P below must hold for every store the
// last line of the tests names.
class ServerAdmin : public ServerTest {};

struct AdminCall {
    const char* method;
    const char* path;
    const char* body;
};

// The settings, more-games and remote-config bodies have the fields that the malformed cases below
// show to be required, so a 403 here comes from the token and not from the body. The last row is a
// path that has no meaning of its own.
const std::vector<AdminCall> EveryAdminCall = {
    {"PUT", "/admin/settings", R"({"packageName":"com.a"})"},
    {"DELETE", "/admin/settings/com.a", ""},
    {"PUT", "/admin/moregames", R"([{"packageName":"com.a"}])"},
    {"PUT", "/admin/remote-config", R"({"packageId":"*","settings":{"BannerAd":false}})"},
    {"PUT", "/admin/images/icons/com.a.jpg", "\xFF\xD8\xFF\xE0"},
    {"DELETE", "/admin/images/icons/com.a.jpg", ""},
    {"GET", "/admin/anything", ""},
};

// The body goes out only with PUT, and as JSON even for the picture. Any method other than PUT and
// DELETE is sent as GET, so a row with another method needs its own branch here.
httplib::Result Send(httplib::Client& client, const AdminCall& call, const httplib::Headers& headers) {
    std::string method = call.method;
    if (method == "PUT") return client.Put(call.path, headers, call.body, "application/json");
    if (method == "DELETE") return client.Delete(call.path, headers);
    return client.Get(call.path, headers);
}

TEST_P(ServerAdmin, EveryAdminEndpointRefusesAMissingOrWrongTokenWith403AndChangesNothing) {
    // In order: no header, a wrong word, the right token with one character too many, the right
    // token without its first character, and the right token without the "Bearer " in front. The
    // near misses show that neither a prefix nor a suffix of the token is enough.
    std::vector<httplib::Headers> refused = {
        {},
        {{"Authorization", "Bearer wrong"}},
        {{"Authorization", std::string("Bearer ") + jjtest::TestAdminToken + "x"}},
        {{"Authorization", std::string("Bearer ") + std::string(jjtest::TestAdminToken).substr(1)}},
        {{"Authorization", jjtest::TestAdminToken}},
    };
    for (const auto& call : EveryAdminCall) {
        for (const auto& headers : refused) {
            auto res = Send(*client, call, headers);
            ASSERT_TRUE(res);
            EXPECT_EQ(res->status, 403) << call.method << " " << call.path;
            EXPECT_TRUE(Json(res)["error"].is_string());
        }
    }
    // The first row of the table would have stored settings for com.a. The public endpoint still
    // answers "Not Found" after all the refused calls, so the 403 came before any write.
    auto settings = PostForm("/vexo/mobile/db/getgamesettings.php",
                             {{"tablename", "basicsettings"}, {"packageName", "com.a"}});
    EXPECT_EQ(settings->body, "Not Found");
}

// The list mixes known paths with unknown ones. All answer 403, so the token is checked before the
// route is looked up and a caller without it can't learn which paths exist.
TEST_P(ServerAdmin, EveryMethodOnEveryAdminPathIs403WithoutTheToken) {
    for (const char* path : {"/admin", "/admin/", "/admin/settings", "/admin/settings/com.a", "/admin/x/y/z",
                             "/admin/images/icons/com.a.jpg"}) {
        std::vector<std::pair<std::string, httplib::Result>> answers;
        // A result can be moved but not copied, so the answers are built in place instead of being
        // listed in braces.
        answers.emplace_back("GET", client->Get(path));
        answers.emplace_back("HEAD", client->Head(path));
        answers.emplace_back("POST", client->Post(path, "{}", "application/json"));
        answers.emplace_back("PUT", client->Put(path, "{}", "application/json"));
        answers.emplace_back("PATCH", client->Patch(path, "{}", "application/json"));
        answers.emplace_back("DELETE", client->Delete(path));
        answers.emplace_back("OPTIONS", client->Options(path));
        for (const auto& [method, res] : answers) {
            // A result is empty when no answer came at all, and must be tested before its status
            // is read. Only the status is compared, since an answer to HEAD carries no body.
            ASSERT_TRUE(res) << method << " " << path;
            EXPECT_EQ(res->status, 403) << method << " " << path;
        }
    }
    // With the token, an unknown admin path is 404, an unknown method on a known one too.
    EXPECT_EQ(client->Get("/admin/x/y/z", Admin())->status, 404);
    EXPECT_EQ(client->Patch("/admin/settings", Admin(), "{}", "application/json")->status, 404);
}

TEST_P(ServerAdmin, WithNoAdminTokenConfiguredTheEndpointsAreDisabled) {
    auto options = Options();
    // An empty token means that there is no token, not that the empty one is accepted. The "Bearer
    // " header below sends an empty token, which would compare equal to the configured one, so the
    // endpoints have to be shut before any comparison.
    options.adminToken.clear();
    StartServer(options);
    for (const auto& call : EveryAdminCall) {
        for (const auto& headers :
             {httplib::Headers{}, Admin(), httplib::Headers{{"Authorization", "Bearer "}}}) {
            auto res = Send(*client, call, headers);
            ASSERT_TRUE(res);
            EXPECT_EQ(res->status, 403) << call.path;
            // The status is the same as for a wrong token; only the word "disabled" in the reason
            // tells the two apart.
            EXPECT_NE(Json(res)["error"].get<std::string>().find("disabled"), std::string::npos);
        }
    }
}

TEST_P(ServerAdmin, MalformedUploadsAre400WithAReason) {
    struct Case {
        const char* path;
        const char* body;
        // Text that must occur somewhere in the error, mostly the name of the field at fault.
        const char* reason;
    };
    // Numbers are strict here: "30" as text, 2.5 and 4294967296, which is 2 to the power of 32 and
    // too large for 32 bits, are all refused for delayInAds. Field names are matched by case, so
    // "bigad" is an unknown field and an error. In the more-games array neither a packageName nor
    // a sno may occur twice.
    std::vector<Case> cases = {
        {"/admin/settings", "", "empty"},
        {"/admin/settings", "{not json", "not valid JSON"},
        {"/admin/settings", "[]", "JSON object"},
        {"/admin/settings", R"({"adsVisibility":1})", "packageName"},
        {"/admin/settings", R"({"packageName":""})", "packageName"},
        {"/admin/settings", R"({"packageName":7})", "packageName"},
        {"/admin/settings", R"({"packageName":"a","delayInAds":"30"})", "delayInAds"},
        {"/admin/settings", R"({"packageName":"a","delayInAds":2.5})", "delayInAds"},
        {"/admin/settings", R"({"packageName":"a","delayInAds":4294967296})", "delayInAds"},
        {"/admin/settings", R"({"packageName":"a","adsVisibility":true})", "adsVisibility"},
        {"/admin/settings", R"({"packageName":"a","bigad":"typo"})", "bigad"},
        {"/admin/moregames", R"({"packageName":"a"})", "array"},
        {"/admin/moregames", R"([{"appStoreId":"1"}])", "packageName"},
        {"/admin/moregames", R"([{"packageName":"a"},{"packageName":"a"}])", "twice"},
        {"/admin/moregames", R"([{"packageName":"a","sno":2},{"packageName":"b","sno":2}])", "twice"},
        {"/admin/moregames", R"([{"packageName":"a","sno":-1}])", "sno"},
        {"/admin/moregames", R"([7])", "object"},
        {"/admin/remote-config", R"({"settings":{}})", "packageId"},
        {"/admin/remote-config", R"({"packageId":"*"})", "settings"},
        {"/admin/remote-config", R"({"packageId":"*","settings":{"BannerAd":1}})", "BannerAd"},
        {"/admin/remote-config", R"({"packageId":"*","settings":{"BannerAd":"true"}})", "BannerAd"},
        {"/admin/remote-config", R"({"packageId":"*","settings":[true]})", "settings"},
    };
    for (const auto& c : cases) {
        // The valid token gets the request past the 403, so that the body is what decides the
        // answer.
        auto res = client->Put(c.path, Admin(), c.body, "application/json");
        ASSERT_TRUE(res) << c.body;
        EXPECT_EQ(res->status, 400) << c.path << " " << c.body;
        auto reply = Json(res);
        // Checked with an assertion because reading the error as a string in the next step would
        // throw if it were missing or of another type.
        ASSERT_TRUE(reply["error"].is_string()) << res->body;
        EXPECT_NE(reply["error"].get<std::string>().find(c.reason), std::string::npos)
            << c.body << ": " << res->body;
    }
}

// The last pair is built with an explicit length of 3 to keep the zero byte. A comparison that
// stopped at that byte would see "a" twice and call the two equal.
TEST(ServerHelpers, TokensCompareEquallyOnlyWhenIdentical) {
    struct Case {
        std::string a, b;
        bool equal;
    };
    for (const Case& c : std::vector<Case>{{"", "", true},
                                           {"secret", "secret", true},
                                           {"secret", "secreT", false},
                                           {"secret", "secret2", false},
                                           {"secret", "", false},
                                           {"", "x", false},
                                           {std::string("a\0b", 3), std::string("a\0c", 3), false}})
        EXPECT_EQ(jjserver::ConstantTimeEquals(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(ServerHelpers, OnlyLoopbackHostsCountAsPrivateToThisMachine) {
    for (const char* host : {"127.0.0.1", "127.1.2.3", "::1", "localhost"})
        EXPECT_TRUE(jjserver::IsLoopbackHost(host)) << host;
    for (const char* host : {"0.0.0.0", "::", "192.0.2.7", "10.0.0.1", "example.org", "128.0.0.1"})
        EXPECT_FALSE(jjserver::IsLoopbackHost(host)) << host;
}

// A package id may be empty and may have dots, but not at its start, which rules out "." and ".."
// too. A folder name may be neither empty nor dotted. The percent sign is refused as well, so an
// encoded slash doesn't slip through.
TEST(ServerHelpers, PictureNamesAreLimitedToSafeCharacters) {
    EXPECT_TRUE(jjserver::IsSafePackageId("com.vexo.game_2-x"));
    EXPECT_TRUE(jjserver::IsSafePackageId(""));
    for (const char* bad : {".", "..", ".com", "a/b", "a\\b", "a b", "a%2F", "a\n"})
        EXPECT_FALSE(jjserver::IsSafePackageId(bad)) << bad;
    EXPECT_FALSE(jjserver::IsSafePackageId(std::string(201, 'a')));
    EXPECT_TRUE(jjserver::IsSafeFolderName("bigadlandscape"));
    for (const char* bad : {"", ".", "..", "a.b", "a/b", "a b"})
        EXPECT_FALSE(jjserver::IsSafeFolderName(bad)) << bad;
}

TEST(ServerHelpers, RoutesMatchWholePathsSegmentForSegment) {
    jjserver::Router router;
    std::string matched;
    // Makes a handler that records its name and its captures, as in "img|icons|com.a". The name is
    // copied into the handler, which outlives this call; the record is shared by reference.
    auto route = [&matched](std::string name) {
        return [&matched, name](const jjserver::HttpRequest& req, jjserver::HttpResponse&) {
            matched = name;
            for (const auto& capture : req.captures)
                matched += "|" + capture;
        };
    };
    router.Add("GET", "/", route("root"));
    router.Add("GET", "/a/b", route("ab"));
    // GET /a/b fits this pattern and the literal one added before it, and must reach the literal
    // one.
    router.Add("GET", "/a/{}", route("a-any"));
    router.Add("GET", "/img/{}/{}.jpg", route("img"));
    router.Add("GET", "/x/{}/", route("x-slash"));
    router.Add("POST", "/a/b", route("post-ab"));
    struct Case {
        const char* method;
        const char* path;
        const char* expected; // "" when no route matches
    };
    // A capture that is a whole segment needs at least one character, so "/a/" matches nothing.
    // One with a suffix may be empty: "/img/icons/.jpg" gives "img|icons|". A slash at the end
    // counts, so "/x/y" and "/x/y/" differ.
    for (const Case& c : std::vector<Case>{{"GET", "/", "root"},
                                           {"GET", "", ""},
                                           {"GET", "a/b", ""},
                                           {"GET", "/a/b", "ab"},
                                           {"POST", "/a/b", "post-ab"},
                                           {"PUT", "/a/b", ""},
                                           {"GET", "/a/c", "a-any|c"},
                                           {"GET", "/a/", ""},
                                           {"GET", "/a", ""},
                                           {"GET", "/a/b/c", ""},
                                           {"GET", "/a//", ""},
                                           {"GET", "/img/icons/com.a.jpg", "img|icons|com.a"},
                                           {"GET", "/img/icons/.jpg", "img|icons|"},
                                           {"GET", "/img/icons/jpg", ""},
                                           {"GET", "/img//com.a.jpg", ""},
                                           {"GET", "/img/icons/com.a.jpg/", ""},
                                           {"GET", "/x/y/", "x-slash|y"},
                                           {"GET", "/x/y", ""}}) {
        jjserver::HttpRequest req;
        req.method = c.method;
        req.path = c.path;
        jjserver::HttpResponse res;
        // Without this, a path that matches no route would still show the name from the case
        // before.
        matched.clear();
        bool found = router.Dispatch(req, res);
        // An empty expected text starts with its closing zero, so this asks for a route exactly
        // when a name is expected.
        EXPECT_EQ(found, *c.expected != 0) << c.method << " " << c.path;
        EXPECT_EQ(matched, c.expected) << c.method << " " << c.path;
    }
}

TEST(ServerHelpers, FormFieldsAreFoundByTheirDecodedNames) {
    struct Case {
        const char* body;
        const char* name;
        // No value means that the field is absent; an empty string means that it is there without
        // a value, with or without the "=".
        std::optional<std::string> value;
    };
    // Names are decoded before they are compared: "table%6Eame" becomes "tablename", and "my+name"
    // is found as "my name" but not as "my+name". In values "%20" and "+" both become a space,
    // while "%zz", which isn't hexadecimal, stays as written.
    for (const Case& c : std::vector<Case>{{"tablename=gamesdata", "tablename", "gamesdata"},
                                           {"a=1&tablename=x%20y+z", "tablename", "x y z"},
                                           {"table%6Eame=1", "tablename", "1"},
                                           {"my+name=2", "my name", "2"},
                                           {"my+name=2", "my+name", std::nullopt},
                                           {"tablenam=1&tablenames=2", "tablename", std::nullopt},
                                           {"tablename", "tablename", ""},
                                           {"tablename=", "tablename", ""},
                                           {"&&tablename=%zz&", "tablename", "%zz"},
                                           {"", "tablename", std::nullopt}}) {
        jjserver::HttpRequest req;
        // The mixed case and the charset after the semicolon must not keep the body from being
        // read as a form.
        req.headers = {{"content-type", "Application/X-WWW-Form-Urlencoded; charset=utf-8"}};
        req.body = c.body;
        EXPECT_EQ(jjserver::FormField(req, c.name), c.value) << c.body << " / " << c.name;
    }
}

// A TEST_P runs only once its suite is given parameters, which happens here. The ServerHelpers
// tests are plain ones and don't depend on it.
JJ_ON_EVERY_STORE(ServerAdmin);

} // namespace
