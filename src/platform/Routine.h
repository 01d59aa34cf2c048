#pragma once
// Timed sequences: C++20 coroutines owned by the script that starts them.
//
//   Routine GamePlayScript::waitForRestart(float t) {
//       co_await waitSeconds(t);
//       async = scenes().loadAsync(SceneId::GamePlay);
//       co_await waitUntilDone(async);
//   }
#include "platform/Coroutine.h"
#include <memory>
#include <utility>

namespace cw {

struct AsyncLoad;

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, LoadDone };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double seconds = 0;        // the wait
    double startTime = 0;      // scaled time when the wait began
    long long startFrame = 0;  // never resumes in the frame the wait began
    long long startPass = 0;   // nor in the resume pass that began it
    std::shared_ptr<const AsyncLoad> load;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { reset(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    explicit operator bool() const { return static_cast<bool>(h_); }
    Handle release() { return std::exchange(h_, {}); }

private:
    void reset() { if (h_) { h_.destroy(); h_ = {}; } }
    Handle h_;
};

namespace detail {
void beginWait(WaitState& w, WaitKind kind, double seconds, std::shared_ptr<const AsyncLoad> load);
}

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::shared_ptr<const AsyncLoad> load;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::beginWait(h.promise().wait, kind, seconds, load); }
    void await_resume() const noexcept {}
};

// Scaled seconds: resumes in the first frame in which at least this much scaled
// time has passed since the wait began (frozen while the time scale is 0).
inline WaitAwaiter waitSeconds(double s) { return {WaitKind::Seconds, s, nullptr}; }
inline WaitAwaiter waitNextFrame() { return {WaitKind::NextFrame, 0, nullptr}; }
inline WaitAwaiter waitEndOfFrame() { return {WaitKind::EndOfFrame, 0, nullptr}; }
// Resumes in the frame in which the background load reports done.
inline WaitAwaiter waitUntilDone(std::shared_ptr<const AsyncLoad> load) {
    return {WaitKind::LoadDone, 0, std::move(load)};
}

} // namespace cw
