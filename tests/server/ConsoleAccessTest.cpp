// SPDX-License-Identifier: MIT
// The console's accounts, sessions and their limits, the change history and the live counts, on both
// stores.
#include "server/DemoPictures.h"
#include "server/PublisherServer.h"
#include "server/ServerFixture.h"

#include <atomic>

namespace {

using jjtest::ServerTest;
using nlohmann::json;

// Exercises the console's admin routes over HTTP, while the server's wall clock and steady clock
// both read one counter that a test moves forward by hand. A test usually makes the first admin
// with the admin token, signs in to get a cookie and a CSRF token, and sends these with later
// requests. The first admin has to exist before anyone can sign in or add accounts. Limits, expiry
// and history are then checked from status codes and JSON bodies, with exact times because the
// clock stands still between steps.
constexpr const char* Password = "correct horse battery";

class ConsoleAccess : public ServerTest {
protected:
    // The TLS test calls this again for its second server, so both servers share the same clocks
    // and limits and differ in what that test changes.
    jjserver::ServerOptions FirstOptions() override {
        auto options = Options();
        options.wallClock = [this] { return now.load(); };
        // Built from the same counter as the wall clock, so one `now += 60` moves both by a minute
        // and they can't drift apart.
        options.clock = [this] {
            return std::chrono::steady_clock::time_point(std::chrono::seconds(now.load()));
        };
        // The limit test spends exactly three attempts before it expects a 429, so its loops must
        // change along with this number.
        options.consoleSignInPerMinute = 3;
        // The cookie test looks for Max-Age=600, and the expiry test steps to 599 and then 600
        // seconds; both depend on this value.
        options.sessionSeconds = 600;
        options.trustProxy = true; // lets a test sign in from several addresses
        return options;
    }

    // The session of a signed-in account: its cookie and CSRF token.
    struct SignedIn {
        // Just the name=value pair, in the form a browser sends back, without Path, Max-Age and
        // the other attributes.
        std::string cookie;
        std::string csrf;
        // Enough for GET routes. Tests also send it with a change on purpose, to see that the
        // cookie without the token is answered 403.
        httplib::Headers Reads() const { return {{"Cookie", cookie}}; }
        httplib::Headers Changes() const { return {{"Cookie", cookie}, {"X-CSRF-Token", csrf}}; }
    };

    // Sends no role, and the account still comes out as an admin. It works once per database,
    // since a second call with the token is answered 409. A failed ASSERT here leaves this helper
    // but not the test that called it.
    void MakeFirstAdmin() {
        auto res = client->Post("/admin/accounts", Admin(),
                                json{{"name", "ana"}, {"password", Password}}.dump(), "application/json");
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
    }

    httplib::Result TrySignIn(const std::string& name, const std::string& password,
                              const std::string& address = "192.0.2.1") {
        // X-Real-IP carries the pretended address; the server heeds it because FirstOptions turns
        // trustProxy on.
        return client->Post("/admin/session", {{"X-Real-IP", address}},
                            json{{"name", name}, {"password", password}}.dump(), "application/json");
    }

    // Signs in with the shared password and returns an empty session if that fails. EXPECT is used
    // because ASSERT needs a function returning void, so a failed sign-in also shows up later as
    // refused requests.
    SignedIn SignIn(const std::string& name) {
        auto res = TrySignIn(name, Password, "192.0.2." + std::to_string(++addresses));
        SignedIn session;
        EXPECT_TRUE(res && res->status == 200) << (res ? res->body : "no answer");
        // Without this return the lines below would read headers and JSON from an answer that may
        // not be there.
        if (!res || res->status != 200) return session;
        std::string header = res->get_header_value("Set-Cookie");
        // Cuts at the first semicolon: "jj_session=abc; Path=/admin" becomes "jj_session=abc".
        // With no semicolon, find gives npos and the whole header is kept.
        session.cookie = header.substr(0, header.find(';'));
        session.csrf = Json(res)["csrf"];
        return session;
    }

