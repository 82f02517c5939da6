// SetPartColor: one colour swatch of a palette of the paint panel. Its
// sprite's colour is the paint it offers; a press asks the garage to paint
// the selected part with it (committed when owned, else previewed with a
// buy dialog). It shows a lock mark when the colour is not owned for the
// shown car and a selection mark on the colour the part wears.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace engine {
class SceneObject;
class Sprite;
}  // namespace engine

class Garage;

class SetPartColor : public engine::Component {
    ENGINE_CLASS(SetPartColor)
public:
    static constexpr const char* kLockedChild = "color_locked";
    static constexpr const char* kSelectedChild = "color_selector";

    engine::Sprite* sprite = nullptr;  // scene: its colour is the paint
    int id = 0;                        // swatch index, given by the garage
    Garage* garage = nullptr;  // the garage that acts on the swatch
    engine::Color spriteColor;         // the sprite's colour at the first frame
    engine::SceneObject* colorLocked = nullptr;  // the lock mark child, shown while the colour is not owned
    engine::SceneObject* colorSelected = nullptr;  // the selection mark child

    // The button: the garage acts on this swatch.
    void setColor();
    // Owned: no lock mark; the selection mark only when `select`.
    void Select(bool select);
    // Not owned: the lock mark, no selection mark.
    void Lock();
    // The paint this swatch offers.
    engine::Color Color() const;

    void OnCreate() override;
    void OnFirstFrame() override;
};
