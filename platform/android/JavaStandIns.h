// SPDX-License-Identifier: MIT
#pragma once
#include "platform/android/JavaBridge.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Subscription.h"

namespace eng {

inline constexpr const char* kWebViewActivityClass = "com.korvel.webviewhandler.WebViewActivity";
inline constexpr const char* kPassMsgActivityClass = "com.example.passmsg.MainActivity";
// The object the web-view plug-in answers, and the method of its hide message.
inline constexpr const char* kWebViewAnswerObject = "WebViewController";
inline constexpr const char* kWebViewHiddenMessage = "WebViewHidden";

// The desktop stand-in of the maker's web-view plug-in. Toasts show over every scene for 2.5 s; the web
// view is an overlay (brought up when the app attaches to the plug-in without a call, closed by
// "hideWebView", or by its own Close button or the back key, which send the hide message). While it is
// open it takes the back key before the game reads it, as the plug-in's web view does on a phone: the
// panels behind it never see that press. Shares show a toast and log what would be shared.
//   SetToastObj, ShowToastMessage(text), hideWebView, FBShare(url), shareIt(text)
class WebViewActivityStandIn : public JavaClassImpl {
public:
    bool CallStatic(World& world, std::string_view method, const std::vector<std::string>& args) override;
    void Attached(World& world) override;
    bool webViewOpen() const { return static_cast<bool>(overlay_); }

private:
    void CloseWebView(World& world, bool tellApp);
    Ref<SceneObject> overlay_;
    Subscription backKey_; // held while the overlay is open
};

// The desktop stand-in of the message class: ShowMessage(text) shows the text as a toast.
class PassMsgActivityStandIn : public JavaClassImpl {
public:
    bool CallStatic(World& world, std::string_view method, const std::vector<std::string>& args) override;
};

// Shows `text` as a toast over every scene for 2.5 s, replacing the one shown before.
void ShowDesktopToast(World& world, const std::string& text);

} // namespace eng
