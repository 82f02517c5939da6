// RandomDecor: a decoration that stays on its segment with a chance; its
// DecorHandler parent asks it once when the segment is first built.
#pragma once

#include "platform/component.h"

class RandomDecor : public engine::Component {
    ENGINE_CLASS(RandomDecor)
public:
    int spawnChance = 100;    // percent, 0 to 100
    int randomRotation = 0;   // kept for the content; nothing turns the decoration

    // Draws 0 to 100 and hides the object when spawnChance is below the draw.
    void Spawn();
};
