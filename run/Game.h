// Game: the run controller on the run root. It builds a run at its creation
// (pools, the player's car, the first road segments, the heads-up display),
// drives it every frame in a fixed order, owns the engine sound and ends the
// run.
//
// Game keeps the frame order, the fields that the run template fills, the
// console shows and the other components read, and the operations that the
// buttons and the cars call. The work of each concern is done by a part
// that Game owns, each in its own file with its own state:
//   RunCamera       following the car, the nitro view, the collision shake
//   RoadStreamer    road streaming and the roadside plan
//   TrafficSpawner  traffic and barrier spawning
//   PoliceChase     the police call, the chase and the bust
//   OpponentRace    the race against the league's opponents, the progress bar
//   OvertakeCombo   overtakes, combos and score texts
//   SkidMarks       skid marks under the rear wheels
//   RunDisplay      gauges, labels and the dimming of the paused run
//   DriverInput     keys, swipe, nitro button, tilt and its calibration
//   RunTutorial     the first run's tutorial
// Game.cpp holds the setup, the frame loop, the engine sound, the endless
// clock, pausing and the end of the run.
//
// References to objects of the run template are plain pointers: they all
// live below the run root and die with it, together with this controller.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AudioSource.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "platform/template.h"
#include "run/Biome.h"
#include "run/DriverInput.h"
#include "run/OpponentRace.h"
#include "run/OvertakeCombo.h"
#include "run/PoliceChase.h"
#include "run/RoadStreamer.h"
#include "run/RunCamera.h"
#include "run/RunDisplay.h"
#include "run/RunStats.h"
#include "ui/RunControls.h"
#include "vehicles/RunContext.h"
#include "run/RunTutorial.h"
#include "run/SkidMarks.h"
#include "run/TrafficSpawner.h"

namespace engine {
class Animation;
class Camera;
class PreferenceStore;
class SceneObject;
class Sprite;
class TextMesh;
class Transform;
}  // namespace engine

class AlphaControl;
class Barrier;
class BreakingSkid;
class DepthMaskProgress;
class PlayerCarLow;
class ScoreFade;
class Segment;
class Wehicle;
class X;

class Game : public engine::Component, public RunContext, public RunControls {
    ENGINE_CLASS(Game)
public:
    // ---- What the cars and the tutorial window see of the run (GameRunContext.cpp) ----
    float RunTimeLeft() const override;
    const Wehicle* PlayerWehicle() const override;
    std::optional<float> RunCameraZ() const override;
    float RoadSegmentLength() const override;
    const std::vector<Wehicle*>& TrafficCars() const override;
    const std::vector<Wehicle*>& OpponentCars() const override;
    const std::shared_ptr<const engine::AudioClip>& CarHitSound() const override;
    bool PoliceOnTheWay() const override;
    int WantedMeter() const override;
    void CountTrafficContact() override;
    void CountFrontContact() override;
    void MarkContact(engine::Vec3 point) override;
    void ShakeCamera(float seconds, float amount) override;
    void RumbleController(float strength, float seconds) override;
    void MarkSkids(float seconds) override;
    void RaiseWanted(int amount) override;
    void ClearWanted() override;
    engine::Routine CallPolice(float delay) override;
    void SilenceSkidSound() override;
    void HidePauseButton() override;
    void EndRunByCrash() override;
    void PressTurnLeft() override;
    void PressTurnRight() override;
    void PressNitro() override;
    void ShowTurnRightButton(bool shown) override;

    // ---- Templates (authored) ----
    std::vector<engine::Template> playerCar;       // the run car of each car number
    std::vector<engine::Template> trafficCar;      // traffic cars, one drawn per pooled car
    std::vector<engine::Template> policeCar;       // police cars, one drawn per pooled car
    std::vector<engine::Template> opponentCar;     // league opponents, two per league step
    std::vector<engine::Template> theme1Segments;  // the road segment of each location
    engine::Template barrierPrefab;                // the barrier of the barrier modes
    engine::Template skidPrefab;                   // a skid-mark trail
    engine::Template scoreFadePrefab;              // a floating score text
    engine::Template policeBarrier;                // the tutorial's police road block

