// The physics world on Bullet. Bullet does the collision detection, the
// contact solving and the integration of positions; this file keeps Bullet in
// step with the scene:
//
// Before each step
//   - static colliders follow their objects when the game moved them;
//   - a body whose object the game moved (its transform's change count grew
//     since our last write) jumps there; kinematic move targets are set;
//   - forces, gravity and drag change the velocities here, in plain maths,
//     so the rules of physics.h hold exactly (Bullet's own damping is off);
//   - triggers on bodies are placed at the body's pose.
// One Bullet step of exactly the given length (no substeps).
//   - Right after collision detection, before the solver runs, the contact
//     points are read: points between colliders whose layers must not touch
//     are dropped (so they never push), the rest go to the contact tracker.
// After the step
//   - body poses and velocities are written back to the scene;
//   - the contact tracker delivers enter / stay / exit and trigger callbacks.
//
// Shapes: each collider has its own box shape. A body's solid colliders make
// up its shape (the box itself when there is one unrotated collider, else a
// compound around the centre of mass, which is the volume centre of the
// boxes). Triggers are separate objects without contact response; those on
// bodies are placed at the body's pose before every step. Static colliders
// are sleeping static objects, moved only when their object moves.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "platform/block_recycler.h"
#include "platform/bullet/contact_tracker.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace engine {

namespace {

// Collision object tags (user index), to tell a body from a lone collider.
constexpr int kTagBody = 1;
constexpr int kTagCollider = 2;

// Broadphase groups. Solid contacts need a moving body on one side; trigger
// overlaps need any body on one side. Static things never test each other.
constexpr int kGroupDynamic = 1 << 0;
constexpr int kGroupKinematic = 1 << 1;
constexpr int kGroupStatic = 1 << 2;
constexpr int kGroupStaticTrigger = 1 << 3;
constexpr int kGroupBodyTrigger = 1 << 4;
constexpr int kGroupAll = (1 << 5) - 1;

int MaskOf(int group) {
    switch (group) {
        case kGroupDynamic: return kGroupAll;
        case kGroupKinematic: return kGroupDynamic | kGroupStaticTrigger | kGroupBodyTrigger;
        case kGroupStatic: return kGroupDynamic | kGroupBodyTrigger;
        case kGroupStaticTrigger: return kGroupDynamic | kGroupKinematic | kGroupBodyTrigger;
        case kGroupBodyTrigger: return kGroupAll;
        default: return 0;
    }
}

// Sleep when slower than this (m/s and rad/s) for Bullet's sleep delay.
constexpr float kSleepLinearSpeed = 0.1f;
constexpr float kSleepAngularSpeed = 0.1f;
constexpr float kFriction = 0.6f;
// Contact solver passes per step. Bodies here are boxes on the road plane
// that never stack, so fewer passes than Bullet's default of 10 hold them
// just as well and save a fifth of the step.
constexpr int kSolverIterations = 6;
// Smallest half size of a box, so degenerate sizes stay valid shapes.
constexpr float kMinHalfExtent = 1e-3f;
// Bullet's default collision margin, reduced for boxes thinner than twice it.
constexpr float kBoxMargin = 0.04f;
// Rays longer than this are cut (the broadphase needs an end point).
constexpr float kMaxRayLength = 1e5f;

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform ToBt(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }
Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

Vec3 LinearFactor(std::uint8_t c) {
    return {c & kFreezePositionX ? 0.0f : 1.0f, c & kFreezePositionY ? 0.0f : 1.0f, c & kFreezePositionZ ? 0.0f : 1.0f};
}
Vec3 AngularFactor(std::uint8_t c) {
    return {c & kFreezeRotationX ? 0.0f : 1.0f, c & kFreezeRotationY ? 0.0f : 1.0f, c & kFreezeRotationZ ? 0.0f : 1.0f};
}

struct BodyRecord;

// What the world keeps for one registered BoxCollider.
struct ColliderRecord {
    BoxCollider* component = nullptr;
    const Transform* transform = nullptr;  // of the collider's object, for the per-step checks
    BodyRecord* body = nullptr;  // the body it moves with; null when static
    std::size_t index = 0;       // in BulletWorld::colliders_
    std::unique_ptr<btBoxShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static colliders and all triggers
    bool objectInWorld = false;
    bool inBodyShape = false;  // `shape` is part of its body's collision shape
    bool built = false;        // has its Bullet form for the current owner
    // The values the Bullet form was built from.
    Vec3 center, size, scale;
    bool trigger = false;
    std::uint32_t seenCount = 0;  // transform change count at our last look
    // Placement relative to the body's centre-of-mass frame (body colliders).
    btTransform local = btTransform::getIdentity();

    int Layer() const { return component->Object().Layer(); }
};

// One collider's box relative to its body's object, in world units, while
// the body's shape is built.
struct BodyBox {
    ColliderRecord* rec;
    Vec3 pos;
    Quat rot;
    Vec3 half;
};

// Bullet's own allocations (its bodies, shapes, broadphase nodes and
// arrays) go through the block recycler, each block's size kept just in
// front of it, so that pooled cars coming and going cost no heap allocation
// once the first ones have; fresh blocks still come from operator new, where
// the heap counter sees them. The header keeps operator new's alignment.
constexpr std::size_t kBulletBlockHeader = 16;

void* BulletAllocate(size_t size) {
    const std::size_t total = size + kBulletBlockHeader;
    auto* block = static_cast<unsigned char*>(RecycledBlocks().Allocate(total));
    *reinterpret_cast<std::size_t*>(block) = total;
    return block + kBulletBlockHeader;
}

void BulletFree(void* memory) {
    if (!memory) return;
    unsigned char* block = static_cast<unsigned char*>(memory) - kBulletBlockHeader;
    RecycledBlocks().Release(block, *reinterpret_cast<const std::size_t*>(block));
}

// Installed when the program starts, before Bullet has made anything.
[[maybe_unused]] const bool kBulletAllocatorInstalled = [] {
    btAlignedAllocSetCustom(BulletAllocate, BulletFree);
    return true;
}();

// A record from the spares, or a new one.
template <class Record>
std::unique_ptr<Record> TakeRecord(std::vector<std::unique_ptr<Record>>& spares) {
    if (spares.empty()) return std::make_unique<Record>();
    std::unique_ptr<Record> rec = std::move(spares.back());
    spares.pop_back();
    return rec;
}

// What the world keeps for one registered RigidBody.
struct BodyRecord {
    RigidBody* component = nullptr;
    const Transform* transform = nullptr;  // of the body's object
    std::size_t index = 0;  // in BulletWorld::bodies_
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // when the shape is not a single box
    std::vector<ColliderRecord*> colliders;     // solid and trigger, in attach order
    ColliderRecord* singleSolid = nullptr;      // the only solid collider, if exactly one
    bool inWorld = false;
    bool shapeDirty = true;
    Vec3 centerOfMass;                   // in the object's frame, world units
    btVector3 unitInertia{1, 1, 1};      // principal inertia per unit mass
    Vec3 scale{1, 1, 1};
    std::uint32_t seenCount = 0;
    // Settings the Bullet body was set up with.
    float mass = 1;
    bool kinematic = false;
    std::uint8_t constraints = 0;
    // Velocities written back after the last step: a difference before the
    // next one means the game set them (and wakes the body).
    Vec3 writtenVelocity, writtenAngularVelocity;
    bool placedThisStep = false;  // moved by us before the step: write back even if asleep
};

float SafeMass(float m) { return m > 1e-6f ? m : 1e-6f; }

class BulletWorld;

// Bullet's contact solver, with room kept for every body. The solver only
// sees the bodies of islands with contacts (EngineDynamicsWorld), so its
// body list would otherwise grow a little at every bigger pile-up, long
// after the road filled up; with room for all of them it grows only while
// bodies come.
class EngineSolver final : public btSequentialImpulseConstraintSolver {
public:
    void KeepRoomFor(int bodies) {
        if (m_tmpSolverBodyPool.capacity() < bodies + 1) m_tmpSolverBodyPool.reserve(bodies + 1);
    }
};

class EngineDispatcher final : public btCollisionDispatcher {
public:
    EngineDispatcher(btCollisionConfiguration* config, BulletWorld& owner) : btCollisionDispatcher(config), owner(owner) {}
    BulletWorld& owner;
};

class EngineDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    EngineDynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c,
                        BulletWorld& owner)
        : btDiscreteDynamicsWorld(d, b, s, c), owner_(owner) {}
    void performDiscreteCollisionDetection() override;

