// SPDX-License-Identifier: MIT
#include "publisher/StoreLinks.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"

namespace publisher {

// Guards the store links: a package id is checked character by character, and OpenStorePage
// appends it to the prefix and hands the address on only when it passes. OpenPage passes a
// complete address on as it is.
bool IsPlainPackageId(std::string_view packageId) {
    if (packageId.empty() || packageId.size() > 255) return false;
    for (char c : packageId) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

bool OpenStorePage(const std::string& prefix, const std::string& packageId) {
    if (!IsPlainPackageId(packageId)) {
        // Only the first 80 characters are quoted, which keeps an overlong id from filling the
        // log.
        eng::Log::Error("Refused to open the store page of \"" + packageId.substr(0, 80) +
                        "\": a package id holds only letters, digits, '.', '_' and '-'");
        return false;
    }
    eng::Application::OpenURL(prefix + packageId);
    return true;
}

void OpenPage(const std::string& url) {
    eng::Application::OpenURL(url);
}

} // namespace publisher
