// SPDX-License-Identifier: MIT
#include "platform/sdk/CloudTask.h"

#include "platform/core/Log.h"

namespace eng {

CloudTask CloudTask::Completed(nlohmann::json result) {
    CloudTask t;
    t.Succeed(std::move(result));
    return t;
}

CloudTask CloudTask::Failed(std::string error) {
    CloudTask t;
    t.Fail(std::move(error));
    return t;
}

void CloudTask::Succeed(nlohmann::json result) const {
    JJ_ASSERT(!state_->done, "A cloud task finished twice.");
    state_->result = std::move(result);
    state_->done = true;
}

void CloudTask::Fail(std::string error) const {
    JJ_ASSERT(!state_->done, "A cloud task finished twice.");
    state_->error = error.empty() ? "unknown cloud services error" : std::move(error);
    state_->done = true;
}

void CloudTask::await_suspend(Routine::Handle h) const {
    // Even a task that is already done resumes its routine at a later frame, like every asynchronous step.
    WaitUntil([state = state_] { return state->done; }).await_suspend(h);
}

nlohmann::json CloudTask::await_resume() const {
    if (!state_->error.empty()) throw CloudError(state_->error);
    return state_->result;
}

} // namespace eng
