// SPDX-License-Identifier: MIT
#pragma once
// XML documents (a small model over pugixml) and records written to and read from XML by member name.
//
// A record (JJ_RECORD_FIELDS, Record.h) becomes one element named after its type with one child element per
// member, in declaration order; a list member holds one child per item, named "int", "string", "boolean",
// "float", "double" or after the item's record type:
//   <Rotation><count>2</count><names><string>a</string><string>b</string></names></Rotation>
// Reading matches member elements by name: a missing element leaves the member as it is, an element whose
// text the member cannot take leaves it as it is and adds a note, and unknown elements are ignored. A number
// that does not fit its member (out of the integer's range, beyond a float's or a double's) is an error: the
// read fails and the record is left untouched.

#include "platform/core/Result.h"
#include "platform/data/Record.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace pugi {
struct xml_node_struct;
class xml_document;
} // namespace pugi

namespace eng {

// A handle to an element of an XmlDocument. It stays valid while its document lives and is not parsed or
// rooted again. A null handle (from a lookup that found nothing) is false and answers every lookup with
// another null handle or nothing; setters on it do nothing.
class XmlNode {
public:
    XmlNode() = default;
    explicit operator bool() const { return node != nullptr; }
    bool operator==(const XmlNode&) const = default;

    std::string Name() const;
    XmlNode Child(std::string_view name) const; // first element child of that name
    std::vector<XmlNode> Children() const;      // element children in document order
    std::optional<std::string> Attribute(std::string_view name) const;
    std::string Text() const; // the text directly inside the element ("" when none)

    XmlNode AppendChild(std::string_view name);
    void SetAttribute(std::string_view name, std::string_view value);
    void SetText(std::string_view text);

private:
    friend class XmlDocument;
    explicit XmlNode(pugi::xml_node_struct* n) : node(n) {}
    pugi::xml_node_struct* node = nullptr;
};

// Limits for XML text from outside the app. A text beyond them is an error, not a document.
struct XmlLimits {
    std::size_t maxBytes = 4u * 1024u * 1024u;
    int maxDepth = 64; // nested elements; the document element is depth 1
};

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;

    // Replaces the content with the parsed text. On failure the document is empty and the Error says what
    // is wrong and where ("XML error at byte 31 (line 2, column 12): start-end tags mismatch"). White space
    // inside an element that holds nothing else is kept as its text. Bytes that are not UTF-8 are replaced by
    // U+FFFD first, so every name and text read from it is valid UTF-8.
    Result<void> Parse(std::string_view text, const XmlLimits& limits = {});
    XmlNode Root() const;                   // the document element; null when empty
    XmlNode SetRoot(std::string_view name); // empties the document and makes a new document element
    std::string ToText() const;             // with an XML declaration, indented by two spaces

private:
    std::unique_ptr<pugi::xml_document> doc;
};

struct XmlReadResult {
    bool ok = true;                 // false: not XML or not this record; the record was not touched
    std::string error;              // why, when !ok
    std::vector<std::string> notes; // one line per member that kept its value because of its text
    explicit operator bool() const { return ok; }
};