    // ---- Pools (code) ----
    std::vector<engine::SceneObject*> poolSegments;  // the pooled road segments
    std::vector<Segment*> segmentsScript;            // their Segment components, same index
    std::vector<Wehicle*> trafficPool;               // the pooled traffic cars
    int trafficPoolSize = 60;                        // traffic cars pooled, count
    std::vector<engine::SceneObject*> policePool;    // the pooled police cars
    int policePoolSize = 30;                         // police cars pooled, count
    std::vector<Wehicle*> opponentPool;              // the race's opponents, slots 0 to 3
    int opponentPoolSize = 4;                        // opponents pooled, count
    std::vector<Barrier*> barrierPool;               // the pooled barriers
    int barrierPoolSize = 10;                        // barriers pooled, count
    std::vector<BreakingSkid*> skids;                // the pooled skid-mark trails
    std::vector<ScoreFade*> scoreFade;               // the pooled floating score texts

    // ---- Player and camera ----
    engine::SceneObject* player = nullptr;                // the player's car object
    PlayerCarLow* carScript = nullptr;                    // the player's car component
    engine::Transform* cameraTransform = nullptr;        // authored: the 3D camera
    engine::Camera* gameCamera = nullptr;                 // the camera component of cameraTransform
    engine::Transform* normalCameraTransform = nullptr;  // authored: camera height and turn without nitro
    engine::Transform* nitroCameraTransform = nullptr;   // authored: camera height and turn with nitro
    float screenShake = 0;                                // collision shake left, seconds
    float shakeAmount = 0.1f;                             // strength of the collision shake, metres
    // Set for the slow-motion beat at a crash or a bust: the collision shake
    // then jitters the camera without drawing it toward its origin.
    bool slowMotionBeat = false;
    // Where the player's car last touched something, and how many touches
    // so far: the effects' sparks fly from there (nothing else reads them).
    engine::Vec3 lastContactPoint{};  // world space, the last touch's point
    int contactMarks = 0;             // touches reported so far this run
    engine::Transform* UICameraT = nullptr;               // authored: the 2D camera, parent of the score texts

    // ---- Road progress ----
    float segmentLength = 32;          // length of a road segment along z, metres
    float environmentSmoothStep = 0;   // the player's forward movement in the last frame, metres
    std::vector<Biome> leftBiome;      // planned biome left of each segment, by segment number
    std::vector<Biome> rightBiome;     // planned biome right of each segment, by segment number
    std::vector<int> randomSegments;   // scratch: pool indexes of the segments not laid
    int meadowLen = 3;                 // shortest run of meadows in the plan, segments
    int hillLen = 4;                   // length of a hill side, segments (the plan does not read it yet)

    // ---- Run state ----
    float timeLeft = 0;                // endless clock, seconds
    float raceDuration = 0;            // time the race took, set at its end, seconds
    float resultDistanceTraveled = 0;  // for the results: the car's z at the end, metres
    int resultCheckpoints = 0;         // for the results: checkpoints passed, count
    int resultNitroCollected = 0;      // for the results: overtakes, count
    int iOvertakes = 0;                // overtakes in this run, count

    // ---- Heads-up display and windows (authored) ----
    engine::TextMesh* fps = nullptr;                   // the FPS label, for testing
    engine::TextMesh* accTxt = nullptr;                // the raw tilt reading, for testing
    engine::TextMesh* distanceTxt = nullptr;           // distance driven, or left to the finish
    engine::TextMesh* racePositionTxt = nullptr;       // "1st" to "5th" in a race
    engine::TextMesh* timeLeftTxt = nullptr;           // the endless clock's seconds
    engine::TextMesh* checkpointCounterTxt = nullptr;  // checkpoints passed, "Nx"
    engine::TextMesh* sprComboCount = nullptr;         // the combo count, "Nx"
    engine::SceneObject* timeLeftObj = nullptr;        // the clock's group
    engine::Animation* timeAnimation = nullptr;        // code: the clock's warning blink, on timeLeftTxt's object
    engine::Sprite* raceProgressSprite = nullptr;      // the race's progress bar
    std::array<engine::Transform*, 5> raceProgressCarPositions{};  // code: its markers, opponents 0 to 3, player 4
    engine::SceneObject* finishLine = nullptr;         // the finish line, moved to the race distance
    engine::SceneObject* startLine = nullptr;          // the start line of a race
    std::array<engine::Sprite*, 2> borderSprite{};     // the display's two borders
    std::vector<engine::Color> borderColor;            // the borders' colour of each location
    engine::Sprite* sprPoliceBar = nullptr;            // the busted bar, filling while police chase
    AlphaControl* sirenLeft = nullptr;                 // the left siren indicator
    AlphaControl* sirenRight = nullptr;                // the right siren indicator
    engine::SceneObject* txtBusted = nullptr;          // the busted text at the end of a bust
    DepthMaskProgress* nitroDepthProgress = nullptr;   // the nitro gauge
    DepthMaskProgress* multyDepthProgress = nullptr;   // the combo countdown gauge
    engine::SceneObject* btnNitro = nullptr;           // the nitro button, shown with a full tank
    engine::Animation* nitroAnimation = nullptr;       // the nitro button's blink
    engine::SceneObject* btnTurnLeft = nullptr;        // the left turn button
    engine::SceneObject* btnTurnRight = nullptr;       // the right turn button
    engine::SceneObject* btnPause = nullptr;           // the pause button, hidden at the end
    engine::Transform* rpmIndicator = nullptr;         // the speed needle
    engine::SceneObject* settings = nullptr;           // the pause window
    AlphaControl* darkBG = nullptr;                    // the dimming of the paused run
    engine::SceneObject* resultScreen = nullptr;       // the results; its parent is activated at the end
    engine::SceneObject* calibratingWindow = nullptr;  // the tilt calibration's window
    engine::TextMesh* calibratingText = nullptr;       // its text

