// Contact tracker: pair bookkeeping between steps and the delivery of the
// contact and trigger callbacks.
#include "platform/bullet/contact_tracker.h"

#include <algorithm>

#include "platform/scene_object.h"

namespace engine {

namespace {

std::uint64_t PairKey(int lowId, int highId) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(lowId)) << 32) | static_cast<std::uint32_t>(highId);
}

// Registered now, and under the same registration as when the event was made.
bool StillRegistered(const Handle<BoxCollider>& h, std::uint32_t serial) {
    BoxCollider* c = h.Get();
    return c && c->backendData && c->backendSerial == serial;
}

}  // namespace

void ContactTracker::BeginStep() {
    touches_.clear();
    points_.clear();
}

void ContactTracker::AddPoint(BoxCollider& a, BoxCollider& b, bool trigger, Vec3 point, Vec3 normal,
                              float separation, Vec3 relativeVelocity) {
    BoxCollider* low = &a;
    BoxCollider* high = &b;
    if (a.InstanceId() > b.InstanceId()) {
        std::swap(low, high);
        normal = -normal;
        relativeVelocity = -relativeVelocity;
    }
    const std::uint64_t key = PairKey(low->InstanceId(), high->InstanceId());
    // Points of one pair arrive together (one manifold per pair), so only the
    // last touch can take this point.
    if (touches_.empty() || touches_.back().key != key ||
        touches_.back().firstPoint + touches_.back().pointCount != points_.size()) {
        touches_.push_back({key, low, high, low->backendSerial, high->backendSerial, trigger, relativeVelocity,
                            static_cast<std::uint32_t>(points_.size()), 0});
    }
    points_.push_back({point, normal, separation});
    ++touches_.back().pointCount;
}

void ContactTracker::AddEvent(Kind kind, const Touch* touches, std::uint32_t first, std::uint32_t end) {
    const Touch& t = touches[first];
    events_.push_back({kind, t.trigger, Handle<BoxCollider>(t.a), Handle<BoxCollider>(t.b), t.serialA, t.serialB, first,
                       end, t.relativeVelocity});
}

void ContactTracker::Deliver() {
    // Sorting by key then by first point keeps the order of the points
    // Bullet gave within each pair.
    std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
        return x.key != y.key ? x.key < y.key : x.firstPoint < y.firstPoint;
    });

    events_.clear();
    nextPairs_.clear();
    const auto touchCount = static_cast<std::uint32_t>(touches_.size());
    std::uint32_t i = 0;
    std::size_t j = 0;
    while (i < touchCount || j < pairs_.size()) {
        if (i < touchCount && (j == pairs_.size() || touches_[i].key < pairs_[j].key)) {
            std::uint32_t end = i + 1;
            while (end < touchCount && touches_[end].key == touches_[i].key) ++end;
            AddEvent(Kind::Enter, touches_.data(), i, end);
            const Touch& t = touches_[i];
            nextPairs_.push_back({t.key, Handle<BoxCollider>(t.a), Handle<BoxCollider>(t.b), t.serialA, t.serialB, t.trigger});
            i = end;
        } else if (j < pairs_.size() && (i == touchCount || pairs_[j].key < touches_[i].key)) {
            const Pair& p = pairs_[j];
            events_.push_back({Kind::Exit, p.trigger, p.a, p.b, p.serialA, p.serialB, 0, 0, Vec3{}});
            ++j;
        } else {
            std::uint32_t end = i + 1;
            while (end < touchCount && touches_[end].key == touches_[i].key) ++end;
            const Touch& t = touches_[i];
            const Pair& p = pairs_[j];
            const bool samePair = p.trigger == t.trigger && p.serialA == t.serialA && p.serialB == t.serialB;
            // A collider that turned into a trigger (or back) starts a new
            // pair of the other kind; the old one ends silently.
            if (!samePair)
                AddEvent(Kind::Enter, touches_.data(), i, end);
            else if (!t.trigger)
                AddEvent(Kind::Stay, touches_.data(), i, end);
            nextPairs_.push_back({t.key, p.a, p.b, t.serialA, t.serialB, t.trigger});
            i = end;
            ++j;
        }
    }
    pairs_.swap(nextPairs_);

    // Callbacks may switch colliders off (Forget edits pairs_, never events_)
    // or switch others on; events_ and touches_ stay as they are until the
    // next step.
    for (const Event& e : events_) {
        DeliverTo(e, true);
        DeliverTo(e, false);
    }
}

