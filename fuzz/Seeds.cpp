// SPDX-License-Identifier: MIT
#include "fuzz/Seeds.h"

#include "platform/net/ImageEncode.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fuzzseeds {
namespace {

// Repeats open depth times, then inside, then close depth times: Nested(3, '[', ']') is "[[[]]]".
// Only single characters can be repeated, and depth must not be negative, as the cast would turn
// it into a huge length.
std::string Nested(int depth, char open, char close, const std::string& inside = "") {
    return std::string(static_cast<size_t>(depth), open) + inside +
           std::string(static_cast<size_t>(depth), close);
}

// Makes w * h * channels bytes of a fixed pattern, so the encoded pictures get the same input in
// every run. The step 37 is odd, so all 256 values occur before the pattern repeats: 0, 37, 74 and
// so on to 222, then 259 & 0xFF = 3.
std::vector<uint8_t> Pixels(int w, int h, int channels) {
    std::vector<uint8_t> p;
    for (int i = 0; i < w * h * channels; ++i)
        p.push_back(static_cast<uint8_t>((i * 37) & 0xFF));
    return p;
}

// Copies by iterator range, so zero bytes inside a picture are kept.
std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::string Png(int w, int h, int channels) {
    return Text(eng::EncodePng(w, h, channels, Pixels(w, h, channels)));
}

std::string Jpeg(int w, int h, int channels, int quality) {
    return Text(eng::EncodeJpeg(w, h, channels, Pixels(w, h, channels), quality));
}

// Builds an answer whose Content-Length always matches its body: "Not Found" gives 9. The headers
// argument must be empty or end each header with \r\n, because Content-Length follows it directly.
// Answers that need a wrong length or chunked framing are written out by hand instead.
std::string Http(const std::string& status, const std::string& headers, const std::string& body) {
    return "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

// One complete object without enclosing brackets, so that RecordJson can put it under a key and
// SettingsAnswers can put it in an array, alone or twice.
const char* kSettingsRow =
    R"({"sno":1,"adsVisibility":1,"packageName":"com.vexogames.joltjardare","bigAd":"com.vexo.big",)"
    R"("smallAd":"com.vexo.small","featureAd":"","exitAd":"","moregamesAd":"com.a|com.b|com.c",)"
    R"("disableAdsVersions":"1.2","delayInAds":30,"adsNetworkPriority":0})";

// Starts from well-formed records, then breaks one thing at a time: a stray bracket, numbers past
// a range, a byte that is not UTF-8, two documents in a row, plain text, nothing. 4294967296 is
// one past the largest unsigned 32-bit value, 1e39 is beyond float and 1e400 beyond double. The
// last entry nests 63 arrays inside an object, 64 levels in all, beside the plain 70.
std::vector<std::string> RecordJson() {
    // A std::string is needed here: two character pointers cannot be joined with +.
    const std::string row = kSettingsRow;
    return {
        R"({"basicSettings":)" + row + "}",
        R"({"basicSettings":)" + row + "]}",
        R"({"gamesdata":[{"sno":1,"packageName":"com.a","appStoreId":"1"},{"sno":2,"packageName":"com.b"}]})",
        R"({"basicSettings":{"sno":3.0,"count":4294967295,"big":-9223372036854775808,"ratio":1e38,)"
        R"("exact":-0.0,"flag":true,"pages":[1,2,3]},"names":["a","\u00e9","\ud83c\udfb2"]})",
        R"({"basicSettings":{"big":1e400}})", // once ended the process
        R"({"basicSettings":{"sno":4294967296,"count":-1,"ratio":1e39}})",
        R"({"basicSettings":{"packageName":"Caf)"
        "\xE9"
        R"("}})", // not UTF-8
        R"({"basicSettings":{"sno":1}}{"basicSettings":{"sno":2}})",
        "Not Found",
        "",
        Nested(70, '[', ']'),
        R"({"names":)" + Nested(63, '[', ']') + "}",
    };
}

