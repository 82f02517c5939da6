// Input: per-frame key, mouse and touch state, and key names for scripts.
#include "platform/input.h"

#include <algorithm>
#include <string>

namespace engine {

namespace {
// Turns key, mouse and touch events into the state the game reads during a frame. Held flags last
// until the opposite event, while pressed and released flags mark changes and are wiped by
// BeginFrame, which therefore has to run before a frame's events are fed. Recording copies that
// state out and a replay overwrites it. The names here are looked up by the number of a Key, so
// they must stand in the order of the enum.
constexpr std::string_view kKeyNames[] = {
    "Unknown", "Left", "Right", "Up", "Down", "Space", "Enter", "Escape", "Backspace", "Tab", "Backquote",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "F1", "F2", "F3", "F4", "F5",
    "F6", "F7", "F8", "F9", "F10", "F11", "F12", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt", "RightAlt", "PadSouth", "PadEast", "PadWest", "PadNorth", "PadBack", "PadStart",
    "PadLeftShoulder", "PadRightShoulder", "PadLeftStick", "PadRightStick", "PadUp", "PadDown", "PadLeft",
    "PadRight"};
// Only the count is checked: two swapped names would still compile.
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::Count));

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The lengths are compared first because this form of std::equal reads as many characters of b
    // as a has. The casts are needed because std::tolower is undefined for most negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

std::string_view KeyName(Key key) {
    auto i = static_cast<std::size_t>(key);
    return i < std::size(kKeyNames) ? kKeyNames[i] : kKeyNames[0];
}

Key KeyFromName(std::string_view name) {
    for (std::size_t i = 1; i < std::size(kKeyNames); ++i)
        if (EqualsIgnoreCase(kKeyNames[i], name)) return static_cast<Key>(i);
    if (EqualsIgnoreCase(name, "Return")) return Key::Enter;
    if (EqualsIgnoreCase(name, "Esc") || EqualsIgnoreCase(name, "Back")) return Key::Escape;
    return Key::Unknown;
}

void Input::Rumble(float strength, float seconds) {
    if (!(strength > 0) || !(seconds > 0)) return;  // NaN and nothing ask for nothing
    strength = std::min(strength, 1.0f);
    seconds = std::min(seconds, 2.0f);
    // Strength alone decides, and the winner brings its own duration: after 0.5 for 2 s, a request
    // of 0.8 for 0.1 s replaces it, while another 0.5 is dropped.
    if (strength > rumble_.strength) rumble_ = {strength, seconds};
}

bool Input::TakeRumble(RumbleRequest& out) {
    if (rumble_.strength <= 0) return false;
    out = rumble_;
    rumble_ = {};
    return true;
}

bool Input::FrameState::operator==(const FrameState& o) const {
    auto sameTouch = [](const Touch& a, const Touch& b) {
        return a.fingerId == b.fingerId && a.position == b.position && a.deltaPosition == b.deltaPosition &&
               a.phase == b.phase;
    };
    return held == o.held && pressed == o.pressed && released == o.released && mouse == o.mouse &&
           mouseHeld == o.mouseHeld && mousePressed == o.mousePressed && mouseReleased == o.mouseReleased &&
           std::equal(touches.begin(), touches.end(), o.touches.begin(), o.touches.end(), sameTouch) &&
           acceleration == o.acceleration && hasAccelerometer == o.hasAccelerometer;
}

Input::FrameState Input::GetFrameState() const {
    FrameState s;
    CopyFrameState(s);
    return s;
}

void Input::CopyFrameState(FrameState& s) const {
    s.held = held_;
    s.pressed = pressed_;
    s.released = released_;
    s.mouse = mouse_;
    s.mouseHeld = mouseHeld_;
    s.mousePressed = mousePressed_;
    s.mouseReleased = mouseReleased_;
    s.touches = touches_;
    s.acceleration = acceleration_;
    s.hasAccelerometer = hasAccelerometer_;
}

