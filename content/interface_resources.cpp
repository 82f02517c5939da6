// The interface's pictures and fonts, made once per process; see
// interface_resources.h.
#include "content/interface_resources.h"

#include "app/X.h"
#include "content/interface_sprites.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/ui.h"

namespace {

std::shared_ptr<const engine::SpriteAtlas> BuildAtlas(void (*addSprites)(engine::SpriteAtlasBuilder&),
                                                      const char* name) {
    engine::SpriteAtlasBuilder builder;
    engine::AddDefaultSprites(builder);
    addSprites(builder);
    return builder.Build(name);
}

}  // namespace

std::shared_ptr<const engine::SpriteAtlas> InterfaceAtlas() {
    static const std::shared_ptr<const engine::SpriteAtlas> atlas = BuildAtlas(&AddInterfaceSprites, "ui");
    return atlas;
}

std::shared_ptr<const engine::SpriteAtlas> LoadingAtlas() {
    static const std::shared_ptr<const engine::SpriteAtlas> atlas = BuildAtlas(&AddLoadingSprites, "loading_ui");
    return atlas;
}

void PrepareStartResources() {
    LoadingAtlas();
    // A font that cannot be loaded is not kept, so the scene's own first
    // call tries again and reports it in the scene's log.
    engine::Log quiet;
    quiet.SetEcho(false);
    engine::Font::SharedDefault(quiet);
    engine::Font::SharedDefault(quiet, true);
}

void EnsureInterfaceResources(engine::SceneObject& root) {
    engine::Scene& scene = root.GetScene();
    if (engine::UIResources::Find(scene)) return;
    X* manager = X::Instance(scene);
    engine::SceneObject& owner = manager ? manager->Object() : root;
    auto* resources = owner.AddComponent<engine::UIResources>();
    resources->atlas = InterfaceAtlas();
    resources->font = engine::Font::SharedDefault(scene.GetLog());
    resources->boldFont = engine::Font::SharedDefault(scene.GetLog(), true);
}
