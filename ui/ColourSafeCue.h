// ColourSafeCue: shows its target (a word or a shape beside a cue that
// colour alone would tell) exactly while the colour-safe setting is on.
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
};
