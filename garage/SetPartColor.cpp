// SetPartColor: a colour swatch of the paint panel.
#include "garage/SetPartColor.h"

#include "app/X.h"
#include "garage/Garage.h"
#include "platform/scene.h"
#include "platform/ui/sprite.h"

// Passes a press on to the garage with the swatch's index and shows the state it is given through
// two marker children. OnCreate finds the markers and hides the selection mark; OnFirstFrame
// remembers the sprite's colour and looks for a garage if none was assigned. Select and Lock then
// switch the markers.
const engine::ClassInfo& SetPartColor::StaticClass() {
    static const auto info = engine::DescribeClass<SetPartColor, engine::Component>("SetPartColor", [](auto& c) {
        c.Operation("setColor", &SetPartColor::setColor);
        c.Field("id", &SetPartColor::id);
    });
    return info;
}

void SetPartColor::OnCreate() {
    colorLocked = Object().FindChild(kLockedChild);
    colorSelected = Object().FindChild(kSelectedChild);
    if (colorSelected) colorSelected->SetActive(false);
}

void SetPartColor::OnFirstFrame() {
    if (sprite) spriteColor = sprite->GetColor();
    if (!garage)
        if (engine::SceneObject* root = GetScene().Find("Garage(Clone)")) garage = root->GetComponent<Garage>();
}

// Reads the sprite's present colour; the remembered one serves only when there is no sprite.
engine::Color SetPartColor::Color() const { return sprite ? sprite->GetColor() : spriteColor; }

void SetPartColor::setColor() {
    if (garage) garage->setColor(id);
}

void SetPartColor::Select(bool select) {
    if (colorLocked) colorLocked->SetActive(false);
    if (colorSelected) colorSelected->SetActive(select);
}

void SetPartColor::Lock() {
    if (colorLocked) colorLocked->SetActive(true);
    if (colorSelected) colorSelected->SetActive(false);
}
