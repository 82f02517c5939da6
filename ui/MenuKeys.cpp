// MenuKeys: the fixed menu keys and buttons.
#include "ui/MenuKeys.h"

#include "platform/input.h"

namespace menu_keys {

using engine::Key;

namespace {
// Asks whether Shift is held, not whether it went down in this frame, because it is usually
// pressed before Tab.
bool Shift(const engine::Input& in) { return in.GetKey(Key::LeftShift) || in.GetKey(Key::RightShift); }
}  // namespace

bool Confirm(const engine::Input& in) {
    return in.GetKeyDown(Key::Enter) || in.GetKeyDown(Key::Space) || in.GetKeyDown(Key::PadSouth);
}

bool Back(const engine::Input& in) {
    return in.GetKeyDown(Key::Escape) || in.GetKeyDown(Key::PadEast) || in.GetKeyDown(Key::PadBack);
}

bool Next(const engine::Input& in) {
    // Leaving out Shift keeps one press of Tab from counting as both Next and Previous. The Down
    // key ignores Shift.
    return (in.GetKeyDown(Key::Tab) && !Shift(in)) || in.GetKeyDown(Key::Down) || in.GetKeyDown(Key::PadDown);
}

bool Previous(const engine::Input& in) {
    // Shift matters only to Tab here; Up works with or without it.
    return (in.GetKeyDown(Key::Tab) && Shift(in)) || in.GetKeyDown(Key::Up) || in.GetKeyDown(Key::PadUp);
}

bool Left(const engine::Input& in) { return in.GetKeyDown(Key::Left) || in.GetKeyDown(Key::PadLeft); }

bool Right(const engine::Input& in) { return in.GetKeyDown(Key::Right) || in.GetKeyDown(Key::PadRight); }

}  // namespace menu_keys
