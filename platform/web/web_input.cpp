// WebInput: emscripten's HTML5 event callbacks into the engine's input.
#include "platform/web/web_input.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <string_view>

#include "platform/sdl/input_mapping.h"
#include "platform/web/web_helpers.h"

namespace engine {

namespace {

// Gathers browser events and gamepad changes in a queue and replays them into the engine's Input
// when Poll is called. The key, mouse and touch callbacks find their object through the user
// pointer and only queue; PollPads compares each gamepad with the state remembered in pads_ and
// queues the differences as keys. Keyboard and gamepads meet in QueueKey, whose holder counts
// decide when a key really goes down or up. Poll carries out a wanted reset first, then reads the
// gamepads, then replays the queue in order, leaving for the next call whatever must wait.
WebInput& Self(void* user) { return *static_cast<WebInput*>(user); }

// Rumbles the browser's gamepad at that index where the browser can (the
// Gamepad API's dual-rumble effect; a browser without it stays still).
EM_JS(void, nl_pad_rumble, (int index, double strength, int ms), {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    const pad = pads[index];
    const actuator = pad && pad.vibrationActuator;
    if (!actuator || !actuator.playEffect) return;
    const effect = {duration: ms, strongMagnitude: strength, weakMagnitude: strength};
    const done = actuator.playEffect('dual-rumble', effect);
    if (done && done.catch) done.catch(() => {});
});

// Keys the page keeps for the browser (reload, developer tools, zoom):
// everything the game has no key for, and anything pressed with Ctrl or Meta.
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    const Key key = KeyFromBrowserCode(e->code);
    if (key == Key::Unknown || e->ctrlKey || e->metaKey) return EM_FALSE;
    // A repeat must not reach QueueKey: each one would raise the holder count, and the single
    // key-up at the end would not bring it back to 0.
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && e->repeat) return EM_TRUE;  // held keys are held, not pressed again
    Self(user).QueueKey(key, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_TRUE;  // the arrows and the space bar must not scroll the page
}

// The browser numbers the middle button 1 and the right one 2; the left button, 0, falls to the
// default.
MouseButton ButtonOf(unsigned short button) {
    switch (button) {
        case 1: return MouseButton::Middle;
        case 2: return MouseButton::Right;
        default: return MouseButton::Left;
    }
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    WebInput& in = Self(user);
    const double x = e->targetX, y = e->targetY;
    switch (type) {
        // Mouse events are only observed: EM_FALSE leaves the browser's default action in place,
        // such as giving the page focus on a click.
        case EMSCRIPTEN_EVENT_MOUSEMOVE: in.QueueMouseMove(x, y); return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            in.QueueMouseMove(x, y);
            in.QueueMouseButton(ButtonOf(e->button), x, y, true);
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEUP: in.QueueMouseButton(ButtonOf(e->button), x, y, false); return EM_FALSE;
        default: return EM_FALSE;
    }
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    WebInput& in = Self(user);
    TouchPhase phase = TouchPhase::Moved;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) phase = TouchPhase::Began;
    else if (type == EMSCRIPTEN_EVENT_TOUCHEND) phase = TouchPhase::Ended;
    else if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) phase = TouchPhase::Canceled;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that merely rest on the screen. Without this test, lifting a
        // second finger would queue an end for the first one too.
        if (!t.isChanged) continue;
        in.QueueTouch(static_cast<int>(t.identifier), t.targetX, t.targetY, phase);
    }
    // Taken by the game: no emulated mouse clicks, no scrolling or zooming.
    return EM_TRUE;
}

EM_BOOL OnMotion(int, const EmscriptenDeviceMotionEvent* e, void* user) {
    // A reading without gravity cannot tell which way is down, so it is dropped and the earlier
    // acceleration stays in force.
    if (!(e->supportedFields & EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION_INCLUDING_GRAVITY)) return EM_FALSE;
    EmscriptenOrientationChangeEvent orientation{};
    // When the orientation cannot be read the angle counts as 0, which leaves the reading on the
    // device's own axes.
    const int angle = emscripten_get_orientation_status(&orientation) == EMSCRIPTEN_RESULT_SUCCESS
                          ? orientation.orientationAngle
                          : 0;
    Self(user).SetAcceleration(AccelerationFromBrowser(e->accelerationIncludingGravityX,
                                                       e->accelerationIncludingGravityY,
                                                       e->accelerationIncludingGravityZ, angle));
    return EM_FALSE;
}

}  // namespace

