// KeyLabel: the names and signs of keys and buttons on screen.
#include "ui/KeyLabel.h"

#include "ui/LString.h"
#include "app/LocalizationManager.h"

using engine::Key;

namespace {
// Looks the words up again on each call and keeps no copy here, so a label always shows what the
// manager returns at that moment.
std::string Text(std::string_view id) { return LocalizationManager::Instance().GetText(id); }
}  // namespace

std::string KeyLabel(Key key) {
    switch (key) {
        case Key::Left: return "\u2190";
        case Key::Right: return "\u2192";
        case Key::Up: return "\u2191";
        case Key::Down: return "\u2193";
        case Key::Space: return Text(LString::KEY_SPACE);
        case Key::Escape: return "Esc";
        case Key::Backspace: return "\u232B";
        // The arrow after a modifier tells which of the two keys is meant, left or right; a bare
        // arrow is the arrow key itself.
        case Key::LeftShift: return "Shift \u2190";
        case Key::RightShift: return "Shift \u2192";
        case Key::LeftControl: return "Ctrl \u2190";
        case Key::RightControl: return "Ctrl \u2192";
        case Key::LeftAlt: return "Alt \u2190";
        case Key::RightAlt: return "Alt \u2192";
        case Key::PadSouth: return "(A)";  // the pad's face buttons, as their letters
        case Key::PadEast: return "(B)";
        case Key::PadWest: return "(X)";
        case Key::PadNorth: return "(Y)";
        case Key::PadStart: return "Start";
        case Key::PadBack: return "Back";
        case Key::PadLeftShoulder: return "LB";
        case Key::PadRightShoulder: return "RB";
        case Key::PadLeftStick: return "L3";
        case Key::PadRightStick: return "R3";
        // One translated word serves all four directions, with a space and the arrow added here.
        case Key::PadUp: return Text(LString::PAD_DPAD) + " \u2191";
        case Key::PadDown: return Text(LString::PAD_DPAD) + " \u2193";
        case Key::PadLeft: return Text(LString::PAD_DPAD) + " \u2190";
        case Key::PadRight: return Text(LString::PAD_DPAD) + " \u2192";
        // Keys without a case, such as Enter and Tab, get the engine's own name, which does not
        // pass through the localisation lookup.
        default: return std::string(engine::KeyName(key));
    }
}
