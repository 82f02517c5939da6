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
//   step, so a layer change takes effect at once; touching colliders whose
//   layers stop colliding part with an exit).
//
// Who hears about a contact: the running components (enabled, active, not
// being destroyed) of the object that holds each collider and then, when
// that collider sits on a child of its body, those of the body's object.
// Pairs are delivered in a fixed order (by collider instance id), the side
// with the older collider first. Solid contacts need a moving (non-kinematic)
// body on one side; trigger overlaps need a body, moving or kinematic, on one
// side. A collider that turns into a trigger (or back) starts afresh: the old
// pair ends without an exit and the new one enters.
//
// Game code may write the public fields directly (mass, drag, center, size,
// ...); the world reads them again before every step. The setters apply at
// once.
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
    // The body this collider moves with: the first body registered with the
    // world (enabled and active) on its object or an ancestor; null when the
    // collider is static.
    RigidBody* AttachedBody() const;

    void OnEnable() override;
    void OnDisable() override;

    // Backend data, owned by the physics world; null while unregistered.
    void* backendData = nullptr;
    // Changes on every registration, so a contact noted before a collider was
    // switched off and on again is not taken for one of the new registration.
    std::uint32_t backendSerial = 0;
};

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// Per-axis freezes (world axes).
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

    // Velocity of the centre of mass.
    Vec3 Velocity() const { return motion.velocity; }
    void SetVelocity(Vec3 v);
    Vec3 AngularVelocity() const { return motion.angularVelocity; }  // radians per second
    void SetAngularVelocity(Vec3 w);
    // Force and Acceleration accumulate until the next step; Impulse and
    // VelocityChange change the velocity at once. Kinematic bodies and bodies
    // that are not registered ignore forces.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // The force at the centre of mass plus the torque it makes about it.
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void SetMass(float m);
    void SetDrag(float d);
    void SetAngularDrag(float d);
    void SetKinematic(bool kinematic);
    void SetConstraints(std::uint8_t c);
    // Kinematic moves: reach this placement at the next step (the world
    // derives the body's velocity from the move). A moving body jumps there.
    void MovePosition(Vec3 p);
    void MoveRotation(Quat q);
    // Centre of mass in world space (the volume centre of the solid colliders).
    Vec3 WorldCenterOfMass() const;
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

    // Motion shared with the physics world: it reads these before every step
    // and writes the velocities back after it. Game code uses the methods.
    struct MotionState {
        Vec3 velocity;
        Vec3 angularVelocity;
        Vec3 force;   // world space, accumulated until the next step
        Vec3 torque;  // world space, about the centre of mass
        std::optional<Vec3> movePosition;
        std::optional<Quat> moveRotation;
    } motion;

    // Backend data, owned by the physics world; null while unregistered.
    void* backendData = nullptr;

private:
    Vec3 LinearFreezeMask() const;
    Vec3 AngularFreezeMask() const;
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
    Vec3 relativeVelocity;                 // receiver's velocity minus the other's, before the step resolved them
    std::vector<ContactPoint> points;      // at least one, except on exit (none)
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

    // Acceleration of bodies with useGravity; (0, -9.81, 0) at first.
    virtual void SetGravity(Vec3 g) = 0;
    virtual Vec3 Gravity() const = 0;

    // Nearest non-trigger collider of a layer in the mask along the ray.
    // Colliders the ray starts inside are not hit.
    virtual std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                              LayerMask mask = kAllLayers) = 0;

    // Called by the components.
    virtual void AddCollider(BoxCollider& c) = 0;
    virtual void RemoveCollider(BoxCollider& c) = 0;
    virtual void UpdateCollider(BoxCollider& c) = 0;
    virtual void AddBody(RigidBody& b) = 0;
    virtual void RemoveBody(RigidBody& b) = 0;
    virtual void UpdateBody(RigidBody& b) = 0;
    // What RigidBody needs the body's mass properties or sleep state for.
    virtual void AddTorque(RigidBody& b, Vec3 torque, ForceMode mode) = 0;
    virtual Vec3 WorldCenterOfMass(RigidBody& b) = 0;
    virtual void SetSleeping(RigidBody& b, bool sleeping) = 0;
    virtual bool IsSleeping(const RigidBody& b) const = 0;
};

// The Bullet-backed world.
std::unique_ptr<PhysicsWorld> CreatePhysicsWorld(Scene& scene);

}  // namespace engine
