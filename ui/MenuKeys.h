// MenuKeys: the keys and controller buttons that work every menu and
// window, the same everywhere and never rebound: Enter or Space (the
// controller's A) presses, Escape (B, Back) goes back, Tab and Down (d-pad
// down) move to the next button, Shift+Tab and Up (d-pad up) to the one
// before, Left and Right (d-pad, left stick) step through choices.
#pragma once

namespace engine {
class Input;
}

namespace menu_keys {

bool Confirm(const engine::Input& input);
bool Back(const engine::Input& input);
bool Next(const engine::Input& input);
bool Previous(const engine::Input& input);
bool Left(const engine::Input& input);
bool Right(const engine::Input& input);

}  // namespace menu_keys
