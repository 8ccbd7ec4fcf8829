// SPDX-License-Identifier: MIT
// Drive commands for the legacy manager: the Java bridge's calls, XML documents handed to the reader,
// the screen size and the immediate-mode elements of the last frame.
#include "app/Drive.h"
#include "app/DriveArgs.h"
#include "legacy/XMLReader.h"
#include "platform/android/JavaBridge.h"
#include "platform/data/Xml.h"
#include "platform/input/InputService.h"
#include "platform/ui/GuiService.h"

#include <memory>

namespace app {

using nlohmann::json;

namespace {
// Gives scripts a way into the services the legacy code works with, through handlers that share
// the app's world by reference. Two of them change state from checked input: xml parses a document
// before an XMLReader gets it, and screen passes both sides through Pixels before the InputService
// is told. The other two report: gui lists drawn elements, and java lists bridge calls unless it
// is asked to make a method fail. Only java and screen are registered as Anytime.
eng::Result<int> Pixels(const json& cmd, const char* key) {
    // The range is tested on the 64-bit value, so 4294967297 is refused instead of being cut down
    // to 1 by the int read below. A number written with a fraction, such as 1080.0, is no JSON
    // integer and is refused too. The presence test comes first because indexing a const json by a
    // missing key is undefined.
    if (!cmd.contains(key) || !cmd[key].is_number_integer() || cmd[key].get<int64_t>() < 1 ||
        cmd[key].get<int64_t>() > 16384)
        return eng::Error{std::string("\"") + key + "\" must be a whole number of pixels from 1 to 16384"};
    return cmd[key].get<int>();
}
} // namespace

void AddLegacyCommands(Drive& drive, App& app) {
    eng::World& w = app.world();

    drive.Add(
        {"java",
         "fail METHOD (optional: that Java method fails from now on); without it, the Java bridge calls made "
         "since the last java command",
         R"({"ok":true,"calls":[{"class":"com.korvel.webviewhandler.WebViewActivity","method":"SetToastObj","args":[]}]})",
         [&w](const json& cmd) -> eng::Result<json> {
             auto& bridge = w.Get<eng::JavaBridge>();
             // A command with "fail" returns before TakeCalls, so it does not use up the recorded
             // calls; the next java command without it still gets them.
             if (cmd.contains("fail")) {
                 JJ_TRY_SET(const std::string method, Text(cmd["fail"], "fail"));
                 bridge.FailMethod(method);
                 return Ok();
             }
             json calls = json::array();
             for (const eng::JavaCall& c : bridge.TakeCalls())
                 calls.push_back({{"class", c.className}, {"method", c.method}, {"args", c.args}});
             return Ok({{"calls", calls}});
         },
         Drive::When::Anytime});

    drive.Add({"xml",
               "target \"MainNode\" or \"MainMenuAdNode\", text (an XML document): hands it to the XMLReader",
               R"({"ok":true})", [&w](const json& cmd) -> eng::Result<json> {
                   JJ_TRY_SET(const std::string target, Text(Field(cmd, "target"), "target"));
                   if (target != "MainNode" && target != "MainMenuAdNode")
                       return eng::Error{"\"target\" must be \"MainNode\" or \"MainMenuAdNode\""};
                   // Checked after the target but before the text, so with no reader alive the
                   // script is told to start the flow even if its XML is bad too.
                   auto readers = w.FindComponents<XMLReader>(true);
                   if (readers.empty())
                       return eng::Error{"no live XMLReader: start the sample flow first "
                                         "({\"cmd\":\"start\",\"scene\":\"MenuSample\"})"};
                   auto document = std::make_shared<eng::XmlDocument>();
                   JJ_TRY_SET(const std::string text, Text(Field(cmd, "text"), "text"));
                   // Parsing comes before the hand-over: a document that does not parse ends the
                   // command here, and the reader keeps what it had.
                   JJ_TRY(document->Parse(text));
                   // Only two targets pass the test above, so the else stands for
                   // "MainMenuAdNode". With several readers alive, just the first one found gets
                   // the document.
                   if (target == "MainNode")
                       readers.front()->SetMainDocument(std::move(document));
                   else
                       readers.front()->SetMenuAdDocument(std::move(document));
                   return Ok();
               }});

    drive.Add({"screen", "width, height (whole pixels): the screen size",
               R"({"ok":true,"width":1080,"height":1920})",
               [&w](const json& cmd) -> eng::Result<json> {
                   // Both sides are read before either is used, so a good width with a bad height
                   // leaves the screen size as it was.
                   JJ_TRY_SET(const int width, Pixels(cmd, "width"));
                   JJ_TRY_SET(const int height, Pixels(cmd, "height"));
                   w.Get<eng::InputService>().SetScreenSize(width, height);
                   return Ok({{"width", width}, {"height", height}});
               },
               Drive::When::Anytime});

    drive.Add({"gui", "", R"({"ok":true,"elements":[{"kind":"button","rect":[990,10,72,72],"text":""}]})",
               [&w](const json&) {
                   json elements = json::array();
                   // Find may give null where no GuiService exists; that is no error, and the
                   // answer is then an empty list.
                   if (const auto* gui = w.Find<eng::GuiService>())
                       for (const eng::GuiButtonRecord& b : gui->DrawnButtons())
                           elements.push_back({{"kind", b.isLabel ? "label" : "button"},
                                               {"rect", {b.rect.x, b.rect.y, b.rect.width, b.rect.height}},
                                               {"text", b.label}});
                   return Ok({{"elements", elements}});
               }});
}

} // namespace app
