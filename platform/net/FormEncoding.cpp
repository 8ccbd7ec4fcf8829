// SPDX-License-Identifier: MIT
#include "platform/net/FormEncoding.h"

namespace eng {

// Builds form bodies byte by byte: FormEncode escapes names and values before joining them, so an
// "&" inside a value becomes %26 and cannot pass for a separator.
std::string FormEscape(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Where char is signed, bytes from 0x80 up would otherwise give a negative table index.
        auto c = static_cast<unsigned char>(ch);
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
                    c == '-' || c == '.' || c == '_';
        if (keep) {
            out.push_back(ch);
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

std::string FormEncode(const FormFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Even an empty field adds "=", so `out` is empty only before the first.
        if (!out.empty()) out.push_back('&');
        out += FormEscape(name);
        out.push_back('=');
        out += FormEscape(value);
    }
    return out;
}

} // namespace eng
