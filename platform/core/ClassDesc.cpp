// SPDX-License-Identifier: MIT
#include "platform/core/ClassDesc.h"

#include <nlohmann/json.hpp>

namespace eng {

void ClassDesc::Read(const void* object, nlohmann::json& out) const {
    // Base fields go first, so a derived field with the same wire name is written over the base's.
    if (base) base->Read(object, out);
    for (const auto& f : fields)
        f.read(object, out[std::string(f.name)]);
}

void ClassDesc::ReadClassFields(World& world, nlohmann::json& out) const {
    // Goes from derived to base, so on a shared name the base's value is written last, the reverse
    // of Read.
    for (const ClassDesc* d = this; d; d = d->base)
        for (const auto& f : d->classFields)
            f.read(world, out[std::string(f.name)]);
}

std::vector<std::string> ClassDesc::ApplySettings(void* object, const nlohmann::json& settings) const {
    std::vector<std::string> bad;
    for (const ClassDesc* d = this; d; d = d->base)
        for (const auto& f : d->fields) {
            if (f.setting.empty()) continue;
            auto it = settings.find(std::string(f.setting));
            // The end and null checks must come before the call; a failure is recorded and the
            // remaining fields are still filled.
            if (it == settings.end() || !f.write || !f.write(object, *it)) bad.emplace_back(f.setting);
        }
    return bad;
}

} // namespace eng