// Registers the callbacks with this object as their user pointer, so it must stay at the same
// address until the destructor takes them off. Keys are listened for on the window, so the canvas
// needs no focus; presses and touches must begin on the canvas.
WebInput::WebInput(const char* canvasSelector) : canvas_(canvasSelector) {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(window, this, EM_TRUE, OnKey);
    emscripten_set_mousedown_callback(canvas_, this, EM_TRUE, OnMouse);
    // Moves and releases outside the canvas still belong to a drag that began on it.
    emscripten_set_mousemove_callback(window, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(window, this, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(canvas_, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas_, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas_, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas_, this, EM_TRUE, OnTouch);
    emscripten_set_devicemotion_callback(this, EM_TRUE, OnMotion);
}

// Setting a null callback removes the handler. Each target has to match the one used in the
// constructor, or a handler would stay behind and run with a pointer to a destroyed object.
WebInput::~WebInput() {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(window, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(canvas_, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(window, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(window, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchstart_callback(canvas_, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(canvas_, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(canvas_, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(canvas_, nullptr, EM_TRUE, nullptr);
    emscripten_set_devicemotion_callback(nullptr, EM_TRUE, nullptr);
}

// Counts how many sources hold a key and queues an event only for the first press and the last
// release. Enter and NumpadEnter are both Key::Enter: pressing both takes the count 0, 1, 2 with
// one press queued, and letting go takes it 2, 1, 0 with one release queued. A release at count 0,
// as after a reset, is dropped.
void WebInput::QueueKey(Key key, bool down) {
    int& holders = holders_[static_cast<std::size_t>(key)];
    if (down) {
        if (holders++ == 0) queue_.push_back({Kind::Key, key, {}, MouseButton::Left, 0, true});
    } else if (holders > 0 && --holders == 0) {
        queue_.push_back({Kind::Key, key, {}, MouseButton::Left, 0, false});
    }
}

// Lets go of everything a gamepad still holds, through the same button-to-key mapping that
// PollPads used for the press, so the holder counts come down by what they went up. Buttons
// without a key are just cleared. Setting the id to -1 frees the slot for another gamepad.
void WebInput::ReleasePad(PadState& pad) {
    for (std::size_t b = 0; b < pad.buttons.size(); ++b) {
        if (!pad.buttons[b]) continue;
        pad.buttons[b] = false;
        if (auto button = PadButtonFromStandardIndex(static_cast<int>(b))) {
            if (Key k = KeyForPadButton(*button); k != Key::Unknown) QueueKey(k, false);
        }
    }
    if (pad.stick) QueueKey(KeyForStick(pad.stick), false);
    pad.stick = 0;
    pad.id = -1;
}

void WebInput::PollPads() {
    // The sample must come first, as the other gamepad calls read from that snapshot. If it fails,
    // the remembered pads stay as they are.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int count = emscripten_get_num_gamepads();
    // Gamepads that have gone are released before new ones are looked for: their keys do not stay
    // held, and their slots are free for the loop below.
    for (PadState& pad : pads_) {
        EmscriptenGamepadEvent state{};
        const bool there = pad.id >= 0 && pad.id < count &&
                           emscripten_get_gamepad_status(static_cast<int>(pad.id), &state) == EMSCRIPTEN_RESULT_SUCCESS &&
                           state.connected;
        if (pad.id >= 0 && !there) ReleasePad(pad);
    }
    for (int index = 0; index < count; ++index) {
        EmscriptenGamepadEvent state{};
        if (emscripten_get_gamepad_status(index, &state) != EMSCRIPTEN_RESULT_SUCCESS || !state.connected) continue;
        if (std::string_view(state.mapping) != "standard") continue;  // unknown layouts: no guessing
        // The first loop finds the slot that already follows this gamepad; the second takes the
        // first free slot if there was none. With every slot in use the gamepad is passed over
        // until one is freed.
        PadState* pad = nullptr;
        for (PadState& p : pads_)
            if (p.id == index) pad = &p;
        for (PadState& p : pads_)
            if (!pad && p.id < 0) {
                pad = &p;
                pad->id = index;
            }
        if (!pad) continue;
        for (int b = 0; b < state.numButtons && b < static_cast<int>(pad->buttons.size()); ++b) {
            const bool down = state.digitalButton[b] != 0;
            // Only changes go on: a button held for many polls would otherwise raise its key's
            // holder count each time.
            if (down == pad->buttons[static_cast<std::size_t>(b)]) continue;
            pad->buttons[static_cast<std::size_t>(b)] = down;
            // Noted before the key lookup, so a trigger, which has no key here, also makes this
            // the gamepad that rumbles.
            if (down) lastPad_ = index;
            if (auto button = PadButtonFromStandardIndex(b)) {
                if (Key k = KeyForPadButton(*button); k != Key::Unknown) QueueKey(k, down);
            }
        }
        if (state.numAxes > 0) {
            const int direction = StickDirection(pad->stick, static_cast<float>(state.axis[0]));
            if (direction != pad->stick) {
                // The old direction is let go before the new one is pressed. A swing from one side
                // straight to the other queues a release and then a press; a return to the centre
                // queues the release alone.
                if (pad->stick) QueueKey(KeyForStick(pad->stick), false);
                pad->stick = direction;
                if (direction) QueueKey(KeyForStick(direction), true);
            }
        }
    }
}

// A size of zero or less is stored as 1, since ToPixels divides by both CSS sizes.
void WebInput::SetCanvasSize(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight) {
    cssWidth_ = cssWidth > 0 ? cssWidth : 1;
    cssHeight_ = cssHeight > 0 ? cssHeight : 1;
    pixelWidth_ = pixelWidth;
    pixelHeight_ = pixelHeight;
}

// Scales CSS pixels to buffer pixels and flips y, as the browser counts from the top and the
// engine from the bottom. On a 400×800 canvas with an 800×1600 buffer, (100, 200) becomes (100 *
// 2, (800 - 200) * 2) = (200, 1200).
Vec2 WebInput::ToPixels(double cssX, double cssY) const {
    const double sx = pixelWidth_ / cssWidth_, sy = pixelHeight_ / cssHeight_;
    return Vec2{static_cast<float>(cssX * sx), static_cast<float>((cssHeight_ - cssY) * sy)};
}

void WebInput::Poll(Input& input) {
    // Queue and counts are emptied along with the release, so no older event is replayed after it
    // and a key-up whose press was forgotten finds a count of 0 and is ignored.
    if (resetWanted_) {
        resetWanted_ = false;
        queue_.clear();
        holders_.fill(0);
        for (PadState& pad : pads_) pad = PadState{};  // read afresh: what is held now is pressed anew
        input.ReleaseAll();
    }
    // Runs after the reset, which would wipe its events, and before the replay, so gamepad changes
    // join this pass behind the browser events already queued.
    PollPads();
    // The rumble goes to the gamepad pressed last; before any press, to every one.
    Input::RumbleRequest rumble;
    // Seconds become whole milliseconds: 0.25 is sent as 250.
    if (input.TakeRumble(rumble))
        for (const PadState& pad : pads_)
            if (pad.id >= 0 && (lastPad_ < 0 || pad.id == lastPad_))
                nl_pad_rumble(static_cast<int>(pad.id), rumble.strength, static_cast<int>(rumble.seconds * 1000));
    // A release whose press came in this same frame waits for the next
    // frame, with everything after it: a quick tap is a press seen for a
    // whole frame, then a release.
    std::vector<int>& fingersBegun = fingersBegun_;
    std::vector<Key>& keysDown = keysDown_;
    // These lists cover one pass only. As members they keep their storage when cleared, so a poll
    // seldom has to allocate.
    fingersBegun.clear();
    keysDown.clear();
    int mouseDown = -1;
    std::size_t applied = 0;
    for (; applied < queue_.size(); ++applied) {
        const Event& e = queue_[applied];
        bool later = false;
        switch (e.kind) {
            case Kind::Key:
                later = !e.down && std::find(keysDown.begin(), keysDown.end(), e.key) != keysDown.end();
                if (!later) {
                    if (e.down) keysDown.push_back(e.key);
                    input.KeyEvent(e.key, e.down);
                }
                break;
            case Kind::MouseMove: input.MouseMove(e.position); break;
            case Kind::MouseButton:
                later = !e.down && mouseDown == static_cast<int>(e.button);
                if (!later) {
                    if (e.down) mouseDown = static_cast<int>(e.button);
                    // The pointer goes to the event's own position first, so the press or release
                    // lands there and not where the last move ended.
                    input.MouseMove(e.position);
                    input.MouseButtonEvent(e.button, e.down);
                }
                break;
            case Kind::Touch: {
                const bool ends = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
                // A cancelled touch waits just like an ended one, so the finger's start is seen
                // for a frame in both cases.
                later = ends && std::find(fingersBegun.begin(), fingersBegun.end(), e.finger) != fingersBegun.end();
                // This leaves only the switch; the check after it ends the loop.
                if (later) break;
                if (e.phase == TouchPhase::Began) {
                    fingersBegun.push_back(e.finger);
                    input.TouchBegin(e.finger, e.position);
                } else if (e.phase == TouchPhase::Moved) {
                    input.TouchMove(e.finger, e.position);
                } else {
                    input.TouchEnd(e.finger, e.position, e.phase == TouchPhase::Canceled);
                }
                break;
            }
        }
        // Stops at the first event that must wait, not just skipping it, to keep the order. With A
        // down, A up, B down queued, this pass applies A down; the next applies A up and B down.
        if (later) break;
    }
    // Removes only what was applied. A release held back is now at the front, and the next pass
    // starts with empty lists, so it goes through then and does not wait twice.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
    // The latest reading is handed over on each poll, new or not; until a first one exists, Input
    // keeps its own value.
    if (hasAcceleration_) input.SetAcceleration(acceleration_);
}

}  // namespace engine