// Besides ordinary settings, these cover text that overflows its number type, CDATA, comments,
// entities and character references up to the highest code point and down to the forbidden zero, a
// second root element and a root that is never closed. The Nested(1, ...) entry is a single open
// "<a>" followed by 210 spaces.
std::vector<std::string> Xml() {
    return {
        "<?xml version=\"1.0\"?><Settings><AdDelay>12</AdDelay><PopUpDelayTime>2.5</PopUpDelayTime>"
        "<Scale>INF</Scale><enabled>true</enabled><ShareUrl>https://x/?a=1&amp;b=2</ShareUrl>"
        "<RotationAdsList><int>1</int><int>2</int></RotationAdsList><items><Item><name>a</name>"
        "<priority>3</priority></Item></items><main><priority>+4</priority></main></Settings>",
        "<Settings><AdDelay>99999999999</AdDelay></Settings>",
        "<Settings><PopUpDelayTime>1e400</PopUpDelayTime><Scale>1e39</Scale></Settings>",
        "<Settings><ShareUrl><![CDATA[<not a tag>]]></ShareUrl><!-- note --><?pi x?></Settings>",
        "<Settings a=\"Caf\xE9\"><ShareUrl>\xFF\xFE</ShareUrl></Settings>",
        "<!DOCTYPE Settings [<!ENTITY e \"x\">]><Settings>&e;&#65;&#x10FFFF;&#0;</Settings>",
        "<allcomman><category name=\"Games\"><link>https://example.org</link></category></allcomman>",
        "<Settings></Settings><Second/>",
        "<Settings>",
        Nested(1, '<', '>', "a") + std::string(70 * 3, ' '),
        [] {
            // Nested repeats single characters, so tags of several characters are stacked by hand:
            // 70 opening tags of 3 bytes and 70 closing tags of 4, 490 bytes and 70 levels deep.
            std::string s;
            for (int i = 0; i < 70; ++i)
                s += "<a>";
            for (int i = 0; i < 70; ++i)
                s += "</a>";
            return s;
        }(),
    };
}

// Valid pictures come first, so that mutations start from data that gets deep into a decoder; the
// cut-off signatures and the empty input follow.
std::vector<std::string> Image() {
    std::string huffman = "\xFF\xD8\xFF\xC4\x00\x13\x00" + std::string(16, '\xFF'); // overflowed stb 2.27
    huffman.resize(108, '\0');
    // The PNGs cover four, three, one and two channels. JPEG works in blocks of 8 by 8 pixels:
    // 16x8 fills them exactly, while 9x7 and 33x17 leave partial blocks at the edges.
    return {Png(3, 2, 4),
            Png(4, 4, 3),
            Png(5, 3, 1),
            Png(2, 2, 2),
            Jpeg(16, 8, 3, 90),
            Jpeg(9, 7, 1, 50),
            Jpeg(33, 17, 3, 10),
            huffman,
            std::string("\x89PNG\r\n\x1A\n", 8),
            "\xFF\xD8\xFF",
            ""};
}

