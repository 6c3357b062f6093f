#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

namespace detail {
// Routine frames come from a pool of the engine's thread, so starting a routine in the middle
// of play allocates nothing once as many routines of that size have run at once before.
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;
}  // namespace detail

// What a suspended routine waits for before the engine resumes it.
struct RoutineWait {
    enum class Kind { NextFrame, Seconds, Condition };
    Kind kind = Kind::NextFrame;
    float seconds = 0.0f;             // Seconds: game time to wait, counted from the suspension
    std::function<bool()> condition;  // Condition: resumes on the first frame it returns true
};

// Awaitables for routines: `co_await WaitSeconds{1.5f}`, `co_await NextFrame{}`,
// `co_await WaitUntil{[&] { return done; }}`. Seconds are game (scaled) time.
struct WaitSeconds {
    float seconds;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

// A timed routine: a C++20 coroutine that the engine resumes once a frame when its wait is
// over. Lambdas that are coroutines lose their captures at the first suspension, so give a
// routine what it needs as parameters (a member function coroutine may use `this`).
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { detail::FreeRoutineFrame(frame, size); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitSeconds w) {
            wait = {RoutineWait::Kind::Seconds, w.seconds, {}};
            return {};
        }
        std::suspend_always await_transform(NextFrame) {
            wait = {RoutineWait::Kind::NextFrame, 0.0f, {}};
            return {};
        }
        std::suspend_always await_transform(WaitUntil w) {
            wait = {RoutineWait::Kind::Condition, 0.0f, std::move(w.condition)};
            return {};
        }
    };
    using HandleType = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the coroutine over to the scheduler, which destroys it when it ends.
    HandleType Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(HandleType handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    HandleType handle_;
};

}  // namespace engine
