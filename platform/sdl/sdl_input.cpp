// SdlInput: SDL events to engine input, controllers and the accelerometer.
#include "platform/sdl/sdl_input.h"

#include <cmath>

#include <SDL.h>

#include <algorithm>
#include <string>

namespace engine {

// Turns SDL events into engine input in two stages. HandleEvent translates an event as it arrives
// and appends it to a queue; Poll later replays that queue into the engine's Input in arrival
// order, then passes on rumble requests and typed text. Keys from the keyboard, controller buttons
// and the left stick meet in Hold and Release, which count holders per key so that overlapping
// devices give one press and one release. Per-device flags in front of those counts drop repeated
// or unmatched events, so flags and counts must change together. SetWindowSize has to run before
// pointer positions mean anything, because the sizes start at 1.
Key KeyFromSdlKeycode(std::int32_t keycode) {
    if (keycode >= SDLK_a && keycode <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (keycode - SDLK_a));
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (keycode - SDLK_0));
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (keycode - SDLK_F1));
    switch (keycode) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKQUOTE: return Key::Backquote;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return Key::Unknown;
    }
}

namespace {

// A button without an engine position gives nullopt, and HandleEvent then drops the event before
// it touches any pad state.
std::optional<PadButton> PadButtonFromSdl(std::uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::South;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::East;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::West;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::North;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        default: return std::nullopt;  // paddles, touchpad, misc
    }
}

// Extra mouse buttons give nullopt, so HandleEvent queues neither a move nor a press for them.
std::optional<MouseButton> MouseButtonFromSdl(std::uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return MouseButton::Left;
        case SDL_BUTTON_RIGHT: return MouseButton::Right;
        case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
        default: return std::nullopt;
    }
}

// SDL finger ids are 64-bit and only unique per touch device; the engine's are ints.
int FingerId(SDL_TouchID device, SDL_FingerID finger) {
    // Mixing in the device keeps finger 3 of one touch device apart from finger 3 of another. The
    // result depends on the two ids alone, so begin, move and end of one touch agree. Device 0
    // adds nothing: finger 3 stays 3.
    const auto mixed = static_cast<std::uint64_t>(finger) ^ (static_cast<std::uint64_t>(device) * 0x9E3779B97F4A7C15ull);
    // Keeping the low 31 bits makes the id fit an int and never negative.
    return static_cast<int>(mixed & 0x7FFFFFFF);
}

}  // namespace

// A failed start is not fatal: keyboard, mouse and touch need nothing opened here, and the pad
// list and accelerometer simply stay empty.
SdlInput::SdlInput(Log& log) : log_(log) {
    // The accelerometer comes through the sensor interface, not as a fake joystick.
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
        log_.Warning(std::string("input: no controller or sensor support (") + SDL_GetError() + ")");
        return;
    }
    // Set only after success, so the destructor pairs one quit with one init; SDL counts these per
    // subsystem.
    subsystemsStarted_ = true;
    // Controllers already plugged in also arrive as "added" events; opening
    // them here as well is harmless (the event finds them open).
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) OpenController(i);
    OpenAccelerometer();
}

