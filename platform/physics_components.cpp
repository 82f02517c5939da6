// The physics components: BoxCollider and RigidBody. They keep their settings
// and motion in plain fields and register with their scene's PhysicsWorld
// while enabled and active; the world does the simulation.
#include <cmath>

#include "platform/physics.h"
#include "platform/scene.h"

namespace engine {

// ---- BoxCollider ----

const ClassInfo& BoxCollider::StaticClass() {
    static const ClassInfo info = DescribeClass<BoxCollider, Component>("BoxCollider", [](auto& c) {
        c.Field("isTrigger", &BoxCollider::isTrigger);
    });
    return info;
}

void BoxCollider::SetCenter(Vec3 c) {
    center = c;
    // An unregistered collider only keeps the field; there is no backend shape to update yet.
    if (backendData) GetScene().Physics().UpdateCollider(*this);
}

void BoxCollider::SetSize(Vec3 s) {
    size = s;
    if (backendData) GetScene().Physics().UpdateCollider(*this);
}

void BoxCollider::SetTrigger(bool trigger) {
    isTrigger = trigger;
    if (backendData) GetScene().Physics().UpdateCollider(*this);
}

RigidBody* BoxCollider::AttachedBody() const {
    // Walks from the collider's own object up to the root, so the nearest registered body wins. A
    // disabled body has no `backendData` and is passed over, which lets a body further up take the
    // collider.
    for (const SceneObject* o = &Object(); o; o = o->Parent())
        for (const auto& c : o->Components())
            if (auto* body = dynamic_cast<RigidBody*>(c.get()); body && body->backendData) return body;
    return nullptr;
}

void BoxCollider::OnEnable() { GetScene().Physics().AddCollider(*this); }
void BoxCollider::OnDisable() { GetScene().Physics().RemoveCollider(*this); }

// ---- RigidBody ----

const ClassInfo& RigidBody::StaticClass() {
    static const ClassInfo info = DescribeClass<RigidBody, Component>("RigidBody", [](auto& c) {
        c.Field("mass", &RigidBody::mass);
        c.Field("drag", &RigidBody::drag);
        c.Field("angularDrag", &RigidBody::angularDrag);
        c.Field("isKinematic", &RigidBody::isKinematic);
        c.Field("useGravity", &RigidBody::useGravity);
        // Speed and sleep state have no field of their own, so they are worked out by a function
        // at each read.
        c.Field("speed", std::function<FieldValue(const RigidBody&)>(
                             [](const RigidBody& b) { return FieldValue(double(b.Velocity().Length())); }));
        c.Field("sleeping", std::function<FieldValue(const RigidBody&)>(
                                [](const RigidBody& b) { return FieldValue(b.IsSleeping()); }));
    });
    return info;
}

Vec3 RigidBody::LinearFreezeMask() const {
    // One factor per axis, 0 for frozen and 1 for free, to multiply a velocity by. Freezing X and
    // Z gives constraints 1 | 4 = 5 and the mask (0, 1, 0), which turns (3, 2, 1) into (0, 2, 0).
    return {constraints & kFreezePositionX ? 0.0f : 1.0f, constraints & kFreezePositionY ? 0.0f : 1.0f,
            constraints & kFreezePositionZ ? 0.0f : 1.0f};
}

Vec3 RigidBody::AngularFreezeMask() const {
    return {constraints & kFreezeRotationX ? 0.0f : 1.0f, constraints & kFreezeRotationY ? 0.0f : 1.0f,
            constraints & kFreezeRotationZ ? 0.0f : 1.0f};
}

// Works on an unregistered body too: the value waits in `motion`, which the world reads before its
// next step.
void RigidBody::SetVelocity(Vec3 v) { motion.velocity = v.Scaled(LinearFreezeMask()); }

void RigidBody::SetAngularVelocity(Vec3 w) { motion.angularVelocity = w.Scaled(AngularFreezeMask()); }

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
    if (!backendData || isKinematic) return;
    // A body with no mass would gain infinite speed; treat it as very light.
    const float m = mass > 1e-6f ? mass : 1e-6f;
    // The step divides the accumulated force by the mass, so Acceleration is multiplied by it
    // first to cancel that out. With mass 2, an Acceleration of 10 is stored as a force of 20,
    // while an Impulse of 10 adds 5 to the velocity at once.
    switch (mode) {
        case ForceMode::Force: motion.force += force; break;
        case ForceMode::Acceleration: motion.force += force * m; break;
        case ForceMode::Impulse: motion.velocity += (force / m).Scaled(LinearFreezeMask()); break;
        case ForceMode::VelocityChange: motion.velocity += force.Scaled(LinearFreezeMask()); break;
    }
}

void RigidBody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (!backendData || isKinematic) return;
    // The torque is the arm from the centre of mass crossed with the force: an arm of (1, 0, 0)
    // and a force of (0, 1, 0) give (0, 0, 1). A force through the centre of mass adds no spin.
    Vec3 arm = worldPoint - WorldCenterOfMass();
    AddForce(force, mode);
    AddTorque(arm.Cross(force), mode);
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!backendData || isKinematic) return;
    // A plain torque can wait in `motion` for the step; the other modes need the body's mass
    // properties, which only the world has.
    if (mode == ForceMode::Force)
        motion.torque += torque;
    else
        GetScene().Physics().AddTorque(*this, torque, mode);
}

void RigidBody::SetMass(float m) {
    mass = m;
    if (backendData) GetScene().Physics().UpdateBody(*this);
}

// Needs no UpdateBody call, as the world reads the drag fields again before every step.
void RigidBody::SetDrag(float d) { drag = d; }
void RigidBody::SetAngularDrag(float d) { angularDrag = d; }

void RigidBody::SetKinematic(bool kinematic) {
    isKinematic = kinematic;
    if (backendData) GetScene().Physics().UpdateBody(*this);
}

void RigidBody::SetConstraints(std::uint8_t c) {
    // Must be set before the two lines below, whose masks are made from it. They drop the motion
    // the body already has along newly frozen axes.
    constraints = c;
    motion.velocity = motion.velocity.Scaled(LinearFreezeMask());
    motion.angularVelocity = motion.angularVelocity.Scaled(AngularFreezeMask());
    if (backendData) GetScene().Physics().UpdateBody(*this);
}

// Holds one target only, so a second call before the step replaces the first.
void RigidBody::MovePosition(Vec3 p) { motion.movePosition = p; }
void RigidBody::MoveRotation(Quat q) { motion.moveRotation = q.Normalized(); }

Vec3 RigidBody::WorldCenterOfMass() const {
    // Without a backend body there is no volume centre to ask for, so the object's own position
    // stands in.
    if (!backendData) return GetTransform().Position();
    return GetScene().Physics().WorldCenterOfMass(const_cast<RigidBody&>(*this));
}

void RigidBody::Sleep() {
    if (backendData) GetScene().Physics().SetSleeping(*this, true);
}

void RigidBody::WakeUp() {
    if (backendData) GetScene().Physics().SetSleeping(*this, false);
}

// An unregistered body counts as awake, and the world is not asked about it.
bool RigidBody::IsSleeping() const { return backendData && GetScene().Physics().IsSleeping(*this); }

void RigidBody::OnEnable() { GetScene().Physics().AddBody(*this); }
void RigidBody::OnDisable() { GetScene().Physics().RemoveBody(*this); }

}  // namespace engine
