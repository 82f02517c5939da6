// ReplayViewer: watching the run just driven once more, from its results
// screen. The run is built again from its recording and the scene is driven
// by the recording's frame times and input (the game is deterministic, so
// it is the same run to the last bit), while the player's own input works a
// bar of controls: the run's camera or a free orbit around the player's car,
// pause and play, faster (2x, 4x), and back to the results. When the
// recording ends (or on back, which plays the rest unseen at full speed) the
// run's own results screen follows, showing what the driven run showed.
//
// Nothing of the player's progress changes while watching: the preference
// store is an overlay that forgets its writes, the data folder is hidden
// (no best run is kept), and the profile's values in memory are put back
// when the results of the watched run are left.
//
// The free orbit is a camera of its own, drawn instead of the run's: the run
// keeps reading its own camera (traffic spawns by its place), which stays
// exactly where the run puts it.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/AccessSettings.h"
#include "app/CarStat.h"
#include "app/PrizeTables.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "run/RecordedFrames.h"
#include "run/RunRecording.h"

namespace engine {
class Camera;
class Transform;
class PreferenceStore;
class SceneObject;
}  // namespace engine

class Game;
class ReplayBar;
class X;

class ReplayViewer : public engine::Component, public engine::FrameDirector {
    ENGINE_CLASS(ReplayViewer)
public:
    enum class Phase {
        Idle,      // not watching
        Loading,   // the run is being built again
        Playing,   // the recorded frames play, the bar shows
        Skipping,  // back was pressed: the rest plays unseen, as fast as it can
        Results,   // the recording is over; the watched run's results show
    };
    enum class View { Run, Orbit };
    static constexpr std::array<int, 3> kSpeeds = {1, 2, 4};
    // Orbit limits: degrees above the road, metres from the car.
    static constexpr float kMinPitch = 5, kMaxPitch = 80;
    static constexpr float kMinDistance = 3, kMaxDistance = 40;
    // Keys and the stick turn the orbit this fast (degrees a second); a drag
    // turns it this much per pixel.
    static constexpr float kKeyDegreesPerSecond = 90;
    static constexpr float kDragDegreesPerPixel = 0.3f;
    // While skipping, at most this long of each shown frame is spent playing.
    static constexpr double kSkipBudgetSeconds = 0.03;

    // ---- Authored ----
    engine::Template bar;  // the bar of controls, shown under the run's 2D camera

    // The viewer of this scene (on the manager's object), or none.
    static ReplayViewer* Find(const engine::Scene& scene);
    // Whether `recording` can be watched in this scene as it was driven.
    bool CanWatch(const RunRecording& recording) const;
    // Starts watching (a copy of) `recording` from the results of the run it
    // recorded; `shownPrize` is the prize those results showed. False when
    // it cannot be watched.
    bool Watch(const RunRecording& recording, int shownPrize);
    // The recording being watched or watched last (to watch again), or null.
    const RunRecording* Watched() const { return watched_ ? &*watched_ : nullptr; }

    Phase GetPhase() const { return phase_; }
    // From the press of watch to leaving the watched run's results.
    bool Watching() const { return phase_ != Phase::Idle; }
    // The prize the driven run's results showed (the watched one shows it too).
    int ShownPrize() const { return shownPrize_; }
    View GetView() const { return view_; }
    bool Paused() const { return paused_; }
    int Speed() const { return kSpeeds[speedIndex_]; }
    // Recorded frames played so far, and of how many.
    std::uint32_t FramesPlayed() const { return frames_ ? frames_->Frame() : 0; }
    std::uint32_t FrameCount() const { return watched_ ? watched_->FrameCount() : 0; }
    engine::Camera* OrbitCamera() const;
    ReplayBar* Bar() const;

    // ---- Controls (the bar's buttons, keys and the controller) ----
    void ToggleView();
    void TogglePause();
    void Faster();
    void Back();
    // Turns the orbit (degrees) and moves it nearer or farther (a factor of
    // its distance); in the run's view it first takes the run camera's place.
    void Orbit(float yawDegrees, float pitchDegrees, float zoom = 1);

    // ---- FrameDirector ----
    void RunShownFrame(engine::Scene& scene, double realSeconds) override;
    void OnLiveFocus(engine::Scene& scene, bool focused) override;
    void OnLivePause(engine::Scene& scene, bool paused) override;

    void OnFrame() override;
    void OnDestroy() override;

private:
    X* App() const;
    Game* Run() const;
    // The player's input of this shown frame, into live_.
    void PollLive();
    void HandleControls(double realSeconds);
    void HandlePointer();
    void PressButton(int button);
    void StartPlaying();
    void PlayFrames(int count);
    void SkipFrames();
    // The recording is over: the scene's input and frames are its own again.
    void EndDirection();
    // The watched run's results were left: the profile as it was.
    void Restore();
    void PlaceOrbitCamera();
    // The horizon's backdrop stands ahead of the camera that shows it: ahead
    // of the orbit while it shows, of the run's camera again after.
    void PlaceBackdrop(const engine::Transform& eye);
    void UpdateBar();
    void HoldAudio();
    void DestroyViewObjects();

    Phase phase_ = Phase::Idle;         // where watching is
    View view_ = View::Run;             // the camera shown
    bool paused_ = false;               // held: no recorded frame plays
    std::size_t speedIndex_ = 0;        // into kSpeeds
    int shownPrize_ = 0;                // the prize the driven run's results showed
    std::optional<RunRecording> watched_;  // the copy being watched (kept to watch again)
    std::optional<RecordedFrames> frames_;  // its frames, from the run's first one, while they play
    int loadingFrames_ = 0;  // shown frames since watch was pressed, while loading

    // The player's own input while the scene reads the recorded one.
    std::unique_ptr<engine::InputSource> liveSource_;  // the window's input, taken out of the scene
    engine::Input live_;  // what the player pressed this shown frame
    bool liveFocused_ = true, livePaused_ = false;  // the window's own focus and background state
    int focused_ = 1;           // the bar button the keys press (pause at first)
    int pressedButton_ = -1;    // the bar button under a press that has not ended
    bool dragging_ = false;     // a press that began off the bar turns the orbit
    engine::Vec2 dragFrom_{};   // where the turning press was a shown frame ago (pixels)

    // What watching puts aside and gives back.
    std::unique_ptr<engine::PreferenceStore> realPrefs_;  // the player's store, under the overlay
    std::filesystem::path dataFolder_;  // the scene's data folder, hidden while watching
    struct ProfileValues {
        std::array<CarStat, kCarCount> playerCars;
        int coins = 0;
        int bestScoreMode0 = 0;
        RacePrizeTable racePrize{};
        bool swipe = false;
        int steering = 0;
        AccessSettings access;
    };
    ProfileValues saved_;  // the profile's values in memory when watching began

    // The watched run and what is shown over it.
    engine::Handle<engine::SceneObject> runRoot_;      // the watched run's root; gone once its results are left
    engine::Handle<engine::SceneObject> barObject_;    // the bar, under the run's 2D camera
    engine::Handle<engine::SceneObject> orbitObject_;  // the free orbit's camera
    float yaw_ = 0, pitch_ = 20, distance_ = 9;  // the orbit around the car
    engine::Handle<engine::SceneObject> backdrop_;  // the run's sky and horizon, turned with the orbit
    engine::Quat backdropRotation_;                 // its own turn, given back after the orbit
};