// Devices are closed before their subsystems are quit, because the close calls need SDL's
// controller and sensor support still running. A pad known only from its events has no handle and
// is skipped.
SdlInput::~SdlInput() {
    for (PadState& pad : pads_)
        if (pad.handle) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.handle));
    if (accelerometer_) SDL_SensorClose(static_cast<SDL_Sensor*>(accelerometer_));
    if (subsystemsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

// Replays the queue in order, so a press and release that arrived within one frame both reach
// Input, press first. Clearing afterwards makes each event count once.
void SdlInput::Poll(Input& input) {
    for (const Event& e : queue_) {
        switch (e.kind) {
            case Event::Kind::Key: input.KeyEvent(e.key, e.down); break;
            case Event::Kind::MouseMove: input.MouseMove({e.value.x, e.value.y}); break;
            case Event::Kind::MouseButton: input.MouseButtonEvent(e.button, e.down); break;
            case Event::Kind::TouchBegin: input.TouchBegin(e.finger, {e.value.x, e.value.y}); break;
            case Event::Kind::TouchMove: input.TouchMove(e.finger, {e.value.x, e.value.y}); break;
            case Event::Kind::TouchEnd: input.TouchEnd(e.finger, {e.value.x, e.value.y}); break;
            case Event::Kind::TouchCancel: input.TouchEnd(e.finger, {e.value.x, e.value.y}, true); break;
            case Event::Kind::Acceleration: input.SetAcceleration(e.value); break;
            case Event::Kind::ControllerUsed: input.NoteDevice(InputDevice::Controller); break;
            case Event::Kind::Scroll: input.Scroll({e.value.x, e.value.y}); break;
            case Event::Kind::RightStick: input.SetRightStickX(e.value.x); break;
        }
    }
    queue_.clear();
    // Rumble runs the other way, from the game back to the device.
    Input::RumbleRequest rumble;
    if (input.TakeRumble(rumble)) Rumble(rumble.strength, rumble.seconds);
    if (!typedText_.empty()) input.AppendTypedText(typedText_);
    typedText_.clear();
}

// Acts only on a change, so calling it again with the same wish does nothing. On stopping, text
// gathered but not yet polled is thrown away, or it would still reach the game at the next Poll.
void SdlInput::FollowTextInputWanted(bool wanted) {
    if (wanted == (SDL_IsTextInputActive() == SDL_TRUE)) return;
    if (wanted) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
        typedText_.clear();
    }
}

// Sizes are raised to at least 1, so a window reported as 0 wide or high still gives usable scale
// factors.
void SdlInput::SetWindowSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    windowWidth_ = std::max(1, windowWidth);
    windowHeight_ = std::max(1, windowHeight);
    drawableWidth_ = std::max(1, drawableWidth);
    drawableHeight_ = std::max(1, drawableHeight);
}

// With an 800x600 window on a 1600x1200 drawable, point (100, 50) becomes (200, 1100): both axes
// double, and y is then measured from the bottom, 1200 - 100.
Vec2 SdlInput::PointToPixels(float x, float y) const {
    return WindowPointToPixels({x, y}, windowWidth_, windowHeight_, drawableWidth_, drawableHeight_);
}

// Queues a press only for the first holder. If the d-pad and then the stick hold PadLeft, the
// count goes 1, 2 with one press queued; letting go of the stick gives 1 and no event, and letting
// go of the d-pad gives 0 and the release. Each Hold needs exactly one matching Release, which the
// callers ensure through their own held flags.
void SdlInput::Hold(Key k) {
    // Unknown is what the controller's system button maps to, so it passes through here without
    // effect.
    if (k == Key::Unknown) return;
    auto& count = holders_[static_cast<std::size_t>(k)];
    if (count++ == 0) queue_.push_back({Event::Kind::Key, k, true});
}

void SdlInput::Release(Key k) {
    if (k == Key::Unknown) return;
    auto& count = holders_[static_cast<std::size_t>(k)];
    // The count is unsigned: taking 1 from 0 would wrap to 255, and the next Hold would then wrap
    // it back to 0 without queuing a press.
    if (count == 0) return;
    if (--count == 0) queue_.push_back({Event::Kind::Key, k, false});
}

// Finds the entry for an instance id or adds an empty one, so events from a controller that was
// never opened here are tracked too. The reference points into a vector: use it before anything
// adds or erases a pad.
SdlInput::PadState& SdlInput::Pad(std::int32_t instance) {
    for (PadState& p : pads_)
        if (p.instance == instance) return p;
    pads_.push_back({});
    pads_.back().instance = instance;
    return pads_.back();
}

// Lets go of each button and the stick as separate holders, mirroring how they were taken. With
// d-pad left and stick left both down, PadLeft drops from 2 to 0 and one release is queued. The
// loop index is the PadButton value, so the array must have room for every enumerator.
void SdlInput::ReleasePad(PadState& pad) {
    for (std::size_t b = 0; b < pad.buttons.size(); ++b)
        if (pad.buttons[b]) {
            pad.buttons[b] = false;
            Release(KeyForPadButton(static_cast<PadButton>(b)));
        }
    if (pad.stick) Release(KeyForStick(pad.stick));
    pad.stick = 0;
}

