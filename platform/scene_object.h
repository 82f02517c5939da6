// Scene objects: named nodes of the scene tree with a layer, an active flag,
// ordered children, components and a transform.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/transform.h"

namespace engine {

class Scene;

class SceneObject final : public Tracked {
public:
    ~SceneObject() override;

    Scene& GetScene() const { return scene_; }
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Layer index 0 to 31; names live in the scene's layer table.
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    // Own flag set and every ancestor active (and not still being built).
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Whether Destroy was called on this object or an ancestor.
    bool IsBeingDestroyed() const { return destroyRequested_; }

    SceneObject* Parent() const { return parent_; }
    // Re-parents; with keepWorld the world placement stays, otherwise the
    // local values stay. Null parent makes it a top-level object.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    const std::vector<SceneObject*>& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    SceneObject* Child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    int SiblingIndex() const;
    // Child path "a/b/c" below this object; inactive children are found too.
    SceneObject* FindChild(std::string_view path) const;
    bool IsDescendantOf(const SceneObject* ancestor) const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        static_cast<Component*>(raw)->frameCallbacks_ = kFrameCallbacks<T>;
        Attach(std::move(component));
        return raw;
    }
    // First component of type T (subclasses included) on this object.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // First on this object or its descendants (depth first); inactive
    // descendants only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !constructing_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (SceneObject* child : children_) {
            if (!includeInactive && !child->activeSelf_) continue;
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeSelf_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (SceneObject* child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // First component of type T on this object or an ancestor.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    SceneObject(Scene& scene, std::string name);
    void Attach(std::unique_ptr<Component> component);
    void AddChild(SceneObject* child, int index = -1);
    void RemoveChild(SceneObject* child);

    Scene& scene_;
    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    // True while a template builder is still filling this object in: its
    // callbacks wait until the whole tree is built and placed.
    bool constructing_ = false;
    bool destroyRequested_ = false;
    bool dead_ = false;  // destroyed; the memory goes at the end of the frame
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
};

// Shows or hides an object that a template may leave out (nothing happens
// for a missing one).
inline void SetActive(SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace engine
