// SPDX-License-Identifier: MIT
#pragma once
#include "app/devwindow/ConsoleLog.h"
#include "app/devwindow/Widgets.h"

namespace app {

// The console: the log's lines with a count for repeated ones, filters by level, a search box and a
// clear button. Errors are drawn red on a dark red band, warnings yellow.
class ConsolePanel {
public:
    ConsolePanel(ConsoleLog& log, WidgetMap& widgets) : log_(log), widgets_(widgets) {}
    void Build();
    ConsoleLog::Filter filter;

private:
    ConsoleLog& log_;
    WidgetMap& widgets_;
    bool follow_ = true; // keep the newest line in view
    size_t shownBefore_ = 0;
};

} // namespace app
