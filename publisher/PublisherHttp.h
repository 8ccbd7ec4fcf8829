// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Result.h"
#include "platform/core/Routine.h"
#include "platform/net/HttpRequest.h"

#include <cstddef>
#include <memory>
#include <string>

// The publisher services' requests: how a routine waits for one, and when one counts as failed.
namespace publisher {

// The settings row and the games table are a few hundred bytes; anything near this is not an answer of
// the publisher's scripts.
inline constexpr std::size_t kMaxAnswerBytes = 1u << 20;
// A promotion picture is a JPEG of some tens of kilobytes.
inline constexpr std::size_t kMaxPictureBytes = 4u << 20;
// Decoded pictures larger than this on either side are refused: a 4096 x 4096 picture already holds 64 MiB.
inline constexpr int kMaxPictureSide = 4096;

// Resumes the routine on the frame the request finished.
inline eng::WaitUntil Finished(std::shared_ptr<eng::HttpRequest> request) {
    return eng::WaitUntil([request] { return request->IsDone(); });
}

// Refuses a finished request that is of no use, saying why: the network or HTTP error text, or a body
// larger than `maxBytes`.
inline eng::Result<void> CheckAnswer(const eng::HttpRequest& request, std::size_t maxBytes) {
    if (request.IsNetworkError() || request.IsHttpError())
        return eng::Error{request.Error().empty() ? "HTTP status " + std::to_string(request.Status())
                                                  : request.Error()};
    if (request.Bytes().size() > maxBytes || request.Text().size() > maxBytes)
        return eng::Error{"The answer of " + request.Url() + " is " + std::to_string(request.Text().size()) +
                          " bytes, more than the " + std::to_string(maxBytes) + " this request accepts"};
    return {};
}

// The log line of a failed request: why, then the address when `why` does not already name it
// ("HTTP/1.1 404 Not Found (http://host/icons/a.jpg)").
inline std::string FailureLine(const eng::HttpRequest& request, const eng::Error& why) {
    if (why.message.find(request.Url()) != std::string::npos) return why.message;
    return why.message + " (" + request.Url() + ")";
}

} // namespace publisher