// Each seed is a whole session, one JSON command per line, so a later line can depend on an
// earlier one, as when a key is set and then read. 18446744073709551615 is the largest unsigned
// 64-bit value, and the 3e9 frames are more than a signed 32-bit integer holds. One seed mixes a
// line that is not UTF-8, one that is not JSON and one that is an array.
std::vector<std::string> Drive() {
    return {
        "{\"cmd\":\"prefs\",\"set\":\"Coins\",\"int\":5}\n{\"cmd\":\"prefs\",\"get\":\"Coins\"}\n"
        "{\"cmd\":\"prefs\",\"set\":\"Name\",\"string\":\"jar\"}\n{\"cmd\":\"prefs\",\"delete\":\"Coins\"}",
        "{\"cmd\":\"start\"}\n{\"cmd\":\"step\",\"frames\":3}\n{\"cmd\":\"scene\"}\n{\"cmd\":\"log\"}",
        "{\"cmd\":\"start\",\"scene\":\"Game\"}\n{\"cmd\":\"step\",\"frames\":2}\n"
        "{\"cmd\":\"inspect\",\"component\":\"Player\"}\n{\"cmd\":\"inspect\",\"object\":\"Player\"}\n"
        "{\"cmd\":\"swipe\",\"from\":[270,800],\"to\":[270,400],\"seconds\":0.1}",
        "{\"cmd\":\"remote\",\"config\":{\"BannerAd\":false,\"MrecAd\":true}}\n{\"cmd\":\"remote\",\"fail\":"
        "\"fetch\"}\n"
        "{\"cmd\":\"consent\",\"required\":true}\n{\"cmd\":\"ads\",\"format\":\"all\",\"fill\":false}\n"
        "{\"cmd\":\"start\"}\n{\"cmd\":\"advance\",\"seconds\":0.2}\n{\"cmd\":\"ads\",\"state\":true}",
        "{\"cmd\":\"config\",\"set\":{\"displayName\":\"Jar\",\"fakeLoadingFillingTime\":0.5}}\n"
        "{\"cmd\":\"config\"}\n{\"cmd\":\"net\",\"reachable\":\"none\"}\n{\"cmd\":\"clock\",\"wall\":\"2026-"
        "01-01T10:00:00\"}",
        "{\"cmd\":\"start\"}\n{\"cmd\":\"call\",\"component\":\"AD_Wrapper\",\"method\":\"ShowBanner\","
        "\"args\":[]}\n"
        "{\"cmd\":\"focus\",\"value\":false}\n{\"cmd\":\"opened\"}\n{\"cmd\":\"quit\"}",
        "{\"cmd\":\"prefs\",\"set\":\"Coins\",\"int\":18446744073709551615}\n"
        "{\"cmd\":\"start\"}\n{\"cmd\":\"step\",\"frames\":3e9}",
        "{\"cmd\":\"remote\",\"config\":{\"deep\":" + Nested(70, '[', ']') + "}}",
        "{\"cmd\":\"prefs\",\"set\":\"Name\",\"string\":\"Caf\xE9\"}\nnot json\n[1,2]\n{\"cmd\":\"fly\"}",
    };
}

// Well-framed answers go through Http; the raw ones have framing it cannot produce. Chunk sizes
// are hexadecimal: "5" announces "hello" and "0" ends the body, while FFFFFFFFFFFF announces
// 281474976710655 bytes and only two follow. Another promises 100 bytes and sends the five of
// "short".
std::vector<std::string> HttpAnswers() {
    // Ends in \r\n, as Http requires of its headers.
    const std::string json = "Content-Type: application/json\r\n";
    return {
        Http("200 OK", json, R"({"configs":{"settings":{"BannerAd":false,"MrecAd":true}}})"),
        Http("200 OK", json, R"({"playerId":"p1","accessToken":"t1"})"),
        Http("503 Caf\xE9 \xFF", json, "{}"),
        Http("404 Not Found", "", "Not Found"),
        Http("200 OK", json, R"({"configs":{"settings":)" + Nested(70, '[', ']') + "}}"),
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFF\r\nab",
        "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 4\r\n\r\n\x1F\x8B\x08\x00",
        "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n\r\n",
        "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort",
        "HTTP/1.0 200\r\n\r\n{\"configs\":{}}",
        "garbage\r\n\r\n",
        "",
    };
}

} // namespace

