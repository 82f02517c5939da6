// TextBadge: a backing that shows only while its text has something to
// say, such as the checkpoint count, which stays empty until the first
// checkpoint is passed.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace engine {
class SceneObject;
class TextMesh;
}  // namespace engine

class TextBadge : public engine::Component {
    ENGINE_CLASS(TextBadge)
public:
    engine::Handle<engine::TextMesh> text;  // the text watched
    // Shown while the text is not empty; usually the backing and its icon.
    engine::Handle<engine::SceneObject> badge;

    void OnLateFrame() override;
};
