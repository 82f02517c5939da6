// SceneObject: tree edits, activation and component attachment. The
// lifecycle callbacks themselves are sent by the scene.
#include "platform/scene_object.h"

#include <algorithm>

#include "platform/scene.h"

namespace engine {

// Edits the object tree and keeps each object's activeInHierarchy_ in step with it. SetActive and
// SetParent first change the own flag or the links, then compare the state the object should have
// with the one it has, and hand only a difference to the scene's Activate or Deactivate. An object
// still being constructed skips that last step. Parent and child links are plain pointers without
// ownership, while the components belong to the object.
SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= Scene::kLayerCount) return;
    layer_ = layer;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (constructing_) return;  // the tree's activation happens when it is placed
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    // Under an inactive parent only the own flag changes, and the object stays inactive in the
    // hierarchy.
    if (active && parentActive && !activeInHierarchy_)
        scene_.Activate(*this);
    else if (!active && activeInHierarchy_)
        scene_.Deactivate(*this);
}

int SceneObject::SiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

// An index outside the list, such as the default -1, appends: with three children, 3 appends and 1
// inserts before the second. The caller sets the child's parent_.
void SceneObject::AddChild(SceneObject* child, int index) {
    if (index < 0 || index >= static_cast<int>(children_.size()))
        children_.push_back(child);
    else
        children_.insert(children_.begin() + index, child);
}

void SceneObject::RemoveChild(SceneObject* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
}

bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    // A descendant as parent would close a loop, and walks up the parents would never end.
    if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(this))) return;
    Vec3 worldPos = transform_.Position();
    Quat worldRot = transform_.Rotation();
    Vec3 worldScale = transform_.LossyScale();
    const std::uint32_t changesBefore = transform_.ChangeCount();
    if (parent_) parent_->RemoveChild(this);
    parent_ = parent;
    if (parent_) parent_->AddChild(this);
    if (keepWorld) {
        transform_.SetPositionAndRotation(worldPos, worldRot);
        Vec3 ps = parent_ ? parent_->transform_.LossyScale() : Vec3::One();
        // A world scale of 6 under a parent scale of 2 gives a local 3; a zero parent scale leaves
        // the world value as it is.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        transform_.SetLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
    } else {
        transform_.MarkChanged();
    }
    transform_.KeepChangeCountAcrossParents(changesBefore);
    if (constructing_) return;
    bool shouldBeActive = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : true);
    if (parent_ && parent_->constructing_) shouldBeActive = false;
    if (shouldBeActive && !activeInHierarchy_)
        scene_.Activate(*this);
    else if (!shouldBeActive && activeInHierarchy_)
        scene_.Deactivate(*this);
}

// Goes down one name per turn, taking the first child that matches. "a/" finds the same object as
// "a", and an empty path gives null.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const SceneObject* child : current->children_)
            if (child->name_ == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return current == this ? nullptr : const_cast<SceneObject*>(current);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    // Comes last because the scene may run the creation callback at once, which needs the owner
    // set.
    scene_.OnAttached(*this, c);
}

}  // namespace engine