// The expected shape is an array around one row; the others vary the wrapping or the values. The
// brackets in "a[b]c" sit inside a string, so code that strips brackets from the text meets ones
// that belong to a value.
std::vector<std::string> SettingsAnswers() {
    const std::string row = kSettingsRow;
    return {"[" + row + "]",
            row,
            "[" + row + "," + row + "]", // two rows: not one object once the brackets go
            "Not Found",
            "<html>Not Found</html>",
            R"([{"sno":1,"delayInAds":1e400}])",
            R"([{"sno":4294967296,"delayInAds":-1,"packageName":"a[b]c"}])",
            R"([{"packageName":"Caf)"
            "\xE9"
            R"("}])",
            Nested(70, '{', '}'),
            ""};
}

// Covers the list with and without entries, then elements of the wrong type, an object where the
// list should be, and 9223372036854775808, one past the largest signed 64-bit value.
std::vector<std::string> MoreGamesAnswers() {
    return {
        R"([{"sno":1,"packageName":"com.a","appStoreId":"111"},{"sno":2,"packageName":"com.b","appStoreId":""}])",
        "[]",
        R"([{"sno":"1"},{"packageName":5},null,[]])",
        R"([{"sno":9223372036854775808}])",
        "Not Found",
        Nested(70, '[', ']'),
        "{\"sno\":1}",
        ""};
}

// Raw bytes as a client would send them, some with two requests on one connection or with both
// Content-Length and chunked encoding. Lengths written by hand must follow the body when it is
// edited: chunk size 13 is hexadecimal for the 19 bytes of "tablename=gamesdata", and 140 is the
// 70 opening plus 70 closing brackets.
std::vector<std::string> ServerRequests() {
    const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
    // Kept apart so that its Content-Length is computed and stays right when the text changes.
    const std::string body = "tablename=basicsettings&packageName=com.vexogames.joltjardare";
    return {
        "POST /vexo/mobile/db/getgamesettings.php HTTP/1.1\r\nHost: x\r\n" + form +
            "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body,
        "POST /vexo/mobile/db/getmoregames.php HTTP/1.1\r\nHost: x\r\n" + form +
            "Transfer-Encoding: chunked\r\n\r\n13\r\ntablename=gamesdata\r\n0\r\n\r\n",
        "GET /mobilegames/datagames/imgads/icons/com.vexogames.tilerush.jpg HTTP/1.1\r\nHost: x\r\n\r\n"
        "GET /health HTTP/1.1\r\nHost: x\r\n\r\n",
        "POST /cloud/auth/anonymous HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\n{}",
        "POST /cloud/remote-config HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer 00\r\nContent-Length: "
        "2\r\n\r\n{}",
        "PUT /admin/settings HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer fuzz-admin-token\r\n"
        "Content-Type: application/json\r\nContent-Length: "
        "33\r\n\r\n{\"packageName\":\"com.fuzz\",\"sno\":1}",
        "PUT /admin/moregames HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer fuzz-admin-token\r\n"
        "Content-Length: 2\r\n\r\n[]",
        "POST /cloud/auth/anonymous HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: "
        "chunked\r\n\r\n0\r\n\r\n",
        "POST /cloud/auth/anonymous HTTP/1.1\r\nContent-Encoding: gzip\r\nContent-Length: 1\r\n\r\nx",
        "POST /cloud/auth/anonymous HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n{}",
        "POST /cloud/auth/anonymous HTTP/1.1\r\nContent-Length: 140\r\n\r\n" + Nested(70, '[', ']'),
        "GET /mobilegames/datagames/imgads/../%2e%2e/x.jpg HTTP/1.1\r\n\r\n",
        "GET http://x/health HTTP/1.1\r\n\r\n",
        "",
    };
}

// Four of the seeds hold a content type, a newline and then the body, so the first newline is the
// divider even where a multipart body has more. The other two, a bare form and the empty text,
// have no newline. In form encoding "com.a%2Eb+c" reads "com.a.b c", while "%zz" is no valid
// escape.
std::vector<std::string> FormFields() {
    return {
        "application/x-www-form-urlencoded\ntablename=basicsettings&packageName=com.a%2Eb+c",
        "multipart/form-data; boundary=xyz\n--xyz\r\nContent-Disposition: form-data; "
        "name=\"tablename\"\r\n\r\n"
        "basicsettings\r\n--xyz\r\nContent-Disposition: form-data; "
        "name=packageName\r\n\r\ncom.a\r\n--xyz--\r\n",
        "multipart/form-data; boundary=\"\"\n--\r\n\r\n",
        "tablename=gamesdata&tablename=basicsettings&=&&%zz",
        "application/x-www-form-urlencoded; charset=utf-8\n%00=%ff&packageName",
        "",
    };
}

