// SPDX-License-Identifier: MIT
#pragma once
// An asynchronous step of the cloud services stand-in. A routine awaits it (`co_await task;`) and resumes
// on the main thread at a later frame once it has finished; a failed task throws CloudError from the
// co_await, which ends the routine with an unhandled-error log line unless the routine catches it.

#include "platform/core/Routine.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace eng {

struct CloudError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class CloudTask {
public:
    struct State {
        bool done = false;
        std::string error; // empty on success
        nlohmann::json result;
    };

    CloudTask() : state_(std::make_shared<State>()) {}
    static CloudTask Completed(nlohmann::json result = nullptr);
    static CloudTask Failed(std::string error);

    bool IsDone() const { return state_->done; }
    bool IsFaulted() const { return state_->done && !state_->error.empty(); }
    const std::string& error() const { return state_->error; }
    const nlohmann::json& result() const { return state_->result; }

    // Finishing twice is a programming error in the service.
    void Succeed(nlohmann::json result = nullptr) const;
    void Fail(std::string error) const;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    nlohmann::json await_resume() const;

private:
    std::shared_ptr<State> state_;
};

} // namespace eng