    // ---- Sound (authored) ----
    std::shared_ptr<const engine::AudioClip> sndResult;    // as the results appear
    std::shared_ptr<const engine::AudioClip> carHit2;      // a collision
    std::shared_ptr<const engine::AudioClip> sndPullOver;  // the police's pull-over call
    std::shared_ptr<const engine::AudioClip> sndSiren;     // the siren of a police call
    std::shared_ptr<const engine::AudioClip> sndBusted;    // a bust
    std::shared_ptr<const engine::AudioClip> sndNitro;     // the burst as a full tank is fired
    AudioSource skidAudio;  // code: the run root's own audio source, kept silent

    // ---- Traffic ----
    float addTrafficDistance = 30;  // base spawn interval, shrinking while the run goes on, metres
    float minTrafficDistance = 30;  // the floor of addTrafficDistance, metres

    // ---- Input ----
    bool throttle = false;     // the throttle button is held
    bool brake = false;        // the brake button is held
    bool swiped = false;       // a swipe changed lanes with the finger still down
    float touchDelta = 0;      // sideways finger movement gathered while swiped, pixels
    float previousTouch = -1;  // reset to -1 whenever no finger is down; nothing else reads it

    // ---- Combo ----
    float comboDuration = 1.5f;  // how long a combo waits for the next overtake, seconds
    float comboMeter = 0;        // time left of the current combo, seconds
    int comboCount = 0;          // overtakes in the current combo, count

    // ---- Tutorial ----
    bool tutorialNitro = false;  // the tutorial has asked for nitro: the button works

    // ---- Police ----
    float bustedMeter = 0;     // time police have been on the road in this chase, seconds
    float bustedDelay = 10;    // chase time that ends the run in a bust, seconds
    bool busted = false;       // the run ended in a bust
    bool chaseActive = false;  // a police call is under way or police are chasing
    int wantedMeter = 0;       // contacts counted toward a police call, points

    // ---- Race and checkpoints ----
    float raceDistance = 3000;  // the race's finish, z in metres
    int checkpointCounter = 0;  // checkpoints passed, count

    // What happened in this run, counted where it happens (RunStats.h).
    RunStats stats;

    // ---- Operations ----
    // Ends the run, once: race records, the pause button hidden, the results.
    void GameOver();
    // GameOver for a reason, which the run's statistics keep when the run
    // was not over yet.
    void EndRun(RunEndReason reason);
    // A fresh run (buttons of the results screen and the pause window).
    void RestartGame();
    // Back to the garage, at time scale 1.
    void ModeGarage();
    // Opens the pause window and stops time; refused in a tutorial, after the
    // end of the run and once the player's car is in its crash ending.
    void PauseGame();
    BreakingSkid* GetInactiveSkid() const { return skidMarks.FirstFree(); }
    void UpdateCameraPos();
    bool IsGameOver() const { return gameOver; }
    float GameDuration() const { return gameDuration; }
    float DistanceTraveled() const { return distanceTraveled; }
    float CameraOffset() const { return runCamera.AuthoredZ(); }
    // The run's engine sound event ("Level_Tier1_Engine" ...).
    const std::string& EngineEventName() const { return engineEvent; }
    // The engine event of a car number.
    static std::string EngineEventForCar(int car);
    // The best place and time of a league after a race that ended in
    // `place` after `raceDuration` seconds: each is written only when it
    // beats the stored one ("league_N", "league_time_N").
    static void RecordRaceResult(engine::PreferenceStore& prefs, int league, int place, float raceDuration);
    // Writes the place and time of the race that just ended, once; the
    // results screen calls it inside the change that pays the prize, so the
    // race's end reaches the store as one transaction.
    void WriteRaceResult();

