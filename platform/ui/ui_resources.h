// The interface's shared resources: the sprite atlas and the fonts. Content
// puts one on a long-lived object (the start scene's "Common") at start-up;
// sprites and text meshes without their own atlas or font find it through
// their scene.
#pragma once

#include <memory>

#include "platform/component.h"

namespace engine {

class Font;
class SpriteAtlas;

class UIResources : public Component {
    ENGINE_CLASS(UIResources)
public:
    std::shared_ptr<const SpriteAtlas> atlas;
    std::shared_ptr<Font> font;
    std::shared_ptr<Font> boldFont;  // null: the regular font

    // The first one in the scene, or null.
    static UIResources* Find(Scene& scene);
};

}  // namespace engine