protected:
    // What Bullet's own step does before collision detection, minus two
    // passes whose work is thrown away here: no body has continuous
    // collision detection (no motion threshold), so the predictive contact
    // pass only predicts every body's move and drops it; and Bullet's
    // damping is off (drag is applied in ApplyMotion), so its damping pass
    // multiplies every velocity by exactly 1.
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    // Islands of one body that touches nothing skip the contact solver;
    // see ContactIslands.
    void solveConstraints(btContactSolverInfo& solverInfo) override;
    // Bullet's move to the end of the step, except that a body the solver
    // left exactly as it was goes where the start of the step predicted it
    // would: the same sum of the same numbers, done once instead of twice.
    void integrateTransforms(btScalar timeStep) override;

private:
    // Hands the islands to the solver the way Bullet's own island callback
    // does (islands gathered into batches, a batch solved once it holds
    // more contact manifolds than the solver's batch size, the rest at the
    // end), except that an island of one body without contacts is not
    // added. For such a body the solver would only write its velocities
    // back unchanged: velocity plus a zero correction plus the impulse of
    // Bullet's own accumulated force and torque. That is done here with
    // the same sums, so not a bit of any result changes. Most cars on the
    // road touch nothing, and the solver's set-up and write-back for them
    // cost more than all the contacts.
    struct ContactIslands final : btSimulationIslandManager::IslandCallback {
        btConstraintSolver* solver = nullptr;
        btContactSolverInfo* info = nullptr;
        btIDebugDraw* debugDrawer = nullptr;
        btDispatcher* dispatcher = nullptr;
        btAlignedObjectArray<btCollisionObject*> bodies;
        btAlignedObjectArray<btPersistentManifold*> manifolds;

        void processIsland(btCollisionObject** islandBodies, int numBodies, btPersistentManifold** islandManifolds,
                           int numManifolds, int islandId) override;
        void SolveBatch();
        // What the solver would do to a body of an island without contacts.
        // A body whose velocities keep every bit is marked with `step`.
        void PassThrough(btCollisionObject& o) const;
        int step = 0;
        static bool PassesThrough(const btCollisionObject& o);
    };

    BulletWorld& owner_;
    ContactIslands islands_;
    bool anyContinuous_ = false;  // a body has a motion threshold for continuous collision detection
};

BodyRecord* OwnerBodyOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kTagBody) return static_cast<BodyRecord*>(o->getUserPointer());
    if (o->getUserIndex() == kTagCollider) return static_cast<ColliderRecord*>(o->getUserPointer())->body;
    return nullptr;
}

// Keeps the body's own colliders (a trigger on a car and the car) apart,
// besides the usual group test.
struct EngineOverlapFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        BodyRecord* b0 = OwnerBodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        BodyRecord* b1 = OwnerBodyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        return !(b0 && b0 == b1);
    }
};

// The collider a contact point or ray hit belongs to.
ColliderRecord* ColliderOf(const btCollisionObject* o, int childIndex) {
    const btCollisionShape* s = o->getCollisionShape();
    if (s->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(s);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
        s = compound->getChildShape(childIndex);
    }
    return static_cast<ColliderRecord*>(s->getUserPointer());
}

// Collects the broadphase proxies a ray passes.
struct RayProxyCollector final : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*>* found = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        found->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

class BulletWorld final : public PhysicsWorld {
public:
    BulletWorld() {
        dispatcher_.setNearCallback(&BulletWorld::NearCallback);
        world_.setGravity(btVector3(0, 0, 0));  // applied here, per body
        world_.getSolverInfo().m_numIterations = kSolverIterations;
        // Static objects sleep and are refreshed by hand when they move.
        world_.setForceUpdateAllAabbs(false);
        world_.getPairCache()->setOverlapFilterCallback(&overlapFilter_);
        collideMasks_.fill(0xFFFFFFFFu);
    }

    ~BulletWorld() override {
        // The scene removes everything before it lets the world go; this is
        // for a world dropped with things still registered. Bodies first, so
        // their colliders need no shape rebuilt on the way out.
        while (!bodies_.empty()) RemoveBody(*bodies_.back()->component);
        while (!colliders_.empty()) RemoveCollider(*colliders_.back()->component);
    }

    // ---- Stepping ----

    void Step(float seconds) override {
        if (!(seconds > 0)) return;
        SyncPlacement(true);
        registrationsChanged_ = true;  // the step's own writes are looked at by the next ray
        ApplyMotion(seconds);
        tracker_.BeginStep();
        solver_.KeepRoomFor(world_.getNumCollisionObjects());
        world_.stepSimulation(seconds, 0, seconds);
        WriteBack();
        aabbsStale_ = true;
        tracker_.Deliver();
    }

    // ---- Layers and gravity ----

    void SetLayerCollision(int a, int b, bool collide) override {
        if (a < 0 || a >= Scene::kLayerCount || b < 0 || b >= Scene::kLayerCount) return;
        if (collide) {
            collideMasks_[a] |= 1u << b;
            collideMasks_[b] |= 1u << a;
        } else {
            collideMasks_[a] &= ~(1u << b);
            collideMasks_[b] &= ~(1u << a);
        }
    }