// Takes SDL's device index, which can shift as devices come and go, and stores the pad under its
// instance id, which stays the same while it is connected.
void SdlInput::OpenController(int deviceIndex) {
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // The constructor's scan and the "added" event can both name the same controller. Opening it
    // twice would take a second SDL reference that the single close would not give back.
    for (const PadState& p : pads_)
        if (p.instance == instance && p.handle) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        log_.Warning(std::string("input: cannot open controller (") + SDL_GetError() + ")");
        return;
    }
    Pad(instance).handle = controller;
    const char* name = SDL_GameControllerName(controller);
    log_.Info(std::string("input: controller connected: ") + (name ? name : "unnamed"));
}

// Takes an instance id, not a device index. The held keys are released first because the record of
// them lies in the entry that is erased at the end.
void SdlInput::CloseController(std::int32_t instance) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](const PadState& p) { return p.instance == instance; });
    if (it == pads_.end()) return;
    // Whatever it held is let go, or a pulled cable would leave a lane change held.
    ReleasePad(*it);
    if (it->handle) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->handle));
        log_.Info("input: controller disconnected");
    }
    pads_.erase(it);
}

// Keeps the first accelerometer that opens; one that fails to open is passed over and the search
// goes on. If none opens, the pointer stays null and sensor events are ignored.
void SdlInput::OpenAccelerometer() {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        if (SDL_Sensor* sensor = SDL_SensorOpen(i)) {
            accelerometer_ = sensor;
            log_.Info("input: accelerometer found");
            return;
        }
    }
}

// Strength is a fraction from 0 to 1, because the scaled amount must fit 16 bits: 0.5 gives 32767,
// sent to both motors. A duration of 0.25 seconds becomes 250 ms.
void SdlInput::Rumble(float strength, float seconds) {
    // The controller pressed last; before any press, every one plugged in.
    const auto amount = static_cast<Uint16>(strength * 0xFFFF);
    const auto ms = static_cast<Uint32>(seconds * 1000);
    for (const PadState& p : pads_)
        if (p.handle && (lastPad_ < 0 || p.instance == lastPad_))
            SDL_GameControllerRumble(static_cast<SDL_GameController*>(p.handle), amount, amount, ms);
}

// Counts open handles, not entries, since Pad can add an entry for a controller that was never
// opened.
int SdlInput::ControllerCount() const {
    return static_cast<int>(std::count_if(pads_.begin(), pads_.end(), [](const PadState& p) { return p.handle != nullptr; }));
}

bool SdlInput::HasAccelerometer() const { return accelerometer_ != nullptr; }

// Counts and held flags are cleared together. A flag left true would swallow the next real press,
// and with both cleared a late release finds its flag already false and is dropped. Controllers
// stay open, and queued moves, touches and scrolling stay in the queue.
void SdlInput::Reset() {
    holders_.fill(0);
    keyboardHeld_.fill(false);
    for (PadState& pad : pads_) {
        pad.buttons.fill(false);
        pad.stick = 0;
    }
    std::erase_if(queue_, [](const Event& e) { return e.kind == Event::Kind::Key || e.kind == Event::Kind::MouseButton; });
    typedText_.clear();
}

