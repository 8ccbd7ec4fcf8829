// SPDX-License-Identifier: MIT
// The settings and more-games scripts, as the app reads them.
#include <algorithm>

#include "server/ServerFixture.h"

namespace {

using jjtest::ServerTest;

// Checks the two form-driven scripts from the outside: rows go in through the admin endpoints and
// come back through a form POST. Replies are compared as exact text where the member order
// matters, and parsed where a value is enough. Two cases also repeat the app's own wrapping of the
// reply, so a change of format that would break the app fails here. Every case starts with an
// empty database, which is why row numbers can be predicted.
constexpr const char* Settings = "/vexo/mobile/db/getgamesettings.php";
constexpr const char* MoreGames = "/vexo/mobile/db/getmoregames.php";

class ServerScripts : public ServerTest {};

TEST_P(ServerScripts, AKnownPackageGetsItsOneRowAsAJsonArrayWithTheRecordMembersInOrder) {
    AdminPut("/admin/settings", R"({"packageName":"com.demo.app","adsVisibility":1,"bigAd":"com.demo.big",
        "smallAd":"com.demo.small","featureAd":"f","exitAd":"e","moregamesAd":"a|b","disableAdsVersions":"1.2",
        "delayInAds":25,"adsNetworkPriority":1})");
    // A second row makes the lookup prove that it filters: without it, a script that returned the
    // whole table would pass too.
    AdminPut("/admin/settings", R"({"packageName":"com.other.app","adsVisibility":0})");

