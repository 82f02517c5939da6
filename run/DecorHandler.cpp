// DecorHandler: one spawn decision for each RandomDecor among its children.
#include "run/DecorHandler.h"

#include "platform/scene_object.h"
#include "run/RandomDecor.h"

const engine::ClassInfo& DecorHandler::StaticClass() {
    static const auto info = engine::DescribeClass<DecorHandler, engine::Component>("DecorHandler");
    return info;
}

void DecorHandler::OnCreate() {
    // Keeps a repeated call from drawing the chances again.
    if (init) return;
    init = true;
    decorList.clear();
    // Only direct children are looked at; deeper decorations are not found.
    for (engine::SceneObject* child : Object().Children())
        if (auto* decor = child->GetComponent<RandomDecor>()) decorList.push_back(decor);
    for (RandomDecor* decor : decorList) {
        // Shown before Spawn, so that Spawn's decision is the last word on whether it stays.
        decor->Object().SetActive(true);
        decor->Spawn();
    }
}
