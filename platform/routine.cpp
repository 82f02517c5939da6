// Routines: the scheduler that starts, resumes and ends hosted coroutines.
#include "platform/routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <new>

#include "platform/block_recycler.h"
#include "platform/component.h"
#include "platform/scene_object.h"
#include "platform/time.h"

namespace engine {

namespace {

// Coroutine frames and routine states come from the recycler: a run starts
// routines all the time (a car's look-ahead at each spawn, blinks, fades),
// and after the first few of each kind they cost no allocation.
BlockRecycler& Recycler() { return RecycledBlocks(); }

// For the shared state of a started routine.
template <class T>
struct RecyclingAllocator {
    using value_type = T;
    RecyclingAllocator() = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(Recycler().Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Recycler().Release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const RecyclingAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace

namespace detail {

void* RoutinePromise::operator new(std::size_t size) { return Recycler().Allocate(size); }

void RoutinePromise::operator delete(void* frame, std::size_t size) noexcept { Recycler().Release(frame, size); }

Routine RoutinePromise::get_return_object() { return Routine(Routine::Coroutine::from_promise(*this)); }

void RoutinePromise::unhandled_exception() {
    // No operation of the game reports errors by exception; one escaping a
    // routine is a programming fault.
    std::fputs("error: an exception escaped a routine\n", stderr);
    std::terminate();
}

}  // namespace detail

namespace {
detail::RoutinePromise& PromiseOf(Routine::Coroutine h) { return h.promise(); }

void BeginWait(Routine::Coroutine h, detail::WaitKind kind) {
    auto& p = PromiseOf(h);
    p.wait = {};
    p.wait.kind = kind;
    p.wait.sinceFrame = p.scheduler->GetTime().FrameCount();
}
}  // namespace

void NextFrame::await_suspend(Routine::Coroutine h) const { BeginWait(h, detail::WaitKind::NextFrame); }

void WaitSeconds::await_suspend(Routine::Coroutine h) const {
    BeginWait(h, detail::WaitKind::ScaledSeconds);
    PromiseOf(h).wait.until = PromiseOf(h).scheduler->GetTime().TimeSinceStart() + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Coroutine h) const {
    BeginWait(h, detail::WaitKind::RealSeconds);
    PromiseOf(h).wait.until = PromiseOf(h).scheduler->GetTime().RealTimeSinceStart() + seconds;
}

void WaitUntil::await_suspend(Routine::Coroutine h) {
    BeginWait(h, detail::WaitKind::Condition);
    PromiseOf(h).wait.condition = std::move(condition);
}

void RoutineHandle::await_suspend(Routine::Coroutine awaiting) const {
    BeginWait(awaiting, detail::WaitKind::Routine);
    PromiseOf(awaiting).wait.other = state_;
}

bool Routine::await_suspend(Coroutine awaiting) {
    auto& p = PromiseOf(awaiting);
    RoutineHandle child = p.scheduler->Start(std::move(*this), *p.host);
    if (!child.IsRunning()) return false;  // ended in its first step: carry on at once
    child.await_suspend(awaiting);
    return true;
}

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {
    entries_.reserve(kEntryRoom);
    // A routine's state lives as long as a handle to it (a car keeps the
    // handle of its look-ahead until its next spawn), so a run holds one for
    // nearly every pooled car: states for a full list are made ready now,
    // rather than one by one as the pool's cars first take to the road.
    std::vector<std::shared_ptr<detail::RoutineState>> ready;
    ready.reserve(kEntryRoom);
    for (std::size_t i = 0; i < kEntryRoom; ++i)
        ready.push_back(std::allocate_shared<detail::RoutineState>(RecyclingAllocator<detail::RoutineState>{}));
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, Component& host) {
    Routine::Coroutine h = routine.Release();
    if (!h) return {};
    auto& p = h.promise();
    p.scheduler = this;
    p.host = &host;
    auto state = std::allocate_shared<detail::RoutineState>(RecyclingAllocator<detail::RoutineState>{});
    entries_.push_back({h, &host, state, false});
    Step(entries_.size() - 1);
    return RoutineHandle(state);
}

bool RoutineScheduler::IsDue(const Entry& e) const {
    const auto& w = e.coroutine.promise().wait;
    const std::uint64_t frame = time_.FrameCount();
    switch (w.kind) {
        case detail::WaitKind::None:
            return true;
        case detail::WaitKind::NextFrame:
            return frame > w.sinceFrame;
        case detail::WaitKind::ScaledSeconds:
            return frame > w.sinceFrame && time_.TimeSinceStart() >= w.until;
        case detail::WaitKind::RealSeconds:
            return frame > w.sinceFrame && time_.RealTimeSinceStart() >= w.until;
        case detail::WaitKind::Condition:
            return frame > w.sinceFrame && w.condition && w.condition();
        case detail::WaitKind::Routine:
            return !w.other || w.other->finished || w.other->stopRequested;
    }
    return true;
}

void RoutineScheduler::Step(std::size_t index) {
    // The vector may grow while the step runs (the routine starts others),
    // so the entry is found again by index afterwards.
    Routine::Coroutine h = entries_[index].coroutine;
    entries_[index].running = true;
    ++depth_;
    h.resume();
    --depth_;
    Entry& e = entries_[index];
    e.running = false;
    if (h.done() || e.state->stopRequested) {
        std::shared_ptr<detail::RoutineState> ended = e.state;
        Finish(e);
        // A routine waiting for this one carries on in the same frame.
        ++depth_;
        ResumeWaitersOf(*ended);
        --depth_;
    }
    if (depth_ == 0 && needsSweep_) Sweep();
}

void RoutineScheduler::ResumeWaitersOf(const detail::RoutineState& ended) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& w = entries_[i];
        if (w.running || w.state->finished || w.state->stopRequested) continue;
        const auto& wait = w.coroutine.promise().wait;
        if (wait.kind == detail::WaitKind::Routine && wait.other.get() == &ended) Step(i);
    }
}

void RoutineScheduler::Finish(Entry& e) {
    if (e.state->finished) return;
    e.state->finished = true;
    needsSweep_ = true;
}

void RoutineScheduler::ResumeDue() {
    ++depth_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.state->finished || e.running) continue;
        if (e.state->stopRequested) {
            Finish(e);
            continue;
        }
        // A host destroyed this frame is gone for its routines already.
        if (e.host->Object().IsBeingDestroyed()) continue;
        if (IsDue(e)) Step(i);
    }
    --depth_;
    if (depth_ == 0 && needsSweep_) Sweep();
}

