// SPDX-License-Identifier: MIT
#pragma once
#include "platform/data/Record.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

// One site of the publisher: `siteName` is a fragment of the package ids that belong to it.
struct VexoSitesData {
    std::string siteName;
    std::string website;
    std::string privacyPolicyUrl;
    std::string termsOfUseUrl;
    std::string urlPlayStoreAccount;
    std::string urlAppStoreAccount;
};
JJ_JSON_FIELDS(VexoSitesData, siteName, website, privacyPolicyUrl, termsOfUseUrl, urlPlayStoreAccount,
               urlAppStoreAccount)

// The sites asset of the installation.
struct VexoSitesDataScriptable {
    std::vector<VexoSitesData> listOfSitesData;

    // The first site, in list order, whose lower-cased name occurs in the lower-cased package id (ASCII
    // lower-casing, the same on every device); an empty name matches every id.
    std::optional<VexoSitesData> GetSiteData(const std::string& packageName) const {
        const std::string id = Lower(packageName);
        for (const VexoSitesData& site : listOfSitesData)
            if (id.find(Lower(site.siteName)) != std::string::npos) return site;
        return std::nullopt;
    }

private:
    static std::string Lower(std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
            return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        });
        return text;
    }
};
JJ_JSON_FIELDS(VexoSitesDataScriptable, listOfSitesData)
