// RandomTexture: one texture of the list on the renderer's own material.
#include "run/RandomTexture.h"

#include "platform/render.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

const engine::ClassInfo& RandomTexture::StaticClass() {
    static const auto info = engine::DescribeClass<RandomTexture, engine::Component>("RandomTexture");
    return info;
}

void RandomTexture::OnCreate() {
    if (!renderer) renderer = Object().GetComponent<engine::MeshRenderer>();
    // Without a renderer or textures the authored look stays.
    if (!renderer || texture.empty()) return;
    material = &renderer->GetMaterial();
    material->mainTexture = texture[GetScene().GetRandom().Range(0, static_cast<int>(texture.size()))];
    material->MarkChanged();
}
