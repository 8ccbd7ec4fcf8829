// SPDX-License-Identifier: MIT
// The script's form fields: the input's first line is the Content-Type, the rest the body (urlencoded
// or multipart); without a line break the input is a query string. Any field found in a multipart
// body is a piece of that body, and the same field is found every time.
#include "fuzz/FuzzTarget.h"
#include "server/RouteHelpers.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input = FuzzText(data, size);
    size_t newline = input.find('\n');
    jjserver::HttpRequest req;
    req.method = "POST";
    req.path = "/vexo/mobile/db/getgamesettings.php";
    if (newline != std::string_view::npos) {
        req.headers.emplace_back("Content-Type", std::string(input.substr(0, newline)));
        req.body = std::string(input.substr(newline + 1));
    } else {
        req.query = std::string(input);
    }
    bool multipart =
        req.Header("Content-Type") && req.Header("Content-Type")->substr(0, 19) == "multipart/form-data";
    for (const char* name : {"tablename", "packageName", ""}) {
        auto value = jjserver::FormField(req, name);
        if (value && multipart)
            FUZZ_CHECK(req.body.find(*value) != std::string::npos,
                       "a multipart field is a piece of the body");
        FUZZ_CHECK(jjserver::FormField(req, name) == value, "the same field every time");
    }
    return 0;
}