namespace xml_detail {

std::optional<std::int64_t> ParseSigned(std::string_view text);
std::optional<std::uint64_t> ParseUnsigned(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
std::optional<bool> ParseBool(std::string_view text);
// True when the text is a decimal number, whether or not it fits a double.
bool IsNumberText(std::string_view text);
std::string FormatDouble(double v);
std::string FormatFloat(float v);
void AddNote(std::vector<std::string>& notes, const std::string& path, std::string_view text,
             std::string_view expected);
std::string MemberPath(const std::string& parent, std::string_view name);
std::string ElementPath(const std::string& parent, std::size_t index);

// What a read collects: notes for members that kept their values, and the first error, which ends it.
struct ReadState {
    std::vector<std::string> notes;
    std::string error;
};
void SetMisfit(ReadState& state, const std::string& path, std::string_view text, std::string_view field);

template <class> inline constexpr bool unsupportedMember = false;

template <class T> const char* ItemName() {
    if constexpr (std::is_same_v<T, bool>)
        return "boolean";
    else if constexpr (RecordInteger<T>)
        return "int";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_floating_point_v<T>)
        return "double";
    else if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (Record<T>)
        return JjRecordName(static_cast<const T*>(nullptr));
    else if constexpr (IsVector<T>::value)
        return "array";
    else
        static_assert(unsupportedMember<T>, "unsupported record member type");
}

template <class T> void WriteValue(XmlNode node, const T& v) {
    if constexpr (std::is_same_v<T, bool>)
        node.SetText(v ? "true" : "false");
    else if constexpr (RecordInteger<T>)
        node.SetText(std::to_string(v));
    else if constexpr (std::is_same_v<T, float>)
        node.SetText(FormatFloat(v));
    else if constexpr (std::is_floating_point_v<T>)
        node.SetText(FormatDouble(static_cast<double>(v)));
    else if constexpr (std::is_same_v<T, std::string>)
        node.SetText(v);
    else if constexpr (IsVector<T>::value) {
        for (const auto& item : v)
            WriteValue<typename T::value_type>(node.AppendChild(ItemName<typename T::value_type>()), item);
    } else if constexpr (Record<T>) {
        JjVisitFields(
            v, [&](const char* name, const auto& member) { WriteValue(node.AppendChild(name), member); });
    } else {
        static_assert(unsupportedMember<T>,
                      "record members may be integers, bool, float, double, std::string, "
                      "records (JJ_RECORD_FIELDS) or std::vector of these");
    }
}

template <class T> void ReadValue(XmlNode node, T& out, const std::string& path, ReadState& state) {
    auto& notes = state.notes;
    if (!state.error.empty()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (auto v = ParseBool(node.Text()))
            out = *v;
        else
            AddNote(notes, path, node.Text(), "a boolean");
    } else if constexpr (RecordInteger<T>) {
        const std::string text = node.Text();
        std::optional<T> value;
        if constexpr (std::is_signed_v<T>) {
            if (auto v = ParseSigned(text); v && std::in_range<T>(*v)) value = static_cast<T>(*v);
        } else {
            if (auto v = ParseUnsigned(text); v && std::in_range<T>(*v)) value = static_cast<T>(*v);
        }
        if (value)
            out = *value;
        else if (IsNumberText(text))
            SetMisfit(state, path, text, "an integer of " + std::to_string(sizeof(T) * 8) + " bits");
        else
            AddNote(notes, path, text, "an integer");
    } else if constexpr (std::is_floating_point_v<T>) {
        const std::string text = node.Text();
        auto v = ParseDouble(text);
        if (v && std::isfinite(*v) && std::fabs(*v) > static_cast<double>(std::numeric_limits<T>::max()))
            v.reset(); // converting it would be undefined
        if (v)
            out = static_cast<T>(*v);
        else if (IsNumberText(text))
            SetMisfit(state, path, text, std::is_same_v<T, float> ? "a float" : "a double");
        else
            AddNote(notes, path, text, "a number");
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = node.Text();
    } else if constexpr (IsVector<T>::value) {
        T items;
        auto children = node.Children();
        for (std::size_t i = 0; i < children.size() && state.error.empty(); ++i) {
            typename T::value_type item{};
            ReadValue(children[i], item, ElementPath(path, i), state);
            items.push_back(std::move(item));
        }
        out = std::move(items);
    } else if constexpr (Record<T>) {
        JjVisitFields(out, [&](const char* name, auto& member) {
            if (XmlNode child = node.Child(name)) ReadValue(child, member, MemberPath(path, name), state);
        });
    } else {
        static_assert(unsupportedMember<T>, "unsupported record member type");
    }
}

} // namespace xml_detail

template <Record T> std::string RecordToXml(const T& rec) {
    XmlDocument doc;
    xml_detail::WriteValue(doc.SetRoot(JjRecordName(&rec)), rec);
    return doc.ToText();
}

// Reads an element written by RecordToXml into `rec` as it stands (members without an element keep rec's
// values). An element named after another type is an error.
template <Record T> XmlReadResult XmlToRecord(XmlNode element, T& rec) {
    XmlReadResult result;
    const std::string expected = JjRecordName(&rec);
    if (!element || element.Name() != expected) {
        result.ok = false;
        result.error = "expected a <" + expected + "> element, found " +
                       (element ? "<" + element.Name() + ">" : std::string("no element"));
        return result;
    }
    xml_detail::ReadState state;
    T read = rec; // a read that fails half-way must leave rec as it was
    xml_detail::ReadValue(element, read, "", state);
    result.notes = std::move(state.notes);
    if (!state.error.empty()) {
        result.ok = false;
        result.error = std::move(state.error);
        return result;
    }
    rec = std::move(read);
    return result;
}

template <Record T> XmlReadResult XmlTextToRecord(std::string_view text, T& rec) {
    XmlDocument doc;
    if (Result<void> parsed = doc.Parse(text); !parsed) {
        XmlReadResult result;
        result.ok = false;
        result.error = parsed.error().message;
        return result;
    }
    return XmlToRecord(doc.Root(), rec);
}

// Logs a read for `what`: the error as an error line, each note as a warning.
void LogXmlRead(const XmlReadResult& result, std::string_view what);

} // namespace eng