void RoutineScheduler::Sweep() {
    needsSweep_ = false;
    // Destroying a coroutine frame runs its locals' destructors, which may
    // stop other routines: take the finished entries out first.
    // The list keeps its room from sweep to sweep; a sweep started by one
    // of those destructors gets a list of its own.
    std::vector<Routine::Coroutine> dead;
    dead.swap(sweepBuffer_);
    dead.clear();
    for (auto& e : entries_)
        if (e.state->finished && !e.running) dead.push_back(e.coroutine);
    std::erase_if(entries_, [](const Entry& e) { return e.state->finished && !e.running; });
    for (auto h : dead) h.destroy();
    dead.clear();
    if (dead.capacity() > sweepBuffer_.capacity()) dead.swap(sweepBuffer_);
}

void RoutineScheduler::StopHostedBy(const Component& host) {
    bool any = false;
    for (auto& e : entries_)
        if (e.host == &host && !e.state->finished) {
            e.state->stopRequested = true;
            if (!e.running) Finish(e);
            any = true;
        }
    if (any && depth_ == 0 && needsSweep_) Sweep();
}

void RoutineScheduler::StopAll() {
    for (auto& e : entries_) {
        e.state->stopRequested = true;
        if (!e.running) Finish(e);
    }
    if (depth_ == 0 && needsSweep_) Sweep();
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        return !e.state->finished && !e.state->stopRequested;
    }));
}

}  // namespace engine
