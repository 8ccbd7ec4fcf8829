// SPDX-License-Identifier: MIT
#include "legacy/WebViewController.h"

#include "platform/android/JavaBridge.h"
#include "platform/android/JavaStandIns.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"

using eng::AndroidJavaClass;
using eng::Log;

// Talks to the web-view plug-in's Java class and tracks in two flags what the back key should
// dismiss. ShowMoreGames raises showWebView, BackPressedAction asks the plug-in to hide its view,
// and the WebViewHidden message clears both flags.
void WebViewController::OnStarted() {
    SetToastObj();
}

void WebViewController::SetToastObj() {
    AndroidJavaClass plugin(eng::kWebViewActivityClass);
    plugin.CallStatic("SetToastObj");
}

void WebViewController::ShowToastMsg(std::string msg) {
    Log::Info("----------- callToShowToastMsg");
    AndroidJavaClass plugin(eng::kWebViewActivityClass);
    plugin.CallStatic("ShowToastMessage", {msg});
}

void WebViewController::BackPressedAction() {
    // With either flag up, back means hide; with neither, it raises showExitView, so the next
    // press takes the hide path. If both are up, one press clears only showWebView.
    if (showWebView || showExitView) {
        AndroidJavaClass plugin(eng::kWebViewActivityClass);
        const bool hidden = plugin.CallStatic("hideWebView");
        if (!hidden) return; // reported by the bridge; the flags stay as they are
        (showWebView ? showWebView : showExitView) = false;
        return;
    }
    showExitView = true;
}

void WebViewController::ShowMoreGames() {
    // Attaching to the plug-in is all it takes: the plug-in brings up its web view.
    { AndroidJavaClass plugin(eng::kWebViewActivityClass); }
    // Raised so that the next back press hides the web view instead of raising showExitView.
    showWebView = true;
}

void WebViewController::OpenLink(std::string str) {
    Log::Info("---------- OpenLink=" + str);
    // The message text is used as the store id as it arrives, with no check for an empty one.
    eng::Application::OpenURL("market://details?id=" + str);
}

void WebViewController::ExitApp(std::string) {
    Log::Info("----------ExitApp---");
    eng::Application::Quit();
}

// Clears both flags whichever view was hidden, so the next back press starts again from neither
// showing.
void WebViewController::WebViewHidden(std::string str) {
    Log::Info("---------- WebViewHidden=" + str);
    showWebView = false;
    showExitView = false;
}
