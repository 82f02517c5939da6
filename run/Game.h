// Game: the run controller on the run root. It builds a run at its creation
// (pools, the player's car, the first road segments, the heads-up display),
// drives it every frame in a fixed order, owns the engine sound and ends the
// run.
//
// The class is one, its work is split by concern over several source files:
//   Game.cpp         setup, frame loop, camera, shake, clock, pause, game over
//   GameRoad.cpp     road streaming and the roadside plan
//   GameTraffic.cpp  traffic and barrier spawning
//   GameInput.cpp    turn and nitro buttons, needle, distance, swipe, tilt
//   GameCombo.cpp    overtakes, combos and score texts
//   GamePolice.cpp   police chase
//   GameRace.cpp     race against opponents, progress bar
//   GameTutorial.cpp the first run's tutorial
//
// References to objects of the run template are plain pointers: they all
// live below the run root and die with it, together with this controller.
#pragma once

#include <array>
#include <memory>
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

class Game : public engine::Component {
    ENGINE_CLASS(Game)
public:
    // ---- Templates (authored) ----
    std::vector<engine::Template> playerCar;   // run car per car number
    std::vector<engine::Template> trafficCar;
    std::vector<engine::Template> policeCar;
    std::vector<engine::Template> opponentCar;
    std::vector<engine::Template> theme1Segments;  // road segment per location
    engine::Template barrierPrefab;
    engine::Template skidPrefab;
    engine::Template scoreFadePrefab;
    engine::Template policeBarrier;

    // ---- Pools (code) ----
    std::vector<engine::SceneObject*> poolSegments;
    std::vector<Segment*> segmentsScript;
    std::vector<Wehicle*> trafficPool;
    int trafficPoolSize = 60;
    std::vector<engine::SceneObject*> policePool;
    int policePoolSize = 30;
    std::vector<Wehicle*> opponentPool;
    int opponentPoolSize = 4;
    std::vector<Barrier*> barrierPool;
    int barrierPoolSize = 10;
    std::vector<BreakingSkid*> skids;
    std::vector<ScoreFade*> scoreFade;

    // ---- Player and camera ----
    engine::SceneObject* player = nullptr;
    PlayerCarLow* carScript = nullptr;
    engine::Transform* cameraTransform = nullptr;        // authored
    engine::Camera* gameCamera = nullptr;
    engine::Transform* normalCameraTransform = nullptr;  // authored
    engine::Transform* nitroCameraTransform = nullptr;   // authored
    float screenShake = 0;   // seconds of collision shake left
    float shakeAmount = 0.1f;
    // Set for the slow-motion beat at a crash or a bust: the collision shake
    // then jitters the camera without drawing it toward its origin.
    bool slowMotionBeat = false;
    engine::Transform* UICameraT = nullptr;              // authored

    // ---- Road progress ----
    float segmentLength = 32;
    float environmentSmoothStep = 0;
    std::vector<Biome> leftBiome;
    std::vector<Biome> rightBiome;
    std::vector<int> randomSegments;
    int meadowLen = 3;
    int hillLen = 4;

    // ---- Run state ----
    float timeLeft = 0;
    float raceDuration = 0;
    float resultDistanceTraveled = 0;
    int resultCheckpoints = 0;
    int resultNitroCollected = 0;
    int iOvertakes = 0;

