// ReplayViewer: directing the watched run's frames, the player's controls,
// the free orbit, and putting the profile aside and back.
#include "run/ReplayViewer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/X.h"
#include "platform/overlay_prefs.h"
#include "platform/render.h"
#include "platform/scene_object.h"
#include "platform/transform.h"
#include "run/Autopilot.h"
#include "run/Game.h"
#include "run/LocationLook.h"
#include "run/RecordedInput.h"
#include "ui/MenuKeys.h"
#include "ui/ReplayBar.h"

namespace {

using engine::Key;

constexpr float kDegrees = 3.14159265358979f / 180.0f;
// A watch whose run has not been built after this many shown frames is given up.
constexpr int kMaxLoadingFrames = 60 * 60;
// The orbit looks at this point above the car's origin (metres).
constexpr float kTargetHeight = 0.8f;
// Q and E (or the shoulders) move the orbit this share nearer or farther a second.
constexpr float kZoomPerSecond = 1.5f;
// One notch of the mouse wheel moves it this share nearer.
constexpr float kZoomPerNotch = 0.9f;

bool AnyHeld(const engine::Input& in, std::initializer_list<Key> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](Key k) { return in.GetKey(k); });
}

bool AnyPressed(const engine::Input& in, std::initializer_list<Key> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](Key k) { return in.GetKeyDown(k); });
}

bool Shift(const engine::Input& in) { return in.GetKey(Key::LeftShift) || in.GetKey(Key::RightShift); }

}  // namespace

const engine::ClassInfo& ReplayViewer::StaticClass() {
    static const auto info = engine::DescribeClass<ReplayViewer, engine::Component>("ReplayViewer", [](auto& c) {
        c.Field("watching", std::function<engine::FieldValue(const ReplayViewer&)>(
                                [](const ReplayViewer& v) { return v.Watching(); }));
        c.Field("paused", &ReplayViewer::paused_);
        c.Field("frames", std::function<engine::FieldValue(const ReplayViewer&)>(
                              [](const ReplayViewer& v) { return static_cast<double>(v.FramesPlayed()); }));
        c.Operation("ToggleView", &ReplayViewer::ToggleView);
        c.Operation("TogglePause", &ReplayViewer::TogglePause);
        c.Operation("Faster", &ReplayViewer::Faster);
        c.Operation("Back", &ReplayViewer::Back);
    });
    return info;
}

ReplayViewer* ReplayViewer::Find(const engine::Scene& scene) {
    X* x = X::Instance(scene);
    return x ? x->Object().GetComponent<ReplayViewer>() : nullptr;
}

X* ReplayViewer::App() const { return X::Instance(GetScene()); }

Game* ReplayViewer::Run() const {
    X* x = App();
    return x ? x->GameScript<Game>() : nullptr;
}

engine::Camera* ReplayViewer::OrbitCamera() const {
    engine::SceneObject* o = orbitObject_.Get();
    return o ? o->GetComponent<engine::Camera>() : nullptr;
}

ReplayBar* ReplayViewer::Bar() const {
    engine::SceneObject* o = barObject_.Get();
    return o ? o->GetComponent<ReplayBar>() : nullptr;
}

// ---- Starting ----

bool ReplayViewer::CanWatch(const RunRecording& recording) const {
    if (phase_ != Phase::Idle && phase_ != Phase::Results) return false;
    if (!App() || recording.FrameCount() == 0) return false;
    const engine::Scene& scene = GetScene();
    // The autopilot drives a replay as it drove the run, and here it can
    // only see each frame before the run's controller (it outlives runs).
    const int autopilot = scene.FindComponent<Autopilot>() ? 2 : 0;
    if (recording.autopilot != autopilot) return false;
    // Recorded touches hit the buttons where the screen's size put them.
    const engine::Device& device = const_cast<engine::Scene&>(scene).GetDevice();
    return recording.screenWidth == device.screenWidth && recording.screenHeight == device.screenHeight;
}

