// RandomDecor: keeps or hides its object by a percent chance.
#include "run/RandomDecor.h"

#include "platform/scene.h"
#include "platform/scene_object.h"

const engine::ClassInfo& RandomDecor::StaticClass() {
    static const auto info = engine::DescribeClass<RandomDecor, engine::Component>("RandomDecor", [](auto& c) {
        c.Field("spawnChance", &RandomDecor::spawnChance);
        c.Field("randomRotation", &RandomDecor::randomRotation);
    });
    return info;
}

void RandomDecor::Spawn() {
    // The upper bound is exclusive, so the draw is one of 101 values.
    const int draw = GetScene().GetRandom().Range(0, 101);
    // A draw equal to the chance keeps the object: 100 never hides it, and 30 keeps it on draws 0
    // to 30.
    if (spawnChance < draw) Object().SetActive(false);
}
