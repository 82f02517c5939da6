// ControlBindings: the run's actions read through the player's keys and buttons.
#include "app/ControlBindings.h"

#include "platform/prefs.h"

using engine::Key;

namespace {

constexpr std::array<Key, ControlBindings::kActions> kDefaultKeys = {Key::Left, Key::Right, Key::Space, Key::Escape};
// A second key each action has while its key is the default one.
constexpr std::array<Key, ControlBindings::kActions> kDefaultSecondKeys = {Key::A, Key::D, Key::Up, Key::Unknown};
constexpr std::array<Key, ControlBindings::kActions> kDefaultPads = {Key::PadLeft, Key::PadRight, Key::PadSouth,
                                                                     Key::PadStart};

constexpr std::array<std::string_view, ControlBindings::kActions> kKeyPrefs = {"key_turn_left", "key_turn_right",
                                                                               "key_nitro", "key_pause"};
constexpr std::array<std::string_view, ControlBindings::kActions> kPadPrefs = {"pad_turn_left", "pad_turn_right",
                                                                               "pad_nitro", "pad_pause"};

}  // namespace

std::string_view ControlKeyPref(ControlAction action) { return kKeyPrefs[static_cast<std::size_t>(action)]; }
std::string_view ControlPadPref(ControlAction action) { return kPadPrefs[static_cast<std::size_t>(action)]; }

Key ControlBindings::KeyOf(ControlAction a) const {
    return keys[Index(a)] == Key::Unknown ? kDefaultKeys[Index(a)] : keys[Index(a)];
}

Key ControlBindings::PadOf(ControlAction a) const {
    return pads[Index(a)] == Key::Unknown ? kDefaultPads[Index(a)] : pads[Index(a)];
}

bool ControlBindings::IsDefault(ControlAction a) const {
    return KeyOf(a) == kDefaultKeys[Index(a)] && PadOf(a) == kDefaultPads[Index(a)];
}

bool ControlBindings::AllDefault() const {
    for (ControlAction a : kAll)
        if (!IsDefault(a)) return false;
    return true;
}

bool ControlBindings::Drives(Key key, ControlAction a) const {
    if (key == Key::Unknown) return false;
    if (key == KeyOf(a) || key == PadOf(a)) return true;
    if (keys[Index(a)] == Key::Unknown && key == kDefaultSecondKeys[Index(a)]) return true;
    return a == ControlAction::Pause && (key == Key::Escape || key == Key::PadBack);
}

bool ControlBindings::Down(const engine::Input& input, ControlAction a) const {
    for (Key k : {KeyOf(a), PadOf(a), keys[Index(a)] == Key::Unknown ? kDefaultSecondKeys[Index(a)] : Key::Unknown})
        if (k != Key::Unknown && input.GetKeyDown(k)) return true;
    return a == ControlAction::Pause && (input.GetKeyDown(Key::Escape) || input.GetKeyDown(Key::PadBack));
}

bool ControlBindings::Held(const engine::Input& input, ControlAction a) const {
    for (Key k : {KeyOf(a), PadOf(a), keys[Index(a)] == Key::Unknown ? kDefaultSecondKeys[Index(a)] : Key::Unknown})
        if (k != Key::Unknown && input.GetKey(k)) return true;
    return a == ControlAction::Pause && (input.GetKey(Key::Escape) || input.GetKey(Key::PadBack));
}

bool ControlBindings::Bindable(Key key) {
    switch (key) {
        case Key::Unknown:
        case Key::Count:
        case Key::Enter:      // presses the ringed button
        case Key::Tab:        // moves the ring
        case Key::Backquote:  // the console
        case Key::PadBack:    // always back
            return false;
        default: break;
    }
    if (key >= Key::F1 && key <= Key::F12) return false;  // screenshots and the window's own keys
    return true;
}

bool ControlBindings::Bind(ControlAction a, Key key) {
    if (!Bindable(key)) return false;
    // Escape always pauses; given to pause it is simply the default again.
    if (key == Key::Escape && a != ControlAction::Pause) return false;
    const bool pad = engine::IsPadKey(key);
    auto& slots = pad ? pads : keys;
    const Key given = pad ? PadOf(a) : KeyOf(a);
    for (ControlAction other : kAll) {
        if (other == a) continue;
        const std::size_t o = Index(other);
        if ((pad ? PadOf(other) : KeyOf(other)) == key) {
            slots[o] = given;
        } else if (!pad && keys[o] == Key::Unknown && kDefaultSecondKeys[o] == key) {
            keys[o] = KeyOf(other);  // keeps its key, gives up its second one
        }
    }
    slots[Index(a)] = key;
    // A choice equal to the default is stored as the default, so the
    // second key comes back with it, unless another action has that now.
    for (ControlAction b : kAll) {
        const std::size_t i = Index(b);
        if (pads[i] == kDefaultPads[i]) pads[i] = Key::Unknown;
        if (keys[i] != kDefaultKeys[i]) continue;
        bool secondTaken = false;
        for (ControlAction other : kAll)
            secondTaken = secondTaken || (other != b && kDefaultSecondKeys[i] != Key::Unknown &&
                                          KeyOf(other) == kDefaultSecondKeys[i]);
        if (!secondTaken) keys[i] = Key::Unknown;
    }
    return true;
}

void ControlBindings::Reset() {
    keys.fill(Key::Unknown);
    pads.fill(Key::Unknown);
}

void ControlBindings::Load(engine::PreferenceStore& prefs) {
    Reset();
    auto read = [&](std::string_view pref, bool pad) {
        const int value = prefs.GetInt(pref, 0);
        if (value <= 0 || value >= static_cast<int>(Key::Count)) return Key::Unknown;
        const auto key = static_cast<Key>(value);
        // A key of the wrong kind, or one that may not be bound, reads as the default.
        return engine::IsPadKey(key) == pad && Bindable(key) ? key : Key::Unknown;
    };
    for (ControlAction a : kAll) {
        keys[Index(a)] = read(ControlKeyPref(a), false);
        pads[Index(a)] = read(ControlPadPref(a), true);
    }
    // A key or button that would drive two actions (an edited store) sends
    // every choice back to the defaults.
    for (ControlAction a : kAll)
        for (ControlAction b : kAll)
            if (a != b && (Drives(KeyOf(a), b) || Drives(PadOf(a), b))) {
                Reset();
                return;
            }
}

void ControlBindings::Save(engine::PreferenceStore& prefs) const {
    for (ControlAction a : kAll) {
        prefs.SetInt(ControlKeyPref(a), static_cast<int>(keys[Index(a)]));
        prefs.SetInt(ControlPadPref(a), static_cast<int>(pads[Index(a)]));
    }
}
