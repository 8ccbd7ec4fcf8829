// SPDX-License-Identifier: MIT
// The publisher's progress lines, which only the authoring environment (--dev) prints.
#pragma once
#include "platform/app/Application.h"
#include "platform/core/Log.h"

#include <string>

inline void EditorLog(const std::string& line) {
    if (eng::Application::isEditor()) eng::Log::Info(line);
}
