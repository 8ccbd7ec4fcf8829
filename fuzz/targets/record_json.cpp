// SPDX-License-Identifier: MIT
// The JSON record mapping as the settings and more-games answers use it: any text either fails with an
// error and leaves the record alone, or fills it; what it filled writes out and reads back the same.
#include "fuzz/FuzzTarget.h"
#include "platform/core/Utf8.h"
#include "platform/data/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fuzzrecord {
struct Row {
    int sno = 0;
    int adsVisibility = 0;
    std::string packageName;
    std::uint32_t count = 0;
    std::int64_t big = 0;
    float ratio = 0;
    double exact = 0;
    bool flag = false;
    std::vector<int> pages;
};
JJ_JSON_FIELDS(Row, sno, adsVisibility, packageName, count, big, ratio, exact, flag, pages)
struct Wrapper {
    Row basicSettings;
    std::vector<Row> gamesdata;
    std::vector<std::string> names;
};
JJ_JSON_FIELDS(Wrapper, basicSettings, gamesdata, names)
} // namespace fuzzrecord

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = FuzzText(data, size);
    fuzzrecord::Wrapper w;
    w.basicSettings.sno = 77;
    const std::string before = eng::RecordToJsonText(w);
    auto result = eng::JsonTextToRecord(text, w);
    if (!result) {
        FUZZ_CHECK(!result.error.empty(), "a failed read says why");
        FUZZ_CHECK(eng::RecordToJsonText(w) == before, "a failed read leaves the record untouched");
        return 0;
    }
    const std::string written = eng::RecordToJsonText(w);
    FUZZ_CHECK(eng::IsValidUtf8(written), "records write valid UTF-8");
    fuzzrecord::Wrapper back;
    auto again = eng::JsonTextToRecord(written, back);
    FUZZ_CHECK(again && again.notes.empty(), "what a record writes reads back");
    FUZZ_CHECK(eng::RecordToJsonText(back) == written, "and reads back the same");
    return 0;
}
