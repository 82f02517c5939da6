// SDL test events: SDL_PushEvent wrappers and a virtual controller.
#include "platform/sdl/sdl_test_events.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/sdl/sdl_input.h"

namespace engine::sdltest {

namespace {

// Feeds made-up input to the program through SDL itself, so that tests run the same event handling
// as real devices. The Push functions fill in a zeroed SDL event and put it on SDL's queue, where
// it waits until the program reads its events. VirtualController goes one level deeper: it
// attaches a joystick to SDL, sets its buttons and axis, and records the rumble sent back to it.
// The button mapping here is the inverse of the one in SdlInput, so a PadButton comes back
// unchanged.
SDL_GameControllerButton SdlButton(PadButton b) {
    switch (b) {
        case PadButton::South: return SDL_CONTROLLER_BUTTON_A;
        case PadButton::East: return SDL_CONTROLLER_BUTTON_B;
        case PadButton::West: return SDL_CONTROLLER_BUTTON_X;
        case PadButton::North: return SDL_CONTROLLER_BUTTON_Y;
        case PadButton::Back: return SDL_CONTROLLER_BUTTON_BACK;
        case PadButton::Guide: return SDL_CONTROLLER_BUTTON_GUIDE;
        case PadButton::Start: return SDL_CONTROLLER_BUTTON_START;
        case PadButton::LeftStick: return SDL_CONTROLLER_BUTTON_LEFTSTICK;
        case PadButton::RightStick: return SDL_CONTROLLER_BUTTON_RIGHTSTICK;
        case PadButton::LeftShoulder: return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
        case PadButton::RightShoulder: return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
        case PadButton::DpadUp: return SDL_CONTROLLER_BUTTON_DPAD_UP;
        case PadButton::DpadDown: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        case PadButton::DpadLeft: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        case PadButton::DpadRight: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    }
    return SDL_CONTROLLER_BUTTON_INVALID;
}

// Scales by 32767, so -1 and 1 come back from AxisFraction exactly. The cast cuts off the
// fraction: 0.5 becomes 16383, which reads back as about 0.49998, just under the stick's press
// threshold. Use a clearly larger value to press.
Sint16 RawAxis(float fraction) {
    const float clamped = fraction < -1 ? -1 : (fraction > 1 ? 1 : fraction);
    return static_cast<Sint16>(clamped * 32767.0f);
}

Uint32 FirstWindowId() {
    // Window events name a window; the tests have at most one.
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_GetWindowFromID(id)) return id;
    // Window ids start at 1, so 0 stands for no window.
    return 0;
}

}  // namespace

// The name is copied into a string because a string_view need not end in a null, which SDL
// expects. A name SDL doesn't know comes out as Key::Unknown.
Key KeyForSdlKeyName(std::string_view name) {
    return KeyFromSdlKeycode(SDL_GetKeyFromName(std::string(name).c_str()));
}

// Returns false when SDL doesn't know the name or doesn't accept the event. A push with repeat set
// is ignored by SdlInput, which takes a held key as one press.
bool PushKey(std::string_view sdlKeyName, bool down, bool repeat) {
    const SDL_Keycode key = SDL_GetKeyFromName(std::string(sdlKeyName).c_str());
    if (key == SDLK_UNKNOWN) return false;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.windowID = FirstWindowId();
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return SDL_PushEvent(&e) == 1;
}

void PushText(std::string_view utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = FirstWindowId();
    // Longer text is cut to the event's fixed buffer. One byte is kept back, and the zeroed event
    // makes it the terminating null.
    const std::size_t n = std::min(utf8.size(), sizeof e.text.text - 1);
    utf8.copy(e.text.text, n);
    SDL_PushEvent(&e);
}

bool TextInputActive() { return SDL_IsTextInputActive() == SDL_TRUE; }

// Coordinates are window points with the origin at the upper left, as SDL reports them, not
// drawable pixels.
void PushMouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = FirstWindowId();
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