    bool LayersCollide(int a, int b) const override {
        if (a < 0 || a >= Scene::kLayerCount || b < 0 || b >= Scene::kLayerCount) return false;
        return (collideMasks_[a] >> b) & 1u;
    }

    void SetGravity(Vec3 g) override { gravity_ = g; }
    Vec3 Gravity() const override { return gravity_; }

    // ---- Ray casts ----

    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask) override {
        const Vec3 dir = direction.Normalized();
        if (dir.LengthSquared() == 0 || !(maxDistance > 0)) return std::nullopt;
        // The scan over every collider only when something may have moved,
        // come or gone since the last one (a frame's ray casts follow each
        // other with nothing moved in between).
        if (registrationsChanged_ || Transform::PlacementEpoch() != syncedEpoch_ || AnyColliderFieldWritten()) {
            SyncPlacement(false);
            registrationsChanged_ = false;
            syncedEpoch_ = Transform::PlacementEpoch();
        }
        RefreshBodyAabbs();
        const float length = std::min(maxDistance, kMaxRayLength);

        RayProxyCollector collector;
        rayCandidates_.clear();
        collector.found = &rayCandidates_;
        const btVector3 d = ToBt(dir);
        for (int i = 0; i < 3; ++i) {
            collector.m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[i];
            collector.m_signs[i] = collector.m_rayDirectionInverse[i] < 0;
        }
        collector.m_lambda_max = length;
        world_.getBroadphase()->rayTest(ToBt(origin), ToBt(origin + dir * length), collector);

        std::optional<RaycastHit> best;
        auto consider = [&](const ColliderRecord* rec, const btTransform& boxPose) {
            if (!rec || rec->trigger || !((mask >> rec->Layer()) & 1u)) return;
            const float bestDistance = best ? best->distance : length;
            if (auto hit = RayBox(origin, dir, bestDistance, boxPose, rec->shape->getHalfExtentsWithMargin())) {
                hit->collider = rec->component;
                best = hit;
            }
        };
        for (const btCollisionObject* o : rayCandidates_) {
            const btCollisionShape* s = o->getCollisionShape();
            if (s->isCompound()) {
                auto* compound = static_cast<const btCompoundShape*>(s);
                for (int i = 0; i < compound->getNumChildShapes(); ++i)
                    consider(static_cast<const ColliderRecord*>(compound->getChildShape(i)->getUserPointer()),
                             o->getWorldTransform() * compound->getChildTransform(i));
            } else {
                consider(static_cast<const ColliderRecord*>(s->getUserPointer()), o->getWorldTransform());
            }
        }
        return best;
    }

    // ---- Colliders ----

    void AddCollider(BoxCollider& c) override {
        if (c.backendData) return;
        registrationsChanged_ = true;
        std::unique_ptr<ColliderRecord> rec = TakeRecord(spareColliders_);
        *rec = ColliderRecord{};
        rec->component = &c;
        rec->transform = &c.GetTransform();
        rec->index = colliders_.size();
        c.backendData = rec.get();
        if (++serial_ == 0) ++serial_;
        c.backendSerial = serial_;
        ColliderRecord& r = *rec;
        colliders_.push_back(std::move(rec));
        Home(r);
    }

    void RemoveCollider(BoxCollider& c) override {
        auto* rec = static_cast<ColliderRecord*>(c.backendData);
        if (!rec) return;
        registrationsChanged_ = true;
        tracker_.Forget(c);
        Unhome(*rec);
        c.backendData = nullptr;
        c.backendSerial = 0;
        const std::size_t index = rec->index;
        // The record is kept for the next collider that comes on.
        spareColliders_.push_back(std::move(colliders_[index]));
        if (index + 1 != colliders_.size()) {
            colliders_[index] = std::move(colliders_.back());
            colliders_[index]->index = index;
        }
        colliders_.pop_back();
    }

    void UpdateCollider(BoxCollider& c) override {
        registrationsChanged_ = true;
        if (auto* rec = static_cast<ColliderRecord*>(c.backendData)) Rehome(*rec);
    }

    // ---- Bodies ----

    void AddBody(RigidBody& b) override {
        if (b.backendData) return;
        registrationsChanged_ = true;
        std::unique_ptr<BodyRecord> rec = TakeRecord(spareBodies_);
        {
            // A fresh record that keeps its collider list's room.
            std::vector<ColliderRecord*> colliders = std::move(rec->colliders);
            colliders.clear();
            *rec = BodyRecord{};
            rec->colliders = std::move(colliders);
        }
        BodyRecord& r = *rec;
        r.component = &b;
        r.transform = &b.GetTransform();
        r.index = bodies_.size();
        btRigidBody::btRigidBodyConstructionInfo info(SafeMass(b.mass), nullptr, &emptyShape_, btVector3(1, 1, 1));
        info.m_friction = kFriction;
        info.m_restitution = 0;
        info.m_linearDamping = 0;
        info.m_angularDamping = 0;
        info.m_linearSleepingThreshold = kSleepLinearSpeed;
        info.m_angularSleepingThreshold = kSleepAngularSpeed;
        r.body = std::make_unique<btRigidBody>(info);
        r.body->setUserPointer(&r);
        r.body->setUserIndex(kTagBody);
        r.body->setFlags(0);  // no gyroscopic terms: spinning bodies keep their angular velocity
        r.body->setLinearVelocity(ToBt(b.motion.velocity));
        r.body->setAngularVelocity(ToBt(b.motion.angularVelocity));
        r.writtenVelocity = b.motion.velocity;
        r.writtenAngularVelocity = b.motion.angularVelocity;
        r.mass = b.mass;
        r.kinematic = b.isKinematic;
        r.constraints = b.constraints;
        b.backendData = &r;
        bodies_.push_back(std::move(rec));

        // Registered colliders in the subtree that should now move with it.
        std::vector<BoxCollider*>& below = collidersBelow_;
        below.clear();
        b.Object().GetComponentsInChildren(below);
        for (BoxCollider* c : below) {
            auto* cr = static_cast<ColliderRecord*>(c->backendData);
            if (cr && cr->body != &r && c->AttachedBody() == &b) Rehome(*cr);
        }
    }

    void RemoveBody(RigidBody& b) override {
        auto* rec = static_cast<BodyRecord*>(b.backendData);
        if (!rec) return;
        registrationsChanged_ = true;
        if (rec->inWorld) world_.removeRigidBody(rec->body.get());
        rec->inWorld = false;
        std::vector<ColliderRecord*>& orphans = orphans_;
        orphans.assign(rec->colliders.begin(), rec->colliders.end());
        rec->colliders.clear();
        for (ColliderRecord* c : orphans) {
            RemoveObject(*c);
            c->body = nullptr;
        }
        rec->body.reset();
        rec->compound.reset();
        for (ColliderRecord* c : orphans) {
            c->object.reset();
            c->shape.reset();
            c->inBodyShape = false;
            c->built = false;
        }
        b.backendData = nullptr;
        const std::size_t index = rec->index;
        spareBodies_.push_back(std::move(bodies_[index]));
        if (index + 1 != bodies_.size()) {
            bodies_[index] = std::move(bodies_.back());
            bodies_[index]->index = index;
        }
        bodies_.pop_back();
        // The colliders now move with an outer body or stay where they are.
        for (ColliderRecord* c : orphans) Home(*c);
    }

    void UpdateBody(RigidBody& b) override {
        if (auto* rec = static_cast<BodyRecord*>(b.backendData)) ApplySettings(*rec);
    }

    void AddTorque(RigidBody& b, Vec3 torque, ForceMode mode) override {
        auto* rec = static_cast<BodyRecord*>(b.backendData);
        if (!rec || b.isKinematic) return;
        if (rec->shapeDirty) RebuildBody(*rec);
        const Vec3 mask = AngularFactor(b.constraints);
        const btMatrix3x3 rot(rec->body->getWorldTransform().getBasis());
        switch (mode) {
            case ForceMode::Force: b.motion.torque += torque; break;
            case ForceMode::Acceleration: {
                // Torque that gives this angular acceleration: R I Rᵀ α.
                const btVector3 inertia = rec->unitInertia * SafeMass(b.mass);
                const btVector3 local = rot.transpose() * ToBt(torque);
                b.motion.torque += FromBt(rot * (local * inertia));
                break;
            }
            case ForceMode::Impulse:
                b.motion.angularVelocity += FromBt(rec->body->getInvInertiaTensorWorld() * ToBt(torque)).Scaled(mask);
                break;
            case ForceMode::VelocityChange: b.motion.angularVelocity += torque.Scaled(mask); break;
        }
    }

    Vec3 WorldCenterOfMass(RigidBody& b) override {
        auto* rec = static_cast<BodyRecord*>(b.backendData);
        const Transform& t = b.GetTransform();
        if (!rec) return t.Position();
        if (rec->shapeDirty) RebuildBody(*rec);
        return t.Position() + t.Rotation() * rec->centerOfMass;
    }

    void SetSleeping(RigidBody& b, bool sleeping) override {
        auto* rec = static_cast<BodyRecord*>(b.backendData);
        if (!rec || b.isKinematic) return;
        btRigidBody& body = *rec->body;
        if (sleeping) {
            body.forceActivationState(ISLAND_SLEEPING);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            b.motion.velocity = b.motion.angularVelocity = Vec3{};
            b.motion.force = b.motion.torque = Vec3{};
            rec->writtenVelocity = rec->writtenAngularVelocity = Vec3{};
        } else {
            body.activate(true);
        }
    }

    bool IsSleeping(const RigidBody& b) const override {
        auto* rec = static_cast<const BodyRecord*>(b.backendData);
        return rec && !rec->kinematic && rec->body->getActivationState() == ISLAND_SLEEPING;
    }

    // ---- Called back from Bullet ----

    // Before the narrow phase of each pair: layers that must not touch skip
    // it (the full per-collider check follows in GatherContacts).
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
        BulletWorld& self = static_cast<EngineDispatcher&>(dispatcher).owner;
        const int layer0 = self.SingleLayerOf(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
        const int layer1 = self.SingleLayerOf(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        if (layer0 >= 0 && layer1 >= 0 && !self.LayersCollide(layer0, layer1)) {
            // Old points would still push in the solver.
            if (pair.m_algorithm) {
                self.manifoldScratch_.resize(0);
                pair.m_algorithm->getAllContactManifolds(self.manifoldScratch_);
                for (int i = 0; i < self.manifoldScratch_.size(); ++i) self.manifoldScratch_[i]->clearManifold();
            }
            return;
        }
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }

    // After collision detection, before the solver.
    void GatherContacts() {
        btDispatcher& d = *world_.getDispatcher();
        for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
            btPersistentManifold& m = *d.getManifoldByIndexInternal(i);
            const btCollisionObject* o0 = m.getBody0();
            const btCollisionObject* o1 = m.getBody1();
            for (int p = 0; p < m.getNumContacts();) {
                const btManifoldPoint& pt = m.getContactPoint(p);
                ColliderRecord* c0 = ColliderOf(o0, pt.m_index0);
                ColliderRecord* c1 = ColliderOf(o1, pt.m_index1);
                if (!c0 || !c1 || !LayersCollide(c0->Layer(), c1->Layer())) {
                    m.removeContactPoint(p);  // the last point moves into slot p
                    continue;
                }
                const Vec3 point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
                tracker_.AddPoint(*c0->component, *c1->component, c0->trigger || c1->trigger, point,
                                  FromBt(pt.m_normalWorldOnB), pt.getDistance(), VelocityOf(*c0) - VelocityOf(*c1));
                ++p;
            }
        }
    }

