// SPDX-License-Identifier: MIT
#include "server/AdminRoutes.h"

#include "server/AnswerCache.h"
#include "server/ImageRoutes.h"
#include "server/Passwords.h"
#include "server/PictureCheck.h"
#include "server/RecordJson.h"

namespace jjserver {
namespace {

using Json = nlohmann::ordered_json;

// After a write that changed a kept answer: a settings row, the games table, a picture.
void AnswersChanged(ServerContext& context) {
    // The cache is optional; without one there are no kept answers to drop.
    if (context.answers) context.answers->Invalidate();
}

// A missing row becomes JSON null, which is how a history entry shows that a row was created.
Json SettingsOrNull(const std::optional<SettingsRecord>& record) {
    return record ? SettingsToJson(*record) : Json();
}

Json GamesJson(const std::vector<GameRow>& rows) {
    // Starting from an explicit array makes an empty table come out as [] instead of null.
    Json out = Json::array();
    for (const auto& row : rows)
        out.push_back(GameToJson(row));
    return out;
}

Json ConfigJson(const RemoteConfigValues& values) {
    // An explicit object, so that no values give {} and not null, which OwnConfig uses for a
    // package without a configuration.
    Json out = Json::object();
    for (const auto& [key, value] : values)
        out[key] = value;
    return out;
}

// A package's own remote configuration, without the default's fallback; null when it has none.
eng::Result<Json> OwnConfig(ServerContext& context, const std::string& packageId) {
    // Looks through the stored configurations of all packages for an exact match of the owner, and
    // passes a database error on to the caller.
    JJ_TRY_SET(auto all, context.db.AllRemoteConfig());
    for (auto& [owner, values] : all)
        if (owner == packageId) return ConfigJson(values);
    return Json();
}

void GetSettings(ServerContext& context, const HttpRequest&, HttpResponse& res) {
    auto rows = context.db.AllSettings();
    if (!rows) return SendUnavailable(res);
    Json out = Json::array();
    for (const auto& record : *rows)
        out.push_back(SettingsToJson(record));
    SendJson(res, 200, out);
}

// The row's key is the package name inside the body, not part of the path, so the same request
// creates a row or replaces one. The body passes two checks before the database is touched:
// SettingsFromJson for its form, then CheckSettings for its values.
void PutSettings(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
    auto body = ParseJsonBody(req, res);
    if (!body) return;
    eng::Result<SettingsRecord> record = SettingsFromJson(*body);
    if (!record) return SendError(res, 400, record.error().message);
    // The field is named in the text for people and again in a member of its own, so a form can
    // mark the right input.
    if (auto problem = CheckSettings(*record))
        return SendJson(
            res, 400,
            {{"error", "\"" + problem->field + "\" " + problem->message}, {"field", problem->field}});
    // The old row has to be read before the write, since the history entry needs it. If it cannot
    // be read, nothing is written.
    auto before = context.db.FindSettings(record->packageName);
    if (!before) return SendUnavailable(res);
    auto stored = context.db.UpsertSettings(*record);
    AnswersChanged(context); // a failed write may still have reached the database
    if (!stored) return SendError(res, 500, "settings not stored: " + stored.error().message);
    SendJson(res, 200, SettingsToJson(*record));
    RecordChange(context, req, res, "settings", record->packageName, SettingsOrNull(*before),
                 SettingsToJson(*record));
}

// Deleting a row that is not there is no error: the answer is 200 with "deleted" false, and no
// history entry is written.
void DeleteSettings(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
    auto before = context.db.FindSettings(req.captures[0]);
    if (!before) return SendUnavailable(res);
    eng::Result<bool> deleted = context.db.DeleteSettings(req.captures[0]);
    // Comes before the error check for the same reason as in PutSettings: a delete reported as
    // failed may have taken effect.
    AnswersChanged(context);
    if (!deleted) return SendError(res, 500, "settings not deleted: " + deleted.error().message);
    SendJson(res, 200, {{"deleted", *deleted}});
    if (*deleted)
        RecordChange(context, req, res, "settings", req.captures[0], SettingsOrNull(*before), Json());
}

void GetMoreGames(ServerContext& context, const HttpRequest&, HttpResponse& res) {
    auto games = context.db.Games();
    if (!games) return SendUnavailable(res);
    SendJson(res, 200, GamesJson(*games));
}

// Takes the games as one list in the body, not one at a time. The whole list must parse before
// anything is written, so a bad row leaves the stored table as it was.
void PutMoreGames(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
    auto body = ParseJsonBody(req, res);
    if (!body) return;
    eng::Result<std::vector<GameRow>> rows = GamesFromJson(*body);
    if (!rows) return SendError(res, 400, rows.error().message);
    auto before = context.db.Games();
    if (!before) return SendUnavailable(res);
    auto replaced = context.db.ReplaceGames(*rows);
    AnswersChanged(context);
    if (!replaced) return SendError(res, 500, "games table not stored: " + replaced.error().message);
    // Read back so that the answer and the history show the rows as the database now holds them,
    // not as they were sent.
    auto games = context.db.Games();
    if (!games) return SendUnavailable(res);
    Json after = GamesJson(*games);
    SendJson(res, 200, after);
    RecordChange(context, req, res, "moregames", "games table", GamesJson(*before), after);
}

void GetRemoteConfig(ServerContext& context, const HttpRequest&, HttpResponse& res) {
    auto all = context.db.AllRemoteConfig();
    if (!all) return SendUnavailable(res);
    Json out = Json::array();
    for (const auto& [owner, values] : *all)
        out.push_back({{"packageId", owner}, {"settings", ConfigJson(values)}});
    SendJson(res, 200, out);
}

void PutRemoteConfig(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
    auto body = ParseJsonBody(req, res);
    if (!body) return;
    if (!body->is_object()) return SendError(res, 400, "the body must be a JSON object");
    // find works on objects, which is why the body's type is checked first. The tests below depend
    // on their order too: get<std::string> throws on any other type.
    auto package = body->find("packageId");
    if (package == body->end() || !package->is_string() || package->get<std::string>().empty())
        return SendError(res, 400, "\"packageId\" is required (\"*\" for the default configuration)");
    auto settings = body->find("settings");
    if (settings == body->end() || !settings->is_object())
        return SendError(res, 400, "\"settings\" must be a JSON object of boolean values");
    // All values are collected before the write, so one bad entry refuses the whole request: {"a":
    // true, "b": 1} gets a 400 naming "b", and "a" is not stored either.
    RemoteConfigValues values;
    for (const auto& [key, value] : settings->items()) {
        if (key.empty()) return SendError(res, 400, "a configuration key must not be empty");
        if (!value.is_boolean())
            return SendError(res, 400, "configuration key \"" + key + "\" must be true or false");
        values.emplace_back(key, value.get<bool>());
    }
    std::string packageId = package->get<std::string>();
    // OwnConfig leaves out the default's values, so the history does not show them as if this
    // package had set them.
    auto before = OwnConfig(context, packageId);
    if (!before) return SendUnavailable(res);
    if (auto stored = context.db.ReplaceRemoteConfig(packageId, values); !stored)
        return SendError(res, 500, "remote configuration not stored: " + stored.error().message);
    SendJson(res, 200, {{"packageId", packageId}, {"settings", ConfigJson(values)}});
    RecordChange(context, req, res, "remote-config", packageId, *before, ConfigJson(values));
}

// On false the 400 has already been sent and the caller must simply return. Both picture handlers
// call this before the names reach the database or a history target.
bool CheckPictureNames(const std::string& folder, const std::string& packageId, HttpResponse& res) {
    if (!IsSafeFolderName(folder)) {
        SendError(res, 400, "unsupported picture folder name");
        return false;
    }
    if (packageId.empty() || !IsSafePackageId(packageId)) {
        SendError(res, 400, "unsupported package id in picture name");
        return false;
    }
    return true;
}

// What the history keeps of a picture: its size in bytes and pixels, never the bytes.
Json PictureJson(const std::optional<std::string>& bytes) {
    if (!bytes) return Json();
    Json out = {{"bytes", bytes->size()}};
    // Bytes that CheckJpeg rejects still give an entry with their size, just without width and
    // height.
    if (auto size = CheckJpeg(*bytes)) {
        out["width"] = size->width;
        out["height"] = size->height;
    }
    return out;
}

void GetImages(ServerContext& context, const HttpRequest&, HttpResponse& res) {
    auto images = context.db.Images();
    if (!images) return SendUnavailable(res);
    Json out = Json::array();
    for (const auto& image : *images)
        out.push_back({{"folder", image.folder}, {"packageId", image.packageId}, {"bytes", image.bytes}});
    SendJson(res, 200, out);
}

// The names come from the path and the picture is the raw request body. It is checked as a JPEG
// before the database is asked for anything.
void PutImage(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
    std::string folder = req.captures[0], packageId = req.captures[1];
    if (!CheckPictureNames(folder, packageId, res)) return;
    // Tested before CheckJpeg, so an oversized body is refused without being examined.
    if (req.body.size() > MaxImageBytes) return SendError(res, 400, "the picture is too large");
    eng::Result<PictureSize> size = CheckJpeg(req.body);
    if (!size) return SendError(res, 400, size.error().message);
    auto before = context.db.FindImage(folder, packageId);
    if (!before) return SendUnavailable(res);
    auto stored = context.db.PutImage(folder, packageId, req.body);
    AnswersChanged(context);
    if (!stored) return SendError(res, 500, "picture not stored: " + stored.error().message);
    // Uses the same members as PictureJson, so the two sides of the history entry can be compared.
    // The dimensions are already known here, which saves a second CheckJpeg.
    Json after = {{"bytes", req.body.size()}, {"width", size->width}, {"height", size->height}};
    SendJson(res, 200,
             {{"folder", folder},
              {"packageId", packageId},
              {"bytes", req.body.size()},
              {"width", size->width},
              {"height", size->height}});
    // The target joins both names: folder "icons" and package "com.a.b" give "icons/com.a.b.jpg".
    RecordChange(context, req, res, "image", folder + "/" + packageId + ".jpg", PictureJson(*before), after);
}

void DeleteImage(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
    std::string folder = req.captures[0], packageId = req.captures[1];
    if (!CheckPictureNames(folder, packageId, res)) return;
    // This fetches the whole picture, because PictureJson needs the bytes to note its size and
    // dimensions in the history.
    auto before = context.db.FindImage(folder, packageId);
    if (!before) return SendUnavailable(res);
    eng::Result<bool> deleted = context.db.DeleteImage(folder, packageId);
    AnswersChanged(context);
    if (!deleted) return SendError(res, 500, "picture not deleted: " + deleted.error().message);
    SendJson(res, 200, {{"deleted", *deleted}});
    if (*deleted)
        RecordChange(context, req, res, "image", folder + "/" + packageId + ".jpg", PictureJson(*before),
                     Json());
}

void GetHistory(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
    // Stays 0 when the field is absent or empty, which asks for history without naming an entry to
    // start from.
    long long before = 0;
    if (auto field = FormField(req, "before"); field && !field->empty()) {
        // stoll throws both for text that is no number and for a number too large for long long;
        // either becomes a 400.
        try {
            before = std::stoll(*field);
        } catch (...) {
            return SendError(res, 400, "\"before\" must be an entry number");
        }
    }
    // One request asks for at most 100 entries.
    auto entries = context.db.History(before, 100);
    if (!entries) return SendUnavailable(res);
    // Entries hold their before and after values as JSON text. Parsing them nests real values in
    // the answer: the text {"role":"viewer"} becomes an object and null becomes null. Text that
    // does not parse is returned as a plain string, so one bad entry does not spoil the list.
    auto parse = [](const std::string& text) {
        auto value = Json::parse(text, nullptr, false);
        return value.is_discarded() ? Json(text) : value;
    };
    Json out = Json::array();
    for (const auto& entry : *entries) {
        out.push_back({{"id", entry.id},
                       {"at", entry.at},
                       {"account", entry.account},
                       {"action", entry.action},
                       {"target", entry.target},
                       {"before", parse(entry.before)},
                       {"after", parse(entry.after)}});
    }
    SendJson(res, 200, out);
}

// Methods other than these two count as changes in AdminAuthorize, and so need the CSRF token.
bool IsReadOnly(std::string_view method) {
    return method == "GET" || method == "HEAD";
}

// Ranks let one comparison cover all higher roles: a change to rows needs 2, so editor (2) and
// admin (3) pass and viewer (1) does not. A role not named here gets 0, which is also what
// IsValidRole uses to reject it.
int RoleRank(std::string_view role) {
    if (role == "admin") return 3;
    if (role == "editor") return 2;
    if (role == "viewer") return 1;
    return 0;
}

} // namespace

bool IsAdminPath(std::string_view path) {
    // rfind with position 0 is a prefix test. The slash in the prefix matters: "/admin/settings"
    // matches, "/administrator" does not.
    return path == "/admin" || path.rfind("/admin/", 0) == 0;
}

bool IsValidRole(std::string_view role) {
    return RoleRank(role) > 0;
}

namespace {

bool IsAccountsPath(std::string_view path) {
    return path == "/admin/accounts" || path.rfind("/admin/accounts/", 0) == 0;
}

// The method is part of the test because GET and DELETE on the same path need an existing session.
bool IsSignIn(const HttpRequest& req) {
    return req.path == "/admin/session" && req.method == "POST";
}

} // namespace

bool AdminHeadAllowed(const ServerContext& context, const HttpRequest& req, HttpResponse& res) {
    // Signing in is how a session starts; its handler checks the password and the attempt limits.
    if (IsSignIn(req)) return true;
    // A bearer token decides the matter alone: a wrong one is refused even when a session cookie
    // comes with it. AdminAuthorize looks for the token first as well, so both steps take the same
    // caller for the same request.
    if (auto token = BearerToken(req)) {
        // Must come before the comparison, since an empty configured token would equal an empty
        // one sent by the caller.
        if (context.adminToken.empty()) {
            SendError(res, 403,
                      "the admin token is disabled; start the server with --admin-token "
                      "or JJ_ADMIN_TOKEN to enable it");
            return false;
        }
        // A comparison in constant time does not show through its duration how much of a guess was
        // right.
        if (!ConstantTimeEquals(*token, context.adminToken)) {
            SendError(res, 403, "admin token missing or wrong");
            return false;
        }
        // For scripts, every row route; for accounts, only the first admin (its handler checks that
        // none exists yet). People sign in with accounts of their own.
        if (IsAccountsPath(req.path) && !(req.path == "/admin/accounts" && req.method == "POST")) {
            SendError(res, 403, "the admin token only creates the first account; sign in as an admin");
            return false;
        }
        return true;
    }
    // The session itself is looked up on the database's threads (AdminAuthorize).
    if (auto cookie = CookieValue(req, SessionCookie); cookie && !cookie->empty()) return true;
    SendError(res, 403,
              context.adminToken.empty() ? "not signed in, and the admin token is disabled (start the server "
                                           "with --admin-token or JJ_ADMIN_TOKEN to enable it)"
                                         : "admin token missing or wrong, and not signed in");
    return false;
}

// Needs AdminHeadAllowed to have accepted the request first: a bearer token is taken here as
// already checked and is not compared again.
bool AdminAuthorize(ServerContext& context, HttpRequest& req, HttpResponse& res) {
    if (IsSignIn(req)) return true;
    if (BearerToken(req)) { // checked by AdminHeadAllowed before the body was read
        req.account = "admin token";
        req.role = "token";
        return true;
    }
    bool accountsPath = IsAccountsPath(req.path);
    auto cookie = CookieValue(req, SessionCookie);
    // Sessions are looked up by the hash of the cookie's token, the form in which SignIn stored
    // them, and with the current time so that expired ones can be left out.
    auto session = context.db.FindSession(TokenHash(cookie ? *cookie : ""), context.Now());
    // The result has two layers: a failed lookup means the database could not answer, while a
    // lookup that worked but found nothing means the session is over.
    if (!session) {
        SendUnavailable(res);
        return false;
    }
    if (!*session) {
        SendError(res, 403, "the session has ended; sign in again");
        return false;
    }
    // Set before the role checks, which read req.role. Handlers and RecordChange later use both
    // values to tell who is acting.
    req.account = (*session)->account;
    req.role = (*session)->role;
    if (IsReadOnly(req.method)) {
        // The other reads are open to any live session, whatever its role.
        if (accountsPath && RoleRank(req.role) < 3) {
            SendError(res, 403, "only an admin account sees the accounts");
            return false;
        }
        return true;
    }
    // A page of another site can make the browser send the cookie, but it cannot read this token.
    auto csrf = req.Header(CsrfHeader);
    if (!csrf || !ConstantTimeEquals(*csrf, (*session)->csrfToken)) {
        SendError(res, 403, "the change lacks its CSRF token (X-CSRF-Token)");
        return false;
    }
    // Placed after the CSRF check, so another site cannot sign a user out, and before the role
    // check, so a viewer can.
    if (req.path == "/admin/session") return true; // anyone may sign out
    // An editor ranks 2, so PUT /admin/settings passes (2 < 2 is false) but POST /admin/accounts
    // is refused (2 < 3).
    int needed = accountsPath ? 3 : 2;
    if (RoleRank(req.role) < needed) {
        SendError(res, 403,
                  std::string("the ") + (req.role.empty() ? "unknown" : req.role) + " role cannot " +
                      (accountsPath ? "manage accounts" : "change anything"));
        return false;
    }
    return true;
}

void AddAdminRoutes(Router& router, ServerContext& context) {
    // Each route gets a small closure with the handler's pointer copied and the context by
    // reference; the context must live as long as the router.
    auto bind = [&context](void (*fn)(ServerContext&, const HttpRequest&, HttpResponse&)) {
        return [&context, fn](const HttpRequest& req, HttpResponse& res) { fn(context, req, res); };
    };
    router.Add("GET", "/admin/settings", bind(GetSettings));
    router.Add("PUT", "/admin/settings", bind(PutSettings));
    router.Add("DELETE", "/admin/settings/{}", bind(DeleteSettings));
    router.Add("GET", "/admin/moregames", bind(GetMoreGames));
    router.Add("PUT", "/admin/moregames", bind(PutMoreGames));
    router.Add("GET", "/admin/remote-config", bind(GetRemoteConfig));
    router.Add("PUT", "/admin/remote-config", bind(PutRemoteConfig));
    router.Add("GET", "/admin/images", bind(GetImages));
    // The two placeholders arrive as captures[0], the folder, and captures[1], the package id. The
    // handlers add ".jpg" again for the history.
    router.Add("PUT", "/admin/images/{}/{}.jpg", bind(PutImage));
    router.Add("DELETE", "/admin/images/{}/{}.jpg", bind(DeleteImage));
    router.Add("GET", "/admin/history", bind(GetHistory));
}

// A change whose history entry cannot be written still stands (it is already stored); the answer says so.
void RecordChange(ServerContext& context, const HttpRequest& req, HttpResponse& res, std::string action,
                  std::string target, const nlohmann::ordered_json& before,
                  const nlohmann::ordered_json& after) {
    HistoryEntry entry;
    entry.at = context.Now();
    // An entry needs a name even if the request carries no account; it then gets the one
    // AdminAuthorize uses for token callers.
    entry.account = req.account.empty() ? "admin token" : req.account;
    entry.action = std::move(action);
    entry.target = std::move(target);
    // Written on one line (indent -1). By default dump throws on text that is not valid UTF-8;
    // with replace, such bytes become a substitute character and the entry can still be written.
    entry.before = before.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    entry.after = after.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Handlers call this after filling their answer, so the status and body stay as they are and a
    // failure shows in this header alone.
    if (!context.db.AddHistory(entry)) res.SetHeader("X-History", "not recorded");
}

} // namespace jjserver