// No separate motion event is needed first: SdlInput queues a move to this position ahead of the
// button.
void PushMouseButton(MouseButton button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = FirstWindowId();
    e.button.button = button == MouseButton::Left ? SDL_BUTTON_LEFT
                      : button == MouseButton::Right ? SDL_BUTTON_RIGHT
                                                     : SDL_BUTTON_MIDDLE;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// Position is a fraction of the window, 0 to 1, from the upper left.
void PushFinger(FingerPhase phase, int finger, float x, float y) {
    SDL_Event e{};
    e.type = phase == FingerPhase::Down ? SDL_FINGERDOWN : phase == FingerPhase::Up ? SDL_FINGERUP : SDL_FINGERMOTION;
    // A constant touch device, so one finger number gets the same engine id when it goes down,
    // moves and lifts.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1;
    SDL_PushEvent(&e);
}

// The instance need not belong to an open controller: SdlInput then tracks its buttons without a
// handle, and ControllerCount leaves it out.
void PushControllerButton(int instance, PadButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = instance;
    e.cbutton.button = static_cast<Uint8>(SdlButton(button));
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

void PushControllerLeftStickX(int instance, float fraction) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = instance;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = RawAxis(fraction);
    SDL_PushEvent(&e);
}

// Fractions nearer the centre than 0.3 reach the engine as 0.
void PushControllerRightStickX(int instance, float fraction) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = instance;
    e.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
    e.caxis.value = RawAxis(fraction);
    SDL_PushEvent(&e);
}

void PushMouseWheel(int notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
}

void PushWindowEvent(WindowChange change) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = FirstWindowId();
    switch (change) {
        case WindowChange::FocusLost: e.window.event = SDL_WINDOWEVENT_FOCUS_LOST; break;
        case WindowChange::FocusGained: e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED; break;
        case WindowChange::Minimized: e.window.event = SDL_WINDOWEVENT_MINIMIZED; break;
        case WindowChange::Restored: e.window.event = SDL_WINDOWEVENT_RESTORED; break;
    }
    SDL_PushEvent(&e);
}

void PushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

// Pumping first brings waiting system events into the queue, so the flush removes them too instead
// of letting them turn up later. Events pushed but not yet read are lost as well.
void FlushEvents() {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

VirtualController::VirtualController() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Nitro Lanes test pad";
    // SDL hands this pointer back to OnRumble, so the object must stay at the same address while
    // attached.
    desc.userdata = this;
    desc.Rumble = &VirtualController::OnRumble;
    deviceIndex_ = SDL_JoystickAttachVirtualEx(&desc);
    if (deviceIndex_ < 0) {
        // Gives back the init above. The negative index makes Detach return at once, so it isn't
        // given back twice.
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        return;
    }
    // A handle of our own to set the virtual buttons through.
    joystick_ = SDL_JoystickOpen(deviceIndex_);
}

VirtualController::~VirtualController() { Detach(); }

// Keeps the highest value either motor was given, so a later, weaker rumble doesn't lower it.
// Returning 0 tells SDL the rumble worked.
int VirtualController::OnRumble(void* self, std::uint16_t low, std::uint16_t high) {
    auto* pad = static_cast<VirtualController*>(self);
    ++pad->rumbleCalls_;
    pad->strongestRumble_ = std::max({pad->strongestRumble_, static_cast<int>(low), static_cast<int>(high)});
    return 0;
}

// Undoes the constructor in reverse: close the handle, detach the device, quit the subsystem. The
// index is then set to -1, so a test can unplug the pad early and the destructor's call does
// nothing.
void VirtualController::Detach() {
    if (deviceIndex_ < 0) return;
    if (joystick_) SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick_));
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(deviceIndex_);
    deviceIndex_ = -1;
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Changes the virtual device's state rather than pushing an event; SDL produces the controller
// event when it next updates its joysticks. After Detach the handle is null and the call does
// nothing.
void VirtualController::SetButton(PadButton button, bool down) {
    if (joystick_) SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(joystick_), SdlButton(button), down ? 1 : 0);
}

void VirtualController::SetLeftStickX(float fraction) {
    if (joystick_) SDL_JoystickSetVirtualAxis(static_cast<SDL_Joystick*>(joystick_), SDL_CONTROLLER_AXIS_LEFTX, RawAxis(fraction));
}

}  // namespace engine::sdltest
