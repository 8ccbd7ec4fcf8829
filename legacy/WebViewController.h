// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"

#include <string>

// The app's side of the maker's web-view plug-in: toasts and the more-games web view through the
// plug-in's Java class, the back key's bookkeeping of what the plug-in shows, and the plug-in's messages
// back (its answer object is named "WebViewController").
class WebViewController : public eng::Component {
    JJ_COMPONENT(WebViewController)
public:
    JJ_INSTANCE(instance);
    JJ_FIELD(bool, showWebView) = false;
    JJ_FIELD(bool, showExitView) = false;

    void OnCreated() override { instance() = this; }
    void OnStarted() override;
    JJ_METHOD(void, SetToastObj)();
    JJ_METHOD(void, ShowToastMsg)(std::string msg);
    JJ_METHOD(void, BackPressedAction)();
    JJ_METHOD(void, ShowMoreGames)();
    // Messages from the plug-in.
    JJ_METHOD(void, OpenLink)(std::string str);
    JJ_METHOD(void, ExitApp)(std::string str);
    JJ_METHOD(void, WebViewHidden)(std::string str);
};
