// SPDX-License-Identifier: MIT
#pragma once
#include <string>

// How the legacy manager writes values into its log lines and texts.
namespace legacy {

// "True" or "False".
inline const char* BoolText(bool value) {
    return value ? "True" : "False";
}
// The platform's default decimal form: whole numbers without a point, others with up to 7 significant
// digits (90, 12.5, 0.3333333).
std::string NumberText(double value);

} // namespace legacy
