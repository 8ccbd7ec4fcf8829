// SPDX-License-Identifier: MIT
#include "app/App.h"
#include "app/AppConfig.h"
#include "platform/app/Application.h"

#include <gtest/gtest.h>

namespace {

// A page reaches the publisher's services at its own origin: every setting that names the shipped host
// moves there, with its path, and nothing else changes.
TEST(ServiceAddresses, TheShippedHostsSettingsMoveToTheGivenOrigin) {
    const nlohmann::json moved = app::ServiceAddressesAt("https://games.example.com/");
    EXPECT_EQ(moved.at("remoteConfigUrl"), "https://games.example.com");
    EXPECT_EQ(moved.at("gameSettingsLink"), "https://games.example.com/vexo/mobile/");
    EXPECT_EQ(moved.at("MenuAdImgLink"), "https://games.example.com/mobilegames/datagames/imgads/menuad.jpg");
    EXPECT_FALSE(moved.contains("ShareUrl")) << "outside addresses stay";
    for (const auto& [name, value] : moved.items())
        EXPECT_EQ(value.get<std::string>().rfind("https://games.example.com", 0), 0u) << name;

    app::App application(app::AppOptions{});
    ASSERT_TRUE(application.SetConfig(moved));
    EXPECT_EQ(application.world().Get<eng::AppService>().config.GetString("imglink"),
              "https://games.example.com/mobilegames/datagames/imgads/");
}

} // namespace
