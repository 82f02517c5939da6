// GarageFocus: the garage played with a keyboard or a controller, as
// presses of the buttons on screen. Left and Right step through the cars
// while nothing is open; Tab and Shift+Tab (Down and Up, the d-pad) move a
// visible ring between the buttons of what is in front (the open dialog,
// the league or mode panel, the open side panel with the menu, or the
// showroom's own buttons); Enter or Space (a controller's A) presses the
// ringed button. The ring shows only after a key has been used and hides
// again when the mouse or a finger is used.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace engine {
class PressTarget;
class SceneObject;
class Sprite;
}  // namespace engine

class Garage;

class GarageFocus : public engine::Component {
    ENGINE_CLASS(GarageFocus)
public:
    engine::Sprite* ring = nullptr;  // scene
    // For the console and the tests: what is in front ("dialog", "leagues",
    // "modes" or "showroom") and the name of the ringed button's object.
    std::string layer = "showroom";
    std::string focusedName;  // name of the ringed button's object

    // The buttons the ring moves between now, in order.
    std::vector<engine::PressTarget*> Targets() const;
    engine::PressTarget* Focused() const { return focused_.Get(); }
    // Moves the ring by `step` buttons (wrapping round).
    void Move(int step);
    // Presses the ringed button.
    void PressFocused();

    void OnCreate() override;
    void OnLateFrame() override;

private:
    void Collect(engine::SceneObject& object, std::vector<engine::PressTarget*>& out) const;
    void PlaceRing();
    Garage* garage_ = nullptr;  // the garage whose buttons it rings
    engine::Handle<engine::PressTarget> focused_;  // the ringed button
    bool visible_ = false;  // the ring shows: a key moved it, a click or touch hid it
};