private:
    // ---- Keeping Bullet in step with the scene ----

    // Game-side changes of placement and shape, before a step or a ray cast
    // (which does not care about mass or freezes).
    void SyncPlacement(bool withSettings) {
        for (std::size_t i = 0; i < colliders_.size(); ++i) {
            ColliderRecord& rec = *colliders_[i];
            BoxCollider& c = *rec.component;
            const Transform& t = *rec.transform;
            const bool fieldsChanged = rec.built && (c.center != rec.center || c.size != rec.size || c.isTrigger != rec.trigger);
            if (!rec.body) {
                if (!rec.built) {
                    BuildStatic(rec);
                } else if (fieldsChanged || t.ChangeCount() != rec.seenCount) {
                    // Moved, re-parented (perhaps under a body), rescaled or reshaped.
                    if (c.AttachedBody() || fieldsChanged || t.LossyScale() != rec.scale) {
                        Rehome(rec);
                        if (!rec.body) BuildStatic(rec);
                    } else {
                        PlaceStatic(rec);
                    }
                }
            } else {
                BodyRecord& body = *rec.body;
                if (body.shapeDirty) continue;  // the rebuild looks at everything
                // Our own writes move the body and its colliders alike; a
                // difference means the collider moved relative to the body.
                const std::uint32_t bodyDelta = body.transform->ChangeCount() - body.seenCount;
                const std::uint32_t ownDelta = t.ChangeCount() - rec.seenCount;
                if (fieldsChanged || ownDelta != bodyDelta) {
                    if (c.AttachedBody() != body.component) {
                        Rehome(rec);  // to another body (rebuilt below) or static
                        if (!rec.body) BuildStatic(rec);
                    } else {
                        body.shapeDirty = true;
                    }
                }
            }
        }
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            BodyRecord& b = *bodies_[i];
            if (withSettings) ApplySettings(b);
            const Transform& t = *b.transform;
            if (b.shapeDirty)
                RebuildBody(b);
            else if (t.ChangeCount() != b.seenCount) {
                if (t.LossyScale() != b.scale)
                    RebuildBody(b);
                else
                    Teleport(b);
            }
        }
    }

    // A centre, size or trigger flag written straight into a collider's
    // field since its record was made (the setters tell the world at once).
    bool AnyColliderFieldWritten() const {
        for (const auto& rec : colliders_) {
            const BoxCollider& c = *rec->component;
            if (rec->built && (c.center != rec->center || c.size != rec->size || c.isTrigger != rec->trigger))
                return true;
        }
        return false;
    }

    // Settings read from the component's fields.
    void ApplySettings(BodyRecord& b) {
        const RigidBody& rb = *b.component;
        if (rb.isKinematic != b.kinematic) {
            b.kinematic = rb.isKinematic;
            b.mass = rb.mass;
            b.shapeDirty = true;  // different broadphase group and mass set-up
        } else if (rb.mass != b.mass) {
            b.mass = rb.mass;
            if (!b.kinematic && !b.shapeDirty) {
                b.body->setMassProps(SafeMass(b.mass), b.unitInertia * SafeMass(b.mass));
                b.body->updateInertiaTensor();
            }
        }
        if (rb.constraints != b.constraints) {
            b.constraints = rb.constraints;
            b.body->setLinearFactor(ToBt(LinearFactor(b.constraints)));
            b.body->setAngularFactor(ToBt(AngularFactor(b.constraints)));
        }
    }

    // Forces, gravity, drag and kinematic targets, before the step.
    void ApplyMotion(float dt) {
        for (const auto& bp : bodies_) {
            BodyRecord& b = *bp;
            RigidBody& rb = *b.component;
            btRigidBody& body = *b.body;
            RigidBody::MotionState& m = rb.motion;
            if (b.kinematic) {
                if (m.movePosition || m.moveRotation) {
                    const Transform& t = rb.GetTransform();
                    const Quat r = m.moveRotation.value_or(t.Rotation());
                    const Vec3 p = m.movePosition.value_or(t.Position());
                    // Only the pose: Bullet derives the velocity from the move.
                    body.setWorldTransform(ToBt(p + r * b.centerOfMass, r));
                    b.placedThisStep = true;
                }
            } else {
                if (m.movePosition || m.moveRotation) {
                    const Transform& t = rb.GetTransform();
                    const Quat r = m.moveRotation.value_or(t.Rotation());
                    const Vec3 p = m.movePosition.value_or(t.Position());
                    PlaceBody(b, ToBt(p + r * b.centerOfMass, r));
                }
                const bool pushed = m.force != Vec3{} || m.torque != Vec3{} || m.velocity != b.writtenVelocity ||
                                    m.angularVelocity != b.writtenAngularVelocity;
                if (pushed && !body.isActive()) body.activate(true);
                if (body.isActive()) {
                    btVector3 v = ToBt(m.velocity);
                    btVector3 w = ToBt(m.angularVelocity);
                    v += ToBt(m.force) * (body.getInvMass() * dt);
                    if (rb.useGravity) v += ToBt(gravity_) * dt;
                    w += body.getInvInertiaTensorWorld() * ToBt(m.torque) * dt;
                    v *= btScalar(1) / (btScalar(1) + std::max(0.0f, rb.drag) * dt);
                    w *= btScalar(1) / (btScalar(1) + std::max(0.0f, rb.angularDrag) * dt);
                    body.setLinearVelocity(v * body.getLinearFactor());
                    body.setAngularVelocity(w * body.getAngularFactor());
                }
            }
            m.force = m.torque = Vec3{};
            m.movePosition.reset();
            m.moveRotation.reset();
            PlaceTriggers(b);
        }
    }

    // Poses and velocities back to the scene, after the step.
    void WriteBack() {
        for (const auto& bp : bodies_) {
            BodyRecord& b = *bp;
            RigidBody& rb = *b.component;
            btRigidBody& body = *b.body;
            rb.motion.velocity = FromBt(body.getLinearVelocity());
            rb.motion.angularVelocity = FromBt(body.getAngularVelocity());
            b.writtenVelocity = rb.motion.velocity;
            b.writtenAngularVelocity = rb.motion.angularVelocity;
            const bool moved = b.kinematic ? b.placedThisStep : (body.isActive() || b.placedThisStep);
            b.placedThisStep = false;
            if (!moved || !b.inWorld) continue;
            Transform& t = rb.GetTransform();
            const btTransform& pose = body.getWorldTransform();
            const Quat r = FromBt(pose.getRotation());
            const Vec3 p = FromBt(pose.getOrigin()) - r * b.centerOfMass;
            if (p != t.Position() || r != t.Rotation()) t.SetPositionAndRotation(p, r);
            NoteSeen(b);
        }
    }

    // Ray casts after a step see where the bodies went, not where they were
    // when the step began.
    void RefreshBodyAabbs() {
        if (!aabbsStale_) return;
        aabbsStale_ = false;
        for (const auto& b : bodies_)
            if (b->inWorld && b->body->isActive()) RefreshAabb(*b->body);
    }

    // What Bullet's updateSingleAabb does for a body, without working the
    // box out twice: Bullet takes the union of the boxes at the body's pose
    // and at its interpolation pose, which after a step is the same pose.
    void RefreshAabb(btRigidBody& body) {
        const btTransform& pose = body.getWorldTransform();
        const btTransform& swept = body.getInterpolationWorldTransform();
        if (!SamePose(pose, swept)) {
            world_.updateSingleAabb(&body);
            return;
        }
        btVector3 low, high;
        body.getCollisionShape()->getAabb(pose, low, high);
        const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        low -= threshold;
        high += threshold;
        // Bullet switches a body with a runaway box off instead; it does so here too.
        if (!body.isStaticObject() && !((high - low).length2() < btScalar(1e12))) {
            world_.updateSingleAabb(&body);
            return;
        }
        broadphase_.setAabb(body.getBroadphaseHandle(), low, high, world_.getDispatcher());
    }

    static bool SamePose(const btTransform& a, const btTransform& b) {
        for (int r = 0; r < 3; ++r)
            if (std::memcmp(a.getBasis()[r].m_floats, b.getBasis()[r].m_floats, 3 * sizeof(btScalar)) != 0) return false;
        return std::memcmp(a.getOrigin().m_floats, b.getOrigin().m_floats, 3 * sizeof(btScalar)) == 0;
    }

    // ---- Colliders: where they belong and their Bullet form ----

    // Attaches a collider to its body, or leaves it static (built at the next sync).
    void Home(ColliderRecord& rec) {
        rec.built = false;
        if (RigidBody* owner = rec.component->AttachedBody()) {
            auto* body = static_cast<BodyRecord*>(owner->backendData);
            rec.body = body;
            body->colliders.push_back(&rec);
            body->shapeDirty = true;
        } else {
            rec.body = nullptr;
        }
    }

    // Takes away a collider's Bullet form and detaches it from its body.
    void Unhome(ColliderRecord& rec) {
        RemoveObject(rec);
        if (BodyRecord* body = rec.body) {
            std::erase(body->colliders, &rec);
            rec.body = nullptr;
            // The body's shape refers to this box: rebuild it before the box goes.
            if (rec.inBodyShape)
                RebuildBody(*body);
            else
                body->shapeDirty = true;
        }
        rec.object.reset();
        rec.shape.reset();
        rec.inBodyShape = false;
        rec.built = false;
    }

    void Rehome(ColliderRecord& rec) {
        Unhome(rec);
        Home(rec);
    }

    void RemoveObject(ColliderRecord& rec) {
        if (rec.objectInWorld) world_.removeCollisionObject(rec.object.get());
        rec.objectInWorld = false;
    }

    // A fresh box for the collider at its current size; also notes the
    // values it was built from.
    void MakeShape(ColliderRecord& rec) {
        const BoxCollider& c = *rec.component;
        const Vec3 scale = c.GetTransform().LossyScale();
        Vec3 half = Abs(c.size.Scaled(scale)) * 0.5f;
        half = {std::max(half.x, kMinHalfExtent), std::max(half.y, kMinHalfExtent), std::max(half.z, kMinHalfExtent)};
        rec.shape = std::make_unique<btBoxShape>(ToBt(half));
        rec.shape->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
        rec.shape->setUserPointer(&rec);
        rec.center = c.center;
        rec.size = c.size;
        rec.scale = scale;
        rec.trigger = c.isTrigger;
    }

    void MakeObject(ColliderRecord& rec, int flags, const btTransform& pose) {
        rec.object = std::make_unique<btCollisionObject>();
        rec.object->setCollisionShape(rec.shape.get());
        rec.object->setUserPointer(&rec);
        rec.object->setUserIndex(kTagCollider);
        rec.object->setCollisionFlags(flags | (rec.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        rec.object->setFriction(kFriction);
        rec.object->setWorldTransform(pose);
        rec.object->setInterpolationWorldTransform(pose);
    }

    static btTransform StaticPose(const ColliderRecord& rec) {
        const Transform& t = rec.component->GetTransform();
        return ToBt(t.TransformPoint(rec.component->center), t.Rotation());
    }

    void BuildStatic(ColliderRecord& rec) {
        RemoveObject(rec);
        MakeShape(rec);
        MakeObject(rec, btCollisionObject::CF_STATIC_OBJECT, StaticPose(rec));
        const int group = rec.trigger ? kGroupStaticTrigger : kGroupStatic;
        world_.addCollisionObject(rec.object.get(), group, MaskOf(group));
        rec.object->forceActivationState(ISLAND_SLEEPING);
        rec.objectInWorld = true;
        rec.built = true;
        rec.seenCount = rec.component->GetTransform().ChangeCount();
    }

    void PlaceStatic(ColliderRecord& rec) {
        const btTransform pose = StaticPose(rec);
        rec.object->setWorldTransform(pose);
        rec.object->setInterpolationWorldTransform(pose);
        world_.updateSingleAabb(rec.object.get());
        rec.seenCount = rec.component->GetTransform().ChangeCount();
    }

    // ---- Bodies: shape, placement ----

    // Rebuilds the body's shape, centre of mass and inertia from its
    // colliders as they are now, and places it where its object is.
    void RebuildBody(BodyRecord& b) {
        if (b.inWorld) world_.removeRigidBody(b.body.get());
        b.inWorld = false;
        RigidBody& rb = *b.component;
        const Transform& t = rb.GetTransform();
        const Vec3 bodyPos = t.Position();
        const Quat bodyRot = t.Rotation();
        const Quat toBody = bodyRot.Inverse();

        // Each collider's box relative to the body's object, in world units.
        std::vector<BodyBox>& boxes = boxesScratch_;
        boxes.clear();
        boxes.reserve(b.colliders.size());
        for (ColliderRecord* rec : b.colliders) {
            RemoveObject(*rec);
            rec->object.reset();
            MakeShape(*rec);
            const Transform& ct = rec->component->GetTransform();
            boxes.push_back({rec, toBody * (ct.TransformPoint(rec->component->center) - bodyPos),
                             (toBody * ct.Rotation()).Normalized(), FromBt(rec->shape->getHalfExtentsWithMargin())});
        }

        // Centre of mass: volume centre of the solid boxes.
        float volume = 0;
        Vec3 weighted;
        int solids = 0;
        for (const BodyBox& box : boxes) {
            if (box.rec->trigger) continue;
            const float v = 8 * box.half.x * box.half.y * box.half.z;
            volume += v;
            weighted += box.pos * v;
            ++solids;
        }
        b.centerOfMass = solids ? weighted / volume : Vec3{};

        // Inertia per unit mass about the centre of mass (boxes by volume
        // share, moved by the parallel-axis rule). Bullet takes principal
        // values along the body's axes; the diagonal is close enough for
        // boxes that are not wildly off-axis.
        btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (const BodyBox& box : boxes) {
            if (box.rec->trigger) continue;
            const float share = (8 * box.half.x * box.half.y * box.half.z) / volume;
            const Vec3 s = box.half * 2.0f;
            const btMatrix3x3 own(share * (s.y * s.y + s.z * s.z) / 12, 0, 0, 0, share * (s.x * s.x + s.z * s.z) / 12, 0, 0, 0,
                                  share * (s.x * s.x + s.y * s.y) / 12);
            const btMatrix3x3 r(ToBt(box.rot));
            const btVector3 d = ToBt(box.pos - b.centerOfMass);
            const btMatrix3x3 shift(share * (d.dot(d) - d.x() * d.x()), -share * d.x() * d.y(), -share * d.x() * d.z(),
                                    -share * d.y() * d.x(), share * (d.dot(d) - d.y() * d.y()), -share * d.y() * d.z(),
                                    -share * d.z() * d.x(), -share * d.z() * d.y(), share * (d.dot(d) - d.z() * d.z()));
            inertia = inertia + r * own * r.transpose() + shift;
        }
        if (solids)
            b.unitInertia = btVector3(inertia[0][0], inertia[1][1], inertia[2][2]);
        else
            b.unitInertia = btVector3(1, 1, 1) / 6;  // a unit cube
        for (int i = 0; i < 3; ++i) b.unitInertia[i] = std::max(b.unitInertia[i], btScalar(1e-6));

        // The shape.
        b.compound.reset();
        b.singleSolid = nullptr;
        const btCollisionShape* shape = &emptyShape_;
        ColliderRecord* only = nullptr;
        for (const BodyBox& box : boxes)
            if (!box.rec->trigger) only = box.rec;
        const BodyBox* onlyBox = nullptr;
        for (const BodyBox& box : boxes)
            if (box.rec == only) onlyBox = &box;
        if (solids == 1 && std::fabs(onlyBox->rot.w) > 0.999999f) {
            shape = only->shape.get();
            only->inBodyShape = true;
        } else if (solids > 0) {
            b.compound = std::make_unique<btCompoundShape>(true, solids);
            for (const BodyBox& box : boxes) {
                if (box.rec->trigger) continue;
                b.compound->addChildShape(ToBt(box.pos - b.centerOfMass, box.rot), box.rec->shape.get());
                box.rec->inBodyShape = true;
            }
            shape = b.compound.get();
        }
        if (solids == 1) b.singleSolid = only;
        for (const BodyBox& box : boxes) box.rec->local = ToBt(box.pos - b.centerOfMass, box.rot);

        btRigidBody& body = *b.body;
        body.setCollisionShape(const_cast<btCollisionShape*>(shape));
        b.kinematic = rb.isKinematic;
        b.mass = rb.mass;
        b.constraints = rb.constraints;
        int group;
        if (b.kinematic) {
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                                   ~btCollisionObject::CF_STATIC_OBJECT);
            body.forceActivationState(DISABLE_DEACTIVATION);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            group = kGroupKinematic;
        } else {
            body.setMassProps(SafeMass(b.mass), b.unitInertia * SafeMass(b.mass));
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
            group = kGroupDynamic;
        }
        body.setLinearFactor(ToBt(LinearFactor(b.constraints)));
        body.setAngularFactor(ToBt(AngularFactor(b.constraints)));
        const btTransform pose = ToBt(bodyPos + bodyRot * b.centerOfMass, bodyRot);
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
        body.updateInertiaTensor();
        world_.addRigidBody(&body, group, solids ? MaskOf(group) : 0);
        b.inWorld = true;
        if (!b.kinematic) body.activate(true);

        // Triggers: objects of their own that follow the body.
        for (const BodyBox& box : boxes) {
            ColliderRecord& rec = *box.rec;
            if (rec.trigger) {
                MakeObject(rec, btCollisionObject::CF_KINEMATIC_OBJECT, pose * rec.local);
                world_.addCollisionObject(rec.object.get(), kGroupBodyTrigger, MaskOf(kGroupBodyTrigger));
                rec.object->forceActivationState(DISABLE_DEACTIVATION);
                rec.objectInWorld = true;
            }
            rec.built = true;
        }
        b.scale = t.LossyScale();
        b.shapeDirty = false;
        NoteSeen(b);
    }

    // Jump to where the game put the object, keeping the velocity.
    void Teleport(BodyRecord& b) {
        const Transform& t = b.component->GetTransform();
        PlaceBody(b, ToBt(t.Position() + t.Rotation() * b.centerOfMass, t.Rotation()));
        NoteSeen(b);
    }

    void PlaceBody(BodyRecord& b, const btTransform& pose) {
        btRigidBody& body = *b.body;
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.updateInertiaTensor();
        if (!b.kinematic) body.activate(true);
        if (b.inWorld) world_.updateSingleAabb(&body);
        b.placedThisStep = true;
    }

    void PlaceTriggers(BodyRecord& b) {
        const btTransform& pose = b.body->getWorldTransform();
        for (ColliderRecord* rec : b.colliders)
            if (rec->objectInWorld) {
                const btTransform p = pose * rec->local;
                rec->object->setWorldTransform(p);
                rec->object->setInterpolationWorldTransform(p);
            }
    }

    // Notes the change counts right after we placed a body, so our own
    // writes are not taken for the game's.
    static void NoteSeen(BodyRecord& b) {
        b.seenCount = b.transform->ChangeCount();
        for (ColliderRecord* rec : b.colliders) rec->seenCount = rec->transform->ChangeCount();
    }

    // ---- Small helpers ----

    // The layer of a collision object when all of it is on one layer, else -1.
    int SingleLayerOf(const btCollisionObject* o) const {
        if (o->getUserIndex() == kTagCollider) return static_cast<const ColliderRecord*>(o->getUserPointer())->Layer();
        if (o->getUserIndex() == kTagBody) {
            const auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
            return b->singleSolid ? b->singleSolid->Layer() : -1;
        }
        return -1;
    }

    static Vec3 VelocityOf(const ColliderRecord& rec) {
        return rec.body ? FromBt(rec.body->body->getLinearVelocity()) : Vec3{};
    }

    // Ray against a box (slab test in the box's frame). Misses when the ray
    // starts inside or the hit is farther than maxDistance.
    static std::optional<RaycastHit> RayBox(Vec3 origin, Vec3 dir, float maxDistance, const btTransform& pose,
                                            const btVector3& half) {
        const btMatrix3x3& basis = pose.getBasis();
        const btVector3 o = basis.transpose() * (ToBt(origin) - pose.getOrigin());
        const btVector3 d = basis.transpose() * ToBt(dir);
        float enter = -std::numeric_limits<float>::infinity();
        float exit = std::numeric_limits<float>::infinity();
        int enterAxis = -1;
        float enterSign = 0;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(d[i]) < 1e-12f) {
                if (o[i] < -half[i] || o[i] > half[i]) return std::nullopt;
                continue;
            }
            float t0 = (-half[i] - o[i]) / d[i];
            float t1 = (half[i] - o[i]) / d[i];
            // The face the ray comes in through faces against the ray.
            float sign = d[i] > 0 ? -1.0f : 1.0f;
            if (t0 > t1) std::swap(t0, t1);
            if (t0 > enter) {
                enter = t0;
                enterAxis = i;
                enterSign = sign;
            }
            exit = std::min(exit, t1);
        }
        if (enterAxis < 0 || enter > exit || enter < 0 || enter > maxDistance) return std::nullopt;
        btVector3 localNormal(0, 0, 0);
        localNormal[enterAxis] = enterSign;
        RaycastHit hit;
        hit.distance = enter;
        hit.point = origin + dir * enter;
        hit.normal = FromBt(basis * localNormal);
        return hit;
    }

    // Declared in the order Bullet needs them built (and torn down in reverse).
    btDefaultCollisionConfiguration config_;
    EngineDispatcher dispatcher_{&config_, *this};
    btDbvtBroadphase broadphase_;
    EngineSolver solver_;
    EngineOverlapFilter overlapFilter_;
    btCompoundShape emptyShape_{false, 0};  // the shape of bodies without solid colliders
    EngineDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_, *this};

    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    // Records of colliders and bodies that went off, reused by the next ones
    // that come on (pooled cars come and go all through a run), and lists
    // kept for their room; none of them allocates once a run is under way.
    std::vector<std::unique_ptr<ColliderRecord>> spareColliders_;
    std::vector<std::unique_ptr<BodyRecord>> spareBodies_;
    std::vector<BoxCollider*> collidersBelow_;
    std::vector<ColliderRecord*> orphans_;
    std::vector<BodyBox> boxesScratch_;
    std::array<std::uint32_t, Scene::kLayerCount> collideMasks_{};
    Vec3 gravity_{0, -9.81f, 0};
    std::uint32_t serial_ = 0;
    bool aabbsStale_ = false;
    // Ray casts skip the placement scan while nothing has moved (the epoch
    // of every transform) and nothing has been registered, removed or
    // reshaped since the last scan.
    std::uint64_t syncedEpoch_ = 0;
    bool registrationsChanged_ = true;
    ContactTracker tracker_;
    btManifoldArray manifoldScratch_;
    std::vector<const btCollisionObject*> rayCandidates_;
};

