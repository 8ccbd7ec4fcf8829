// SPDX-License-Identifier: MIT
// The Authorization header: a token is found only behind the Bearer scheme, is never empty and carries
// no surrounding spaces, and the constant-time compare agrees with plain equality.
#include "fuzz/FuzzTarget.h"
#include "server/RouteHelpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string header(FuzzText(data, size));
    jjserver::HttpRequest req;
    req.headers.emplace_back("Authorization", header);
    auto token = jjserver::BearerToken(req);
    if (token) {
        FUZZ_CHECK(!token->empty(), "never an empty token");
        FUZZ_CHECK(token->front() != ' ' && token->back() != ' ', "no surrounding spaces");
        FUZZ_CHECK(jjserver::EqualsIgnoringCase(header.substr(0, 7), "Bearer "), "only behind the scheme");
        FUZZ_CHECK(header.find(*token) != std::string::npos, "a piece of the header");
    }
    std::string other = header.substr(0, header.size() / 2);
    std::string_view rest = std::string_view(header).substr(header.size() / 2);
    FUZZ_CHECK(jjserver::ConstantTimeEquals(other, rest) == (other == rest), "the compare is equality");
    FUZZ_CHECK(jjserver::ConstantTimeEquals(header, header), "equal to itself");
    return 0;
}