    // ---- Heads-up display and windows (authored) ----
    engine::TextMesh* fps = nullptr;
    engine::TextMesh* accTxt = nullptr;
    engine::TextMesh* distanceTxt = nullptr;
    engine::TextMesh* racePositionTxt = nullptr;
    engine::TextMesh* timeLeftTxt = nullptr;
    engine::TextMesh* checkpointCounterTxt = nullptr;
    engine::TextMesh* sprComboCount = nullptr;
    engine::SceneObject* timeLeftObj = nullptr;
    engine::Animation* timeAnimation = nullptr;  // code: on timeLeftTxt's object
    engine::Sprite* raceProgressSprite = nullptr;
    std::array<engine::Transform*, 5> raceProgressCarPositions{};
    engine::SceneObject* finishLine = nullptr;
    engine::SceneObject* startLine = nullptr;
    std::array<engine::Sprite*, 2> borderSprite{};
    std::vector<engine::Color> borderColor;  // one per location
    engine::Sprite* sprPoliceBar = nullptr;
    AlphaControl* sirenLeft = nullptr;
    AlphaControl* sirenRight = nullptr;
    engine::SceneObject* txtBusted = nullptr;
    DepthMaskProgress* nitroDepthProgress = nullptr;
    DepthMaskProgress* multyDepthProgress = nullptr;
    engine::SceneObject* btnNitro = nullptr;
    engine::Animation* nitroAnimation = nullptr;
    engine::SceneObject* btnTurnLeft = nullptr;
    engine::SceneObject* btnTurnRight = nullptr;
    engine::SceneObject* btnPause = nullptr;
    engine::Transform* rpmIndicator = nullptr;
    engine::SceneObject* settings = nullptr;      // the pause window
    AlphaControl* darkBG = nullptr;
    engine::SceneObject* resultScreen = nullptr;  // its parent is activated at the end
    engine::SceneObject* calibratingWindow = nullptr;
    engine::TextMesh* calibratingText = nullptr;

    // ---- Sound (authored) ----
    std::shared_ptr<const engine::AudioClip> sndResult;
    std::shared_ptr<const engine::AudioClip> carHit2;
    std::shared_ptr<const engine::AudioClip> sndPullOver;
    std::shared_ptr<const engine::AudioClip> sndSiren;
    std::shared_ptr<const engine::AudioClip> sndBusted;
    std::shared_ptr<const engine::AudioClip> sndNitro;  // the burst as a full tank is fired
    AudioSource skidAudio;  // code: the run root's own audio source, kept silent

    // ---- Traffic ----
    float addTrafficDistance = 30;  // base spawn interval, shrinking while the run goes on, units
    float minTrafficDistance = 30;  // the floor of addTrafficDistance, units

    // ---- Input ----
    bool throttle = false;
    bool brake = false;
    bool swiped = false;
    float touchDelta = 0;
    float previousTouch = -1;

    // ---- Combo ----
    float comboDuration = 1.5f;
    float comboMeter = 0;
    int comboCount = 0;

    // ---- Tutorial ----
    bool tutorialNitro = false;

    // ---- Police ----
    float bustedMeter = 0;
    float bustedDelay = 10;
    bool busted = false;
    bool chaseActive = false;
    int wantedMeter = 0;

    // ---- Race and checkpoints ----
    float raceDistance = 3000;
    int checkpointCounter = 0;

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
    void Setup();
    void SetQuality();
    void CreatePools();
    void SetUpPlayerCar();
    void SetUpMode();
    void UpdateScreenShake() { runCamera.Shake(); }
    void UpdateEngineSound();
    void UpdateFPS() { display.UpdateFps(); }
    void UpdateClock();
    engine::Routine GameOverAnimation();
    // A race ended whose place and time are not written yet.
    bool raceResultPending = false;
    // Leaving the run: a root that the manager did not load itself (one the
    // command line started directly) removes itself.
    void LeaveRun(bool toGarage);


    // Road.
    float lastPlayerZ = 0;
    float distanceTraveled = 0;

    // The run's parts, each with its own state.
    RunCamera runCamera{*this};
    RoadStreamer road{*this};
    TrafficSpawner traffic{*this};
    PoliceChase police{*this};
    OpponentRace race{*this};
    OvertakeCombo combo{*this};
    SkidMarks skidMarks{*this};
    RunDisplay display{*this};
    DriverInput input{*this};
    RunTutorial tutorial{*this};

    // Run state.
    bool gameOver = false;
    float gameDuration = 0;
    bool soundsOn = true;
    std::string engineEvent;
};