void EngineDynamicsWorld::performDiscreteCollisionDetection() {
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    owner_.GatherContacts();
}

void EngineDynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    // A new step: marks of the last one's solver no longer count.
    islands_.step = (islands_.step + 1) & 0x3fffffff;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (body.isStaticOrKinematicObject()) continue;
        // Bodies are made without damping (and without Bullet's extra
        // damping); one that had some would still get it.
        if (body.getLinearDamping() != 0 || body.getAngularDamping() != 0) body.applyDamping(timeStep);
        // Where the body would go without contacts: its swept box for this
        // step's collision detection.
        body.predictIntegratedTransform(timeStep, body.getInterpolationWorldTransform());
    }
}

void EngineDynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    // Joints (none are made here) or unbatched solving: Bullet's own way.
    if (m_constraints.size() > 0 || solverInfo.m_minimumSolverBatchSize <= 1 || !m_islandManager->getSplitIslands()) {
        btDiscreteDynamicsWorld::solveConstraints(solverInfo);
        return;
    }
    islands_.solver = m_constraintSolver;
    islands_.info = &solverInfo;
    islands_.debugDrawer = getDebugDrawer();
    islands_.dispatcher = getDispatcher();
    islands_.bodies.resize(0);
    islands_.manifolds.resize(0);
    // Room for every object at once, grown while the road fills up rather
    // than on the first pile-up.
    if (islands_.bodies.capacity() < getNumCollisionObjects())
        islands_.bodies.reserve(std::max(getNumCollisionObjects(), 2 * islands_.bodies.capacity()));
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
    m_islandManager->buildAndProcessIslands(getDispatcher(), this, &islands_);
    islands_.SolveBatch();
    m_constraintSolver->allSolved(solverInfo, getDebugDrawer());
}

