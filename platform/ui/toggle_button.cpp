// Toggle button: state, its display, and the press that flips it.
#include "platform/ui/toggle_button.h"

#include "platform/scene.h"
#include "platform/ui/sprite.h"

namespace engine {

const ClassInfo& ToggleButton::StaticClass() {
    static const auto info = DescribeClass<ToggleButton, PressTarget>("ToggleButton", [](auto& c) {
        c.Operation("SetOn", &ToggleButton::SetOn);
        c.Field("on", std::function<FieldValue(const ToggleButton&)>([](const ToggleButton& t) { return t.on_; }));
    });
    return info;
}

// Shows the state even when it has not changed, so a call also reapplies it to sprites or objects
// assigned since.
void ToggleButton::SetOn(bool on) {
    on_ = on;
    Show();
}

bool ToggleButton::Press() {
    SetOn(!on_);
    // The result is the base class's alone; the flip above stands whatever it returns.
    return PressTarget::Press();
}

void ToggleButton::OnCreate() { Show(); }

void ToggleButton::Show() {
    Sprite* s = sprite.Get();
    // The handle wins; the object's own Sprite is the fallback, and with neither only the two
    // objects are switched.
    if (!s) s = Object().GetComponent<Sprite>();
    const std::string& name = on_ ? onSprite : offSprite;
    if (s && !name.empty()) s->SetSprite(name);
    if (SceneObject* o = onObject.Get()) o->SetActive(on_);
    if (SceneObject* o = offObject.Get()) o->SetActive(!on_);
}

}  // namespace engine