// Single records and lists, with an empty name, an unknown key, the same package twice and
// 2147483648, one past the largest signed 32-bit value. The 64 braces enclose a quoted "[[[[": a
// depth count that also looked inside strings would reach 68.
std::vector<std::string> AdminRecords() {
    return {
        R"({"packageName":"com.a","adsVisibility":1,"bigAd":"com.b","delayInAds":30,"sno":4})",
        R"({"packageName":"","delayInAds":2147483648})",
        R"({"packageName":"com.a","misspelt":1})",
        R"([{"packageName":"com.a","appStoreId":"1","sno":7},{"packageName":"com.b"}])",
        R"([{"packageName":"com.a"},{"packageName":"com.a"}])",
        Nested(65, '[', ']'),
        Nested(64, '{', '}', "\"[[[[\""),
        "[1e400, -0.0, null]",
        "",
    };
}

// Varies the scheme's case, the spacing and the scheme itself, and leaves the token out. The entry
// with a zero byte gives its length, 9, because a plain literal would end at that byte.
std::vector<std::string> BearerTokens() {
    return {"Bearer 3f9c00ab",
            "bearer   spaced  ",
            "Bearer ",
            "Basic dXNlcjpwYXNz",
            "BearerX y",
            std::string("Bearer \0\xFF", 9),
            ""};
}

// Folder and file names joined by a slash, with odd cases around them: no file name, a leading
// dot, a step to the parent folder, an extension already present, a lone slash and nothing at all.
std::vector<std::string> PictureNames() {
    return {"icons/com.a",
            "icons/linked",
            "up/secret",
            "icons/",
            "icons/.hidden",
            "../secret",
            "bigadlandscape/com.vexogames.skyhopper",
            "icons/com.a.jpg",
            "/",
            ""};
}

std::vector<std::string> InstallationSettings() {
    return {R"({"displayName": "Jar", "AdDelay": 60, "RatingPopInLevels": [2, 4]})",
            R"({"WelcomeGiftReward": -1})",
            R"({"AdDelay": 2147483648})",
            R"({"LcAdDelay": 1e308})",
            "{\"imglink\": \"http://a\\u0000b/\"}",
            R"({"RatingPopInLevels": []})",
            R"({"basicSettings": {"delayInAds": 30, "adsVisibility": 1}})",
            R"({"placementRules": [{"range": [0, 1], "object": "title", "pos": [1, 2, 3]}]})",
            "// a comment\n{\"version\": \"2.0\",}\n",
            R"({"displayName": "Jar", "version" "2.0"})",
            Nested(20, '{', '}'),
            ""};
}

// A settings file written through SQLite by `sql` (the layout of platform/storage/SettingsDatabase.h): its
// bytes.
std::string SettingsFile(const std::string& sql) {
    // mkdtemp replaces the X characters in place, so the pattern must be a writable string;
    // afterwards it holds the name of the new folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "jj-seed-XXXXXX").string();
    // Without a folder the result is simply an empty seed.
    if (!mkdtemp(pattern.data())) return {};
    const std::filesystem::path file = std::filesystem::path(pattern) / "prefs.sqlite";
    sqlite3* db = nullptr;
    // sqlite3_open creates the file. The SQL stops at its first error, and the file then holds
    // what was committed before it.
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK)
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    // Must come before the file is read: closing the last connection moves rows still in a
    // write-ahead log into the main file, the only one read here. The close also frees the handle
    // after a failed open.
    sqlite3_close(db);
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::error_code ec;
    // Takes along whatever SQLite left beside the database. With ec passed, a failed removal does
    // not throw and the bytes are still returned.
    std::filesystem::remove_all(pattern, ec);
    return bytes;
}

