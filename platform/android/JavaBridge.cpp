// SPDX-License-Identifier: MIT
#include "platform/android/JavaBridge.h"

#include "platform/android/JavaStandIns.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace eng {

// Carries traffic both ways between the app and named Java classes. An AndroidJavaClass handle
// records each static call, looks its class up in the bridge's table and runs the implementation
// found there; this constructor enters the two desktop ones. Messages from the Java side wait in
// an inbox until the input stage, when they are fired on a component of the named scene object.
JavaBridge::JavaBridge(World& world) : world_(world) {
    DefineClass(kWebViewActivityClass, std::make_unique<WebViewActivityStandIn>());
    DefineClass(kPassMsgActivityClass, std::make_unique<PassMsgActivityStandIn>());
}

JavaBridge::~JavaBridge() = default;

// Defining a name again replaces and destroys the earlier implementation, so a pointer from
// FindClass must not be kept across this.
void JavaBridge::DefineClass(std::string className, std::unique_ptr<JavaClassImpl> impl) {
    classes_[std::move(className)] = std::move(impl);
}

JavaClassImpl* JavaBridge::FindClass(std::string_view className) const {
    auto it = classes_.find(className);
    return it == classes_.end() ? nullptr : it->second.get();
}

std::vector<JavaCall> JavaBridge::TakeCalls() {
    return std::exchange(calls_, {});
}

void JavaBridge::FailMethod(std::string method) {
    failing_.insert(std::move(method));
}

void JavaBridge::SendMessage(std::string objectName, std::string method, std::string message) {
    inbox_.push_back({std::move(objectName), std::move(method), std::move(message)});
}

void JavaBridge::OnStage(World& world, FrameStage stage) {
    if (stage != FrameStage::Input) return;
    // Messages sent while these are delivered wait for the next frame.
    std::deque<Message> due = std::exchange(inbox_, {});
    for (const Message& m : due) {
        // The object is looked up at delivery, not at sending, so one created in between still
        // gets its message.
        SceneObject* target = world.FindAny(m.objectName);
        if (!target) {
            Log::Warning("SendMessage " + m.objectName + "." + m.method + ": no object named '" +
                         m.objectName + "'");
            continue;
        }
        bool delivered = false;
        // Components being destroyed are passed over, so a later one with the same method can take
        // the message.
        for (auto& c : target->components())
            if (!c->IsDestroying() && c->Description().FindMethod(m.method)) {
                const Arg arg{m.text};
                c->FireMethod(m.method, std::span<const Arg>(&arg, 1)); // a refusal logs its line
                delivered = true;
                break;
            }
        if (!delivered)
            Log::Warning("SendMessage " + m.objectName + "." + m.method + ": the object has no such method");
    }
}

AndroidJavaClass::AndroidJavaClass(std::string className)
    : bridge_(World::Current().Get<JavaBridge>()), className_(std::move(className)) {
    ++bridge_.openHandles_;
}

AndroidJavaClass::~AndroidJavaClass() {
    --bridge_.openHandles_;
    ++bridge_.released_;
    // A handle that made no call is a signal of its own: the web-view class opens its page on it.
    // Even a failed call sets called_ and so prevents this.
    if (!called_)
        if (JavaClassImpl* impl = bridge_.FindClass(className_)) impl->Attached(bridge_.world_);
}

bool AndroidJavaClass::CallStatic(std::string_view method, std::vector<std::string> args) {
    called_ = true;
    // Recorded before the lookup, so that TakeCalls also returns calls that fail below.
    bridge_.calls_.push_back({className_, std::string(method), args});
    JavaClassImpl* impl = bridge_.FindClass(className_);
    if (!impl) {
        Log::Error("AndroidJavaException: java.lang.ClassNotFoundException: " + className_);
        return false;
    }
    // failing_ is tested first, so a method made to fail is never run and has no side effects.
    if (bridge_.failing_.count(method) || !impl->CallStatic(bridge_.world_, method, args)) {
        Log::Error("AndroidJavaException: java.lang.NoSuchMethodError: no static method \"" +
                   std::string(method) + "\" in class " + className_);
        return false;
    }
    return true;
}

} // namespace eng