    // Needs an admin's session, as other roles are answered 403. New accounts get the same
    // Password, which is why SignIn can manage with a name alone.
    void AddAccount(const SignedIn& admin, const std::string& name, const std::string& role) {
        auto res = client->Post("/admin/accounts", admin.Changes(),
                                json{{"name", name}, {"password", Password}, {"role", role}}.dump(),
                                "application/json");
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
    }

    // Seconds, not milliseconds. Atomic because the server's clock callbacks may read it on
    // another thread while a test adds to it.
    std::atomic<long long> now{1'800'000'000};
    int addresses = 100;
};

// Once "ana" exists the token is answered 409 for another account and 403 for listing or deleting
// accounts, while the settings route still takes it.
TEST_P(ConsoleAccess, TheAdminTokenMakesOnlyTheFirstAdminAndSignsNobodyIn) {
    MakeFirstAdmin();
    auto second = client->Post("/admin/accounts", Admin(),
                               json{{"name", "bob"}, {"password", Password}}.dump(), "application/json");
    EXPECT_EQ(second->status, 409) << second->body;
    EXPECT_EQ(client->Get("/admin/accounts", Admin())->status, 403);
    EXPECT_EQ(client->Delete("/admin/accounts/ana", Admin())->status, 403);
    // "admin token" is the name the history gives to changes made with the token. Trying it as an
    // account name, with the token as password, shows that it can't open a session.
    EXPECT_EQ(TrySignIn("admin token", jjtest::TestAdminToken)->status, 401);
    // The token still drives every row route for scripts.
    EXPECT_EQ(
        client->Put("/admin/settings", Admin(), R"({"packageName":"com.a"})", "application/json")->status,
        200);
}

TEST_P(ConsoleAccess, SignInAnswersAStrictHttpOnlyCookieAndWrongPasswordsOrNamesLookAlike) {
    MakeFirstAdmin();
    // One attempt has a real name and a wrong password, the other an unknown name. The bodies must
    // match exactly, or the answer would reveal which accounts exist.
    auto wrong = TrySignIn("ana", "not the password");
    auto nobody = TrySignIn("nobody", Password);
    EXPECT_EQ(wrong->status, 401);
    EXPECT_EQ(nobody->status, 401);
    EXPECT_EQ(wrong->body, nobody->body);
    EXPECT_FALSE(wrong->has_header("Set-Cookie"));

    // The two failures above already used the default address, so this attempt comes from another.
    // For "ana" it is the second within the minute, still below the limit of three.
    auto res = TrySignIn("ana", Password, "192.0.2.9");
    ASSERT_EQ(res->status, 200) << res->body;
    std::string cookie = res->get_header_value("Set-Cookie");
    // Looks for each attribute separately, so their order in the header is free.
    for (const char* part :
         {"jj_session=", "; Path=/admin", "; HttpOnly", "; SameSite=Strict", "; Max-Age=600"})
        EXPECT_NE(cookie.find(part), std::string::npos) << part << " in " << cookie;
    EXPECT_EQ(cookie.find("Secure"), std::string::npos)
        << "plain HTTP: a Secure cookie would never come back";
    EXPECT_EQ(Json(res)["role"], "admin");
    EXPECT_EQ(Json(res)["csrf"].get<std::string>().size(), 64u);

    // A form post from another site cannot sign a browser in.
    auto form = client->Post("/admin/session", "name=ana&password=x", "application/x-www-form-urlencoded");
    // 415 means the body's type was refused, before any question of name or password. A plain HTML
    // form can't send application/json, so asking for JSON shuts such posts out.
    EXPECT_EQ(form->status, 415);
}

TEST_P(ConsoleAccess, BehindTlsTheCookieIsSecure) {
    auto options = FirstOptions();
    options.behindTls = true;
    options.dbPath = PersistentDatabase();
    // Replaces the server started by the fixture. The admin is made after this line so that the
    // account lands in the database the new server uses.
    StartServer(options);
    MakeFirstAdmin();
    auto res = TrySignIn("ana", Password);
    ASSERT_EQ(res->status, 200);
    EXPECT_NE(res->get_header_value("Set-Cookie").find("; Secure"), std::string::npos);
}

// What each role may do, with and without the session's CSRF token.
TEST_P(ConsoleAccess, RolesAndTheCsrfTokenDecideEveryChangeOnTheServer) {
    MakeFirstAdmin();
    SignedIn admin = SignIn("ana");
    AddAccount(admin, "vera", "viewer");
    AddAccount(admin, "ed", "editor");
    SignedIn viewer = SignIn("vera"), editor = SignIn("ed");
    // A real picture, because uploads are decoded and made-up bytes would be answered 400 instead
    // of the 200 expected for the editor.
    std::string picture = jjserver::MakeDemoJpeg(8, 8, "p");

    struct Change {
        const char* method;
        const char* path;
        std::string body;
    };
    // The order matters, because the editor's last request in each round really takes effect. The
    // picture and the settings row are stored first, so the two DELETE entries at the end have
    // something to remove.
    const std::vector<Change> changes = {
        {"PUT", "/admin/settings", R"({"packageName":"com.a","delayInAds":5})"},
        {"PUT", "/admin/moregames", R"([{"packageName":"com.a"}])"},
        {"PUT", "/admin/remote-config", R"({"packageId":"*","settings":{"BannerAd":false}})"},
        {"PUT", "/admin/images/icons/com.a.jpg", picture},
        {"DELETE", "/admin/images/icons/com.a.jpg", ""},
        {"DELETE", "/admin/settings/com.a", ""},
    };
    // Anything but PUT goes out as DELETE, without the body. The picture is sent labelled
    // application/json too, and is still expected to be accepted.
    auto send = [&](const Change& change, const httplib::Headers& headers) {
        if (std::string(change.method) == "PUT")
            return client->Put(change.path, headers, change.body, "application/json");
        return client->Delete(change.path, headers);
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(std::string(change.method) + " " + change.path);
        EXPECT_EQ(send(change, viewer.Changes())->status, 403) << "a viewer changes nothing";
        EXPECT_EQ(send(change, editor.Reads())->status, 403) << "no CSRF token";
        // Headers is a multimap, so the token is replaced through find rather than by index. The
        // viewer's token is a live one, so a server that merely checked that a token exists would
        // let this through; it has to match the editor's own session.
        auto forged = editor.Changes();
        forged.find("X-CSRF-Token")->second = viewer.csrf;
        EXPECT_EQ(send(change, forged)->status, 403) << "another session's CSRF token";
        EXPECT_EQ(send(change, editor.Changes())->status, 200);
    }
    for (const char* path : {"/admin/settings", "/admin/moregames", "/admin/remote-config", "/admin/images",
                             "/admin/history", "/admin/live", "/admin/session"})
        EXPECT_EQ(client->Get(path, viewer.Reads())->status, 200) << path;

    // Accounts are the admins' business.
    EXPECT_EQ(client->Get("/admin/accounts", editor.Reads())->status, 403);
    // Asks for the admin role, so success here would let an editor raise itself to admin through a
    // second account.
    auto byEditor = client->Post("/admin/accounts", editor.Changes(),
                                 json{{"name", "x"}, {"password", Password}, {"role", "admin"}}.dump(),
                                 "application/json");
    EXPECT_EQ(byEditor->status, 403);
    EXPECT_EQ(client->Delete("/admin/accounts/ana", editor.Changes())->status, 403);
    EXPECT_EQ(client->Get("/admin/accounts", admin.Reads())->status, 200);
    // The same session deletes "ed" with 200 just below, so the 400 comes from the target being
    // the caller's own account and not from missing rights.
    EXPECT_EQ(client->Delete("/admin/accounts/ana", admin.Changes())->status, 400) << "not one's own account";

    // A deleted account's sessions end with it.
    ASSERT_EQ(client->Delete("/admin/accounts/ed", admin.Changes())->status, 200);
    // Any signed-in role may read the settings, as the viewer did above, so a 403 here means that
    // the session itself is gone.
    EXPECT_EQ(client->Get("/admin/settings", editor.Reads())->status, 403);
}

// A session of 600 seconds works at 599 and is refused at 600. The read at 599 doesn't extend it
// either, or the next request would still succeed.
TEST_P(ConsoleAccess, SessionsEndWhenTheyExpireOrAreSignedOut) {
    MakeFirstAdmin();
    SignedIn first = SignIn("ana");
    now += 599;
    EXPECT_EQ(client->Get("/admin/settings", first.Reads())->status, 200);
    now += 1;
    auto expired = client->Get("/admin/settings", first.Reads());
    EXPECT_EQ(expired->status, 403);
    EXPECT_NE(Json(expired)["error"].get<std::string>().find("ended"), std::string::npos);

    SignedIn second = SignIn("ana");
    // The refused sign-out leaves the session alive; the sign-out with the token right after
    // depends on that.
    EXPECT_EQ(client->Delete("/admin/session", second.Reads())->status, 403)
        << "signing out needs the CSRF token";
    auto out = client->Delete("/admin/session", second.Changes());
    ASSERT_EQ(out->status, 200);
    // Max-Age=0 makes the browser drop its cookie at once.
    EXPECT_NE(out->get_header_value("Set-Cookie").find("Max-Age=0"), std::string::npos);
    // Sends the old cookie again, as a browser that kept it would, to show that the session ended
    // on the server too.
    EXPECT_EQ(client->Get("/admin/settings", second.Reads())->status, 403);
}

TEST_P(ConsoleAccess, SignInAttemptsAreLimitedPerAccountAndPerAddress) {
    MakeFirstAdmin();
    // Three a minute for one account, from any number of addresses; then 429 even with the right password.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TrySignIn("ana", "guess " + std::to_string(i), "198.51.100." + std::to_string(i))->status,
                  401);
    // A fourth attempt from an unused address with the right password: the 429 can only come from
    // the count for the account.
    auto limited = TrySignIn("ana", Password, "198.51.100.50");
    EXPECT_EQ(limited->status, 429);
    EXPECT_TRUE(limited->has_header("Retry-After"));
    // Three a minute from one address, whatever the names.
    for (const char* name : {"a1", "a2", "a3"})
        EXPECT_EQ(TrySignIn(name, Password, "203.0.113.7")->status, 401);
    // None of these names exists and each is tried once, so only the count for the address can be
    // used up.
    EXPECT_EQ(TrySignIn("a4", Password, "203.0.113.7")->status, 429);
    // A minute later the account may try again.
    now += 60;
    EXPECT_EQ(TrySignIn("ana", Password, "198.51.100.51")->status, 200);