void EngineDynamicsWorld::ContactIslands::processIsland(btCollisionObject** islandBodies, int numBodies,
                                                        btPersistentManifold** islandManifolds, int numManifolds,
                                                        int islandId) {
    if (islandId >= 0 && numManifolds == 0 && numBodies == 1 && PassesThrough(*islandBodies[0])) {
        PassThrough(*islandBodies[0]);
        return;
    }
    for (int i = 0; i < numBodies; ++i) bodies.push_back(islandBodies[i]);
    for (int i = 0; i < numManifolds; ++i) manifolds.push_back(islandManifolds[i]);
    if (manifolds.size() > info->m_minimumSolverBatchSize) SolveBatch();
}

void EngineDynamicsWorld::ContactIslands::SolveBatch() {
    if (bodies.size() == 0 && manifolds.size() == 0) return;
    solver->solveGroup(bodies.size() ? &bodies[0] : nullptr, bodies.size(), manifolds.size() ? &manifolds[0] : nullptr,
                       manifolds.size(), nullptr, 0, *info, debugDrawer, dispatcher);
    bodies.resize(0);
    manifolds.resize(0);
}

bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

constexpr int kGyroscopicFlags = BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                                 BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;

bool EngineDynamicsWorld::ContactIslands::PassesThrough(const btCollisionObject& o) {
    // A kinematic body may stand in another island's contacts too, and
    // gyroscopic terms change the velocity: those go to the solver.
    const btRigidBody* body = btRigidBody::upcast(&o);
    return !body || (!body->isKinematicObject() && (body->getFlags() & kGyroscopicFlags) == 0);
}