bool ReplayViewer::Watch(const RunRecording& recording, int shownPrize) {
    if (!CanWatch(recording)) return false;
    RunRecording copy = recording;  // it may be the one watched last
    X& x = *App();
    engine::Scene& scene = GetScene();
    if (phase_ == Phase::Idle) {
        saved_ = {x.playerCars, x.coins, x.bestScoreMode0, x.racePrize, x.swipe, x.steering, x.access};
        realPrefs_ = scene.ReplacePrefs(std::make_unique<engine::OverlayPreferenceStore>(scene.Prefs()));
        dataFolder_ = scene.GetDevice().dataFolder;
        scene.GetDevice().dataFolder.clear();
    } else {
        // Watching again: the results just left wrote into the last overlay.
        scene.ReplacePrefs(std::make_unique<engine::OverlayPreferenceStore>(*realPrefs_));
        x.playerCars = saved_.playerCars;
        x.coins = saved_.coins;
        x.bestScoreMode0 = saved_.bestScoreMode0;
        x.racePrize = saved_.racePrize;
    }
    watched_ = std::move(copy);
    shownPrize_ = shownPrize;
    // The window's own state; from here on its changes come to the viewer.
    liveFocused_ = scene.ApplicationFocused();
    livePaused_ = scene.ApplicationPaused();

    // The settings the run was driven with, as a replay from the command line sets them.
    const RunRecording& r = *watched_;
    x.swipe = r.swipe;
    x.steering = r.steering;
    x.access.controls = r.controls;
    x.access.interfaceScale = r.interfaceScale;
    x.access.ApplyScale(scene);
    x.playerCars[r.car] = r.carStat;
    x.gameMode = r.mode;
    x.league = r.league;
    x.carSelected = r.car;
    x.gameLocation = r.location;
    x.tutorialStep = -1;
    x.replayToPlay = &r;

    if (!liveSource_) liveSource_ = scene.ReplaceInputSource(nullptr);
    phase_ = Phase::Loading;
    view_ = View::Run;
    paused_ = false;
    speedIndex_ = 0;
    focused_ = ReplayBar::kPause;
    pressedButton_ = -1;
    dragging_ = false;
    frames_.reset();
    loadingFrames_ = 0;
    scene.SetFrameDirector(this);
    Game* driven = Run();
    x.StartGame();
    // The manager destroys the root it loaded; one it never knew of (a run
    // started from the command line) goes here, as when the run is left.
    if (driven && x.GameRoot() != &driven->Object()) scene.Destroy(&driven->Object());
    return true;
}

void ReplayViewer::StartPlaying() {
    engine::Scene& scene = GetScene();
    X& x = *App();
    frames_.emplace(*watched_);
    scene.ReplaceInputSource(std::make_unique<RecordedInput>(*watched_));
    runRoot_ = x.GameRoot();
    phase_ = Phase::Playing;
    if (bar && x.obj2DCam) barObject_ = scene.Instantiate(bar, x.obj2DCam.Get());
    engine::SceneObject* orbit = scene.CreateObject("ReplayOrbitCamera", &Object());
    orbit->AddComponent<engine::Camera>();
    orbit->SetActive(false);
    orbitObject_ = orbit;
}

// ---- The frames ----

void ReplayViewer::PollLive() {
    live_.BeginFrame();
    if (liveSource_) liveSource_->Poll(live_);
}

void ReplayViewer::RunShownFrame(engine::Scene& scene, double realSeconds) {
    PollLive();
    switch (phase_) {
        case Phase::Loading:
            scene.Step(realSeconds);
            // The run takes the recording when its root is built: the next
            // frame is the recording's first.
            if (App() && !App()->replayToPlay) {
                StartPlaying();
            } else if (++loadingFrames_ > kMaxLoadingFrames) {
                scene.GetLog().Warning("The watched run was never built; back to the game");
                if (App()) App()->replayToPlay = nullptr;
                EndDirection();
            }
            break;
        case Phase::Playing:
            HandleControls(realSeconds);
            if (phase_ == Phase::Playing && !paused_) PlayFrames(Speed());
            break;
        case Phase::Skipping: SkipFrames(); break;
        case Phase::Idle:
        case Phase::Results: scene.Step(realSeconds); break;
    }
    if ((phase_ == Phase::Playing || phase_ == Phase::Skipping) && frames_ && frames_->Done()) EndDirection();
    if (phase_ == Phase::Playing) {
        PlaceOrbitCamera();
        UpdateBar();
        HoldAudio();
    }
}

void ReplayViewer::PlayFrames(int count) {
    engine::Scene& scene = GetScene();
    for (int i = 0; i < count && !frames_->Done(); ++i) scene.Step(frames_->Next(scene));
}

void ReplayViewer::SkipFrames() {
    engine::Scene& scene = GetScene();
    const auto start = std::chrono::steady_clock::now();
    do {
        scene.Step(frames_->Next(scene));
    } while (!frames_->Done() && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
                                     kSkipBudgetSeconds);
}