void Input::SetFrameState(const FrameState& s) {
    held_ = s.held;
    pressed_ = s.pressed;
    released_ = s.released;
    anyPressed_ = false;
    // FrameState does not carry this flag, so it is worked out again from the pressed keys.
    for (std::size_t i = 0; i < kKeys; ++i) anyPressed_ = anyPressed_ || pressed_[i];
    mouse_ = s.mouse;
    mouseHeld_ = s.mouseHeld;
    mousePressed_ = s.mousePressed;
    mouseReleased_ = s.mouseReleased;
    touches_ = s.touches;
    acceleration_ = s.acceleration;
    hasAccelerometer_ = s.hasAccelerometer;
}

void Input::BeginFrame() {
    scroll_ = {};
    pressed_.fill(false);
    // A captured key let go last frame loses its release mark here and its capture further down in
    // the same call, so GetKeyUp never reports it.
    released_.fill(false);
    anyPressed_ = false;
    mousePressed_.fill(false);
    mouseReleased_.fill(false);
    // Touches that ended last frame are gone; the others stand still until moved.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // A captured key is given back once its release has been seen.
    for (std::size_t i = 0; i < kKeys; ++i)
        if (!held_[i]) captured_[i] = false;
    typedText_.clear();
    // Polled last, so that the clearing above does not wipe its presses. The flag makes KeyEvent
    // leave those keys to the game during a capture.
    if (programSource_) {
        pollingProgramSource_ = true;
        programSource_->Poll(*this);
        pollingProgramSource_ = false;
    }
}

void Input::KeyEvent(Key k, bool down) {
    if (k == Key::Unknown || k == Key::Count) return;
    auto i = Index(k);
    // Only a change counts: a repeated down of a held key makes no second press. A key pressed and
    // let go within one frame ends up not held but with both marks set, so a short tap is still
    // seen.
    if (down && !held_[i]) {
        pressed_[i] = true;
        captured_[i] = keysCaptured_ && !pollingProgramSource_;
        if (!captured_[i]) anyPressed_ = true;
        lastDevice_ = InputDevice::Keyboard;
    }
    if (!down && held_[i]) released_[i] = true;
    held_[i] = down;
}

void Input::MouseButtonEvent(MouseButton b, bool down) {
    auto i = Index(b);
    if (down && !mouseHeld_[i]) {
        mousePressed_[i] = true;
        lastDevice_ = InputDevice::Mouse;
    }
    if (!down && mouseHeld_[i]) mouseReleased_[i] = true;
    mouseHeld_[i] = down;
}

Touch* Input::FindTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::TouchBegin(int fingerId, Vec2 position) {
    lastDevice_ = InputDevice::Touch;
    if (Touch* t = FindTouch(fingerId)) {
        t->position = position;
        t->phase = TouchPhase::Began;
        return;
    }
    touches_.push_back({fingerId, position, {}, TouchPhase::Began});
}

void Input::TouchMove(int fingerId, Vec2 position) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    // Several moves in one frame add up: x from 10 to 13 and then to 18 gives 3 + 5 = 8.
    t->deltaPosition = t->deltaPosition + (position - t->position);
    t->position = position;
    // A touch that began this frame keeps that phase even if it moves, or the game would miss its
    // start.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::TouchEnd(int fingerId, Vec2 position, bool canceled) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    t->deltaPosition = t->deltaPosition + (position - t->position);
    t->position = position;
    // The entry stays in the list so that the game can see the end; the next BeginFrame removes
    // it.
    t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

void Input::ReleaseAll() {
    rightStickX_ = 0;
    // Going through KeyEvent sets the released marks as well, so the game sees the keys go up.
    for (std::size_t i = 0; i < kKeys; ++i)
        if (held_[i]) KeyEvent(static_cast<Key>(i), false);
    for (std::size_t i = 0; i < kButtons; ++i)
        if (mouseHeld_[i]) MouseButtonEvent(static_cast<MouseButton>(i), false);
    for (Touch& t : touches_) t.phase = TouchPhase::Canceled;
}

}  // namespace engine
