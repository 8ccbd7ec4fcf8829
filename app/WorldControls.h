// SPDX-License-Identifier: MIT
#pragma once
// The controls over the simulated world that the drive interface and the developer's window share: the
// drive's commands and the window's services panel call these same functions, so a control acts the
// same way from a script and by hand. Scripting the ad network's loads, the consent platform and the
// cloud is done on their scripts (SimulatedAdNetwork::Script, ConsentPlatform::script,
// CloudServices::script) by both.
#include "platform/app/Application.h"
#include "platform/core/Result.h"
#include "platform/core/World.h"
#include "platform/sdk/AdTypes.h"
#include "platform/sdk/CloudServices.h"

#include <cstdint>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// Network reachability by the drive's names: "none", "carrier", "lan".
const char* ReachabilityName(eng::NetworkReachability reachability);
std::optional<eng::NetworkReachability> ParseReachability(std::string_view name);
void SetReachability(eng::World& world, eng::NetworkReachability reachability);
eng::NetworkReachability Reachability(eng::World& world);

// The app losing focus goes to the background (focus, then pause); getting it back is the reverse.
void SetFocus(eng::World& world, bool focused);
void SetWallClock(eng::World& world, std::time_t secondsSinceEpoch);
// The wall clock as the drive writes it, 2026-01-01T10:00:00 (UTC).
std::optional<std::time_t> ParseWallClock(const std::string& text);
std::string WallClockText(double secondsSinceEpoch);

// The person in front of the full-screen advert on screen.
enum class AdAction { Close, Reward, Click, Fail };
const char* AdActionName(AdAction action);
// `failMessage` is the failed-to-show message for Fail (the network's own when empty).
eng::Result<void> ActOnAdvert(eng::World& world, AdAction action, const std::string& failMessage = {});
// A click on the banner or medium rectangle on screen.
eng::Result<void> ClickBanner(eng::World& world, eng::AdFormat format);
// A paid event on the newest live advert of the format.
eng::Result<void> RaisePaid(eng::World& world, eng::AdFormat format, int64_t micros,
                            const std::string& currency);
// The controller's slots, the advert on screen, the banners and the loads in flight (the drive's
// `ads` state; the window's stats panel shows it as a table).
nlohmann::json AdsState(eng::World& world);

eng::Result<void> AnswerConsentForm(eng::World& world);

// Which step of the cloud's start the next attempts fail at (none: they succeed).
void SetRemoteFailure(eng::World& world, std::optional<eng::CloudStep> step);
const char* CloudStepName(std::optional<eng::CloudStep> step); // "init", "signin", "fetch", "none"
// The remote configuration the cloud answers with (null: fetched from the server again).
eng::Result<void> ServeRemoteConfig(eng::World& world, const nlohmann::json& config);

} // namespace app