void EngineDynamicsWorld::ContactIslands::PassThrough(btCollisionObject& o) const {
    btRigidBody* body = btRigidBody::upcast(&o);
    // Objects without mass (lone triggers) only lose their solver slot.
    if (body && body->getInvMass() != 0) {
        const btScalar dt = info->m_timeStep;
        const btVector3 forceImpulse = body->getTotalForce() * body->getInvMass() * dt;
        const btVector3 torqueImpulse = body->getTotalTorque() * body->getInvInertiaTensorWorld() * dt;
        const btTransform pose = body->getWorldTransform();
        // The correction the solver found: none. Adding it still turns a
        // velocity of -0 into +0, as the solver's sum does.
        const btVector3 noCorrection(0, 0, 0);
        const btVector3 before = body->getLinearVelocity();
        const btVector3 angularBefore = body->getAngularVelocity();
        btVector3 velocity = before;
        btVector3 angularVelocity = angularBefore;
        velocity += noCorrection;
        angularVelocity += noCorrection;
        velocity += forceImpulse;
        angularVelocity += torqueImpulse;
        body->setLinearVelocity(velocity);
        body->setAngularVelocity(angularVelocity);
        if (info->m_splitImpulse) body->setWorldTransform(pose);
        body->setUserIndex2(SameBits(velocity, before) && SameBits(angularVelocity, angularBefore) ? step : -1);
    }
    o.setCompanionId(-1);
}

void EngineDynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    // Bullet's pass sets each body's hit fraction to 1 (the transform pass
    // does that again) and makes contacts only for bodies with a motion
    // threshold for continuous collision detection.
    anyContinuous_ = false;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (m_nonStaticRigidBodies[i]->getCcdMotionThreshold() != 0) {
            anyContinuous_ = true;
            btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
            return;
        }
}

void EngineDynamicsWorld::integrateTransforms(btScalar timeStep) {
    if (anyContinuous_ || m_applySpeculativeContactRestitution) {
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        return;
    }
    btTransform next;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        body.setHitFraction(1);
        if (!body.isActive() || body.isStaticOrKinematicObject()) continue;
        // The prediction was made from this pose and these velocities
        // (nothing between it and here moves a body but the solver).
        if (body.getUserIndex2() == islands_.step)
            next = body.getInterpolationWorldTransform();
        else
            body.predictIntegratedTransform(timeStep, next);
        body.proceedToTransform(next);
    }
}

}  // namespace

std::unique_ptr<PhysicsWorld> CreatePhysicsWorld(Scene& /*scene*/) { return std::make_unique<BulletWorld>(); }

}  // namespace engine
