// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A listener of the end of a settings fetch: told "Success" or the error text of the failed request.
using GameSettingsFetch = std::function<void(const std::string&)>;
// The same for the games-table fetch.
using MoreGamesFetch = std::function<void(const std::string&)>;

// The listeners of one fetch, told in the order they were added. A listener is added by its component when
// it is enabled and removed by the same component and method name when it is disabled; one whose component
// has gone is skipped (and dropped), so a fetch never calls into a dead component.
class FetchListeners {
public:
    void Add(eng::Component& target, std::string method, std::function<void(const std::string&)> listener) {
        entries_.push_back({eng::Ref<eng::Component>(&target), std::move(method), std::move(listener)});
    }
    void Remove(const eng::Component& target, std::string_view method) {
        std::erase_if(entries_,
                      [&](const Entry& e) { return e.target.Get() == &target && e.method == method; });
    }
    // Listeners added while telling hear the next message only; removed ones are not told.
    void Notify(const std::string& message) {
        std::erase_if(entries_, [](const Entry& e) { return !e.target; });
        std::vector<Entry> now = entries_;
        for (const Entry& e : now) {
            bool stillListed = false;
            for (const Entry& current : entries_)
                if (current.target == e.target && current.method == e.method) stillListed = true;
            if (stillListed && e.target) e.listener(message);
        }
    }
    size_t size() const { return entries_.size(); }

    // Inspected as "Class.Method" in the order they are told.
    friend void to_json(nlohmann::json& j, const FetchListeners& list);

private:
    struct Entry {
        eng::Ref<eng::Component> target;
        std::string method;
        std::function<void(const std::string&)> listener;
    };
    std::vector<Entry> entries_;
};
