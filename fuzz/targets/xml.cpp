// SPDX-License-Identifier: MIT
// XML reading as the legacy documents use it: any text parses within the limits or fails with a reason;
// every name and text read is valid UTF-8; a document writes out and parses again; records map or fail.
#include "platform/data/Xml.h"
#include "fuzz/FuzzTarget.h"
#include "platform/core/Utf8.h"

#include <string>
#include <vector>

namespace fuzzxml {
struct Item {
    std::string name;
    int priority = 0;
};
JJ_RECORD_FIELDS(Item, name, priority)
struct Settings {
    int AdDelay = 90;
    float PopUpDelayTime = 1.0f;
    double Scale = 1.0;
    bool enabled = false;
    std::string ShareUrl;
    std::vector<int> RotationAdsList;
    std::vector<Item> items;
    Item main;
};
JJ_RECORD_FIELDS(Settings, AdDelay, PopUpDelayTime, Scale, enabled, ShareUrl, RotationAdsList, items, main)
} // namespace fuzzxml

namespace {
// Walks without recursion (the document may be as deep as the limit allows).
void CheckTexts(eng::XmlNode root) {
    std::vector<eng::XmlNode> todo{root};
    while (!todo.empty()) {
        eng::XmlNode n = todo.back();
        todo.pop_back();
        FUZZ_CHECK(eng::IsValidUtf8(n.Name()) && eng::IsValidUtf8(n.Text()), "names and texts are UTF-8");
        for (auto c : n.Children())
            todo.push_back(c);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = FuzzText(data, size);
    eng::XmlDocument doc;
    auto parsed = doc.Parse(text);
    if (!parsed) {
        FUZZ_CHECK(!parsed.error().message.empty() && !doc.Root(),
                   "a failed parse says why and leaves no document");
    } else {
        CheckTexts(doc.Root());
        eng::XmlDocument again;
        FUZZ_CHECK(again.Parse(doc.ToText()), "a parsed document writes out as XML that parses");
    }
    fuzzxml::Settings s;
    s.ShareUrl = "kept";
    auto read = eng::XmlTextToRecord(text, s);
    if (!read) {
        FUZZ_CHECK(s.ShareUrl == "kept" && s.AdDelay == 90, "a failed read leaves the record untouched");
        return 0;
    }
    fuzzxml::Settings back;
    auto again = eng::XmlTextToRecord(eng::RecordToXml(s), back);
    FUZZ_CHECK(again, "what a record writes reads back");
    FUZZ_CHECK(back.AdDelay == s.AdDelay && back.RotationAdsList == s.RotationAdsList &&
                   back.main.priority == s.main.priority,
               "numbers read back the same");
    return 0;
}
