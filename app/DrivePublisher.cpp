// SPDX-License-Identifier: MIT
// The publisher services' commands: the share sheets opened, and the screen's orientation and camera aspect
// that the promotion UI and the placement rules read.
#include "app/Drive.h"
#include "platform/app/Application.h"
#include "platform/sdk/ShareSheet.h"

namespace app {

using nlohmann::json;

// Connects scripts to two services of the world: ShareSheet, whose sheets are taken and listed,
// and AppService, whose override fields are written directly. The orientation and aspect handlers
// check their value in full before they write, so a refused command leaves the earlier override in
// place. All handlers keep a reference to the app's world, which must outlive them, and are
// registered as Anytime.
void AddPublisherCommands(Drive& drive, App& app) {
    eng::World& w = app.world();
    drive.Add({"shares", "", R"({"ok":true,"shares":[{"subject":"Jolt Jar Dare","text":"Hey! ..."}]})",
               [&w](const json&) {
                   // Starts as an array so that an answer without sheets carries [] and not null.
                   json list = json::array();
                   for (const eng::SharedSheet& s : w.Get<eng::ShareSheet>().TakeNew())
                       list.push_back({{"subject", s.subject}, {"text", s.text}});
                   return Ok({{"shares", list}});
               },
               Drive::When::Anytime});
    drive.Add({"orientation",
               "value: \"portrait\" or \"landscape\" (also before start; with --window the window turns)",
               R"({"ok":true})",
               [&w](const json& cmd) -> eng::Result<json> {
                   const std::string value =
                       cmd.value("value", json()).is_string() ? cmd["value"].get<std::string>() : "";
                   auto& svc = w.Get<eng::AppService>();
                   if (value == "portrait")
                       svc.orientationOverride = eng::ScreenOrientation::Portrait;
                   else if (value == "landscape")
                       svc.orientationOverride = eng::ScreenOrientation::Landscape;
                   else
                       return eng::Error{"orientation needs \"value\": \"portrait\" or \"landscape\""};
                   return Ok();
               },
               Drive::When::Anytime});
    drive.Add({"aspect", "value (number): the camera's width / height (also before start)", R"({"ok":true})",
               [&w](const json& cmd) -> eng::Result<json> {
                   const json v = cmd.value("value", json());
                   // Zero and negative numbers are refused, and 100 is the largest ratio taken. A
                   // 1080 by 1920 portrait screen is 0.5625. The type test stands first because
                   // get throws on anything but a number.
                   if (!v.is_number() || !(v.get<double>() > 0) || v.get<double>() > 100)
                       return eng::Error{
                           "aspect needs \"value\": the camera's width / height, a number above 0"};
                   w.Get<eng::AppService>().aspectOverride = v.get<float>();
                   return Ok();
               },
               Drive::When::Anytime});
}

} // namespace app