    json live = Json(client->Get("/admin/live", Admin()));
    // Adds up the whole window, because the clock moved 60 seconds during the test and the
    // attempts fall into different minutes.
    auto total = [&](const char* outcome) {
        int sum = 0;
        for (const auto& n : live["signIns"][outcome])
            sum += n.get<int>();
        return sum;
    };
    // One sign-in after the wait; three wrong guesses and three unknown names make 6 refused; one
    // 429 for the account and one for the address make 2 limited. Limited attempts are not counted
    // as refused as well.
    EXPECT_EQ(total("accepted"), 1);
    EXPECT_EQ(total("refused"), 6);
    EXPECT_EQ(total("limited"), 2);
}

TEST_P(ConsoleAccess, EveryChangeIsInTheHistoryWithItsAccountAndBothValues) {
    MakeFirstAdmin();
    SignedIn admin = SignIn("ana");
    // Made with the token and not ana's session, so the history has to name "admin token" for this
    // change.
    AdminPut("/admin/settings", R"({"packageName":"com.a","delayInAds":30})");
    // Sets ana's changes five seconds apart from the token's, so the check of "at" below can tell
    // the two times apart.
    now += 5;
    ASSERT_EQ(client
                  ->Put("/admin/settings", admin.Changes(), R"({"packageName":"com.a","delayInAds":12})",
                        "application/json")
                  ->status,
              200);
    ASSERT_EQ(client
                  ->Put("/admin/images/icons/com.a.jpg", admin.Changes(), jjserver::MakeDemoJpeg(20, 10, "p"),
                        "image/jpeg")
                  ->status,
              200);
    ASSERT_EQ(client
                  ->Put("/admin/remote-config", admin.Changes(),
                        R"({"packageId":"com.a","settings":{"MrecAd":false}})", "application/json")
                  ->status,
              200);
    json history = Json(client->Get("/admin/history", admin.Reads()));
    ASSERT_TRUE(history.is_array());
    // The sign-in leaves no entry of its own, or there would be six.
    ASSERT_EQ(history.size(), 5u) << history.dump(); // the first account, then four changes
    // Newest first.
    EXPECT_EQ(history[0]["action"], "remote-config");
    // No remote-config row existed for this package, so there is no earlier value to show.
    EXPECT_TRUE(history[0]["before"].is_null());
    EXPECT_EQ(history[0]["after"], json({{"MrecAd", false}}));
    EXPECT_EQ(history[1]["target"], "icons/com.a.jpg");
    // The byte count is copied from the answer itself, so this fixes the width, the height and the
    // set of members but leaves the JPEG's size open.
    EXPECT_EQ(history[1]["after"],
              json({{"bytes", history[1]["after"]["bytes"]}, {"width", 20}, {"height", 10}}));
    EXPECT_EQ(history[2]["account"], "ana");
    EXPECT_EQ(history[2]["at"], now.load());
    EXPECT_EQ(history[2]["before"]["delayInAds"], 30);
    EXPECT_EQ(history[2]["after"]["delayInAds"], 12);
    EXPECT_EQ(history[3]["account"], "admin token");
    EXPECT_TRUE(history[3]["before"].is_null());
    EXPECT_EQ(history[4]["action"], "account");

    // "before" leaves out the entry it names: of the five, asking before the id of history[3]
    // leaves just the oldest.
    json older =
        Json(client->Get(("/admin/history?before=" + history[3]["id"].dump()).c_str(), admin.Reads()));
    ASSERT_EQ(older.size(), 1u);
    EXPECT_EQ(older[0]["action"], "account");
}

// The checks a row passes before it is stored, with the member named so that the form marks its field.
TEST_P(ConsoleAccess, RowsTheAppWouldMisreadAreRefusedWithTheirField) {
    const std::vector<std::pair<json, const char*>> refused = {
        {{{"adsVisibility", 2}}, "adsVisibility"},
        {{{"adsNetworkPriority", -1}}, "adsNetworkPriority"},
        {{{"delayInAds", -1}}, "delayInAds"},
        {{{"delayInAds", 86401}}, "delayInAds"},
        {{{"disableAdsVersions", "1.0,1.1"}}, "disableAdsVersions"},
        {{{"disableAdsVersions", "1.0|1.1"}}, "disableAdsVersions"},
        {{{"bigAd", "../etc"}}, "bigAd"},
        {{{"smallAd", "a b"}}, "smallAd"},
        {{{"moregamesAd", "com.a||com.b"}}, "moregamesAd"},
        {{{"moregamesAd", "com.a|"}}, "moregamesAd"},
        {{{"moregamesAd", "com.a|<b>"}}, "moregamesAd"},
    };
    // Every row holds one bad member besides a valid package name, so the field named in the
    // answer can't be due to anything else.
    for (const auto& [fields, field] : refused) {
        json row = fields;
        row["packageName"] = "com.a";
        auto res = client->Put("/admin/settings", Admin(), row.dump(), "application/json");
        EXPECT_EQ(res->status, 400) << row.dump();
        EXPECT_EQ(Json(res)["field"], field) << res->body;
    }
    // The counterpart to the refused rows: 86400 is taken where 86401 was not, and "com.a|com.b"
    // has no empty part, unlike "com.a||com.b".
    AdminPut("/admin/settings",
             R"({"packageName":"<img src=x onerror=alert(1)>","adsVisibility":1,"delayInAds":86400,
        "disableAdsVersions":"1.2.0-beta","moregamesAd":"com.a|com.b","bigAd":"com.c"})");
}

