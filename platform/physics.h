// Physics: rigid bodies, box colliders, contacts, triggers and ray casts.
//
// The components below register themselves with their scene's PhysicsWorld
// while they are enabled and active. The world runs one fixed step at a time
// (called by the scene), then reports contacts and triggers to the
// components of both objects involved.
//
// Rules the game relies on:
// - Drag: velocity × 1 / (1 + drag × step) every step; the same for angular drag.
// - Force added with AddForce accumulates until the next step and changes the
//   velocity by force × step / mass there.
// - A collider on a child of a body moves with the body; a trigger there too.
// - Contacts: enter on the first step two colliders touch, stay on each later
//   step, exit when they part. The normal points from the other object toward
//   the receiver. Contacts that end because a collider was disabled or its
//   object deactivated send no exit.
// - Layers that the collision matrix keeps apart never touch (checked every
//   step, so a layer change takes effect at once).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

class Scene;
class RigidBody;

// Bit per layer, for ray casts.
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

class BoxCollider : public Component {
    ENGINE_CLASS(BoxCollider)
public:
    // Centre and size in the object's local space (scaled by its world scale).
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
    bool isTrigger = false;

    void SetCenter(Vec3 c);
    void SetSize(Vec3 s);
    void SetTrigger(bool trigger);
    // The body this collider moves with: on its object or the nearest ancestor.
    RigidBody* AttachedBody() const;

    void OnEnable() override;
    void OnDisable() override;

    // Backend data, owned by the physics world.
    void* backendData = nullptr;
};

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// Per-axis freezes.
enum Constraint : std::uint8_t {
    kFreezeNone = 0,
    kFreezePositionX = 1 << 0,
    kFreezePositionY = 1 << 1,
    kFreezePositionZ = 1 << 2,
    kFreezeRotationX = 1 << 3,
    kFreezeRotationY = 1 << 4,
    kFreezeRotationZ = 1 << 5,
};

class RigidBody : public Component {
    ENGINE_CLASS(RigidBody)
public:
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool isKinematic = false;
    bool useGravity = false;
    std::uint8_t constraints = kFreezeNone;

    Vec3 Velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(Vec3 w);
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void SetMass(float m);
    void SetDrag(float d);
    void SetAngularDrag(float d);
    void SetKinematic(bool kinematic);
    void SetConstraints(std::uint8_t c);
    // Kinematic moves: reach this placement at the next step.
    void MovePosition(Vec3 p);
    void MoveRotation(Quat q);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

    void* backendData = nullptr;
};

struct ContactPoint {
    Vec3 point;
    Vec3 normal;  // from the other object toward the receiver
    float separation = 0;
};

// What a receiver learns about one contact.
struct Contact {
    BoxCollider* collider = nullptr;       // the receiver's own collider
    BoxCollider* otherCollider = nullptr;  // the collider it touches
    SceneObject* otherObject = nullptr;    // the object of otherCollider
    RigidBody* otherBody = nullptr;        // may be null (static collider)
    Vec3 relativeVelocity;                 // receiver's velocity minus the other's
    std::vector<ContactPoint> points;      // at least one
    // The first point's normal.
    Vec3 Normal() const { return points.empty() ? Vec3{} : points.front().normal; }
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

class PhysicsWorld {
public:
    virtual ~PhysicsWorld() = default;

    // One fixed step of `seconds`, then the contact and trigger callbacks.
    virtual void Step(float seconds) = 0;

    // Collision matrix between layers (all pairs collide at first).
    virtual void SetLayerCollision(int layerA, int layerB, bool collide) = 0;
    virtual bool LayersCollide(int layerA, int layerB) const = 0;

    // Nearest non-trigger collider of a layer in the mask along the ray.
    virtual std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                              LayerMask mask = kAllLayers) = 0;

    // Called by the components.
    virtual void AddCollider(BoxCollider& c) = 0;
    virtual void RemoveCollider(BoxCollider& c) = 0;
    virtual void UpdateCollider(BoxCollider& c) = 0;
    virtual void AddBody(RigidBody& b) = 0;
    virtual void RemoveBody(RigidBody& b) = 0;
    virtual void UpdateBody(RigidBody& b) = 0;
};

// The Bullet-backed world.
std::unique_ptr<PhysicsWorld> CreatePhysicsWorld(Scene& scene);

}  // namespace engine
