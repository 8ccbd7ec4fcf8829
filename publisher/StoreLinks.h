// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>

// Opening the pages that server rows name. Package ids come from the publisher's web service; one that is
// not a plain package id (letters, digits, ".", "_", "-") could turn the store address into another one, so
// it is refused with an error line. Every address goes through the app's opener, which opens only http,
// https and market addresses.
namespace publisher {

bool IsPlainPackageId(std::string_view packageId);
// Opens `prefix` + `packageId` (the store page prefix and a package id); false after an error line when the
// package id is refused.
bool OpenStorePage(const std::string& prefix, const std::string& packageId);
void OpenPage(const std::string& url);

} // namespace publisher
