// SPDX-License-Identifier: MIT
#include "app/Drive.h"

#include "app/DriveArgs.h"
#include "app/DriveWindow.h"
#include "app/WorldControls.h"
#include "platform/app/Application.h"
#include "platform/app/Services.h"
#include "platform/core/Log.h"
#include "platform/data/Json.h"
#include "platform/storage/StoredSettings.h"

#include <cmath>
#include <ctime>
#include <iomanip>
#include <sstream>

namespace app {

using nlohmann::json;

// Serves a line-based JSON interface that runs and examines the game. ReadDriveLine cuts the input
// into lines of bounded size, HandleLine parses one, and Handle looks its "cmd" up in a table of
// rows, checks that the app has started where the row needs it, and turns a refusal or an
// exception into an answer. The constructor fills that table. Handlers share the app's world, the
// callback counters and the quit flag, so a command sees what earlier ones left behind.
json Ok(json extra) {
    json out = {{"ok", true}};
    // Keys are copied over the "ok" already there, so an extra with its own "ok" would replace the
    // true.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        out[it.key()] = it.value();
    return out;
}

namespace {
// Whether what the store holds has reached the file: false while a commit keeps failing (disk full) or
// when the store lives in memory only; `pending` changes wait for a later commit.
json WithDurability(const eng::SettingsStore& store, json answer = json::object()) {
    answer["durable"] = store.IsPersistent() && store.PendingChanges() == 0;
    answer["pending"] = store.PendingChanges();
    if (!store.CommitError().empty()) answer["saveError"] = store.CommitError();
    return answer;
}

// Tries the registered class's own instance hook, then its find hook, then scans the live objects
// by component name, and takes the first hit. The scan also serves classes that are not
// registered. With several components of one class the choice follows that order; null means none
// was found. "inspect" and "call" both use it, so they reach a component by the same rule.
eng::Component* FindComponent(eng::World& w, const std::string& cls) {
    if (const auto* entry = w.classes().Find(cls)) {
        if (entry->desc->instance)
            if (eng::Component* c = entry->desc->instance(w)) return c;
        if (entry->find)
            if (eng::Component* c = entry->find(w)) return c;
    }
    for (auto& o : w.objects())
        if (!o->IsDestroying())
            if (eng::Component* c = o->FindComponentByName(cls)) return c;
    return nullptr;
}

json ComponentFields(const eng::Component& c) {
    json fields = json::object();
    c.Inspect(fields);
    return fields;
}

json ComponentClasses(const eng::SceneObject& o) {
    json classes = json::array();
    for (auto& c : o.components())
        if (!c->IsDestroying()) classes.push_back(std::string(c->ClassName()));
    return classes;
}

// Every live object below `o` (itself first), depth first in child order.
void AddTree(const eng::SceneObject& o, json& out) {
    // Stops the descent as well, so nothing below an object under destruction is listed.
    if (o.IsDestroying()) return;
    out.push_back({{"path", eng::PathOf(o)},
                   {"active", o.shownFlag()},
                   {"shown", o.IsShown()},
                   {"components", ComponentClasses(o)}});
    for (const eng::Transform* child : o.transform().children())
        AddTree(child->sceneObject(), out);
}

// A class-wide operation called with no object, refused as a component's call is when the arguments do
// not fit.
eng::Result<json> CallClassWide(const eng::MethodInfo& info, std::span<const eng::Arg> args) {
    json result;
    // Null stands in for the object, so info must be a class-wide method. "call" keeps to this:
    // without a live component it takes a description only if the named method has classWide set.
    // A method that writes no result leaves the json null.
    if (!info.call(nullptr, args, result)) return eng::Error{"the arguments do not fit"};
    return result;
}

eng::Result<std::time_t> ParseWall(const std::string& text) {
    auto wall = ParseWallClock(text);
    if (!wall) return eng::Error{"\"wall\" must look like 2026-01-01T10:00:00"};
    return *wall;
}
} // namespace

void AddAdsCommands(Drive& drive, App& app);       // app/DriveAds.cpp
void AddPublisherCommands(Drive& drive, App& app); // app/DrivePublisher.cpp
void AddLegacyCommands(Drive& drive, App& app);    // app/DriveLegacy.cpp

// Many rows capture this or a reference to the world, so the app must outlive the Drive, and a
// copied or moved Drive would carry handlers that still act on the first one.
Drive::Drive(App& app) : app_(app) {
    // `step` and `advance` mean as much time for the network as for the game.
    app_.world().Get<eng::HttpService>().KeepInStepWithNetwork(true);
    AddBuiltins();
    AddInputCommands();
    AddAdsCommands(*this, app_);
    AddPublisherCommands(*this, app_);
    AddLegacyCommands(*this, app_);
    AddWindowCommands(*this, nullptr); // "screenshot"; RunDrive gives it the window with --window
}

void Drive::Add(Command command) {
    // Checked as the row is added, so a broken example shows up during set-up and not when a
    // script asks for "help".
    JJ_ASSERT(json::accept(command.example), "A drive command's example answer must be valid JSON.");
    std::string name = command.name;
    commands_.insert_or_assign(std::move(name), std::move(command));
}

// Takes bytes straight from the stream's buffer, which leaves the stream's own eof and fail flags
// untouched; callers must go by the returned value. A last line without a newline still counts as
// Line, and an empty line is Line with empty text, so End comes only when not one byte was left.
LineRead ReadDriveLine(std::istream& in, std::string& line) {
    line.clear();
    bool tooLong = false, any = false;
    std::streambuf* buffer = in.rdbuf();
    // The character is held in an int so that byte 0xFF, read as 255, stays distinct from the
    // end-of-input value.
    for (int c; (c = buffer->sbumpc()) != std::char_traits<char>::eof();) {
        any = true;
        if (c == '\n') break;
        // The limit is 1 << 20, so 1048576 bytes still fit; one more byte marks the line too long.
        // Reading goes on to the newline all the same, otherwise the rest of the line would be
        // taken as the next command.
        if (line.size() < Drive::MaxLineBytes)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
    if (tooLong) line.clear();
    return tooLong ? LineRead::TooLong : any ? LineRead::Line : LineRead::End;
}

std::string Drive::HandleLine(const std::string& line) {
    auto cmd = eng::ParseJsonAs<json>(line, LineLimits());
    // Answers quote outside text; DumpJson replaces what is not UTF-8 instead of throwing over it.
    if (!cmd)
        return eng::DumpJson(json{{"ok", false}, {"error", "malformed JSON line: " + cmd.error().message}});
    return eng::DumpJson(Handle(*cmd));
}

json Drive::Handle(const json& cmd) {
    // The order of the tests matters: indexing a const json with a missing key is undefined, so
    // the lookup comes last, after the line is known to be an object that has the key.
    if (!cmd.is_object() || !cmd.contains("cmd") || !cmd["cmd"].is_string())
        return {{"ok", false}, {"error", "each line must be a JSON object with a \"cmd\" text"}};
    const std::string name = cmd["cmd"].get<std::string>();
    auto it = commands_.find(name);
    if (it == commands_.end()) {
        std::string known;
        for (const auto& entry : commands_)
            known += (known.empty() ? "" : ", ") + entry.first;
        return {{"ok", false}, {"error", "unknown command '" + name + "'; the commands: " + known}};
    }
    // The "start" row has the default AfterStart itself, so it is exempt by name; without that no
    // run could begin. Once the app has started this guard lets it through as well, and App::Start
    // decides.
    if (!app_.started() && it->second.when == When::AfterStart && name != "start")
        return {{"ok", false},
                {"error", "'" + name + "' needs a started app: send {\"cmd\":\"start\"} first"}};
    // The handlers' own refusals come as an Error; the guards below are for what the JSON library and the
    // standard library throw.
    try {
        eng::Result<json> answer = it->second.handler(cmd);
        if (!answer) return {{"ok", false}, {"error", std::move(answer).error().message}};
        return std::move(answer).value();
    } catch (const json::exception& e) {
        // json::exception derives from std::exception, so its handler must come first or this
        // message would never be used. It catches, for example, a get on a value of the wrong
        // type.
        return {{"ok", false}, {"error", std::string("bad command: ") + e.what()}};
    } catch (const std::exception& e) {
        // Whatever a command runs into, the session goes on and the script hears of it.
        return {{"ok", false}, {"error", std::string("the command failed: ") + e.what()}};
    }
}

void Drive::AddBuiltins() {
    // Captured by reference below. The capture binds to the world itself, not to this local name,
    // so it stays valid after the function returns.
    eng::World& w = app_.world();

    // Every command with its fields and one example answer, from the rows themselves, so a newcomer can
    // learn the interface from the interface.
    Add({"help", "", R"({"ok":true,"commands":[{"cmd":"start","fields":"...","example":"..."}]})",
         [this](const json&) {
             json list = json::array();
             // Walks the table at the time of the call, so rows added after this one, such as
             // "ads", are listed too.
             for (const auto& [name, command] : commands_)
                 list.push_back({{"cmd", name}, {"fields", command.fields}, {"example", command.example}});
             return Ok({{"commands", list}});
         },
         When::Anytime});

    Add({"start", "scene (optional text: a scene to start in place of the loading screen)",
         R"({"ok":true,"scene":"Loading"})", [this](const json& cmd) -> eng::Result<json> {
             std::optional<std::string> scene;
             if (cmd.contains("scene")) {
                 JJ_TRY_SET(scene, NeedText(cmd, "scene"));
             }
             JJ_TRY(app_.Start(scene));
             return Ok({{"scene", app_.world().activeScene().name}});
         }});

    Add({"step",
         "frames (whole number, default 1): frames of 1/60 s to run; a frame with requests under way lasts "
         "its 1/60 s of wall time for them, one with none runs at once",
         R"({"ok":true,"frame":61})", [&w](const json& cmd) -> eng::Result<json> {
             // Read as a double so that 2.5 can be refused below; converted to an int it would be
             // cut to 2 without a word.
             double asked = 1;
             if (cmd.contains("frames")) {
                 JJ_TRY_SET(asked, NeedNumber(cmd, "frames"));
             }
             // Written as a negated test so that NaN, which fails every ordered comparison, is
             // refused as well. The upper bound keeps the later cast to int in range. 0 is allowed
             // and only answers the frame count.
             if (!(asked >= 0) || asked > 10'000'000)
                 return eng::Error{"\"frames\" must be between 0 and 10000000"};
             if (asked != std::floor(asked)) return eng::Error{"\"frames\" must be a whole number of frames"};
             const int frames = static_cast<int>(asked);
             // A quit request ends the run early, so the frame count may have grown by less than
             // was asked; a script should read the answered number rather than assume it.
             for (int i = 0; i < frames && !w.quitRequested; ++i)
                 w.Frame();
             return Ok({{"frame", w.clock().frameCount()}});
         }});

    Add({"advance",
         "seconds (number): run frames until this much unscaled time has passed; the network is given as "
         "much wall time while requests are under way, so a server's answer within it is heard",
         R"({"ok":true,"frame":661})", [&w](const json& cmd) -> eng::Result<json> {
             JJ_TRY_SET(const double seconds, NeedNumber(cmd, "seconds"));
             if (!(seconds >= 0) || seconds > 86400)
                 return eng::Error{"\"seconds\" must be between 0 and 86400"};
             // The tiny allowance absorbs rounding in the summed frame times. With frames of 1/60
             // s, 1 second should take 60 frames; if their sum came to just under 1.0, the loop
             // would run a 61st without it. With 0 seconds the end already lies behind the clock,
             // so no frame runs.
             double end = w.clock().unscaledTime() + seconds - 1e-9;
             while (w.clock().unscaledTime() < end && !w.quitRequested)
                 w.Frame();
             return Ok({{"frame", w.clock().frameCount()}});
         }});

    Add({"prefs", "get KEY | set KEY with int N or string S | delete KEY",
         R"({"ok":true,"type":"int","value":20,"durable":true,"pending":0})",
         [this](const json& cmd) -> eng::Result<json> {
             // Before start the store is opened early so a run can begin from a prepared state.
             auto& prefs = app_.world().Get<eng::SettingsService>();
             if (!eng::StoredSettings::Current()) JJ_TRY(app_.PrepareStorage());
             eng::SettingsStore& store = prefs.store();
             if (cmd.contains("get")) {
                 JJ_TRY_SET(const std::string key, NeedText(cmd, "get"));
                 // Looks through the stored entries rather than asking for an int or a string,
                 // because the answer has to say which type the key holds.
                 for (auto& [k, v] : store.Entries())
                     if (k == key) {
                         if (auto* i = std::get_if<int>(&v))
                             return Ok(WithDurability(store, {{"type", "int"}, {"value", *i}}));
                         return Ok(WithDurability(store,
                                                  {{"type", "string"}, {"value", std::get<std::string>(v)}}));
                     }
                 return Ok(WithDurability(store, {{"type", nullptr}, {"value", nullptr}}));
             }
             if (cmd.contains("set")) {
                 JJ_TRY_SET(const std::string key, NeedText(cmd, "set"));
                 if (cmd.contains("int")) {
                     const json& v = cmd["int"];
                     // Unsigned first: 18446744073709551615 read as a signed number would be -1.
                     const bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= INT32_MAX
                                       : v.is_number_integer()
                                           ? v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX
                                           : false;
                     // 2147483647 passes and 2147483648 does not. 5.0 is refused too, because the
                     // parser stores it as a floating-point number, and so is a text such as "5".
                     if (!fits) return eng::Error{"\"int\" must be a 32-bit integer"};
                     store.SetInt(key, v.get<int>());
                 } else if (cmd.contains("string")) {
                     JJ_TRY_SET(const std::string text, NeedText(cmd, "string"));
                     store.SetString(key, text);
                 } else {
                     return eng::Error{"\"set\" needs \"int\" or \"string\""};
                 }
                 // Comes before WithDurability so that the answer counts the changes still pending
                 // after it, not before.
                 store.EndFrame();
                 return Ok(WithDurability(store));
             }
             if (cmd.contains("delete")) {
                 JJ_TRY_SET(const std::string key, NeedText(cmd, "delete"));
                 store.DeleteKey(key);
                 store.EndFrame();
                 return Ok(WithDurability(store));
             }
             return eng::Error{"prefs needs \"get\", \"set\" or \"delete\""};
         },
         When::Anytime});

    Add({"inspect",
         "component CLASS (all: true for every live one) | object PATH or NAME (position, localPosition "
         "..., components by class name: \"Body\", \"UiRect\" ...); object references answer as paths from "
         "the root, "
         "\"RatePage/RatePagePopUp/RateBtn\"; "
         "a name several objects carry is refused with their paths",
         R"({"ok":true,"fields":{"score":0},"static":{"score":0}})",
         [this, &w](const json& cmd) -> eng::Result<json> {
             if (cmd.contains("component")) {
                 JJ_TRY_SET(const std::string cls, NeedText(cmd, "component"));
                 // Null for a class that is not registered. Such a class can still be found on
                 // live objects by name; it then answers with an empty "static".
                 const auto* info = w.classes().Find(cls);
                 json statics = json::object();
                 if (info) info->desc->ReadClassFields(w, statics);
                 bool all = false;
                 if (cmd.contains("all")) {
                     JJ_TRY_SET(all, Flag(cmd["all"], "all"));
                 }
                 if (all) {
                     json every = json::array();
                     for (auto& o : w.objects())
                         if (!o->IsDestroying())
                             for (auto& c : o->components())
                                 if (c->ClassName() == cls && !c->IsDestroying())
                                     every.push_back(ComponentFields(*c));
                     // A registered class with no live component answers an empty list, since its
                     // static fields can still be read; only a name that is neither registered nor
                     // live is an error.
                     if (every.empty() && !info) return eng::Error{"no live " + cls};
                     return Ok({{"all", every}, {"static", statics}});
                 }
                 eng::Component* c = FindComponent(w, cls);
                 if (!c) {
                     if (!info) return eng::Error{"no live " + cls};
                     return Ok({{"fields", nullptr}, {"static", statics}});
                 }
                 return Ok({{"fields", ComponentFields(*c)}, {"static", statics}});
             }
             if (cmd.contains("object")) {
                 JJ_TRY_SET(const std::string name, NeedText(cmd, "object"));
                 JJ_TRY_SET(eng::SceneObject * o, ObjectAt(w, name));
                 const eng::Transform& t = o->transform();
                 // Calling an empty std::function throws, so "ui" answers null as long as no state
                 // function has been set.
                 json ui = objectUiState_ ? objectUiState_(*o) : json(nullptr);
                 return Ok({{"path", eng::PathOf(*o)},
                            {"name", o->name},
                            {"active", o->shownFlag()},
                            {"shown", o->IsShown()},
                            {"position", t.position()},
                            {"localPosition", t.localPosition()},
                            {"euler", t.eulerAngles()},
                            {"scale", t.localScale()},
                            {"parent", o->parent() ? json(eng::PathOf(*o->parent())) : json(nullptr)},
                            {"components", ComponentClasses(*o)},
                            {"ui", ui}});
             }
             return eng::Error{"inspect needs \"component\" or \"object\""};
         }});

    Add({"tree", "",
         R"({"ok":true,"objects":[{"path":"RatePage","active":false,"shown":false,"components":["RatePage"]}]})",
         [&w](const json&) {
             json objects = json::array();
             // Starts from the roots alone because AddTree goes down by itself. Started from every
             // object, a grandchild would be listed three times: under its root, under its parent
             // and on its own.
             for (const auto& o : w.objects())
                 if (!o->parent()) AddTree(*o, objects);
             return Ok({{"objects", objects}});
         }});

    Add({"callbacks", "", R"({"ok":true,"runs":{"1":0,"2":1}})", [this](const json&) {
             json runs = json::object();
             // Ids become text because JSON object keys must be. Counts stay after they are read,
             // and a callback that has not run yet shows 0.
             for (const auto& [id, count] : callbacks_->runs)
                 runs[std::to_string(id)] = count;
             return Ok({{"runs", runs}});
         }});

    Add({"call",
         "component CLASS, method NAME, args (optional list of numbers, texts, booleans; a callback "
         "parameter gets a counting callback; a parameter of kind json takes a list or object: a record as "
         "an object of its members, a size as [width, height] or {\"width\":W,\"height\":H}, a 2-vector "
         "as [x, y], a texture as {\"width\":W,\"height\":H,\"pixels\":[R,G,B,A,...]}; an enumeration "
         "is its number, a position also its name); VexoInHouseAds.LoadImage and LoadPic take one of the "
         "component's entries by its field's name (\"bigAdData\", \"moregamesAdData/0\") in place of a new "
         "entry; a class-wide operation needs no live object; an answer that is a record comes as an object; "
         "field NAME: an operation of the record the component holds there",
         R"({"ok":true,"result":true,"callback":1})", [this, &w](const json& cmd) -> eng::Result<json> {
             JJ_TRY_SET(const std::string cls, NeedText(cmd, "component"));
             JJ_TRY_SET(const std::string method, NeedText(cmd, "method"));
             eng::Component* c = FindComponent(w, cls);
             // A class-wide operation of a registered class needs no live object.
             const eng::ClassDesc* desc = c ? &c->Description() : nullptr;
             if (!c)
                 if (const auto* entry = w.classes().Find(cls))
                     if (const eng::MethodInfo* m = entry->desc->FindMethod(method); m && m->classWide)
                         desc = entry->desc;
             if (!desc) return eng::Error{"no live " + cls};
             std::vector<eng::Arg> args;
             if (cmd.contains("args")) {
                 if (!cmd["args"].is_array()) return eng::Error{"\"args\" must be a list"};
                 for (const json& a : cmd["args"]) {
                     // Booleans, texts and lists keep their kind, and numbers become double, which
                     // is exact for whole numbers up to 2^53. A null fits none of the branches and
                     // is refused.
                     if (a.is_boolean())
                         args.emplace_back(a.get<bool>());
                     else if (a.is_number())
                         args.emplace_back(a.get<double>());
                     else if (a.is_string())
                         args.emplace_back(a.get<std::string>());
                     else if (a.is_array() || a.is_object())
                         args.emplace_back(eng::ArgValue{std::make_shared<const json>(a)});
                     else
                         return eng::Error{"arguments must be numbers, texts, booleans, lists or objects"};
                 }
             }
             if (cmd.contains("field")) {
                 // Tested again because desc may have come from a class-wide method, while the
                 // record is held by a live component.
                 if (!c) return eng::Error{"no live " + cls};
                 JJ_TRY_SET(const std::string field, NeedText(cmd, "field"));
                 // This way returns before the callback step, so an operation on a record gets no
                 // counting callbacks, and its "result" is present even when null.
                 const eng::RecordCallInfo* rc = c->Description().FindRecordCall(field, method);
                 if (!rc)
                     return eng::Error{cls + "." + field + " has no operation '" + method +
                                       "' that can be called by name"};
                 json result;
                 if (!rc->call(c, args, result))
                     return eng::Error{cls + "." + field + "." + method + " does not take these arguments"};
                 return Ok({{"result", result}});
             }
             const eng::MethodInfo* info = desc->FindMethod(method);
             if (!info) return eng::Error{cls + " has no method '" + method + "' that can be called by name"};
             // Each callback parameter gets one that counts its runs ({"cmd":"callbacks"}), in its place.
             json callbackIds = json::array();
             // Works from left to right. For parameters (text, callback, number) and arguments
             // ["a", 5], the callback goes in at index 1 and gives ["a", callback, 5]. If the
             // script sent as many arguments as there are parameters, nothing is inserted. The min
             // keeps the insert position inside the list when too few arguments came.
             for (size_t i = 0; i < info->args.size(); ++i) {
                 if (info->args[i] != "callback" || args.size() >= info->args.size()) continue;
                 // Ids start at 1 and are not reused in a session; a call that is refused
                 // afterwards still uses its ids up.
                 const int id = ++callbacks_->lastId;
                 callbacks_->runs[id] = 0;
                 std::weak_ptr<CallbackRuns> runs = callbacks_;
                 args.insert(args.begin() + static_cast<std::ptrdiff_t>(std::min(i, args.size())),
                             eng::ArgCallback([runs, id] {
                                 if (auto r = runs.lock()) ++r->runs[id];
                             }));
                 callbackIds.push_back(id);
             }
             eng::Result<json> result = c ? c->CallMethod(method, args) : CallClassWide(*info, args);
             if (!result) return eng::Error{cls + "." + method + " does not take these arguments"};
             json answer = Ok();
             // A method without a return value leaves the key out, so a script can tell that from
             // a null result.
             if (info->returnsValue) answer["result"] = std::move(result).value();
             if (callbackIds.size() == 1)
                 answer["callback"] = callbackIds[0];
             else if (!callbackIds.empty())
                 answer["callbacks"] = callbackIds;
             return answer;
         }});

    Add({"scene", "",
         R"({"ok":true,"name":"Menu","index":1,"time":10.02,"unscaledTime":10.02,"timeScale":1})",
         [&w](const json&) {
             const auto& s = w.activeScene();
             return Ok({{"name", s.name},
                        {"index", s.buildIndex},
                        {"time", w.clock().time()},
                        {"unscaledTime", w.clock().unscaledTime()},
                        {"timeScale", w.clock().timeScale()}});
         }});

    Add({"log", "", R"({"ok":true,"lines":[{"level":"info","text":"sound"}]})",
         [](const json&) {
             json lines = json::array();
             for (auto& l : eng::Log::TakeCaptured())
                 lines.push_back({{"level", eng::LogLevelName(l.level)}, {"text", l.text}});
             return Ok({{"lines", lines}});
         },
         When::Anytime});

    Add({"config", "set {NAME: VALUE, ...} (before start); none: every setting with its value",
         R"({"ok":true,"settings":{"packageId":"com.vexogames.joltjardare"}})",
         [this](const json& cmd) -> eng::Result<json> {
             if (cmd.contains("set")) {
                 JJ_TRY(app_.SetConfig(cmd["set"]));
                 return Ok();
             }
             return Ok({{"settings", app_.world().Get<eng::AppService>().config.All()}});
         },
         When::Anytime});

    Add({"net",
         "reachable (optional): \"none\", \"carrier\" or \"lan\" (none: HTTP requests, ad loads, the consent "
         "update, sign-in and the remote configuration fetch fail with their network errors); answers the "
         "reachability now",
         R"({"ok":true,"reachable":"none"})",
         [&w](const json& cmd) -> eng::Result<json> {
             // Without "reachable" it only answers the current reachability.
             if (cmd.contains("reachable")) {
                 JJ_TRY_SET(const std::string reachable, NeedText(cmd, "reachable"));
                 auto r = ParseReachability(reachable);
                 if (!r) return eng::Error{"\"reachable\" must be \"none\", \"carrier\" or \"lan\""};
                 SetReachability(w, *r);
             }
             return Ok({{"reachable", ReachabilityName(Reachability(w))}});
         },
         When::Anytime});

    Add({"focus", "value: true or false (the app gains or loses focus)", R"({"ok":true})",
         [&w](const json& cmd) -> eng::Result<json> {
             JJ_TRY_SET(const json* v, Need(cmd, "value"));
             JJ_TRY_SET(const bool focused, Flag(*v, "value"));
             SetFocus(w, focused);
             return Ok();
         }});

    Add({"opened", "", R"({"ok":true,"opened":["https://play.google.com/store/apps/details?id=..."]})",
         [&w](const json&) {
             json list = json::array();
             // With another kind of opener the cast gives null and the list stays empty.
             if (auto* rec = dynamic_cast<eng::RecordingUrlOpener*>(w.Get<eng::AppService>().opener.get())) {
                 for (auto& u : rec->opened)
                     list.push_back(u);
                 // Emptied after copying, so each answer holds only what was opened since the one
                 // before.
                 rec->opened.clear();
             }
             return Ok({{"opened", list}});
         },
         When::Anytime});

    Add({"clock", "wall: a time like 2026-01-01T10:00:00 (UTC)", R"({"ok":true})",
         [&w](const json& cmd) -> eng::Result<json> {
             JJ_TRY_SET(const std::string text, NeedText(cmd, "wall"));
             JJ_TRY_SET(const std::time_t wall, ParseWall(text));
             SetWallClock(w, wall);
             return Ok();
         },
         When::Anytime});

    Add({"quit", "", R"({"ok":true})",
         [this](const json&) {
             // Only raises the flag that quit() reports, so this command still gets its answer. It
             // is separate from the world's quitRequested, which ends a running "step" or
             // "advance".
             quit_ = true;
             return Ok();
         },
         When::Anytime});
}

} // namespace app
