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

    Vec3 Position() const {
        if (stale_ & kPositionStale) UpdatePosition();
        return worldPosition_;
    }
    Quat Rotation() const {
        if (stale_ & kRotationStale) UpdateRotation();
        return worldRotation_;
    }
    // World scale, ignoring any rotation between the levels.
    Vec3 LossyScale() const {
        if (stale_ & kRotationStale) UpdateRotation();
        return worldScale_;
    }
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

    const Mat4& LocalToWorld() const {
        if (stale_ & kMatrixStale) UpdateMatrix();
        return localToWorld_;
    }
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().TransformPoint(local); }
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }

    // Grows every time the world placement of this object may have changed
    // (its own move or an ancestor's); backends compare it to resync. It is
    // the sum of the own changes along the parent chain, so a move of a
    // parent costs nothing for its children until someone asks.
    std::uint32_t ChangeCount() const;
    // Grows whenever any transform of this thread changes, so a backend can
    // tell in one comparison that nothing has moved since it last looked.
    static std::uint64_t PlacementEpoch() { return placementEpoch_; }

    SceneObject& Owner() const { return owner_; }

private:
    friend class SceneObject;
    // A change of this object's own placement: its count grows, and its
    // and its descendants' cached world values go stale.
    void MarkChanged();
    void MarkStale();
    // Each brings its part of the cached world values up to date, with the
    // parts of the ancestors it needs: rotation and scale from the parents'
    // rotations and scales, the position from the parent's matrix, the
    // matrix from the parent's matrix. A part nobody reads (the matrix of a
    // car whose children nobody draws) is never worked out.
    void UpdateRotation() const;
    void UpdatePosition() const;
    void UpdateMatrix() const;
    // Called when the object moves to another parent: the change count
    // keeps growing from where it was, whatever the new chain adds up to.
    void KeepChangeCountAcrossParents(std::uint32_t before);

    SceneObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};

    // Which cached world values are stale (WorldPart bits). An object with
    // every part stale has every descendant stale too (a part is only
    // brought up to date with the ancestors' parts it needs, see above), so
    // marking it again need not visit its children.
    enum WorldPart : std::uint8_t { kRotationStale = 1, kPositionStale = 2, kMatrixStale = 4, kAllStale = 7 };
    mutable std::uint8_t stale_ = kAllStale;
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    mutable Vec3 worldScale_{1, 1, 1};
    mutable Mat4 localToWorld_{};
    // This object's own changes (plus the offset that keeps ChangeCount
    // growing across a change of parent).
    std::uint32_t changeCount_ = 0;
    static thread_local std::uint64_t placementEpoch_;
};

}  // namespace engine
