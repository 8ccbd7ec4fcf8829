// SPDX-License-Identifier: MIT
// The HTTP client and the cloud answers against a hostile server on loopback that sends the input as its
// raw response: whatever it sends, the request completes, its text and error are valid UTF-8, and the
// sign-in and remote-configuration readers take it or refuse it without crashing.
#include "fuzz/FuzzTarget.h"
#include "platform/core/Utf8.h"
#include "platform/net/HttpClient.h"
#include "platform/sdk/CloudServices.h"
#include "support/RawHttpServer.h"

#include <chrono>
#include <memory>
#include <thread>

namespace {
testsupport::RawHttpServer& Server() {
    static testsupport::RawHttpServer server;
    return server;
}
eng::HttpClient& Client() {
    static eng::HttpClient client;
    return client;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Client().SetTimeout(std::chrono::milliseconds(3000));
    Client().SetMaxResponseBytes(1u << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Server().Answer(std::string(FuzzText(data, size)));
    auto request = Client().PostJson(Server().Url("/cloud/remote-config"), "{}");
    while (!request->IsDone()) {
        Client().Poll();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    FUZZ_CHECK(eng::IsValidUtf8(request->Text()), "the body as text is UTF-8");
    FUZZ_CHECK(eng::IsValidUtf8(request->Error()), "the error text is UTF-8");
    if (request->IsNetworkError()) return 0;
    if (auto settings = eng::CloudServices::ReadFetchAnswer(request->Text())) {
        FUZZ_CHECK(settings->is_object(), "the settings are an object");
        (void)settings->dump();
    } else {
        FUZZ_CHECK(!settings.error().message.empty(), "a refused answer says why");
    }
    if (auto answer = eng::CloudServices::ReadSignInAnswer(request->Text()))
        FUZZ_CHECK(!answer->accessToken.empty(), "a sign-in answer carries a token");
    return 0;
}
