// Transform: placement of a scene object relative to its parent. Local values
// are the truth; world values are derived and cached until the object or an
// ancestor moves.
#pragma once

#include <cstdint>

#include "platform/math.h"

namespace engine {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    void SetLocalPositionAndRotation(Vec3 p, Quat q);

    Vec3 Position() const;
    Quat Rotation() const;
    // World scale, ignoring any rotation between the levels.
    Vec3 LossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetPositionAndRotation(Vec3 p, Quat q);

    // Euler angles in degrees (each 0 to 360).
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
    void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }

    void Translate(Vec3 delta, Space space = Space::Self);
    void Rotate(Vec3 eulerDeg, Space space = Space::Self);
    void Rotate(Vec3 axis, float degrees, Space space = Space::Self);

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }

    const Mat4& LocalToWorld() const;
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().TransformPoint(local); }
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }

    // Grows every time the world placement of this object may have changed
    // (its own move or an ancestor's); backends compare it to resync.
    std::uint32_t ChangeCount() const { return changeCount_; }
    // Grows whenever any transform of this thread changes, so a backend can
    // tell in one comparison that nothing has moved since it last looked.
    static std::uint64_t PlacementEpoch() { return placementEpoch_; }

    SceneObject& Owner() const { return owner_; }

private:
    friend class SceneObject;
    void MarkChanged();
    void UpdateWorld() const;

    SceneObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};

    // Cached world values, valid while worldDirty_ is false.
    mutable bool worldDirty_ = true;
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    mutable Vec3 worldScale_{1, 1, 1};
    mutable Mat4 localToWorld_{};
    std::uint32_t changeCount_ = 0;
    static thread_local std::uint64_t placementEpoch_;
};

}  // namespace engine