void ReplayViewer::HoldAudio() {
    // A held replay is silent; so is one in a window without the focus.
    engine::Scene& scene = GetScene();
    scene.Audio().SetPaused(paused_ || livePaused_ || !liveFocused_);
}

void ReplayViewer::EndDirection() {
    engine::Scene& scene = GetScene();
    if (scene.GetFrameDirector() == this) scene.SetFrameDirector(nullptr);
    if (liveSource_) scene.ReplaceInputSource(std::move(liveSource_));
    // The window's own focus and background state, which the recorded ones stood in for.
    if (scene.ApplicationFocused() != liveFocused_) scene.PassApplicationFocused(liveFocused_);
    if (scene.ApplicationPaused() != livePaused_) scene.PassApplicationPaused(livePaused_);
    scene.Audio().SetPaused(livePaused_ || !liveFocused_);
    DestroyViewObjects();
    frames_.reset();
    phase_ = Phase::Results;
}

void ReplayViewer::DestroyViewObjects() {
    view_ = View::Run;
    if (Game* run = Run())
        if (run->gameCamera) {
            run->gameCamera->hidden = false;
            PlaceBackdrop(run->gameCamera->GetTransform());
        }
    engine::Scene& scene = GetScene();
    for (engine::SceneObject* o : {barObject_.Get(), orbitObject_.Get()}) {
        if (!o) continue;
        o->SetActive(false);
        scene.Destroy(o);
    }
    barObject_ = nullptr;
    orbitObject_ = nullptr;
}

// ---- The end of watching ----

void ReplayViewer::OnFrame() {
    // Leaving the watched run's results (to the garage or another run)
    // destroys its root: the profile is the player's own again.
    if (phase_ == Phase::Results && !runRoot_.Get()) Restore();
}

void ReplayViewer::Restore() {
    engine::Scene& scene = GetScene();
    if (realPrefs_) scene.ReplacePrefs(std::move(realPrefs_));
    scene.GetDevice().dataFolder = dataFolder_;
    if (X* x = App()) {
        x->playerCars = saved_.playerCars;
        x->coins = saved_.coins;
        x->bestScoreMode0 = saved_.bestScoreMode0;
        x->racePrize = saved_.racePrize;
        x->swipe = saved_.swipe;
        x->steering = saved_.steering;
        x->access = saved_.access;
        x->access.ApplyScale(scene);
    }
    phase_ = Phase::Idle;
}

void ReplayViewer::OnDestroy() {
    if (phase_ == Phase::Idle) return;
    engine::Scene& scene = GetScene();
    if (scene.GetFrameDirector() == this) scene.SetFrameDirector(nullptr);
    if (liveSource_) scene.ReplaceInputSource(std::move(liveSource_));
    // The overlay reads through the real store, which must stay while anything can read it.
    if (realPrefs_) scene.ReplacePrefs(std::move(realPrefs_));
    scene.GetDevice().dataFolder = dataFolder_;
    phase_ = Phase::Idle;
}

void ReplayViewer::OnLiveFocus(engine::Scene& /*scene*/, bool focused) {
    liveFocused_ = focused;
    live_.ReleaseAll();
    // A player who looks away finds the replay where they left it.
    if (!focused && phase_ == Phase::Playing) paused_ = true;
}

void ReplayViewer::OnLivePause(engine::Scene& /*scene*/, bool paused) {
    livePaused_ = paused;
    if (paused && phase_ == Phase::Playing) paused_ = true;
}

// ---- Controls ----

void ReplayViewer::ToggleView() {
    if (phase_ != Phase::Playing) return;
    Game* run = Run();
    engine::Camera* orbit = OrbitCamera();
    if (!run || !run->gameCamera || !orbit) return;
    if (view_ == View::Run) {
        // The orbit starts where the run's camera stands.
        const engine::Vec3 target =
            run->player ? run->player->GetTransform().Position() + engine::Vec3{0, kTargetHeight, 0}
                        : run->gameCamera->GetTransform().Position();
        const engine::Vec3 offset = run->gameCamera->GetTransform().Position() - target;
        const float length = offset.Length();
        if (length > 1e-3f) {
            distance_ = std::clamp(length, kMinDistance, kMaxDistance);
            pitch_ = std::clamp(std::asin(std::clamp(offset.y / length, -1.0f, 1.0f)) / kDegrees, kMinPitch, kMaxPitch);
            yaw_ = std::atan2(offset.x, offset.z) / kDegrees;
        }
        view_ = View::Orbit;
        orbit->Object().SetActive(true);
        run->gameCamera->hidden = true;
        if (auto* look = run->Object().GetComponentInChildren<LocationLook>()) {
            backdrop_ = &look->Object();
            backdropRotation_ = look->GetTransform().Rotation();
        }
    } else {
        view_ = View::Run;
        orbit->Object().SetActive(false);
        run->gameCamera->hidden = false;
        PlaceBackdrop(run->gameCamera->GetTransform());
    }
    PlaceOrbitCamera();
}

