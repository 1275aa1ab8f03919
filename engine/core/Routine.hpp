// Resumable routines owned by a component (C++20 coroutines).
//
//   rw::Routine Blink() {
//       while (true) { Toggle(); co_await rw::WaitForSeconds(0.5f); }
//   }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first wait; the engine resumes it on the
// main thread when the wait is over. It stops when its owner object is
// deactivated or destroyed, or through StopRoutine / StopAllRoutines.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace rw {

class Component;

enum class WaitKind { NextFrame, Seconds, RealSeconds, PhysicsStep, EndOfFrame, Until, Routine };

struct WaitState {
    WaitKind kind = WaitKind::NextFrame;
    double until = 0;                 // scaled or unscaled time for the Seconds kinds
    float seconds = 0;                // requested duration, resolved when the wait starts
    std::function<bool()> condition;  // for Until
    uint64_t routineId = 0;           // for Routine
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        bool hasWait = false;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(h_); }

private:
    void Destroy() {
        if (h_) {
            h_.destroy();
            h_ = {};
        }
    }
    Handle h_;
};

// Identifies a started routine; 0 is none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = std::move(state);
        h.promise().hasWait = true;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits in scaled game time (stands still at time scale 0).
inline detail::WaitAwaiter WaitForSeconds(float s) {
    WaitState w;
    w.kind = WaitKind::Seconds;
    w.seconds = s;
    return {std::move(w)};
}
// Waits in real time, unaffected by the time scale.
inline detail::WaitAwaiter WaitForSecondsRealtime(float s) {
    WaitState w;
    w.kind = WaitKind::RealSeconds;
    w.seconds = s;
    return {std::move(w)};
}
inline detail::WaitAwaiter NextFrame() { return {WaitState{}}; }
// Resumes after the next physics step (after the physics world has stepped).
inline detail::WaitAwaiter WaitForPhysicsStep() {
    WaitState w;
    w.kind = WaitKind::PhysicsStep;
    return {std::move(w)};
}
// Resumes at the end of the current frame, after late frame and rendering.
inline detail::WaitAwaiter WaitForEndOfFrame() {
    WaitState w;
    w.kind = WaitKind::EndOfFrame;
    return {std::move(w)};
}
// Resumes in the first frame in which the condition holds (checked once per frame).
inline detail::WaitAwaiter WaitUntil(std::function<bool()> c) {
    WaitState w;
    w.kind = WaitKind::Until;
    w.condition = std::move(c);
    return {std::move(w)};
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> c) {
    return WaitUntil([c = std::move(c)] { return !c(); });
}
// Resumes when the given routine has finished or was stopped.
inline detail::WaitAwaiter WaitForRoutine(RoutineHandle r) {
    WaitState w;
    w.kind = WaitKind::Routine;
    w.routineId = r.id;
    return {std::move(w)};
}

}  // namespace rw
