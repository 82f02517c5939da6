// X, the application manager: the one component that lives for the whole
// life of the application, on the start scene's object "Common".
//
// It boots the game, holds what the garage and the run share (mode, league,
// location and car of the next run, tutorial progress, settings), owns the
// player's profile and its persistence, the price and prize tables and the
// graphics quality, and switches between the two roots of the game: the
// garage root and the run root. Only one root exists at a time; a switch
// shows the loading view with a random hint for a few seconds.
//
// It also offers small services to everyone: time-scale control, a wait in
// real time, music and one-shot sounds, the race-time text and the switch
// for the 2D interface's input.
//
// The run controller (Game), the garage controller (Garage) and the car
// model component (PlayerCar) come from other parts of the game. The manager
// keeps them as handles to components; GameScript(), GarageScript() and
// PlayerPrefabCar() give them their own type where that type is known.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/AccessSettings.h"
#include "app/AudioSource.h"
#include "app/CarStat.h"
#include "app/PrizeTables.h"
#include "app/QualityMode.h"
#include "app/RaceMode.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/prefs.h"
#include "platform/routine.h"
#include "platform/template.h"

namespace engine {
class PreferenceStore;
class Scene;
class SceneObject;
}  // namespace engine

class Game;
class Garage;
class PlayerCar;
class LoadingText;
struct TutorialProperties;
class TutorialWindow;

struct RunRecording;

class X : public engine::Component {
    ENGINE_CLASS(X)
public:
    X();
    ~X() override;

    // ---- The single instance ----
    // The stored instance, or none.
    static X* Instance();
    // The instance of this scene: the stored one if it lives in this scene,
    // otherwise the X on the scene's object "Common", which is then stored.
    static X* Instance(const engine::Scene& scene);

    // ---- Application state (set by the code, never authored) ----
    RaceMode gameMode = RaceMode::ENDLESS;  // mode of the next or current run
    int gameLocation = 0;                   // 0 to 3: road template and run music
    int league = 1;                         // 1 to 4, of the next or current race
    bool tutorialActive = false;            // a tutorial window is open
    int defaultCarSpeed = 35;               // base top-speed value of player cars
    int upgradeSpeedStep = 3;               // top-speed gain per speed point
    float accCalibarationVal = 0;           // tilt offset from the calibration, in g (added to the sideways reading)
    bool gamePaused = false;                // the run's pause window is open
    bool blockedInput = false;              // Escape does not close the pause window
    QualityMode quality = QualityMode::LOW; // chosen at boot
    engine::Handle<engine::SceneObject> obj2DCam;  // 2D camera of the current root
    // The PlayerCar of each car template, same index as prefabCars.
    std::array<engine::Handle<engine::Component>, kCarCount> playerPrefabCars;
    // The garage controller of the current garage root; the garage sets it
    // when it is created.
    engine::Handle<engine::Component> garageScript;
    // The run controller of the current run root.
    engine::Handle<engine::Component> gameScript;
    AudioSource audioSource;  // plays music and one-shot sounds
    // The recording the next run root replays instead of being driven
    // (set by the launcher, taken by the run when it is built); null: none.
    const RunRecording* replayToPlay = nullptr;

    // ---- Authored with the start scene ----
    int tutorialStep = -1;  // -1: no tutorial; 1 to 7 run tutorial; 20 to 29 garage tutorial
    engine::Template garage;          // the garage root
    engine::Template game;            // the run root
    engine::Template tutorialScreen;  // a tutorial overlay window
    engine::Handle<engine::SceneObject> loadingCamera;  // active while loading
    engine::Handle<engine::SceneObject> loadingSprite;  // the loading view's picture; never changed here
    engine::Handle<LoadingText> loadingTxt;             // receives the hint
    std::vector<engine::Template> prefabCars;           // garage model of each car, at most 12
    int carSelected = 0;  // car of the next or current run (not saved)
    bool music = true;  // music on (a setting, saved)
    bool sounds = true;  // sound effects on (a setting, saved)
    // The run's frame-rate label shows only when asked for (--show-fps).
    bool showFps = false;
    // Entry 0: garage music; entry 1 + gameLocation: music of a run there.
    std::vector<std::shared_ptr<const engine::AudioClip>> musicClips;
    // Told which entry of musicClips is wanted, so that a loop is made only
    // once something will play it: when the music switches (`forNextRoot`
    // false), and when a root starts loading (true: its music plays once it
    // is built, unless another root's load replaces it first).
    std::function<void(int id, bool forNextRoot)> onMusicWanted;
    // Root of the audio event middleware; active exactly when sounds are on.
    engine::Handle<engine::SceneObject> audioMiddlewareRoot;
    bool isDeviceMobile = false;  // the host said it is a phone or tablet
    // Whether the start scene brings the guided first run. Without it a new
    // player starts in the garage like everyone else.
    bool firstStartTutorial = false;

