// SPDX-License-Identifier: MIT
#pragma once
#include "platform/data/Record.h"

#include <string>

// The publisher's settings row for one app. The member names are the JSON member names of the settings
// script's answer. A new record has 0 in every number and empty texts.
struct VexoBasicGameSettingsData {
    int sno = 0;
    int adsVisibility = 0; // 0: adverts off for this app
    std::string packageName;
    std::string bigAd;   // package id promoted by the big in-house advert, and its pictures' name
    std::string smallAd; // package id promoted by the icon advert
    std::string featureAd;
    std::string exitAd;
    std::string moregamesAd;        // package ids of the more-games strip, separated by "|"
    std::string disableAdsVersions; // one version string; adverts are off when the app's version equals it
    int delayInAds = 0;             // minimum seconds between two interstitials
    int adsNetworkPriority = 0;
};
JJ_JSON_FIELDS(VexoBasicGameSettingsData, sno, adsVisibility, packageName, bigAd, smallAd, featureAd, exitAd,
               moregamesAd, disableAdsVersions, delayInAds, adsNetworkPriority)

// The answer text is read as an object whose `basicSettings` member is the row.
struct VexoBasicGameSettings {
    VexoBasicGameSettingsData basicSettings;
};
JJ_JSON_FIELDS(VexoBasicGameSettings, basicSettings)
