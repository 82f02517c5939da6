// The automation console's press and click, as the game's interface does
// them: shared by the headless script runner and the window's console
// overlay, so both press buttons the same way.
#pragma once

#include <string_view>

#include "platform/console.h"
#include "platform/math.h"

namespace engine {
class Scene;
}

namespace nitro {

// Presses the button on the active object of that name through the
// interface manager, as a tap would; a screen without one presses the
// object's button directly. False when there is no such button.
bool PressObject(engine::Scene& scene, std::string_view name);
// Presses whatever is topmost at a screen position (pixels, origin
// lower-left); false when nothing is there or the screen has no interface.
bool PressAt(engine::Scene& scene, engine::Vec2 screen);

// Console hooks with press and click filled in for this scene; the caller
// adds how frames are run.
engine::Console::Hooks InterfaceHooks(engine::Scene& scene);

}  // namespace nitro
