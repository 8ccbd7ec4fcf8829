// SPDX-License-Identifier: MIT
// {"cmd":"help"}: every command of the session with its fields and one example answer, so a newcomer
// can learn the interface from the interface. Commands added later without an entry here are still
// listed, by name.
#include "app/Drive.h"

#include <map>
#include <string>

namespace app {
namespace {

using nlohmann::json;

// Holds a fixed table of help texts keyed by command name and joins it with the commands a Drive
// really has. The handler walks the Drive's names, not the table, so a command without an entry
// still appears and an entry whose command is not registered stays out of the answer. Both members
// point at string literals, which live as long as the program, so a Help can be copied freely and
// owns nothing.
struct Help {
    // Prose for a reader, not a schema: nothing here parses it or checks a command against it, so
    // it has to be kept in step with the handler by hand.
    const char* fields;
    const char* example; // one answer, as the command gives it
};

// The one source of the help answer's texts. The handler does not use the descriptions given where
// commands are registered, so a change to a command's fields shows up in help only once its entry
// here is changed too.
const std::map<std::string, Help, std::less<>>& Table() {
    // Built on the first call and shared by later ones, so the reference returned stays valid.
    // Keys must be unique: a map built from a list keeps one entry per name and drops a second one
    // without a word. The raw string literals let the JSON examples stand with their quotes
    // unescaped.
    static const std::map<std::string, Help, std::less<>> table{
        {"help", {"", R"({"ok":true,"commands":[{"cmd":"start","fields":"...","example":"..."}]})"}},
        {"start",
         {"scene (optional text: a scene to start in place of the loading screen)",
          R"({"ok":true,"scene":"Loading"})"}},
        {"step",
         {"frames (whole number, default 1): frames of 1/60 s to run; a frame with requests under way lasts "
          "its 1/60 s of wall time for them, one with none runs at once",
          R"({"ok":true,"frame":61})"}},
        {"advance",
         {"seconds (number): run frames until this much unscaled time has passed; the network is given as "
          "much wall time while requests are under way, so a server's answer within it is heard",
          R"({"ok":true,"frame":661})"}},
        {"prefs",
         {"get KEY | set KEY with int N or string S | delete KEY", R"({"ok":true,"type":"int","value":20})"}},
        {"inspect",
         {"component CLASS (all: true for every live one) | object NAME (position, localPosition ..., "
          "components by class name: \"Body\", \"UiRect\" ...)",
          R"({"ok":true,"fields":{"score":0},"static":{"score":0}})"}},
        {"call",
         {"component CLASS, method NAME, args (optional list of numbers, texts, booleans; a callback "
          "parameter "
          "gets a counting callback); field NAME: an operation of the record the component holds there",
          R"({"ok":true,"result":true,"callback":1})"}},
        {"callbacks", {"", R"({"ok":true,"runs":{"1":0,"2":1}})"}},
        {"shares", {"", R"({"ok":true,"shares":[{"subject":"Jolt Jar Dare","text":"Hey! ..."}]})"}},
        {"orientation",
         {"value: \"portrait\" or \"landscape\" (also before start; with --window the window turns)",
          R"({"ok":true})"}},
        {"aspect", {"value (number): the camera's width / height (also before start)", R"({"ok":true})"}},
        {"scene",
         {"", R"({"ok":true,"name":"Menu","index":1,"time":10.02,"unscaledTime":10.02,"timeScale":1})"}},
        {"log", {"", R"({"ok":true,"lines":[{"level":"info","text":"sound"}]})"}},
        {"config",
         {"set {NAME: VALUE, ...} (before start); none: every setting with its value",
          R"({"ok":true,"settings":{"packageId":"com.vexogames.joltjardare"}})"}},
        {"net",
         {"reachable (optional): \"none\", \"carrier\" or \"lan\" (none: HTTP requests, ad loads, the "
          "consent update, sign-in and the remote configuration fetch fail with their network errors); "
          "answers the reachability now",
          R"({"ok":true,"reachable":"none"})"}},
        {"focus", {"value: true or false (the app gains or loses focus)", R"({"ok":true})"}},
        {"opened", {"", R"({"ok":true,"opened":["https://play.google.com/store/apps/details?id=..."]})"}},
        {"clock", {"wall: a time like 2026-01-01T10:00:00 (UTC)", R"({"ok":true})"}},
        {"quit", {"", R"({"ok":true})"}},
        {"java",
         {"fail METHOD (optional: that Java method fails from now on); without it, the Java bridge calls "
          "made "
          "since the last java command",
          R"({"ok":true,"calls":[{"class":"com.korvel.webviewhandler.WebViewActivity","method":"SetToastObj","args":[]}]})"}},
        {"xml",
         {"target \"MainNode\" or \"MainMenuAdNode\", text (an XML document): hands it to the XMLReader",
          R"({"ok":true})"}},
        {"screen",
         {"width, height (whole pixels): the screen size", R"({"ok":true,"width":1080,"height":1920})"}},
        {"gui", {"", R"({"ok":true,"elements":[{"kind":"button","rect":[990,10,72,72],"text":""}]})"}},
        {"pointer",
         {"action: \"down\", \"move\" or \"up\"; x, y: 0..1 of the screen from the bottom left",
          R"({"ok":true})"}},
        {"swipe",
         {"from [x, y], to [x, y] (0..1 from the bottom left), seconds (default 0.1)",
          R"({"ok":true,"frame":240})"}},
        {"key", {"key: \"back\"", R"({"ok":true})"}},
        {"click", {"button: the button's object name", R"({"ok":true})"}},
        {"ui",
         {"",
          R"({"ok":true,"elements":[{"name":"Play","kind":"Button","text":"PLAY","rect":[-150,5,300,110]}]})"}},
        {"ads",
         {"format F with fill, latency, error, show_error, countdown, expire | user: close, reward, "
          "click or fail | paid {...} | state",
          R"({"ok":true,"onScreen":null})"}},
        {"consent", {"required, update_error, form_error, answer_after, answer", R"({"ok":true})"}},
        {"remote", {"config {KEY: true/false} | fail: the step that fails", R"({"ok":true})"}},
        {"screenshot",
         {"path: FILE.png (needs drive --window)",
          R"({"ok":true,"path":"menu.png","width":540,"height":960})"}},
        {"window",
         {"(needs drive --window): where the window sits, the display's usable area, whether it has the "
          "focus",
          R"({"ok":true,"x":270,"y":60,"width":540,"height":960,"usable":[0,0,1080,1920],"focused":false})"}},
    };
    return table;
}

} // namespace

// Registers the help command. The handler keeps a reference to the same Drive it is added to, so
// that Drive must stay at its address for as long as the handler can run.
void AddHelpCommand(Drive& drive) {
    drive.AddCommand(
        "help",
        [&drive](const json&) {
            json list = json::array();
            // The names are asked for when the command is answered, not when it is registered, so
            // commands added after this call are listed as well. The answer follows the order
            // CommandNames gives, whatever the order in the table.
            for (const std::string& name : drive.CommandNames()) {
                // The doubled braces make an object with one member, {"cmd": name}; the inner pair
                // on its own would be read as an array of two texts.
                json entry{{"cmd", name}};
                // A name without an entry is no error: its element then carries "cmd" alone, and a
                // reader must expect "fields" and "example" to be absent.
                if (auto it = Table().find(name); it != Table().end()) {
                    entry["fields"] = it->second.fields;
                    // Stored as a JSON text, not parsed into a nested object, so the client sees
                    // the example with its quotes escaped and has to parse it again to use it as
                    // JSON.
                    entry["example"] = it->second.example;
                }
                // The entry may be moved from, as each turn of the loop makes a new one.
                list.push_back(std::move(entry));
            }
            return Ok({{"commands", list}});
        },
        true);
}

} // namespace app