TEST_P(ConsoleAccess, UploadedPicturesAreDecodedBeforeTheyAreStored) {
    std::string good = jjserver::MakeDemoJpeg(256, 128, "p");
    // The cases fail at different depths: a JPEG beginning with nothing readable behind it, a real
    // picture cut in half, another format, and a sound picture that is too wide. The reason is
    // checked too, so that one early check can't answer for them all.
    const std::vector<std::pair<std::string, const char*>> refused = {
        {"\xFF\xD8\xFF\xE0 not a picture", "not a readable JPEG"},
        {good.substr(0, good.size() / 2), "does not decode"},
        {"GIF89a", "not a JPEG"},
        {jjserver::MakeDemoJpeg(4097, 8, "wide"), "4097x8"},
    };
    for (const auto& [bytes, reason] : refused) {
        auto res = client->Put("/admin/images/icons/com.a.jpg", Admin(), bytes, "image/jpeg");
        EXPECT_EQ(res->status, 400);
        EXPECT_NE(res->body.find(reason), std::string::npos) << res->body;
    }
    // Read from the public address: four refused uploads must leave nothing behind.
    EXPECT_EQ(client->Get("/mobilegames/datagames/imgads/icons/com.a.jpg")->status, 404);
    auto stored = client->Put("/admin/images/icons/com.a.jpg", Admin(), good, "image/jpeg");
    ASSERT_EQ(stored->status, 200);
    EXPECT_EQ(Json(stored)["width"], 256);
    json list = Json(client->Get("/admin/images", Admin()));
    // The size listed is that of the uploaded bytes, so decoding is a check and the picture is not
    // encoded again for storage.
    EXPECT_EQ(list, json::parse(R"([{"folder":"icons","packageId":"com.a","bytes":)" +
                                std::to_string(good.size()) + "}]"));
}

