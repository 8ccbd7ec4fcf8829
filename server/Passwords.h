// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Result.h"

#include <string>
#include <string_view>

namespace jjserver {

// Console passwords are kept as Argon2id hash strings (libsodium's format, salt and costs inside), and
// session cookies only as their SHA-256, so a copy of the database signs nobody in.

// Refused when libsodium cannot start or the hash cannot be made (out of memory).
eng::Result<std::string> HashPassword(std::string_view password);
// Whether `password` matches `hash`. A malformed hash matches nothing.
bool VerifyPassword(const std::string& hash, std::string_view password);
// Runs as long as a real check, for names that have no account, so the answer's time does not tell
// which names exist.
void VerifyAgainstNothing(std::string_view password);
// SHA-256 of `token` as lower-case hex.
std::string TokenHash(std::string_view token);

} // namespace jjserver
