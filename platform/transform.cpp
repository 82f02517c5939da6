// Transform: local placement with a cached world placement.
#include "platform/transform.h"

#include "platform/scene_object.h"

namespace engine {

// Turns local placements into world placements lazily. A setter stores the local value and calls
// MarkChanged, which raises the object's own count and the epoch of this thread, then marks the
// cached world values of the object and its subtree stale. Nothing is recomputed until a getter
// finds its stale bit set and calls the matching Update method, which first brings the needed part
// of the parent up to date, up to the root. World setters convert into the parent's frame and
// store only local values.
thread_local std::uint64_t Transform::placementEpoch_ = 0;

// Both counters grow before MarkStale, which may return at once: a second move with no read in
// between must still be counted.
void Transform::MarkChanged() {
    ++changeCount_;
    ++placementEpoch_;
    MarkStale();
}

void Transform::MarkStale() {
    // Already stale through and through: so is every descendant.
    if (stale_ == kAllStale) return;
    stale_ = kAllStale;
    for (SceneObject* child : owner_.children_) child->transform_.MarkStale();
}

std::uint32_t Transform::ChangeCount() const {
    std::uint32_t count = changeCount_;
    for (const SceneObject* o = owner_.parent_; o; o = o->parent_) count += o->transform_.changeCount_;
    return count;
}

// Must run once the new parent is in place, because ChangeCount walks the present chain. With
// before 10, an own count of 4 and new ancestors adding up to 2, the sum is 6, so 5 is added and
// ChangeCount gives 11. Descendants include this count in their sums, so theirs grow by one as
// well.
void Transform::KeepChangeCountAcrossParents(std::uint32_t before) {
    // Unsigned arithmetic wraps, as the counts themselves do.
    changeCount_ += before + 1 - ChangeCount();
}

void Transform::UpdateRotation() const {
    if (!(stale_ & kRotationStale)) return;
    if (const SceneObject* parent = owner_.parent_) {
        const Transform& p = parent->transform_;
        p.UpdateRotation();
        worldRotation_ = (p.worldRotation_ * localRotation_).Normalized();
        // Shares the rotation's stale bit, so both must be refreshed before that bit is cleared.
        worldScale_ = p.worldScale_.Scaled(localScale_);
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    stale_ &= ~kRotationStale;
}

void Transform::UpdatePosition() const {
    if (!(stale_ & kPositionStale)) return;
    if (const SceneObject* parent = owner_.parent_) {
        const Transform& p = parent->transform_;
        // The parent's matrix holds the rotation and scale of the whole chain above; this object's
        // own rotation and scale do not affect its position.
        p.UpdateMatrix();
        worldPosition_ = p.localToWorld_.TransformPoint(localPosition_);
    } else {
        worldPosition_ = localPosition_;
    }
    stale_ &= ~kPositionStale;
}

void Transform::UpdateMatrix() const {
    if (!(stale_ & kMatrixStale)) return;
    if (const SceneObject* parent = owner_.parent_) {
        const Transform& p = parent->transform_;
        p.UpdateMatrix();
        localToWorld_ = p.localToWorld_ * Mat4::TRS(localPosition_, localRotation_, localScale_);
    } else {
        localToWorld_ = Mat4::TRS(localPosition_, localRotation_, localScale_);
    }
    stale_ &= ~kMatrixStale;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkChanged();
}

void Transform::SetLocalRotation(Quat q) {
    localRotation_ = q.Normalized();
    MarkChanged();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkChanged();
}

void Transform::SetLocalPositionAndRotation(Vec3 p, Quat q) {
    localPosition_ = p;
    localRotation_ = q.Normalized();
    MarkChanged();
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    UpdateRotation();
    UpdatePosition();
    Vec3 local = worldRotation_.Inverse() * (world - worldPosition_);
    // An axis scaled to zero cannot be inverted; it gives 0 rather than infinity or NaN, which
    // SetPosition would store as the local position.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(local.x, worldScale_.x), safeDiv(local.y, worldScale_.y), safeDiv(local.z, worldScale_.z)};
}

void Transform::SetPosition(Vec3 p) {
    if (const SceneObject* parent = owner_.parent_)
        localPosition_ = parent->transform_.InverseTransformPoint(p);
    else
        localPosition_ = p;
    MarkChanged();
}

void Transform::SetRotation(Quat q) {
    if (const SceneObject* parent = owner_.parent_)
        localRotation_ = (parent->transform_.Rotation().Inverse() * q).Normalized();
    else
        localRotation_ = q.Normalized();
    MarkChanged();
}

// One MarkChanged covers both values, so the count grows by one, not two.
void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    if (const SceneObject* parent = owner_.parent_) {
        localPosition_ = parent->transform_.InverseTransformPoint(p);
        localRotation_ = (parent->transform_.Rotation().Inverse() * q).Normalized();
    } else {
        localPosition_ = p;
        localRotation_ = q.Normalized();
    }
    MarkChanged();
}

void Transform::Translate(Vec3 delta, Space space) {
    if (space == Space::Self) {
        // Along the object's own axes, in world units.
        SetPosition(Position() + Rotation() * delta);
    } else {
        SetPosition(Position() + delta);
    }
}

void Transform::Rotate(Vec3 eulerDeg, Space space) {
    Quat r = Quat::Euler(eulerDeg);
    // Multiplying on the right turns about the object's own axes, on the left about the world's;
    // the latter needs the world rotation, which SetRotation converts back to local.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * Rotation());
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
    Quat r = Quat::AngleAxis(degrees, axis);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * Rotation());
}

}  // namespace engine
