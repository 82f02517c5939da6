// RandomTexture: gives its renderer one texture drawn from a list, on a
// material of its own, so pooled decorations vary in look.
#pragma once

#include <memory>
#include <vector>

#include "platform/component.h"

namespace engine {
class MeshRenderer;
struct Material;
struct Texture;
}  // namespace engine

class RandomTexture : public engine::Component {
    ENGINE_CLASS(RandomTexture)
public:
    std::vector<std::shared_ptr<const engine::Texture>> texture;  // the textures to draw one from
    engine::MeshRenderer* renderer = nullptr;  // the object's own renderer when unset

    void OnCreate() override;

private:
    engine::Material* material = nullptr;  // the renderer's own material, given the drawn texture
};
