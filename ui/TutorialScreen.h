// TutorialScreen: one tutorial window. It shows a text in a speech box,
// lifts one interface object above a dimmed screen and rings it so that the
// player can press it, eases the game's time scale to the window's own value
// (0 stops the run), and waits: for the confirm button, for a press on the
// lifted object, or (in the run) for the key that does what the window asks.
//
// Closing a window opens the next one of its chain, gives back the time
// scale, does what its tutorial step needs (the last window of the run
// tutorial stores that it is done and goes to the garage; the last window
// of the garage tutorial stores that one and ends the tutorials), and
// advances the tutorial step. At most one window is open at a time; the
// manager's AddTutorialScreen refuses a second one.
//
// Hints fit the device: key pictures where there is a keyboard, a tapping
// finger on a touch screen, a controller's buttons after controller input.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/ui/ui_geometry.h"
#include "app/TutorialProperties.h"
#include "app/TutorialWindow.h"

namespace engine {
class PressTarget;
class SceneObject;
class Sprite;
class TextMesh;
class Transform;
}  // namespace engine

class AlphaControl;
class RunControls;

// What the window's hints show the player.
enum class TutorialHintKind { Keys, Finger, Controller };
// The hints after the player's last input; before any input, a finger on a
// phone and keys elsewhere. A mouse is taken for a computer with a keyboard
// unless the host said it is a phone.
TutorialHintKind ChooseTutorialHint(bool isDeviceMobile, engine::InputDevice lastDevice);

// The key a run-tutorial step accepts, as its hint shows it.
enum class TutorialKey { None, Left, Right, Up, Confirm };
TutorialKey TutorialKeyForStep(int tutorialStep);
// The key a window accepts: its step's, or in the garage, for a window that
// points at a control, the key that presses it (Return, or a controller's
// face button).
TutorialKey TutorialKeyForWindow(int tutorialStep, bool pointsAtControl);

// The speech box of a text ID: "caja3" and "caja2" for some run-tutorial
// texts, the authored box (empty) for the others.
std::string_view SpeechBoxFor(std::string_view textId);

class TutorialScreen : public engine::Component, public TutorialWindow {
    ENGINE_CLASS(TutorialScreen)
public:
    // ---- Authored with the window ----
    engine::SceneObject* btnConfirm = nullptr;  // the confirm button
    // Holds the lifted object while the window is open.
    engine::SceneObject* btnTutorialAction = nullptr;
    engine::SceneObject* bg = nullptr;  // the dimmed screen
    engine::TextMesh* tutorialText = nullptr;  // the window's text
    engine::Sprite* sprCaja = nullptr;  // the speech box
    engine::SceneObject* objText = nullptr;  // the text's object, placed inside the box
    engine::SceneObject* selector = nullptr;  // the ring on a clickable lifted object
    engine::Sprite* selectorRing = nullptr;  // the selector's ring
    engine::Sprite* selectorFrame = nullptr;  // the selector's frame, which marks a long control instead
    AlphaControl* alphaControl = nullptr;  // the window's fader
    // Key pictures.
    engine::SceneObject* keyUI = nullptr;  // the group of the keys
    engine::SceneObject* rightKey = nullptr;  // the right arrow key
    engine::SceneObject* leftKey = nullptr;  // the left arrow key
    engine::SceneObject* upKey = nullptr;  // the up arrow key
    engine::SceneObject* enterKey = nullptr;  // the return key, which answers the garage's windows
    // The tapping finger (it rides on the ring) and a controller's buttons.
    engine::SceneObject* fingerUI = nullptr;
    engine::SceneObject* padUI = nullptr;  // the controller's buttons
    engine::SceneObject* padRight = nullptr;  // its right button
    engine::SceneObject* padLeft = nullptr;  // its left button
    engine::SceneObject* padUp = nullptr;  // its up button
    // A key cap and a controller button with the name of the key or button
    // the player gave the step's action, shown instead of the pictures
    // above when it is not the one the game came with.
    engine::SceneObject* boundKey = nullptr;  // the key cap
    engine::TextMesh* boundKeyText = nullptr;  // the key's name on it
    engine::SceneObject* boundPad = nullptr;  // the controller button
    engine::TextMesh* boundPadText = nullptr;  // the button's name on it
    // Layout of the speech box, in pixels at the window's authored size:
    // the padding around the text, the smallest box, and the gap to the
    // hints and the confirm button below it.
    float boxPaddingPixels = 28;
    // From the top of the screen to the top of the box.
    float boxTopMarginPixels = 124;
    float minBoxWidthPixels = 260;  // the smallest box, pixels
    float belowBoxGapPixels = 22;  // gap below the box, pixels
    // Between the ring and the key or controller hint beside it.
    float hintGapPixels = 18;
    // The drawing order a lifted object starts at (above the dimming).
    int liftedDepth = 100;
    // Seconds of real time the window takes to fade in.
    float fadeInSeconds = 0.2f;