void ReplayViewer::TogglePause() {
    if (phase_ == Phase::Playing) paused_ = !paused_;
}

void ReplayViewer::Faster() {
    if (phase_ != Phase::Playing) return;
    speedIndex_ = (speedIndex_ + 1) % kSpeeds.size();
    paused_ = false;
}

void ReplayViewer::Back() {
    if (phase_ != Phase::Playing) return;
    // The rest of the run plays unseen, so its results are the driven run's.
    DestroyViewObjects();
    paused_ = false;
    phase_ = Phase::Skipping;
    HoldAudio();
}

void ReplayViewer::Orbit(float yawDegrees, float pitchDegrees, float zoom) {
    if (phase_ != Phase::Playing) return;
    if (view_ == View::Run) ToggleView();
    yaw_ = std::fmod(yaw_ + yawDegrees, 360.0f);
    pitch_ = std::clamp(pitch_ + pitchDegrees, kMinPitch, kMaxPitch);
    distance_ = std::clamp(distance_ * zoom, kMinDistance, kMaxDistance);
    PlaceOrbitCamera();
}

void ReplayViewer::HandleControls(double realSeconds) {
    const engine::Input& in = live_;
    if (menu_keys::Back(in) || in.GetKeyDown(Key::Backspace)) {
        Back();
        return;
    }
    auto press = [this](int button) { PressButton(button); };
    if (AnyPressed(in, {Key::C, Key::PadNorth})) press(ReplayBar::kCamera);
    if (AnyPressed(in, {Key::P, Key::PadStart})) press(ReplayBar::kPause);
    if (AnyPressed(in, {Key::F, Key::PadWest})) press(ReplayBar::kSpeed);
    if (in.GetKeyDown(Key::Tab))
        focused_ = (focused_ + (Shift(in) ? ReplayBar::kButtonCount - 1 : 1)) % ReplayBar::kButtonCount;
    if (menu_keys::Confirm(in)) press(focused_);
    if (phase_ != Phase::Playing) return;

    // Turning and zooming the orbit by keys, the controller's d-pad, stick and shoulders.
    const float step = kKeyDegreesPerSecond * static_cast<float>(realSeconds);
    float yaw = 0, pitch = 0, zoom = 1;
    if (AnyHeld(in, {Key::Left, Key::A, Key::PadLeft})) yaw -= step;
    if (AnyHeld(in, {Key::Right, Key::D, Key::PadRight})) yaw += step;
    if (AnyHeld(in, {Key::Up, Key::W, Key::PadUp})) pitch += step;
    if (AnyHeld(in, {Key::Down, Key::S, Key::PadDown})) pitch -= step;
    yaw += in.RightStickX() * step;
    const float zoomStep = kZoomPerSecond * static_cast<float>(realSeconds);
    if (AnyHeld(in, {Key::Q, Key::PadRightShoulder})) zoom *= std::max(0.1f, 1 - zoomStep);
    if (AnyHeld(in, {Key::E, Key::PadLeftShoulder})) zoom *= 1 + zoomStep;
    if (in.ScrollDelta().y != 0) zoom *= std::pow(kZoomPerNotch, in.ScrollDelta().y);
    if (yaw != 0 || pitch != 0 || zoom != 1) Orbit(yaw, pitch, zoom);
    HandlePointer();
}

