// SDL test events: lets the desktop tests put events into SDL's queue (as a
// real keyboard, mouse, finger, controller or window manager would) and plug
// in a virtual game controller, without the tests including SDL themselves.
// The host then reads them with its ordinary event loop.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/input.h"
#include "platform/sdl/input_mapping.h"

namespace engine::sdltest {

// The engine key for an SDL key name ("Left", "Return", "AC Back", "A").
Key KeyForSdlKeyName(std::string_view name);
// A key event for the SDL key of that name; false when SDL knows no such key.
bool PushKey(std::string_view sdlKeyName, bool down, bool repeat = false);
// Typed text as SDL's text input delivers it (UTF-8, at most 31 bytes).
void PushText(std::string_view utf8);
// Whether SDL's text input is on (the host starts it while the game wants text).
bool TextInputActive();
// Mouse events in window points, origin upper-left, as SDL reports them.
void PushMouseMotion(int x, int y);
void PushMouseButton(MouseButton button, bool down, int x, int y);
enum class FingerPhase { Down, Motion, Up };
// A finger at a normalized window position (0..1, origin upper-left).
void PushFinger(FingerPhase phase, int finger, float x, float y);
// Controller events for a controller instance id, as SDL sends them.
void PushControllerButton(int instance, PadButton button, bool down);
void PushControllerLeftStickX(int instance, float fraction);
void PushControllerRightStickX(int instance, float fraction);
// A mouse wheel turned by `notches` (positive: away from the player).
void PushMouseWheel(int notches);
enum class WindowChange { FocusLost, FocusGained, Minimized, Restored };
void PushWindowEvent(WindowChange change);
void PushQuit();
// Removes every queued event (tests start from a quiet queue).
void FlushEvents();

// A virtual game controller that SDL treats as plugged in.
class VirtualController {
public:
    VirtualController();  // attaches it; Attached() tells whether that worked
    ~VirtualController();  // detaches it
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;
    bool Attached() const { return deviceIndex_ >= 0; }
    // Changes take effect at SDL's next controller update (the host's event poll).
    void SetButton(PadButton button, bool down);
    void SetLeftStickX(float fraction);
    void Detach();
    // What the game asked the controller's motors for: how many times, and
    // the strongest (0..65535, the low and the high motor alike) so far.
    int RumbleCalls() const { return rumbleCalls_; }
    int StrongestRumble() const { return strongestRumble_; }

private:
    static int OnRumble(void* self, std::uint16_t low, std::uint16_t high);
    int deviceIndex_ = -1;
    void* joystick_ = nullptr;
    int rumbleCalls_ = 0;
    int strongestRumble_ = 0;
};

}  // namespace engine::sdltest
