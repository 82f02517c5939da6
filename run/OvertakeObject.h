// OvertakeObject: one traffic car inside the player's overtaking trigger,
// remembered from the moment it entered.
#pragma once

#include "platform/math.h"

struct OvertakeObject {
    int ID = 0;               // instance id of the traffic car's object
    engine::Vec3 position{};  // the car's world position when it entered
};
