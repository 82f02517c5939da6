// ControlBindings: which keys and controller buttons drive the run's four
// actions (turn left, turn right, nitro, pause). Out of the box the arrows
// and A/D turn, Space and Up fire nitro, Escape pauses; on a controller the
// d-pad (or the left stick) turns, the south button (A) fires nitro and
// Start pauses. The player may give each action another key and another
// button; a key or button taken from another action hands that action the
// one given up, so no action is ever left without one. Escape and the
// controller's Back button always pause as well (they are the phone's and
// the controller's way back), and keys the menus and the console need are
// never bound.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/input.h"

namespace engine {
class PreferenceStore;
}

enum class ControlAction : std::uint8_t { TurnLeft, TurnRight, Nitro, Pause };

class ControlBindings {
public:
    static constexpr int kActions = 4;
    static constexpr std::array<ControlAction, kActions> kAll = {ControlAction::TurnLeft, ControlAction::TurnRight,
                                                                 ControlAction::Nitro, ControlAction::Pause};

    // Whether the action's key or button went down this frame, or is held.
    bool Down(const engine::Input& input, ControlAction action) const;
    bool Held(const engine::Input& input, ControlAction action) const;
    // Whether `key` drives the action (its key, its button, or a default
    // second key such as A for turning left).
    bool Drives(engine::Key key, ControlAction action) const;

    // The action's key and button, as the hints show them.
    engine::Key KeyOf(ControlAction action) const;
    engine::Key PadOf(ControlAction action) const;
    // Whether the action still has the keys and button it came with.
    bool IsDefault(ControlAction action) const;
    bool IsDefaultKey(ControlAction action) const { return keys[Index(action)] == engine::Key::Unknown; }
    bool IsDefaultPad(ControlAction action) const { return pads[Index(action)] == engine::Key::Unknown; }
    bool AllDefault() const;

    // Whether `key` may drive an action at all (not a menu or console key).
    static bool Bindable(engine::Key key);
    // Gives the action `key`: a controller key becomes its button, any
    // other its key. Returns false (and changes nothing) for a key that
    // cannot be bound.
    bool Bind(ControlAction action, engine::Key key);
    void Reset();

    // The store keeps each choice as the key's number, 0 for the default.
    void Load(engine::PreferenceStore& prefs);
    void Save(engine::PreferenceStore& prefs) const;

    // Raw choices (Unknown = the default), for recordings.
    std::array<engine::Key, kActions> keys{};
    std::array<engine::Key, kActions> pads{};

    bool operator==(const ControlBindings&) const = default;

private:
    static std::size_t Index(ControlAction a) { return static_cast<std::size_t>(a); }
};

// The store's keys of an action's key and button ("key_turn_left", "pad_nitro", ...).
std::string_view ControlKeyPref(ControlAction action);
std::string_view ControlPadPref(ControlAction action);