void ContactTracker::FillContact(const Event& e, bool toA, BoxCollider& receiver, BoxCollider& other) {
    contact_.collider = &receiver;
    contact_.otherCollider = &other;
    contact_.otherObject = &other.Object();
    contact_.otherBody = other.AttachedBody();
    contact_.relativeVelocity = toA ? e.relativeVelocity : -e.relativeVelocity;
    contact_.points.clear();
    for (std::uint32_t t = e.firstTouch; t < e.touchEnd; ++t) {
        const Touch& touch = touches_[t];
        for (std::uint32_t p = 0; p < touch.pointCount; ++p) {
            ContactPoint cp = points_[touch.firstPoint + p];
            if (!toA) cp.normal = -cp.normal;
            contact_.points.push_back(cp);
        }
    }
}

void ContactTracker::DeliverTo(const Event& e, bool toA) {
    const Handle<BoxCollider>& receiverHandle = toA ? e.a : e.b;
    const Handle<BoxCollider>& otherHandle = toA ? e.b : e.a;
    const std::uint32_t receiverSerial = toA ? e.serialA : e.serialB;
    const std::uint32_t otherSerial = toA ? e.serialB : e.serialA;
    auto bothRegistered = [&] {
        return StillRegistered(receiverHandle, receiverSerial) && StillRegistered(otherHandle, otherSerial);
    };
    if (!bothRegistered()) return;

    BoxCollider& receiver = *receiverHandle.Get();
    BoxCollider& other = *otherHandle.Get();
    if (!e.trigger) {
        if (e.kind == Kind::Exit) {
            contact_.collider = &receiver;
            contact_.otherCollider = &other;
            contact_.otherObject = &other.Object();
            contact_.otherBody = other.AttachedBody();
            contact_.relativeVelocity = Vec3{};
            contact_.points.clear();
        } else {
            FillContact(e, toA, receiver, other);
        }
    }

    // The collider's own object hears first, then the object of the body it
    // moves with when that is an ancestor.
    Handle<SceneObject> targets[2] = {Handle<SceneObject>(&receiver.Object()), Handle<SceneObject>()};
    if (RigidBody* body = receiver.AttachedBody(); body && &body->Object() != &receiver.Object())
        targets[1] = Handle<SceneObject>(&body->Object());

    for (const Handle<SceneObject>& target : targets) {
        // Index loop with a fresh size each time: a callback may add components.
        for (std::size_t i = 0;; ++i) {
            if (!bothRegistered()) return;
            SceneObject* object = target.Get();
            if (!object || i >= object->Components().size()) break;
            Component* c = object->Components()[i].get();
            // As in the scene's own passes: running components only.
            if (!c->IsActiveAndEnabled() || object->IsBeingDestroyed()) continue;
            if (e.trigger) {
                if (e.kind == Kind::Enter)
                    c->OnTriggerEnter(*otherHandle.Get());
                else if (e.kind == Kind::Exit)
                    c->OnTriggerExit(*otherHandle.Get());
            } else if (e.kind == Kind::Enter) {
                c->OnContactEnter(contact_);
            } else if (e.kind == Kind::Stay) {
                c->OnContactStay(contact_);
            } else {
                c->OnContactExit(contact_);
            }
        }
    }
}

void ContactTracker::Forget(const BoxCollider& c) {
    const auto id = static_cast<std::uint32_t>(c.InstanceId());
    std::erase_if(pairs_, [id](const Pair& p) {
        return static_cast<std::uint32_t>(p.key >> 32) == id || static_cast<std::uint32_t>(p.key) == id;
    });
}

}  // namespace engine
