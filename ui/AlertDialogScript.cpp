// AlertDialogScript: opening at full opacity, closing, the fade-out, and the
// restore step the garage runs whenever a dialog goes away.
#include "ui/AlertDialogScript.h"

#include <initializer_list>
#include <span>
#include <string>

#include "app/X.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "ui/AlphaControl.h"

const engine::ClassInfo& AlertDialogScript::StaticClass() {
    static const auto info =
        engine::DescribeClass<AlertDialogScript, engine::Component>("AlertDialogScript", [](auto& c) {
            c.Operation("CloseWindow", &AlertDialogScript::CloseWindow);
            // The fade-out by name runs on the dialog itself.
            c.Operation("Hide", [](AlertDialogScript& self, std::span<const std::string> args) {
                if (args.size() != 1) return false;
                auto time = engine::detail::ParseArg<float>(args[0]);
                if (!time) return false;
                self.StartRoutine(self.Hide(*time));
                return true;
            });
        });
    return info;
}

void AlertDialogScript::OnCreate() {
    alphaControl = Object().AddComponent<AlphaControl>();
    alphaControl->initLists();
    anim = Object().GetComponent<engine::Animation>();
}

void AlertDialogScript::OnEnable() {
    if (alphaControl) alphaControl->setAlpha(1);
    if (anim) anim->Play();
}

void AlertDialogScript::OnDisable() {
    // No garage (the run, or the application shutting down) or a garage on
    // its way out: nothing to restore.
    X* manager = X::Instance(GetScene());
    engine::Component* garage = manager ? manager->garageScript.Get() : nullptr;
    if (!garage || garage->Object().IsBeingDestroyed()) return;
    for (const char* name : {kRestoreColorsOperation, kRestoreRimsOperation})
        if (const auto* operation = garage->Class().FindOperation(name)) (*operation)(*garage, {});
}

void AlertDialogScript::CloseWindow() { Object().SetActive(false); }

engine::Routine AlertDialogScript::Hide(float time) {
    StartRoutine(alphaControl->Fade(1, 0, time));
    co_await engine::WaitSeconds{time};
    Object().SetActive(false);
}
