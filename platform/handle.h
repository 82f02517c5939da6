// Handles: references to scene objects and components that know when their
// target has been destroyed, so no dangling pointer survives a root switch.
//
// Every tracked thing (scene object, component) owns a small shared life
// token; a handle keeps the token and reads its flag. `if (garage)` is false
// once the garage is gone.
#pragma once

#include <cassert>
#include <memory>
#include <type_traits>

namespace engine {

namespace detail {
struct Life {
    bool alive = true;
};
}  // namespace detail

// Base of everything a handle can point at.
class Tracked {
public:
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { life_->alive = false; }

    // Unique among every object and component of every scene of the process.
    int InstanceId() const { return instanceId_; }
    const std::shared_ptr<detail::Life>& LifeToken() const { return life_; }

protected:
    Tracked();
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<detail::Life> life_;
    int instanceId_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : ptr_(target), life_(target ? target->LifeToken() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}

    // The target, or null when there is none or it has been destroyed.
    T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p && "handle to a destroyed or missing target");
        return p;
    }
    T& operator*() const { return *operator->(); }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<detail::Life> life_;
};

}  // namespace engine