    // Sets the window up from its description (and the windows that follow it).
    void SetTutorialScreen(const TutorialProperties& props);
    void SetTutorialScreen(const TutorialProperties& props, const std::vector<TutorialProperties>& chain);
    // The manager's way in (TutorialWindow): one of the two above.
    void ShowTutorial(const TutorialProperties& props, const std::vector<TutorialProperties>* chain) override;
    // Closes the window: the confirm button.
    void Confirm();
    // Closes the window: the lifted object was pressed.
    void TutorialActionPressed();

    const TutorialProperties& Props() const { return myProps; }
    const std::vector<TutorialProperties>& Chain() const { return chainTutorials; }
    bool IsClosed() const { return closed; }
    TutorialHintKind HintKind() const { return hintKind; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    void Close();
    void HandleKeys();
    void ShowHints();
    void LayOutBox();
    void Lift(engine::SceneObject& object);
    void PutBack();
    void PlaceSelector();
    // The lifted control with its ring's room, in pixels of `space`'s
    // local units; none without one.
    std::optional<engine::UIRect> MarkedRect(const engine::Transform& space);
    void PlaceHintsBeside(engine::Vec3 at, float ringRadius);
    // Whether a world rectangle covers something of the lifted control's
    // group other than the control.
    bool CoversLiftedGroup(engine::UIRect world);
    void CopyScreenAnchors(bool log);

    TutorialProperties myProps{std::string(kTutorialNoText), nullptr, false, 1, false};  // what this window shows
    std::vector<TutorialProperties> chainTutorials;  // the windows that follow it, in order
    float originalObjZ = 0;  // the lifted object's world z before the lift
    RunControls* game = nullptr;  // the run controller's buttons, if a run is on
    bool closed = false;  // the window has been closed
    int laidOutWidth = 0;  // screen width the box was laid out for, pixels
    int laidOutHeight = 0;  // screen height the box was laid out for, pixels
    int relayoutFrames = 0;  // frames left to lay the box out again after a resize
    TutorialHintKind hintKind = TutorialHintKind::Keys;  // which hint shows: keys, controller or finger

    // What the lift changed on the object, to undo it.
    struct LiftedDepth {
        engine::Handle<engine::Component> item;  // a Sprite or a TextMesh
        int depth;
    };
    engine::Handle<engine::SceneObject> lifted;  // the object lifted above the dimming
    engine::Handle<engine::SceneObject> liftedParent;  // its parent before the lift
    std::vector<LiftedDepth> liftedDepths;  // its drawing orders before the lift
    // A fader on the lifted object and the opacity it had before the lift.
    struct LiftedAlpha {
        engine::Handle<AlphaControl> fader;  // the fader
        float alpha;  // its opacity before, 0..1
    };
    std::vector<LiftedAlpha> liftedAlphas;  // the lifted object's faders, shown in full while it is lifted
    // The lifted object's buttons, whose press closes the window.
    std::vector<engine::Handle<engine::PressTarget>> watchedTargets;
};