// Only translates and queues; Input sees nothing until Poll.
void SdlInput::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return;  // a held key is one press
            const Key k = KeyFromSdlKeycode(e.key.keysym.sym);
            if (k == Key::Unknown) return;
            auto& held = keyboardHeld_[static_cast<std::size_t>(k)];
            const bool down = e.type == SDL_KEYDOWN;
            // Drops a second press, or a release with no press before it such as one arriving
            // after Reset, so that the holder count stays balanced.
            if (down == held) return;
            held = down;
            down ? Hold(k) : Release(k);
            return;
        }
        case SDL_TEXTINPUT: typedText_ += e.text.text; return;
        case SDL_MOUSEMOTION: {
            const Vec2 p = PointToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            queue_.push_back({Event::Kind::MouseMove, Key::Unknown, false, MouseButton::Left, 0, {p.x, p.y, 0}});
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const auto button = MouseButtonFromSdl(e.button.button);
            if (!button) return;
            // The press happens where the button event says, even if no motion came before it.
            const Vec2 p = PointToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            queue_.push_back({Event::Kind::MouseMove, Key::Unknown, false, MouseButton::Left, 0, {p.x, p.y, 0}});
            queue_.push_back({Event::Kind::MouseButton, Key::Unknown, e.type == SDL_MOUSEBUTTONDOWN, *button});
            return;
        }
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports its values negated, so they are negated again: a flipped y
            // of 1 is queued as -1.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            queue_.push_back({Event::Kind::Scroll, Key::Unknown, false, MouseButton::Left, 0,
                              {flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y), 0}});
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touches arrive as fractions of the window, so the drawable size alone places them:
            // (0.25, 0.25) on 1600x1200 becomes (400, 900).
            const Vec2 p = NormalizedTouchToPixels({e.tfinger.x, e.tfinger.y}, drawableWidth_, drawableHeight_);
            const auto kind = e.type == SDL_FINGERDOWN   ? Event::Kind::TouchBegin
                              : e.type == SDL_FINGERUP ? Event::Kind::TouchEnd
                                                       : Event::Kind::TouchMove;
            queue_.push_back({kind, Key::Unknown, false, MouseButton::Left, FingerId(e.tfinger.touchId, e.tfinger.fingerId),
                              {p.x, p.y, 0}});
            return;
        }
        // SDL fills this field differently in the two events: a device index when a controller is
        // added, an instance id when one is removed.
        case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); return;
        case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto button = PadButtonFromSdl(e.cbutton.button);
            if (!button) return;
            PadState& pad = Pad(e.cbutton.which);
            auto& held = pad.buttons[static_cast<std::size_t>(*button)];
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // Remembers which controller Rumble should shake. Button presses set it; stick
            // movement does not.
            if (down) lastPad_ = e.cbutton.which;
            if (down == held) return;
            held = down;
            const Key k = KeyForPadButton(*button);
            down ? Hold(k) : Release(k);
            // Queued even for the system's own button, which yields no key but still shows the
            // controller is in use.
            if (down) queue_.push_back({Event::Kind::ControllerUsed});
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX) {
                // The right stick turns the garage's camera: passed on as a
                // value, with a dead zone round the centre.
                const float x = AxisFraction(e.caxis.value);
                // Values outside the dead zone are passed on unscaled: 0.25 becomes 0, while 0.4
                // stays 0.4.
                queue_.push_back({Event::Kind::RightStick, Key::Unknown, false, MouseButton::Left, 0,
                                  {std::fabs(x) < StickHysteresis::kRelease ? 0.0f : x, 0, 0}});
                return;
            }
            // Vertical axes and triggers end here, before Pad could add an entry for them.
            if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return;
            PadState& pad = Pad(e.caxis.which);
            // The previous direction feeds the hysteresis: from 0, an axis of 0.6 gives 1, then
            // 0.4 still gives 1, and 0.2 gives 0.
            const int direction = StickDirection(pad.stick, AxisFraction(e.caxis.value));
            if (direction == pad.stick) return;
            // The old direction is released before it is overwritten. A stick thrown from right to
            // left in one event therefore queues PadRight up, then PadLeft down.
            if (pad.stick) Release(KeyForStick(pad.stick));
            pad.stick = direction;
            if (direction) {
                Hold(KeyForStick(direction));
                queue_.push_back({Event::Kind::ControllerUsed});
            }
            return;
        }
        case SDL_SENSORUPDATE: {
            // Readings from any sensor other than the opened accelerometer are ignored, since
            // their numbers would be taken for gravity.
            if (!accelerometer_ || e.sensor.which != SDL_SensorGetInstanceID(static_cast<SDL_Sensor*>(accelerometer_)))
                return;
            const Vec3 g = AccelerationFromSensor({e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]});
            queue_.push_back({Event::Kind::Acceleration, Key::Unknown, false, MouseButton::Left, 0, g});
            return;
        }
        default: return;
    }
}

}  // namespace engine
