// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

class Component;
class World;

enum class WaitKind { None, NextFrame, ScaledSeconds, EndOfFrame, Condition };

// Shared by a routine and every routine it awaits: what the innermost one waits for.
struct RoutineState {
    co::coroutine_handle<> leaf;
    WaitKind kind = WaitKind::None;
    double until = 0;
    uint64_t suspendFrame = 0;
    std::function<bool()> condition;
    Ref<Component> owner;
    bool hasOwner = false;
    bool finished = false;
    bool stopRequested = false;
};

// A step-wise routine: a C++20 coroutine that returns Routine and awaits the waits below. It does
// nothing until started (Component::RunRoutine) or awaited by another routine; it then runs to
// its first wait at once and resumes on a later frame, on the main thread. An exception that escapes
// a routine ends it and is logged as an unhandled error; an awaited routine passes it to its awaiter.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        co::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            co::coroutine_handle<> await_suspend(co::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    Handle handle() const { return handle_; }
    bool IsValid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it as a step of the awaiting one.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        co::coroutine_handle<> await_suspend(Handle parent) noexcept {
            child.promise().state = parent.promise().state;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    Awaiter operator co_await() const& noexcept { return {handle_}; }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Waits. Each resumes on a later frame than the one it was awaited on.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitSeconds { // scaled game seconds
    explicit WaitSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Checked once per frame, from the next frame on.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Runs the routines of one World.
class RoutineRunner {
public:
    explicit RoutineRunner(World& world) : world_(world) {}
    ~RoutineRunner();
    void Start(Routine routine, Component* owner);
    void StopOwnedBy(const Component& owner);
    void StopAll();
    // Resumes every routine whose wait is over (all but end-of-frame waits).
    void Step();
    void StepEndOfFrame();
    size_t Running() const;

private:
    struct Entry {
        std::unique_ptr<RoutineState> state;
        Routine routine;
    };
    bool Ready(const RoutineState& s) const;
    void Resume(Entry& e);
    void Sweep();

    World& world_;
    std::vector<Entry> entries_;
    int depth_ = 0;
};

} // namespace eng
