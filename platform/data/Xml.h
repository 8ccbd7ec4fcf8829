// SPDX-License-Identifier: MIT
#pragma once
// XML documents (a small model over pugixml) and records written to and read from XML by member name.
//
// A record (JJ_RECORD_FIELDS, Record.h) becomes one element named after its type with one child element per
// member, in declaration order; a list member holds one child per item, named "int", "string", "boolean",
// "float", "double" or after the item's record type:
//   <Rotation><count>2</count><names><string>a</string><string>b</string></names></Rotation>
// Reading matches member elements by name: a missing element leaves the member as it is, an element whose
// text the member cannot take leaves it as it is and adds a note, and unknown elements are ignored.

#include "platform/data/Record.h"

#include <cstdint>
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

struct XmlResult {
    bool ok = true;
    std::string error;      // e.g. "XML error at byte 31 (line 2, column 12): start-end tags mismatch"
    std::size_t offset = 0; // byte offset into the parsed text where the error was found
    explicit operator bool() const { return ok; }
};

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

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;

    // Replaces the content with the parsed text. On failure the document is empty and the result says what
    // is wrong and where. White space inside an element that holds nothing else is kept as its text.
    XmlResult Parse(std::string_view text);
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
std::string FormatDouble(double v);
std::string FormatFloat(float v);
void AddNote(std::vector<std::string>& notes, const std::string& path, std::string_view text,
             std::string_view expected);
std::string MemberPath(const std::string& parent, std::string_view name);
std::string ElementPath(const std::string& parent, std::size_t index);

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

template <class T>
void ReadValue(XmlNode node, T& out, const std::string& path, std::vector<std::string>& notes) {
    if constexpr (std::is_same_v<T, bool>) {
        if (auto v = ParseBool(node.Text()))
            out = *v;
        else
            AddNote(notes, path, node.Text(), "a boolean");
    } else if constexpr (RecordInteger<T>) {
        std::optional<T> value;
        if constexpr (std::is_signed_v<T>) {
            if (auto v = ParseSigned(node.Text()); v && std::in_range<T>(*v)) value = static_cast<T>(*v);
        } else {
            if (auto v = ParseUnsigned(node.Text()); v && std::in_range<T>(*v)) value = static_cast<T>(*v);
        }
        if (value)
            out = *value;
        else
            AddNote(notes, path, node.Text(), "an integer");
    } else if constexpr (std::is_floating_point_v<T>) {
        if (auto v = ParseDouble(node.Text()))
            out = static_cast<T>(*v);
        else
            AddNote(notes, path, node.Text(), "a number");
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = node.Text();
    } else if constexpr (IsVector<T>::value) {
        T items;
        auto children = node.Children();
        for (std::size_t i = 0; i < children.size(); ++i) {
            typename T::value_type item{};
            ReadValue(children[i], item, ElementPath(path, i), notes);
            items.push_back(std::move(item));
        }
        out = std::move(items);
    } else if constexpr (Record<T>) {
        JjVisitFields(out, [&](const char* name, auto& member) {
            if (XmlNode child = node.Child(name)) ReadValue(child, member, MemberPath(path, name), notes);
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
    xml_detail::ReadValue(element, rec, "", result.notes);
    return result;
}

template <Record T> XmlReadResult XmlTextToRecord(std::string_view text, T& rec) {
    XmlDocument doc;
    if (XmlResult parsed = doc.Parse(text); !parsed) {
        XmlReadResult result;
        result.ok = false;
        result.error = parsed.error;
        return result;
    }
    return XmlToRecord(doc.Root(), rec);
}

// Logs a read for `what`: the error as an error line, each note as a warning.
void LogXmlRead(const XmlReadResult& result, std::string_view what);

} // namespace eng
