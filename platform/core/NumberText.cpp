// SPDX-License-Identifier: MIT
#include "platform/core/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace eng {
namespace {

// The fewest significant digits that read back as the value, then written as std::to_chars writes its
// shortest form: plain digits ("100", "0.001") unless the exponent form is shorter ("1e+30").
template <class T> std::string Shortest(T value, int maxDigits) {
    // Holds every "%e" text made here, 24 characters at most. The "%.0f" text further down can be
    // cut short for a huge value, but the exponent form is then shorter and is the one returned.
    char buf[48];
    for (int digits = 1;; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
        if (digits >= maxDigits) break; // maxDigits always reads back
        if constexpr (sizeof(T) == sizeof(float)) {
            // A float is read back as a float, so 0.1f stops at "1e-01"; compared as a double it
            // would need many more digits.
            if (std::strtof(buf, nullptr) == value) break;
        } else {
            if (std::strtod(buf, nullptr) == value) break;
        }
    }
    // buf is "-d.ddde+XX": split it into sign, digits and exponent
    std::string_view text(buf);
    std::string sign;
    if (text.front() == '-') {
        sign = "-";
        text.remove_prefix(1);
    }
    const size_t e = text.find('e');
    std::string digits(text.substr(0, e));
    if (digits.size() > 1) digits.erase(1, 1); // the point
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    const int n = static_cast<int>(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (n > 1) scientific += "." + digits.substr(1);
    const int magnitude = exponent < 0 ? -exponent : exponent;
    scientific += exponent < 0 ? "e-" : "e+";
    if (magnitude < 10) scientific += "0";
    scientific += std::to_string(magnitude);

    std::string plain;
    if (exponent >= 0) {
        // For 1234.5 the exponent is 3 and n is 5, so the point goes after four digits. A whole
        // number is not padded with zeros: the float 123456792 has the shortest digits 12345679,
        // and padding would give 123456790.
        if (exponent + 1 >= n) {
            // a whole number is written with its exact digits, as "%.0f" does (to_chars too)
            std::snprintf(buf, sizeof buf, "%.0f", std::fabs(static_cast<double>(value)));
            plain = buf;
        } else
            plain = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                    digits.substr(static_cast<size_t>(exponent + 1));
    } else {
        plain = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    // A tie goes to the plain form: "0.001" and "1e-03" are equally long, while "0.00001" loses to
    // "1e-05".
    return sign + (scientific.size() < plain.size() ? scientific : plain);
}

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string ShortestText(double value) {
    return Shortest(value, 17);
}

std::string ShortestText(float value) {
    return Shortest(value, 9);
}

bool IsRealText(std::string_view t) {
    size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    size_t digits = 0;
    while (i < t.size() && Digit(t[i]))
        ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && Digit(t[i]))
            ++i, ++digits;
    }
    // Digits on either side of the point will do, so "5." and ".5" pass while "-" and "." fail.
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
        size_t exponent = 0;
        while (i < t.size() && Digit(t[i]))
            ++i, ++exponent;
        if (exponent == 0) return false;
    }
    return i == t.size();
}

std::optional<double> ParseReal(std::string_view text) {
    // strtod alone would skip leading blanks, take hexadecimal and "inf", and stop quietly at
    // trailing characters.
    if (!IsRealText(text)) return std::nullopt;
    const std::string s(text);
    // strtod leaves errno alone on success, so an older ERANGE has to be cleared first.
    errno = 0;
    const double value = std::strtod(s.c_str(), nullptr);
    // ERANGE can also mean a value too close to zero; that one is kept as strtod rounds it.
    if (errno == ERANGE && std::isinf(value)) return std::nullopt;
    return value;
}

} // namespace eng