// Builds real database files on each call, so most seeds pass SQLite's own checks and reach the
// code that judges the rows.
std::vector<std::string> StoredSettingsFiles() {
    // The value column has no declared type, so SQLite keeps each value as inserted: 1.5 stays a
    // real and 'x' stays text even in a row whose type says otherwise.
    const std::string table =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT "
        "NULL) WITHOUT ROWID;";
    // In the well-formed rows type 0 goes with integers and type 1 with texts; 7 is neither.
    // printf repeats 'x' 1100000 times, more than 1 MiB (1048576), without a long literal here.
    // CAST relabels blob bytes as text without checking them, which lets in text that is not
    // UTF-8. WAL mode is recorded in the file header, so it outlasts the close. The last text but
    // one lacks the zero byte that ends SQLite's 16-byte signature.
    return {SettingsFile(table +
                         "INSERT INTO prefs VALUES('Coins', 0, 20), ('Name', 1, 'jar'), ('Level', 0, 3);"),
            // wrong types and values beyond 32 bits
            SettingsFile(table + "INSERT INTO prefs VALUES('Float', 0, 1.5), ('TooBig', 0, 4294967296), "
                                 "('IntAsText', 0, 'x'), ('Blob', 1, X'00FF'), ('Seven', 7, 1);"),
            // a text past the limit, a text that is not UTF-8
            SettingsFile(table + "INSERT INTO prefs VALUES('Huge', 1, printf('%.*c', 1100000, 'x')), "
                                 "('Latin', 1, CAST(X'436166E9' AS TEXT));"),
            // a foreign table of the same name, and a file in WAL mode
            SettingsFile("CREATE TABLE prefs(a, b);"),
            SettingsFile("PRAGMA journal_mode=WAL;" + table + "INSERT INTO prefs VALUES('Coins', 0, 5);"),
            "SQLite format 3", ""};
}

// The names serve as folder names for the seed writer and as keys for SeedsFor, so a new target
// needs an entry here and a branch there. The list is built on the first call and lives until the
// program ends, so the reference stays valid.
const std::vector<std::string>& Targets() {
    static const std::vector<std::string> names = {"record_json",
                                                   "xml",
                                                   "image",
                                                   "drive",
                                                   "http",
                                                   "installation_settings",
                                                   "stored_settings",
                                                   "settings_answer",
                                                   "more_games_answer",
                                                   "server_request",
                                                   "form_fields",
                                                   "admin_records",
                                                   "bearer_token",
                                                   "picture_name"};
    return names;
}

// Matches the name exactly and builds only the list asked for. An unknown name gives an empty
// list, not an error. The order within a list matters: the seed writer numbers files by position
// from 1, and the replay picks entries by index, so inserting a seed changes both.
std::vector<std::string> SeedsFor(std::string_view target) {
    if (target == "record_json") return RecordJson();
    if (target == "xml") return Xml();
    if (target == "image") return Image();
    if (target == "drive") return Drive();
    if (target == "http") return HttpAnswers();
    if (target == "installation_settings") return InstallationSettings();
    // The only branch that writes to disk, as its seeds are made through temporary files.
    if (target == "stored_settings") return StoredSettingsFiles();
    if (target == "settings_answer") return SettingsAnswers();
    if (target == "more_games_answer") return MoreGamesAnswers();
    if (target == "server_request") return ServerRequests();
    if (target == "form_fields") return FormFields();
    if (target == "admin_records") return AdminRecords();
    if (target == "bearer_token") return BearerTokens();
    if (target == "picture_name") return PictureNames();
    return {};
}

} // namespace fuzzseeds
