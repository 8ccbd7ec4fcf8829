// SPDX-License-Identifier: MIT
#include "platform/data/Xml.h"

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Utf8.h"

#include <pugixml.hpp>

#include <cctype>
#include <charconv>
#include <cmath>

namespace eng {
namespace {

// Implements the XML model over pugixml and the text conversions that the record templates call. A
// handle carries just pugixml's raw node pointer, and methods rewrap it in a pugi::xml_node, whose
// lookups on a null node give empty results, so null handles pass through chained lookups. Parse
// accepts a text only after its size, syntax, single root and depth have been checked in that
// order. A number conversion that fails gives nullopt; ReadValue then asks IsNumberText whether to
// end the read through SetMisfit or go on after AddNote.
pugi::xml_node Wrap(pugi::xml_node_struct* n) {
    return pugi::xml_node(n);
}

// Strips the four XML white space characters. The result is a view into `s`, so it must not
// outlive that text.
std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r\n";
    auto b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// Converts the text only if all of it is one number: " +5 " gives 5, "5x" and "" give nullopt. The
// plus is dropped by hand because from_chars does not accept one.
template <class N> std::optional<N> ParseWhole(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    N value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

} // namespace

std::string XmlNode::Name() const {
    return MakeValidUtf8(Wrap(node).name());
}

// The view is copied to a std::string because pugixml needs a terminating zero, which a view does
// not promise.
XmlNode XmlNode::Child(std::string_view name) const {
    return XmlNode(Wrap(node).child(std::string(name).c_str()).internal_object());
}

std::vector<XmlNode> XmlNode::Children() const {
    std::vector<XmlNode> out;
    // Text and comment nodes are skipped, so the indexes in list paths count elements only.
    for (pugi::xml_node c : Wrap(node).children())
        if (c.type() == pugi::node_element) out.push_back(XmlNode(c.internal_object()));
    return out;
}

std::optional<std::string> XmlNode::Attribute(std::string_view name) const {
    pugi::xml_attribute a = Wrap(node).attribute(std::string(name).c_str());
    // Keeps an absent attribute (nullopt) apart from one that is present but empty ("").
    if (!a) return std::nullopt;
    return MakeValidUtf8(a.value()); // a character reference may name a surrogate
}

std::string XmlNode::Text() const {
    return MakeValidUtf8(Wrap(node).text().get());
}

XmlNode XmlNode::AppendChild(std::string_view name) {
    return XmlNode(Wrap(node).append_child(std::string(name).c_str()).internal_object());
}

void XmlNode::SetAttribute(std::string_view name, std::string_view value) {
    pugi::xml_node n = Wrap(node);
    if (!n) return;
    std::string key(name);
    pugi::xml_attribute a = n.attribute(key.c_str());
    // Appended only when missing: XML forbids two attributes of one name on an element.
    if (!a) a = n.append_attribute(key.c_str());
    a.set_value(std::string(value).c_str());
}

void XmlNode::SetText(std::string_view text) {
    if (node) Wrap(node).text().set(std::string(text).c_str());
}

// These members are defined here because deleting the pugi::xml_document needs its full type,
// which the header only declares. A moved-from document has a null `doc` and may only be assigned
// to or destroyed.
XmlDocument::XmlDocument() : doc(std::make_unique<pugi::xml_document>()) {}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

Result<void> XmlDocument::Parse(std::string_view original, const XmlLimits& limits) {
    // Owns the bytes `text` views after a replacement, so it must live as long as `text`. The size
    // limit and all reported offsets then refer to the replaced text.
    std::string replaced;
    std::string_view text = original;
    if (!IsValidUtf8(text)) {
        replaced = MakeValidUtf8(text);
        text = replaced;
    }
    auto fail = [&](std::size_t offset, std::string_view what) {
        doc->reset();
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return Result<void>(Error{"XML error at byte " + std::to_string(offset) + " (line " +
                                  std::to_string(line) + ", column " + std::to_string(column) +
                                  "): " + std::string(what)});
    };
    if (text.size() > limits.maxBytes)
        return fail(limits.maxBytes,
                    "the text is larger than the limit of " + std::to_string(limits.maxBytes) + " bytes");
    // ws_pcdata_single keeps a text that is only white space, so such a member reads back as written.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    // load_buffer copies the bytes, so the tree does not depend on `replaced` or the caller's text
    // after the return.
    pugi::xml_parse_result r = doc->load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!r) return fail(static_cast<std::size_t>(r.offset), r.description());
    // pugixml reads fragments; a document has exactly one top-level element.
    int elements = 0;
    for (pugi::xml_node c : doc->children()) {
        if (c.type() != pugi::node_element) continue;
        if (++elements == 2) {
            // pugixml's offset for an element points at its name, so one is taken off to reach the
            // '<': in "<a/><b/>" the name is at 5 and the error says byte 4.
            auto at = static_cast<std::size_t>(c.offset_debug());
            return fail(at > 0 ? at - 1 : 0, "a second top-level element; a document has only one");
        }
    }
    if (elements == 0) return fail(text.size(), "the text holds no element");
    // Walked without recursion: code that walks the document recursively must never meet a deep one.
    int depth = 0;
    // Here `depth` is the number of elements above `n`, so the document element is checked as
    // level 1. With maxDepth 1, "<a><b/></a>" fails at b, where 1 + 1 > 1.
    for (pugi::xml_node n = doc->first_child(); n;) {
        if (n.type() == pugi::node_element && depth + 1 > limits.maxDepth)
            return fail(static_cast<std::size_t>(n.offset_debug()),
                        "elements nested deeper than " + std::to_string(limits.maxDepth) + " levels");
        if (n.first_child()) {
            n = n.first_child();
            ++depth;
            continue;
        }
        // Climbs to the nearest ancestor that has a sibling still to visit. After the last node it
        // passes the document node, whose parent is null, and that ends the walk.
        while (n && !n.next_sibling()) {
            n = n.parent();
            --depth;
        }
        if (n) n = n.next_sibling();
    }
    return {};
}

XmlNode XmlDocument::Root() const {
    return XmlNode(doc->document_element().internal_object());
}

XmlNode XmlDocument::SetRoot(std::string_view name) {
    // Without the reset, a second call would leave two top-level elements.
    doc->reset();
    return XmlNode(doc->append_child(std::string(name).c_str()).internal_object());
}

std::string XmlDocument::ToText() const {
    StringWriter w;
    doc->save(w, "  ", pugi::format_default, pugi::encoding_utf8);
    // A member of a local is not moved implicitly on return; without std::move the whole text
    // would be copied.
    return std::move(w.out);
}

void LogXmlRead(const XmlReadResult& result, std::string_view what) {
    if (!result.ok) Log::Error(std::string(what) + ": " + result.error + "; nothing was read");
    // Notes are logged for a failed read too, since those gathered before the error are kept.
    for (const auto& note : result.notes)
        Log::Warning(std::string(what) + ": " + note);
}

namespace xml_detail {

// Parses at the widest width and leaves the member's own range to ReadValue: "300" for an 8-bit
// member parses here and is refused there.
std::optional<std::int64_t> ParseSigned(std::string_view text) {
    return ParseWhole<std::int64_t>(text);
}
// from_chars takes no minus for unsigned types, so "-1" gives nullopt; IsNumberText still accepts
// it, which makes it an error and not a note.
std::optional<std::uint64_t> ParseUnsigned(std::string_view text) {
    return ParseWhole<std::uint64_t>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
    auto t = Trim(text);
    if (t == "INF") return HUGE_VAL;
    if (t == "-INF") return -HUGE_VAL;
    if (t == "NaN") return std::nan("");
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    return ParseReal(t);
}

std::optional<bool> ParseBool(std::string_view text) {
    auto t = Trim(text);
    if (t == "true" || t == "1") return true;
    if (t == "false" || t == "0") return false;
    return std::nullopt;
}

std::string FormatDouble(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    return ShortestText(v);
}

std::string FormatFloat(float v) {
    if (std::isnan(v) || std::isinf(v)) return FormatDouble(v);
    return ShortestText(v);
}

// The record being read has the empty path, so its members get no leading dot: "a", then "a.b".
std::string MemberPath(const std::string& parent, std::string_view name) {
    return parent.empty() ? std::string(name) : parent + "." + std::string(name);
}

std::string ElementPath(const std::string& parent, std::size_t index) {
    return parent + "[" + std::to_string(index) + "]";
}

bool IsNumberText(std::string_view text) {
    auto t = Trim(text);
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
    if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t.front())) || t.front() == '.')) return false;
    return IsRealText(t);
}

void SetMisfit(ReadState& state, const std::string& path, std::string_view text, std::string_view field) {
    // The first error is kept, as it is the one that ended the read.
    if (!state.error.empty()) return;
    state.error =
        "member '" + path + "' holds '" + std::string(text) + "', which does not fit " + std::string(field);
}

void AddNote(std::vector<std::string>& notes, const std::string& path, std::string_view text,
             std::string_view expected) {
    notes.push_back("member '" + path + "' holds '" + std::string(text) + "', expected " +
                    std::string(expected) + "; kept its value");
}

} // namespace xml_detail
} // namespace eng
