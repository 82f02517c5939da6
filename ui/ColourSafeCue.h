// ColourSafeCue: shows its target (a word or a shape beside a cue that
// colour alone would tell) exactly while the colour-safe setting is on,
// also when the player changes it during a run (the pause window opens
// the accessibility page).
#pragma once

#include "platform/component.h"

namespace engine {
class SceneObject;
}

class ColourSafeCue : public engine::Component {
    ENGINE_CLASS(ColourSafeCue)
public:
    engine::SceneObject* target = nullptr;  // authored

    void OnEnable() override;
    void OnFrame() override;
};
