// SPDX-License-Identifier: MIT
#pragma once
// The value types of the mobile ads SDK stand-in: positions, sizes, formats, errors, rewards, paid values.

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// A banner view's size in density-independent pixels.
struct AdSize {
    int width = 0;
    int height = 0;
    static const AdSize Banner;          // 320 x 50
    static const AdSize MediumRectangle; // 300 x 250
    friend bool operator==(const AdSize&, const AdSize&) = default;
    // Inspected as [width, height]; read from that or from {"width": W, "height": H}, whole numbers.
    friend void to_json(nlohmann::json& j, const AdSize& s);
    friend bool ReadJson(const nlohmann::json& j, AdSize& s);
};
inline constexpr AdSize AdSize::Banner{320, 50};
inline constexpr AdSize AdSize::MediumRectangle{300, 250};

enum class AdFormat { Banner, MediumRectangle, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
inline constexpr AdFormat kAllAdFormats[] = {
    AdFormat::Banner,   AdFormat::MediumRectangle,      AdFormat::Interstitial,
    AdFormat::Rewarded, AdFormat::RewardedInterstitial, AdFormat::AppOpen};

// "banner", "mrec", "interstitial", "rewarded", "rewarded_interstitial", "app_open".
const char* AdFormatName(AdFormat format);
std::optional<AdFormat> ParseAdFormat(std::string_view name);
// "top", "bottom", "top_left", "top_right", "bottom_left", "bottom_right", "center".
const char* AdPositionName(AdPosition position);
// Inspected as the position's name; read from it.
void to_json(nlohmann::json& j, AdPosition position);
bool ReadJson(const nlohmann::json& j, AdPosition& position);
std::optional<AdPosition> ParseAdPosition(std::string_view name);
bool IsRewardedFormat(AdFormat format);

// Every load starts from a request; this SDK's requests carry no keywords or extras.
struct AdRequest {
    // Answered as an empty object.
    friend void to_json(nlohmann::json& j, const AdRequest&);
};

// Why a load or a show failed.
struct AdError {
    int code = 0;
    std::string message;
    const std::string& GetMessage() const { return message; }
};
using LoadAdError = AdError;

// What an impression earned: micros of the currency (1 000 000 = one unit).
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode;
};

struct Reward {
    std::string type;
    double amount = 0;
};

struct AdapterStatus {
    bool ready = false;
    std::string description;
};

// Reported once initialisation completes: one status per ad network adapter.
struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapters;
};

struct AdInspectorError {
    int code = 0;
    std::string message;
};

// An ad unit identifier of the published form: "ca-app-pub-" + 16 digits + "/" + 10 digits.
bool IsAdUnitIdForm(std::string_view id);
// An app identifier: "ca-app-pub-" + 16 digits + "~" + 10 digits.
bool IsAppIdForm(std::string_view id);

} // namespace eng
