// Contact tracker: turns the touching collider pairs seen in each physics
// step into contact enter / stay / exit and trigger enter / exit callbacks,
// delivered to both sides. It knows nothing of Bullet: the world feeds it
// contact points during the step and asks it to deliver after the step.
//
// Delivery is safe against callbacks that switch colliders off, deactivate
// or destroy objects: all events of a step are worked out first, then
// delivered one call at a time, and before every call both colliders are
// checked through handles and their registration serial.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/handle.h"
#include "platform/physics.h"

namespace engine {

class ContactTracker {
public:
    // Starts gathering the touches of a new step.
    void BeginStep();
    // One contact point between a and b. `normal` points from b toward a;
    // `relativeVelocity` is a's velocity minus b's.
    void AddPoint(BoxCollider& a, BoxCollider& b, bool trigger, Vec3 point, Vec3 normal, float separation,
                  Vec3 relativeVelocity);
    // Compares the step's touches with the last step's and delivers the
    // callbacks.
    void Deliver();
    // The collider leaves the world: its pairs end without an exit.
    void Forget(const BoxCollider& c);

    // Pairs touching after the last step (for tests and diagnostics).
    std::size_t PairCount() const { return pairs_.size(); }

private:
    // A touching pair seen in this step; `a` has the lower instance id.
    struct Touch {
        std::uint64_t key;
        BoxCollider* a;
        BoxCollider* b;
        std::uint32_t serialA, serialB;
        bool trigger;
        Vec3 relativeVelocity;
        std::uint32_t firstPoint, pointCount;
    };
    // A pair that touched in the last step.
    struct Pair {
        std::uint64_t key;
        Handle<BoxCollider> a, b;
        std::uint32_t serialA, serialB;
        bool trigger;
    };
    enum class Kind : std::uint8_t { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        bool trigger;
        Handle<BoxCollider> a, b;
        std::uint32_t serialA, serialB;
        std::uint32_t firstTouch, touchEnd;  // touches_ holding the points
        Vec3 relativeVelocity;
    };

    void AddEvent(Kind kind, const Touch* touches, std::uint32_t first, std::uint32_t end);
    void DeliverTo(const Event& e, bool toA);
    void FillContact(const Event& e, bool toA, BoxCollider& receiver, BoxCollider& other);

    std::vector<Touch> touches_;
    std::vector<ContactPoint> points_;  // normals from b toward a of their touch
    std::vector<Pair> pairs_;
    std::vector<Pair> nextPairs_;
    std::vector<Event> events_;
    Contact contact_;  // reused for every delivery, so steady play allocates nothing
};

}  // namespace engine