void ReplayViewer::HandlePointer() {
    const engine::Input& in = live_;
    const engine::Device& device = GetScene().GetDevice();
    // One pointer: the first finger, or the mouse when no finger is down.
    bool down = false, held = false, up = false;
    engine::Vec2 at;
    if (in.TouchCount() > 0) {
        const engine::Touch& t = in.Touches().front();
        at = t.position;
        down = t.phase == engine::TouchPhase::Began;
        up = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
        held = !down && !up;
        if (in.TouchCount() >= 2) {
            // Two fingers pinch the orbit nearer or farther.
            const engine::Touch& u = in.Touches()[1];
            const float now = (t.position - u.position).Length();
            const float before = ((t.position - t.deltaPosition) - (u.position - u.deltaPosition)).Length();
            if (now > 1 && before > 1 && now != before) Orbit(0, 0, before / now);
            dragging_ = false;
            return;
        }
    } else {
        at = in.MousePosition();
        down = in.GetMouseButtonDown(engine::MouseButton::Left);
        up = in.GetMouseButtonUp(engine::MouseButton::Left);
        held = in.GetMouseButton(engine::MouseButton::Left) && !down;
    }
    if (down) {
        pressedButton_ = ReplayBar::ButtonAt(device, at);
        dragging_ = pressedButton_ < 0 && !ReplayBar::Covers(device, at);
        dragFrom_ = at;
    } else if (held && dragging_) {
        const engine::Vec2 moved = at - dragFrom_;
        dragFrom_ = at;
        if (moved.x != 0 || moved.y != 0) Orbit(moved.x * kDragDegreesPerPixel, -moved.y * kDragDegreesPerPixel);
    } else if (up) {
        const int button = pressedButton_;
        pressedButton_ = -1;
        dragging_ = false;
        if (button >= 0 && ReplayBar::ButtonAt(device, at) == button) {
            focused_ = button;
            PressButton(button);
        }
    }
}

void ReplayViewer::PressButton(int button) {
    switch (button) {
        case ReplayBar::kCamera: ToggleView(); break;
        case ReplayBar::kPause: TogglePause(); break;
        case ReplayBar::kSpeed: Faster(); break;
        case ReplayBar::kBack: Back(); break;
        default: break;
    }
}

// ---- What is shown ----

void ReplayViewer::PlaceOrbitCamera() {
    Game* run = Run();
    engine::Camera* orbit = OrbitCamera();
    if (view_ != View::Orbit || !run || !run->gameCamera || !orbit) return;
    const engine::Camera& from = *run->gameCamera;
    // The run camera's lens and what it draws; the place is the orbit's.
    orbit->fieldOfView = from.fieldOfView;
    orbit->keepWidthAspect = from.keepWidthAspect;
    orbit->nearClip = from.nearClip;
    orbit->farClip = from.farClip;
    orbit->depth = from.depth;
    orbit->cullingMask = from.cullingMask;
    orbit->drawsNoRender = from.drawsNoRender;
    orbit->clearColor = from.clearColor;
    orbit->backgroundColor = from.backgroundColor;
    orbit->vertexLit = from.vertexLit;
    // The cheap levels' smaller picture too, or the orbit would cost the
    // full resolution where the run's camera does not.
    orbit->renderScale = from.renderScale;
    orbit->viewportX = from.viewportX;
    orbit->viewportY = from.viewportY;
    orbit->viewportW = from.viewportW;
    orbit->viewportH = from.viewportH;
    const engine::Vec3 target = (run->player ? run->player->GetTransform().Position()
                                             : from.GetTransform().Position()) +
                                engine::Vec3{0, kTargetHeight, 0};
    const float yaw = yaw_ * kDegrees, pitch = pitch_ * kDegrees;
    const engine::Vec3 offset{std::sin(yaw) * std::cos(pitch) * distance_, std::sin(pitch) * distance_,
                              std::cos(yaw) * std::cos(pitch) * distance_};
    const engine::Vec3 position = target + offset;
    orbit->GetTransform().SetPositionAndRotation(position, engine::Quat::LookRotation(target - position));
    PlaceBackdrop(orbit->GetTransform());
}

void ReplayViewer::PlaceBackdrop(const engine::Transform& eye) {
    engine::SceneObject* backdrop = backdrop_.Get();
    if (!backdrop) return;
    // Where the run puts it (each frame, from its camera), turned to face
    // the way the orbit looks; nothing of the run reads it.
    const engine::Vec3 at = eye.Position();
    const bool orbit = view_ == View::Orbit;
    const engine::Quat turn = orbit ? engine::Quat::Euler(0, eye.EulerAngles().y, 0) : backdropRotation_;
    const auto* look = backdrop->GetComponent<LocationLook>();
    backdrop->GetTransform().SetPositionAndRotation(look ? look->PlaceFor(at) : engine::Vec3{at.x, 0, at.z}, turn);
    if (!orbit) backdrop_ = nullptr;
}

void ReplayViewer::UpdateBar() {
    ReplayBar* b = Bar();
    if (!b) return;
    const float played = FrameCount() ? static_cast<float>(FramesPlayed()) / static_cast<float>(FrameCount()) : 0;
    b->Show(GetScene().GetDevice(), view_ == View::Orbit, paused_, Speed(), focused_, pressedButton_, played);
}