    auto res = PostForm(Settings, {{"tablename", "basicsettings"}, {"packageName", "com.demo.app"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
    // The raw text is compared because nlohmann::json sorts object members by name, so a parsed
    // value could not show their order.
    EXPECT_EQ(res->body, R"([{"sno":1,"adsVisibility":1,"packageName":"com.demo.app","bigAd":"com.demo.big",)"
                         R"("smallAd":"com.demo.small","featureAd":"f","exitAd":"e","moregamesAd":"a|b",)"
                         R"("disableAdsVersions":"1.2","delayInAds":25,"adsNetworkPriority":1}])");

    // The app deletes every bracket and wraps the rest in its prefix; that must give the record object.
    std::string body = res->body;
    // Brackets inside values would go as well, so this works because no value here has one. It
    // also depends on a single row: two would leave {...},{...}, which is not valid as one member.
    body.erase(std::remove_if(body.begin(), body.end(), [](char c) { return c == '[' || c == ']'; }),
               body.end());
    // The last argument turns exceptions off, so bad JSON gives a discarded value that the next
    // line can test.
    auto wrapped = nlohmann::json::parse(R"({"basicSettings":)" + body + "}", nullptr, false);
    ASSERT_FALSE(wrapped.is_discarded());
    EXPECT_EQ(wrapped["basicSettings"]["delayInAds"], 25);
    EXPECT_EQ(wrapped["basicSettings"]["moregamesAd"], "a|b");
}

TEST_P(ServerScripts, UpdatingARowKeepsItsRowNumber) {
    AdminPut("/admin/settings", R"({"packageName":"com.a","delayInAds":5})");
    AdminPut("/admin/settings", R"({"packageName":"com.b"})");
    // The second write to com.a comes after com.b took its number. Had the update been a delete
    // and an insert, com.a would no longer have number 1.
    AdminPut("/admin/settings", R"({"packageName":"com.a","delayInAds":9})");
    auto res = PostForm(Settings, {{"tablename", "basicsettings"}, {"packageName", "com.a"}});
    ASSERT_TRUE(res);
    auto rows = Json(res);
    ASSERT_TRUE(rows.is_array());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["sno"], 1);
    EXPECT_EQ(rows[0]["delayInAds"], 9);
}

TEST_P(ServerScripts, AnUnknownPackageGetsThePlainNotFoundAnswer) {
    AdminPut("/admin/settings", R"({"packageName":"com.demo.app","adsVisibility":1})");
    // The empty name is a field that is present, so it gets this answer and not the 400 for a
    // missing field. The upper-case name shows that case counts, and the one with quotes that the
    // name is compared as a plain value and not read as SQL.
    for (const char* package : {"com.unknown.app", "", "COM.DEMO.APP", "com.demo.app' OR '1'='1"}) {
        auto res = PostForm(Settings, {{"tablename", "basicsettings"}, {"packageName", package}});
        ASSERT_TRUE(res);
        // The status is 200 even without a row, so a caller has to tell the two apart by the body.
        EXPECT_EQ(res->status, 200) << package;
        EXPECT_EQ(res->body, "Not Found") << package;
    }
}

TEST_P(ServerScripts, ADeletedRowIsNotFoundAgain) {
    AdminPut("/admin/settings", R"({"packageName":"com.gone"})");
    auto del = client->Delete("/admin/settings/com.gone", Admin());
    ASSERT_TRUE(del);
    EXPECT_EQ(Json(del)["deleted"], true);
    auto res = PostForm(Settings, {{"tablename", "basicsettings"}, {"packageName", "com.gone"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "Not Found");
}

TEST_P(ServerScripts, TheSettingsScriptAlsoReadsMultipartForms) {
    AdminPut("/admin/settings", R"({"packageName":"com.demo.app","delayInAds":3})");
    // The two empty strings are the file name and content type, left blank because these are
    // ordinary fields and not uploads.
    httplib::MultipartFormDataItems items = {{"tablename", "basicsettings", "", ""},
                                             {"packageName", "com.demo.app", "", ""}};
    auto res = client->Post(Settings, items);
    ASSERT_TRUE(res);
    EXPECT_EQ(Json(res)[0]["delayInAds"], 3);
}

TEST_P(ServerScripts, TheMoreGamesScriptListsEveryRowInRowOrder) {
    // Only the middle row brings a number, 7. The others are numbered after it in the order given,
    // so com.g.one becomes 8 and com.g.three 9, and the first row sent comes back second.
    AdminPut("/admin/moregames", R"([{"packageName":"com.g.one","appStoreId":"111"},
        {"packageName":"com.g.two","appStoreId":"222","sno":7},{"packageName":"com.g.three"}])");
    auto res = PostForm(MoreGames, {{"tablename", "gamesdata"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, R"([{"sno":7,"packageName":"com.g.two","appStoreId":"222"},)"
                         R"({"sno":8,"packageName":"com.g.one","appStoreId":"111"},)"
                         R"({"sno":9,"packageName":"com.g.three","appStoreId":""}])");
    // The app parses the body as the "gamesdata" member of its prefix, brackets kept.
    auto wrapped = nlohmann::json::parse(R"({"gamesdata":)" + res->body + "}", nullptr, false);
    ASSERT_FALSE(wrapped.is_discarded());
    EXPECT_EQ(wrapped["gamesdata"].size(), 3u);
}

TEST_P(ServerScripts, AnEmptyGamesTableIsNotFoundAndAReplacementDropsOldRows) {
    // Nothing has been stored yet, so this reads the table as a new database has it.
    auto empty = PostForm(MoreGames, {{"tablename", "gamesdata"}});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->body, "Not Found");
    AdminPut("/admin/moregames", R"([{"packageName":"com.g.one"},{"packageName":"com.g.two"}])");
    // A PUT replaces the whole list instead of adding to it, and numbering starts over:
    // com.g.three gets 1, not 3.
    AdminPut("/admin/moregames", R"([{"packageName":"com.g.three"}])");
    auto res = PostForm(MoreGames, {{"tablename", "gamesdata"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, R"([{"sno":1,"packageName":"com.g.three","appStoreId":""}])");
}

TEST_P(ServerScripts, RequestsWithoutTheExpectedFieldsAreRefusedWith400) {
    struct Case {
        // The message is a fragment to look for in the error text, so the rest of the wording may
        // change freely.
        const char* path;
        httplib::Params fields;
        const char* message;
    };
    std::vector<Case> cases = {
        {Settings, {}, "tablename"},
        {Settings, {{"packageName", "com.demo.app"}}, "tablename"},
        {Settings, {{"tablename", "users"}, {"packageName", "com.demo.app"}}, "unknown table"},
        {Settings, {{"tablename", "basicsettings"}}, "packageName"},
        {MoreGames, {}, "tablename"},
        {MoreGames, {{"tablename", "basicsettings"}}, "unknown table"},
    };
    // No row is stored in this case, yet the answer is 400 and not "Not Found": a request with bad
    // fields is told apart from a lookup that finds nothing.
    for (const auto& c : cases) {
        auto res = PostForm(c.path, c.fields);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << c.path;
        auto body = Json(res);
        ASSERT_TRUE(body.is_object()) << res->body;
        // If the error member is absent or not a string, get throws and the test fails there.
        EXPECT_NE(body["error"].get<std::string>().find(c.message), std::string::npos) << body.dump();
    }
}

JJ_ON_EVERY_STORE(ServerScripts);

} // namespace
