// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Listeners.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>

// A listener of the end of a settings fetch: told "Success" or the error text of the failed request.
using GameSettingsFetch = std::function<void(const std::string&)>;
// The same for the games-table fetch.
using MoreGamesFetch = std::function<void(const std::string&)>;

// The listeners of one fetch. A listener is added by its component when it is enabled and removed by the
// same component and method name when it is disabled; one whose component has gone is skipped (and
// dropped), so a fetch never calls into a dead component.
class FetchListeners : public eng::Listeners<const std::string&> {
public:
    void Add(eng::Component& target, std::string_view method,
             std::function<void(const std::string&)> listener) {
        AddListener(target, std::move(listener), Name(target, method));
    }
    void Remove(const eng::Component& target, std::string_view method) {
        RemoveListener(target, Name(target, method));
    }
    void Notify(const std::string& message) const { Invoke(message); }
    size_t size() const { return listenerCount(); }

    // Inspected as "Class.Method" in the order they are told.
    friend void to_json(nlohmann::json& j, const FetchListeners& list);

private:
    static std::string Name(const eng::Component& target, std::string_view method) {
        return std::string(target.ClassName()) + "." + std::string(method);
    }
};