    // ---- Settings ----
    int steering = 0;    // tilt sensitivity
    int acc = 1;         // accelerator setting; always 1
    bool swipe = false;  // swipe steering instead of the turn buttons
    // Calm, colour-safe cues, captions, display scale, keys and buttons.
    AccessSettings access;
    // Told of every one-shot sound asked for, heard or not (the captions).
    std::function<void(const engine::AudioClip&)> onSound;

    // ---- Profile ----
    std::array<CarStat, kCarCount> playerCars;  // each car's record: owned, upgrades, paint and rims
    RimsOwnedGrid rimsOwned{};  // rims sets owned, by car and set
    PaletteOwnedGrid palette1Owned{};  // body colours
    PaletteOwnedGrid palette2Owned{};  // second body colours
    PaletteOwnedGrid palette3Owned{};  // window colours
    PaletteOwnedGrid palette4Owned{};  // rims colours
    int coins = 0;  // the player's balance, coins
    int bestScoreMode0 = 0;  // best endless distance, whole units
    // Saved and loaded with the profile; nothing else reads them.
    int color1Selected = 0;  // body colour picked, by palette index
    int color2Selected = 0;  // second body colour picked
    int color3Selected = 0;  // window colour picked
    int color4Selected = 0;  // rims colour picked

    // ---- Prices and prizes ----
    std::vector<int> carPrice;           // by car number (authored)
    std::vector<int> upgradePrice;       // by the current speed or handling level (authored)
    std::vector<int> upgradeNitroPrice;  // by the current nitro level (authored)
    std::vector<int> rimsPrice;          // by rims set - 1 (authored)
    std::vector<int> colorPrice;         // by colour index, every palette (authored)
    std::vector<engine::Color> opponentColor;  // body colours of opponents (authored)
    std::array<int, kLeagueCount> entryFee = kEntryFees;  // by league - 1
    RacePrizeTable racePrize = kRacePrizesBeforeWin;      // [league - 1][place - 1]

    // ---- Roots ----
    // Starts the run loading routine with the loading view shown.
    void StartGame();
    // Starts the garage loading routine with the loading view shown.
    void StartGarage();
    // Run loading: loading view and hint, the current roots destroyed, after
    // the loading time the run root instantiated at the origin.
    // Starts a root switch, ending one that is still waiting.
    void BeginLoad(engine::Routine load);
    engine::Routine LoadGame(bool loadingCam);
    // Garage loading: the same, but only the run root is destroyed and the
    // pause flag is left alone.
    engine::Routine LoadGarage(bool loadingCam);
    // The current roots (none while loading).
    engine::SceneObject* GameRoot() const { return gameObj.Get(); }
    engine::SceneObject* GarageRoot() const { return garageObj.Get(); }

    template <class T = Game>
    T* GameScript() const {
        return dynamic_cast<T*>(gameScript.Get());
    }
    template <class T = Garage>
    T* GarageScript() const {
        return dynamic_cast<T*>(garageScript.Get());
    }
    template <class T = PlayerCar>
    T* PlayerPrefabCar(int car) const {
        return car >= 0 && car < kCarCount ? dynamic_cast<T*>(playerPrefabCars[car].Get()) : nullptr;
    }

