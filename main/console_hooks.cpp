// The console's press and click through the interface manager; see console_hooks.h.
#include "main/console_hooks.h"

#include "platform/scene.h"
#include "platform/ui/press_target.h"
#include "platform/ui/ui_manager.h"

namespace nitro {

bool PressObject(engine::Scene& scene, std::string_view name) {
    if (auto* ui = scene.FindComponent<engine::UIManager>()) return ui->PressObject(name);
    // A screen without an interface manager: the object's button directly.
    engine::SceneObject* o = scene.Find(name);
    auto* target = o ? o->GetComponentInChildren<engine::PressTarget>() : nullptr;
    if (!target || !target->IsActiveAndEnabled()) return false;
    target->Press();
    return true;
}

bool PressAt(engine::Scene& scene, engine::Vec2 screen) {
    auto* ui = scene.FindComponent<engine::UIManager>();
    return ui && ui->PressAt(screen);
}

engine::Console::Hooks InterfaceHooks(engine::Scene& scene) {
    engine::Console::Hooks hooks;
    hooks.pressButton = [&scene](std::string_view name) { return PressObject(scene, name); };
    hooks.pressAt = [&scene](engine::Vec2 screen) { return PressAt(scene, screen); };
    return hooks;
}

}  // namespace nitro