TEST_P(ConsoleAccess, TheLiveCountsSeeRequestsByRouteErrorsAndTheDatabase) {
    for (int i = 0; i < 3; ++i)
        PostForm("/vexo/mobile/db/getgamesettings.php",
                 {{"tablename", "basicsettings"}, {"packageName", "x"}});
    client->Get("/mobilegames/datagames/imgads/icons/none.jpg"); // 404
    client->Get("/admin/settings");                              // 403
    json live = Json(client->Get("/admin/live", Admin()));
    EXPECT_EQ(live["minutes"].size(), 30u);
    // The last element is the current minute. The clock hasn't moved, so all the requests so far
    // are counted there.
    EXPECT_EQ(live["routes"]["settings"].back(), 3);
    EXPECT_EQ(live["routes"]["pictures"].back(), 1);
    // The missing picture's 404 and the 403 for reading settings without credentials.
    EXPECT_EQ(live["errors"]["4xx"].back(), 2);
    EXPECT_EQ(live["errors"]["5xx"].back(), 0);
    EXPECT_TRUE(live["database"]["ok"].get<bool>());
    // The first settings fetch made the answer, the other two came from the answer cache; the missing
    // picture was looked up once.
    EXPECT_EQ(live["cache"], json({{"hits", 2}, {"misses", 2}}));
    EXPECT_EQ(live["database"]["store"], GetParam() == jjtest::Store::Sqlite ? "SQLite" : "PostgreSQL");
    // An hour on, the old minutes have left the window.
    now += 3600;
    live = Json(client->Get("/admin/live", Admin()));
    int sum = 0;
    for (const auto& n : live["routes"]["settings"])
        sum += n.get<int>();
    EXPECT_EQ(sum, 0);
}

// TEST_P cases run only once the suite is instantiated; the store comes in through GetParam().
JJ_ON_EVERY_STORE(ConsoleAccess);

} // namespace