    // ---- Services ----
    // Waits `time` seconds of real time, whatever the time scale; zero or
    // less ends at once.
    static engine::Routine WaitForUnscaledSeconds(float time);
    // Time scale 1 and physics step 0.02 s.
    static void ResetTimeScale(engine::Scene& scene);
    // Time scale `scale`, physics step 0.02 s times the resulting scale.
    static void SetTimeScale(engine::Scene& scene, float scale);
    // Switches the input of every 2D button on or off.
    void EnableUIInput(bool value);
    static std::string FormatFloatToRaceTime(float value);
    // One-shot sound, only when sounds are on.
    void PlaySND(std::shared_ptr<const engine::AudioClip> clip, float volume);
    // Switches the music to entry `id` of musicClips; it plays only when
    // music is on, but the clip is set either way for ResumeMusic.
    void PlayMusic(int id);
    void StopMusic();
    void ResumeMusic();
    // Says entry `id` of musicClips will be played (onMusicWanted).
    void WantMusic(int id, bool forNextRoot);
    // Entry point for the hosting page: "mobile" marks a phone.
    void DeviceType(std::string_view devide);
    // Opens a tutorial window, and with a chain the windows that follow it
    // one after another; nothing while a window is open.
    void AddTutorialScreen(const TutorialProperties& props);
    void AddTutorialScreen(const TutorialProperties& props, const std::vector<TutorialProperties>& chainTutorials);

    // ---- Profile and settings ----
    // One event of the game, one transaction: every key that a single event
    // changes (a run's end, a settings change, an entry fee, a purchase) is
    // written inside one ProfileChange, so a kill or a failing disk leaves the
    // store as it was before the event or as it is after it, never a mix.
    //
    //   X::ProfileChange change(x);
    //   x.coins -= fee;
    //   prefs.SetInt(profile_keys::kCoins, x.coins);
    //   change.Commit();
    //
    // Writes inside the scope are read back at once but stored only by the
    // outermost Commit(); a scope left without Commit() undoes them. Changes
    // nest: one opened inside another (SaveGame inside a purchase) joins it.
    // A change that could not be stored tells the player once that progress
    // is not being saved.
    class ProfileChange {
    public:
        explicit ProfileChange(X& x);
        ProfileChange(const ProfileChange&) = delete;
        ProfileChange& operator=(const ProfileChange&) = delete;
        // True when stored (or handed on to the enclosing change).
        bool Commit();

    private:
        X& x_;
        engine::WriteBatch batch_;
    };

    // Tells the player once, on screen, that progress is not being saved and
    // why (from the store); later calls do nothing.
    void ReportSaveProblem();
    // Shows the notice (set up with the start scene; may be none).
    engine::Handle<engine::Component> saveNotice;

    // The default profile in memory: 12 grey cars, none owned, rims set 1
    // and colour 0 of every palette owned. Writes nothing.
    void InitPlayerCars();
    // Writes the whole profile (not the settings) as one batch: a save cut
    // short leaves the previous profile whole.
    void SaveGame();
    // Reads the whole profile; false when none is stored.
    bool LoadGame();
    void SaveCar(int id);
    void LoadCar(int id);
    void SaveColor(std::string_view key, engine::Color value);
    engine::Color LoadColor(std::string_view key);
    // Writes the settings as one change.
    void SaveSettings();
    void LoadSettings();
    static void SaveSetBool(engine::PreferenceStore& store, std::string_view key, bool val);
    static bool SaveGetBool(engine::PreferenceStore& store, std::string_view key);
    // Half a second of scaled time, then a full save; start it on X.
    engine::Routine SaveGameWithDelay();

    // ---- Prizes and quality ----
    // Lowers places 1 to 3 of every league the player has won once.
    void UpdateRacePrize();
    // Chooses `quality` from the graphics device and the screen height.
    void SetQuality();
    // The device-name rules alone.
    void SetGraphicsFilter();

    // Boot: see X.cpp for the sequence.
    void OnCreate() override;
    void OnDestroy() override;

private:
    // First-start profile: default cars, full save, settings and league
    // results, stored together.
    void CreateProfile();
    // A profile found without its marker: the marker (and any missing league
    // result) written again, as one change.
    void RepairProfileMarker();
    void CollectPlayerPrefabCars();
    // The window opened, or null when refused.
    TutorialWindow* OpenTutorialScreen(const TutorialProperties& props, const std::vector<TutorialProperties>* chain);
    void ShowHint();
    engine::PreferenceStore& Prefs() const;

    bool saveProblemReported_ = false;  // a failed save has been told to the player once
    engine::Handle<engine::SceneObject> garageObj;  // the current garage root
    engine::Handle<engine::SceneObject> gameObj;    // the current run root
    float loadingTime = 5;                          // seconds the loading view shows
    engine::RoutineHandle loading;                  // the root switch under way, if any
    // Holds the car templates built once, inactive, to read their PlayerCar.
    engine::Handle<engine::SceneObject> carTemplateHolder_;

    static engine::Handle<X> instance_;
};
