// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Service.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class World;

// A Java class as the bridge reaches it: static methods that take texts. On the desktop, stand-ins
// (JavaStandIns.h) take the place of the classes the app calls.
class JavaClassImpl {
public:
    virtual ~JavaClassImpl() = default;
    // False when the class has no static method of that name.
    virtual bool CallStatic(World& world, std::string_view method, const std::vector<std::string>& args) = 0;
    // A handle to the class was obtained and released with no call in between.
    virtual void Attached(World& world) {}
};

struct JavaCall {
    std::string className;
    std::string method;
    std::vector<std::string> args;
};

// The Android Java bridge of one World: static calls on named classes, and messages from Java to a named
// object's method. Main thread only.
//
// Every call obtains a handle to its class and releases it afterwards, also when the call fails; a failed
// call (no such class, no such method, or a method made to fail) is one error line and a false result, and
// never takes the app down. Messages from Java are delivered at the next frame's input stage, in order, to
// the first component of the named object that has a method of that name, with the text as its argument.
class JavaBridge : public Service {
public:
    // Messages from Java are delivered after the input events are applied and the UI's hit tests.
    static constexpr ServiceSlot kSlot{FrameStage::Input, 90};
    explicit JavaBridge(World& world);
    ~JavaBridge() override;

    void DefineClass(std::string className, std::unique_ptr<JavaClassImpl> impl);
    JavaClassImpl* FindClass(std::string_view className) const;

    // Every call made since the last TakeCalls, failed ones included.
    std::vector<JavaCall> TakeCalls();
    // From now on every call of `method` (on any class) fails as a missing method would.
    void FailMethod(std::string method);
    int openHandles() const { return openHandles_; }
    int handlesReleased() const { return released_; }

    // A message from the Java side to `objectName`'s method `method`.
    void SendMessage(std::string objectName, std::string method, std::string message);

    void OnStage(World& world, FrameStage stage) override;

private:
    friend class AndroidJavaClass;
    struct Message {
        std::string objectName, method, text;
    };
    World& world_;
    std::map<std::string, std::unique_ptr<JavaClassImpl>, std::less<>> classes_;
    std::vector<JavaCall> calls_;
    std::set<std::string, std::less<>> failing_;
    std::deque<Message> inbox_;
    int openHandles_ = 0;
    int released_ = 0;
};

// A handle to a Java class of the current World's bridge: obtained when made, released when it goes (also
// after a failed call):
//
//     eng::AndroidJavaClass plugin("com.korvel.webviewhandler.WebViewActivity");
//     if (!plugin.CallStatic("FBShare", {url})) return; // the error is logged
class AndroidJavaClass {
public:
    explicit AndroidJavaClass(std::string className);
    ~AndroidJavaClass();
    AndroidJavaClass(const AndroidJavaClass&) = delete;
    AndroidJavaClass& operator=(const AndroidJavaClass&) = delete;

    // Calls a static method with text arguments; false (with an error line) when the call failed.
    bool CallStatic(std::string_view method, std::vector<std::string> args = {});

private:
    JavaBridge& bridge_;
    std::string className_;
    bool called_ = false;
};

} // namespace eng