    // Road (RoadStreamer).
    void AddSegment() { road.AddSegment(); }
    void GenerateBiomeIfNeeded() { road.GenerateBiomeIfNeeded(); }
    std::vector<Biome> GetNewBiomeList(Biome lastBiome);
    // The same run of biomes, added to the end of a plan.
    void AppendNewBiomes(std::vector<Biome>& plan, Biome lastBiome) { road.AppendNewBiomes(plan, lastBiome); }
    int SegmentsGenerated() const { return road.SegmentsGenerated(); }
    float MoveZ() const { return road.MoveZ(); }

    // Traffic (TrafficSpawner).
    void UpdateTraffic() { traffic.Update(); }
    int GetNumOfFrontTraffic() const { return traffic.FrontTrafficCount(); }
    // Traffic cars on the road now (active pool entries).
    int ActiveTrafficCount() const { return traffic.ActiveCount(); }
    void AddTraffic() { traffic.AddTraffic(); }
    void AddBarrier() { traffic.AddBarrier(); }
    bool IsOpponentInSpawnZone(int spawnLane) const { return race.OpponentNear(spawnLane, SpawnZ()); }
    float SpawnZ() const { return traffic.SpawnZ(); }

    // Input (DriverInput).
    void TurnLeftClicked();
    void TurnRightClicked();
    void TurnLeftReleased() {}
    void TurnRightReleased() {}
    void SwipeLeft() {}
    void SwipeRight() {}
    void NitroClicked() { input.PressNitro(); }
    void SetSwipe(bool value) { input.SetSwipe(value); }
    void throttlePress() { throttle = true; }
    void throttlerelease() { throttle = false; }
    void brakePress() { brake = true; }
    void brakeRelease() { brake = false; }
    float GetAcc() const { return input.Tilt(); }
    void Calibrate() { input.Calibrate(); }
    // The input step of a frame: keys, touches and the swipe gesture, then
    // the needle and the distance label.
    void UpdateInput();
    // A horizontal swipe this far (pixels) changes one lane in swipe mode:
    // a share of the screen width, never less than a minimum.
    float SwipeThresholdPixels() const { return input.SwipeThresholdPixels(); }

    // Combo and score texts (OvertakeCombo).
    void UpdateCombo() { combo.Update(); }
    void Overtake() { combo.Overtake(); }
    // Shows the first free score text over the player's car, `depth` in
    // front of the 2D camera; null when all of them are showing.
    ScoreFade* ShowScoreText(float depth, const std::string& text) { return combo.ShowScoreText(depth, text); }

    // Skid marks (SkidMarks).
    // Lays skid marks under the rear wheels of the player's car for this
    // many seconds: for the collision rules, when a contact shoves the car
    // a lane aside or halves its speed. A call while marks are being laid
    // lets them go on at least this long from now.
    void StartSkids(float seconds) { skidMarks.Start(seconds); }
    bool LayingSkids() const { return skidMarks.Laying(); }

    // Police (PoliceChase).
    void UpdatePolice() { police.Update(); }
    // The delayed police call, hosted by the player's car: the siren, the
    // pull-over call with the siren indicators 0.5 s later, and one police
    // car `delay` seconds after that. Nothing below z 1000.
    engine::Routine AddPolice(float delay) { return police.Call(delay); }
    // One police car at once, behind the player where the camera stands.
    void AddPolice() { police.AddPolice(); }
    // The lane with the most room behind the player for a new police car.
    int GetLaneForPolice() const { return police.LaneForPolice(); }
    bool IsPoliceActive() const { return police.ActiveCount() > 0; }
    int GetActivePoliceCount() const { return police.ActiveCount(); }
    // Blinks the two siren indicators in opposite phase while they show.
    engine::Routine AnimateSirens() { return police.AnimateSirens(); }

