// Templates: builder functions that create a fresh object tree with its
// components and authored field values. Nothing clones live objects.
#pragma once

#include <functional>
#include <string>

namespace engine {

class SceneObject;

struct Template {
    // The root's name; an instance is called name + "(Clone)".
    std::string name;
    // Fills in the root (already created, named and not yet placed): adds
    // components, sets their authored fields, creates children. No callback
    // of the tree runs before the builder returns.
    std::function<void(SceneObject& root)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
