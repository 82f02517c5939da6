// ActivateRandomChild: hides all children, then shows one (or each with a chance).
#include "run/ActivateRandomChild.h"

#include "platform/scene.h"
#include "platform/scene_object.h"

// Exposes the settings and the chosen index to the engine by name; OnCreate draws from the scene's
// own random generator, once with activateOne, otherwise once per child.
const engine::ClassInfo& ActivateRandomChild::StaticClass() {
    static const auto info =
        engine::DescribeClass<ActivateRandomChild, engine::Component>("ActivateRandomChild", [](auto& c) {
            c.Field("activateOne", &ActivateRandomChild::activateOne);
            c.Field("spawnChance", &ActivateRandomChild::spawnChance);
            c.Field("randomChild", &ActivateRandomChild::randomChild);
        });
    return info;
}

void ActivateRandomChild::OnCreate() {
    childList = Object().Children();
    // Children that start active would otherwise stay visible beside the chosen one.
    for (engine::SceneObject* child : childList) child->SetActive(false);
    engine::Random& random = GetScene().GetRandom();
    if (activateOne) {
        // Nothing to show without children.
        if (childList.empty()) return;
        // The index must stay below the size: three children allow 0 to 2.
        randomChild = random.Range(0, static_cast<int>(childList.size()));
        childList[randomChild]->SetActive(true);
        return;
    }
    // With spawnChance 0.25, a draw of 0.2 shows the child and 0.6 hides it; randomChild is left
    // alone.
    for (engine::SceneObject* child : childList) child->SetActive(random.Range(0.0f, 1.0f) <= spawnChance);
}