    // Race (OpponentRace).
    void CreateOpponentPool() { race.CreateOpponentPool(); }
    void AddOpponents() { race.AddOpponents(); }
    void AddOpponent(int lane, float speed) { race.AddOpponent(lane, speed); }
    void InitRaceProgress() { race.InitRaceProgress(); }
    void UpdateRaceProgress() { race.UpdateRaceProgress(); }
    void UpdateRace() { race.UpdateRace(); }
    // 1 plus the active opponents ahead of the player.
    int GetPlayerRacePosition() const { return race.PlayerPosition(); }
    // "1st" to "5th"; empty for anything else.
    std::string GetPosText() const { return race.PositionText(); }
    // "1st" to "5th" in the current language ("1." in German, "1er" in
    // French, "1º" in Spanish, Portuguese and Italian).
    void MakePlaceTexts() { race.MakePlaceTexts(); }
    bool IsOpponentActive() const { return race.AnyOpponentActive(); }

    // Rumbles the player's controller, when the player has not switched
    // rumble off (the "rumble" setting, on by default).
    void Rumble(float strength, float seconds);

    // Tutorial (RunTutorial).
    engine::Routine Tutorial() { return tutorial.Script(); }
    // A traffic car in that lane, `dist` ahead of the camera, at half the
    // player's speed.
    void AddTutorialTraffic(int lane, float dist) { traffic.AddInLane(lane, distanceTraveled + dist); }
    // The overtaking trigger saw traffic start being tracked, a police car
    // or the road block: the window of that contact at this step, if any.
    void TutorialContact(TutorialContactKind contact) { tutorial.Contact(contact); }

    // The application manager of the run's scene.
    X& App() const;
    // The player's car as the frame loop and the run's parts read it;
    // without a car the z and the speed read 0 and the car is never in its
    // crash ending.
    float PlayerZ() const;
    float PlayerForwardVelocity() const;
    bool CarInGameOver() const;
    bool NitroBurning() const;

    // ---- Engine callbacks ----
    void OnCreate() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnApplicationPause(bool paused) override;

private:
    // The run's setup, in this order.
    void Setup();
    // Police meter, results, bust and checkpoint count of a fresh run.
    void ResetRunState();
    // The graphics quality of the run: vertex lighting below high quality.
    void SetQuality();
    // The run's ambient light.
    void LightScene();
    // The components the run uses directly: the clock's animation, the
    // camera, the silent audio source.
    void TakeRunComponents();
    // The selected car, under the run root.
    void CreatePlayerCar();
    // The pools of road segments, traffic, police and barriers.
    void CreatePools();
    // Where the road and the spawns are measured from.
    void MeasureFromStart();
    // The location's music and the car's engine sound.
    void StartSound();
    // The player's car on the road: lane, speed, nitro and handling.
    void SetUpPlayerCar();
    // Swipe or buttons, and the tilt reset.
    void SetUpSteering();
    // What the mode shows, spawns and starts.
    void SetUpMode();
    void UpdateScreenShake() { runCamera.Shake(); }
    void UpdateEngineSound();
    void UpdateFPS() { display.UpdateFps(); }
    void UpdateClock();
    engine::Routine GameOverAnimation();
    // Leaving the run: a root that the manager did not load itself (one the
    // command line started directly) removes itself.
    void LeaveRun(bool toGarage);

    // The run's parts, each with its own state.
    RunCamera runCamera{*this};    // following the car, the nitro view, the collision shake
    RoadStreamer road{*this};      // road streaming and the roadside plan
    TrafficSpawner traffic{*this};  // traffic and barrier spawning
    PoliceChase police{*this};     // the police call, the chase and the bust
    OpponentRace race{*this};      // the race against the league's opponents
    OvertakeCombo combo{*this};    // overtakes, combos and score texts
    SkidMarks skidMarks{*this};    // skid marks under the rear wheels
    RunDisplay display{*this};     // gauges, labels and the dimming of the paused run
    DriverInput input{*this};      // keys, swipe, nitro button and tilt
    RunTutorial tutorial{*this};   // the first run's tutorial

    // Run state.
    float lastPlayerZ = 0;         // the player's z at the end of the last frame, metres
    float distanceTraveled = 0;    // the camera's z this frame, metres
    bool gameOver = false;         // the run has ended (set once by GameOver)
    float gameDuration = 0;        // unpaused running time, scaled seconds
    bool soundsOn = true;          // sound was on in the last frame
    std::string engineEvent;       // the engine sound event of this run
    bool raceResultPending = false;  // a race ended whose place and time are not written yet
};
