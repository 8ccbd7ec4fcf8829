// SPDX-License-Identifier: MIT
#include "server/Passwords.h"

#include <sodium.h>

#include <mutex>

namespace jjserver {
namespace {

// Hashes and checks passwords, and hashes session tokens, with libsodium. The functions here that
// use the library call SodiumReady first, which starts it once and remembers the outcome, a
// failure included.
bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Interactive costs (64 MiB, two passes): a sign-in takes a fraction of a second, a guess as much.
constexpr unsigned long long Ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t Memory = crypto_pwhash_MEMLIMIT_INTERACTIVE;

} // namespace

eng::Result<std::string> HashPassword(std::string_view password) {
    if (!SodiumReady()) return eng::Error{"libsodium could not start"};
    // STRBYTES counts the terminating zero, so the result can be read as a C string.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), Ops, Memory,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return eng::Error{"the password could not be hashed (out of memory)"};
    return std::string(out);
}

bool VerifyPassword(const std::string& hash, std::string_view password) {
    // A hash made above fits in STRBYTES with its zero, so a string this long or longer cannot be
    // one of them.
    if (!SodiumReady() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void VerifyAgainstNothing(std::string_view password) {
    static std::once_flag made;
    static std::string dummy;
    // The dummy is made once with the same Ops and Memory as real hashes, and verification takes
    // its costs from the hash string.
    std::call_once(made, [] {
        if (auto hash = HashPassword("no account has this password")) dummy = *hash;
    });
    (void)VerifyPassword(dummy, password);
}

std::string TokenHash(std::string_view token) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    SodiumReady();
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
    // Two hex digits a byte and the closing zero: 2 * 32 + 1 = 65.
    char hex[2 * crypto_hash_sha256_BYTES + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

} // namespace jjserver
