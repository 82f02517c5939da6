// Routines: resumable behaviour written as C++ coroutines and hosted by a
// component.
//
//   engine::Routine Blink(Car& car) {
//       for (int i = 0; i < 5; ++i) {
//           car.Toggle();
//           co_await engine::WaitSeconds(0.12f);
//       }
//   }
//   car.StartRoutine(Blink(car));
//
// Waits: NextFrame, WaitSeconds (scaled time, frozen at time scale 0),
// WaitRealSeconds, WaitUntil(condition), another routine (a started one by its
// handle, or a routine value, which is started on the same host and waited for).
// Waiting routines are resumed once a frame, after the per-frame callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/coroutine.h"

namespace engine {

class Component;
class RoutineScheduler;
class Routine;

namespace detail {

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Condition, Routine };

// Shared between the scheduler and every handle of one started routine.
struct RoutineState {
    bool finished = false;
    bool stopRequested = false;
};

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    std::uint64_t sinceFrame = 0;     // frame on which the wait began
    double until = 0;                 // time to reach, for the timed waits
    std::function<bool()> condition;  // for WaitUntil
    std::shared_ptr<RoutineState> other;  // for waits on another routine
};

struct RoutinePromise {
    RoutineWait wait;
    RoutineScheduler* scheduler = nullptr;
    Component* host = nullptr;

    // Coroutine frames are recycled (routine.cpp), so that starting a
    // routine during a run allocates nothing once the first ones have ended.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    Routine get_return_object();
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
};

}  // namespace detail

// A routine not yet started; owns its coroutine until a scheduler takes it.
class [[nodiscard]] Routine {
public:
    using promise_type = detail::RoutinePromise;
    using Coroutine = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Coroutine h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Coroutine Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine value starts it on the awaiting routine's host and
    // waits until it ends; its first step runs at once.
    bool await_ready() const noexcept { return !handle_; }
    bool await_suspend(Coroutine awaiting);
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Coroutine handle_;
};

// A started routine: tells whether it still runs, stops it, can be awaited.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
    bool IsRunning() const { return state_ && !state_->finished && !state_->stopRequested; }
    explicit operator bool() const { return IsRunning(); }
    // Ends the routine at its current wait (or when its current step returns).
    void Stop() const {
        if (state_ && !state_->finished) state_->stopRequested = true;
    }

    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Routine::Coroutine awaiting) const;
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    std::shared_ptr<detail::RoutineState> state_;
};

// Awaitables.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Coroutine h) const;
    void await_resume() const noexcept {}
};
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Coroutine h) const;
    void await_resume() const noexcept {}
};
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Coroutine h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Coroutine h);
    void await_resume() const noexcept {}
};

class Time;

// Runs the routines of one scene.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Routine routine, Component& host);
    // Resumes every routine whose wait is over; called once a frame.
    void ResumeDue();
    // Ends every routine hosted by this component.
    void StopHostedBy(const Component& host);
    void StopAll();
    std::size_t RunningCount() const;
    const Time& GetTime() const { return time_; }

private:
    // Routines running at once that fit before the list has to grow: a run
    // with its traffic, police and interface has a few hundred.
    static constexpr std::size_t kEntryRoom = 512;
    struct Entry {
        Routine::Coroutine coroutine;
        Component* host;
        std::shared_ptr<detail::RoutineState> state;
        bool running = false;  // inside a step right now
    };
    bool IsDue(const Entry& e) const;
    void Step(std::size_t index);
    void Finish(Entry& e);
    void ResumeWaitersOf(const detail::RoutineState& ended);
    void Sweep();

    const Time& time_;
    std::vector<Entry> entries_;
    std::vector<Routine::Coroutine> sweepBuffer_;  // kept between sweeps for its room
    int depth_ = 0;        // nesting of steps and passes; sweeping waits until 0
    bool needsSweep_ = false;
};

}  // namespace engine
