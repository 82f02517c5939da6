// Game: the run's setup, its frame loop, the engine sound, the endless
// clock, pausing and the end of the run. The other concerns are the parts
// named in Game.h, each in its own file.
#include "run/Game.h"
#include "run/ReplayRecorder.h"

#include <string>

#include "app/GraphicsQuality.h"
#include "app/ProfileKeys.h"
#include "app/X.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_mesh.h"
#include "ui/AlphaControl.h"
#include "vehicles/CarLayers.h"
#include "vehicles/CarModelStats.h"
#include "vehicles/PlayerCarLow.h"

namespace {

// Scene lighting of a run.
constexpr float kAmbientIntensity = 2.2f;
constexpr engine::Color kAmbientColor = engine::Color::FromBytes(100, 130, 148);

// The player's car starts in the middle lane.
constexpr int kPlayerStartLane = 2;
// Lane-change strength: 1 at handling level 3, 0.2 more per level above.
constexpr int kBaseHandlingLevel = 3;
constexpr float kSteerPerHandlingLevel = 0.2f;
// Every car gets nitro level 1 in the run tutorial.
constexpr int kTutorialNitroLevel = 1;

// Traffic spacing per mode (distance between spawns and its minimum).
constexpr float kEndlessAddTrafficDistance = 60;
constexpr float kEndlessMinTrafficDistance = 20;
constexpr float kChaseAddTrafficDistance = 50;
constexpr float kChaseMinTrafficDistance = 30;
constexpr float kRaceAddTrafficDistance = 50;
constexpr float kRaceMinTrafficDistance = 50;

// Engine sound: "RPM" is 700 at a standstill and 80 more per unit of speed.
constexpr const char* kRpmParameter = "RPM";
constexpr float kIdleRpm = 700;
constexpr float kRpmPerSpeed = 80;

// The endless clock: its start, and the speed below which a car whose time
// ran out has stopped.
constexpr float kEndlessStartSeconds = 35;
constexpr float kStoppedSpeed = 3;

// End of the run: how long the busted text shows and the results sound waits.
constexpr float kBustedTextSeconds = 1.0f;
constexpr float kResultSoundDelaySeconds = 0.5f;

// The object that groups a display element (its parent), for showing and
// hiding the whole group.
engine::SceneObject* GroupOf(const engine::Component* c) { return c ? c->Object().Parent() : nullptr; }

}  // namespace

const engine::ClassInfo& Game::StaticClass() {
    static const auto info = engine::DescribeClass<Game, engine::Component>("Game", [](auto& c) {
        c.Operation("GameOver", &Game::GameOver);
        c.Operation("RestartGame", &Game::RestartGame);
        c.Operation("ModeGarage", &Game::ModeGarage);
        c.Operation("PauseGame", &Game::PauseGame);
        c.Operation("TurnLeftClicked", &Game::TurnLeftClicked);
        c.Operation("TurnRightClicked", &Game::TurnRightClicked);
        c.Operation("TurnLeftReleased", &Game::TurnLeftReleased);
        c.Operation("TurnRightReleased", &Game::TurnRightReleased);
        c.Operation("SwipeLeft", &Game::SwipeLeft);
        c.Operation("SwipeRight", &Game::SwipeRight);
        c.Operation("NitroClicked", &Game::NitroClicked);
        c.Operation("SetSwipe", &Game::SetSwipe);
        c.Operation("throttlePress", &Game::throttlePress);
        c.Operation("throttlerelease", &Game::throttlerelease);
        c.Operation("brakePress", &Game::brakePress);
        c.Operation("brakeRelease", &Game::brakeRelease);
        c.Operation("Calibrate", &Game::Calibrate);
        c.Operation("Overtake", &Game::Overtake);
        c.Operation("StartSkids", &Game::StartSkids);
        c.Operation("AddPolice", static_cast<void (Game::*)()>(&Game::AddPolice));
        c.Operation("UpdateCameraPos", &Game::UpdateCameraPos);
        c.Field("timeLeft", &Game::timeLeft);
        c.Field("gameDuration", &Game::gameDuration);
        c.Field("distanceTraveled", &Game::distanceTraveled);
        c.Field("iOvertakes", &Game::iOvertakes);
        c.Field("comboCount", &Game::comboCount);
        c.Field("comboMeter", &Game::comboMeter);
        c.Field("wantedMeter", &Game::wantedMeter);
        c.Field("checkpointCounter", &Game::checkpointCounter);
        c.Field("busted", &Game::busted);
        c.Field("bustedMeter", &Game::bustedMeter);
        c.Field("chaseActive", &Game::chaseActive);
        c.Field("raceDuration", &Game::raceDuration);
        c.Field("raceDistance", &Game::raceDistance);
        c.Field("resultDistanceTraveled", &Game::resultDistanceTraveled);
        c.Field("resultCheckpoints", &Game::resultCheckpoints);
        c.Field("resultNitroCollected", &Game::resultNitroCollected);
        c.Field("gameOver", &Game::gameOver);
        c.Field("activeTraffic", std::function<engine::FieldValue(const Game&)>([](const Game& g) {
                    return static_cast<std::int64_t>(g.ActiveTrafficCount());
                }));
        c.Field("screenShake", &Game::screenShake);
        c.Field("segmentLength", &Game::segmentLength);
        c.Field("addTrafficDistance", &Game::addTrafficDistance);
        c.Field("minTrafficDistance", &Game::minTrafficDistance);
        c.Field("swiped", &Game::swiped);
        c.Field("tutorialNitro", &Game::tutorialNitro);
        c.Field("engineEvent", &Game::engineEvent);
        c.Field("racePosition", std::function<engine::FieldValue(const Game&)>([](const Game& g) {
                    return engine::FieldValue{std::int64_t{g.GetPlayerRacePosition()}};
                }));
        c.Field("playerZ", std::function<engine::FieldValue(const Game&)>(
                               [](const Game& g) { return engine::FieldValue{double{g.PlayerZ()}}; }));
        c.Field("playerSpeed", std::function<engine::FieldValue(const Game&)>([](const Game& g) {
                    return engine::FieldValue{double{g.PlayerForwardVelocity()}};
                }));
        c.Field("acc", std::function<engine::FieldValue(const Game&)>(
                           [](const Game& g) { return engine::FieldValue{double{g.GetAcc()}}; }));
    });
    return info;
}

X& Game::App() const { return *X::Instance(GetScene()); }

std::string Game::EngineEventForCar(int car) {
    if (car <= 3) return "Level_Tier1_Engine";
    if (car <= 6) return "Level_Tier2_Engine";
    return "Level_Tier3_Engine";
}

// ---- The player's car ----

float Game::PlayerZ() const { return player ? player->GetTransform().Position().z : 0.0f; }

float Game::PlayerForwardVelocity() const {
    if (!player) return 0;
    const auto* body = player->GetComponent<engine::RigidBody>();
    return body ? body->Velocity().z : 0.0f;
}

bool Game::CarInGameOver() const { return carScript && carScript->gameOver; }

bool Game::NitroBurning() const { return carScript && carScript->nitroActive; }

// ---- Setup ----

void Game::OnCreate() {
    if (!X::Instance(GetScene())) {
        // A run root outside the game (no start scene): nothing to run.
        GetScene().GetLog().Error("Game: no application manager in the scene; the run does not start");
        SetEnabled(false);
        return;
    }
    // Before anything draws a random number: a recording starts here, and a
    // replay restores the recorded start here.
    Object().AddComponent<ReplayRecorder>()->Begin(*this, App());
    Setup();
}

void Game::Setup() {
    ResetRunState();
    SetQuality();
    police.PrepareSirens();
    LightScene();
    TakeRunComponents();
    display.ColourBorders();
    road.StartPlan();
    // Which car and barrier layers touch, before any car exists (collisions).
    SetUpCarLayers(GetScene());
    CreatePlayerCar();
    CreatePools();
    MeasureFromStart();
    skidMarks.CreatePool();
    combo.CreateScorePool();
    display.PrepareDimming();
    StartSound();
    SetUpPlayerCar();
    display.ShowFpsLabelIfAsked();
    SetUpSteering();
    MakePlaceTexts();
    SetUpMode();
    UpdateCameraPos();
}

void Game::ResetRunState() {
    wantedMeter = 0;
    resultCheckpoints = 0;
    resultNitroCollected = 0;
    busted = false;
    checkpointCounter = 0;
    if (checkpointCounterTxt) checkpointCounterTxt->SetText("");
}

void Game::LightScene() {
    engine::RenderSettings& look = GetScene().GetRenderSettings();
    look.ambientIntensity = kAmbientIntensity;
    look.ambientColor = kAmbientColor;
}

void Game::TakeRunComponents() {
    timeAnimation = timeLeftTxt ? timeLeftTxt->Object().GetComponent<engine::Animation>() : nullptr;
    gameCamera = cameraTransform ? cameraTransform->Owner().GetComponent<engine::Camera>() : nullptr;
    skidAudio = AudioSource(GetScene().Audio());
    skidAudio.volume = 0;
}

void Game::CreatePlayerCar() {
    const X& x = App();
    if (x.carSelected < 0 || static_cast<std::size_t>(x.carSelected) >= playerCar.size() || !playerCar[x.carSelected])
        return;
    player = GetScene().Instantiate(playerCar[x.carSelected], engine::Vec3{}, engine::Quat::Identity(), &Object());
    carScript = player->GetComponent<PlayerCarLow>();
}

void Game::MeasureFromStart() {
    distanceTraveled = 0;
    runCamera.Begin();
    lastPlayerZ = PlayerZ();
}

void Game::StartSound() {
    X& x = App();
    engine::AudioBackend& audio = GetScene().Audio();
    x.PlayMusic(x.gameLocation + 1);
    engineEvent = EngineEventForCar(x.carSelected);
    const int emitter = Object().InstanceId();
    audio.PostEvent(engineEvent, emitter);
    if (x.sounds) audio.SetParameter(kRpmParameter, kIdleRpm, emitter);
}

void Game::SetUpSteering() {
    X& x = App();
    // Swipe steering hides the turn buttons.
    if (x.swipe) {
        SetActive(btnTurnLeft, false);
        SetActive(btnTurnRight, false);
    }
    x.acc = 1;
}

void Game::SetQuality() {
    if (App().quality == QualityMode::HIGH || !cameraTransform) return;
    if (auto* camera = cameraTransform->Owner().GetComponent<engine::Camera>()) {
        camera->vertexLit = true;
        camera->renderScale = RunRenderScale(App().quality);
    }
}

void Game::CreatePools() {
    road.CreatePool();
    traffic.CreatePool();
    police.CreatePool();
    traffic.CreateBarrierPool();
}

void Game::SetUpPlayerCar() {
    if (!carScript) return;
    X& x = App();
    carScript->SetWehicleProperties(WehicleType::PLAYER, kPlayerStartLane, Direction::NORMAL,
                                    static_cast<float>(carScript->acceleration), this);

    // The car's stats: its model's defaults plus the upgrades bought.
    const CarModelStats model = CarModelStatsOf(&x, x.carSelected);
    const CarStat& stat = x.playerCars[x.carSelected >= 0 && x.carSelected < kCarCount ? x.carSelected : 0];
    int nitroLevel = kTutorialNitroLevel;
    if (x.tutorialStep == -1) {
        nitroLevel = model.defaultNitro + stat.upgradeNitro;
    } else {
        GetScene().GetLog().Info("seting tutorial car");
    }
    carScript->SetNitroLevel(nitroLevel);

    const int handling = model.defaultHandling + stat.upgradeHandling;
    carScript->NKsteerSpeedInc = static_cast<float>(handling - kBaseHandlingLevel) * kSteerPerHandlingLevel + 1.0f;
}

void Game::SetUpMode() {
    X& x = App();
    switch (x.gameMode) {
        case RaceMode::ENDLESS:
            if (x.tutorialStep >= 0) tutorial.Begin();
            addTrafficDistance = kEndlessAddTrafficDistance;
            minTrafficDistance = kEndlessMinTrafficDistance;
            SetActive(GroupOf(sprPoliceBar), false);
            SetActive(timeLeftObj, true);
            timeLeft = kEndlessStartSeconds;
            SetActive(GroupOf(racePositionTxt), false);
            break;
        case RaceMode::CHASE:
            // No police car comes in this mode: no empty police bar either.
            SetActive(GroupOf(sprPoliceBar), false);
            addTrafficDistance = kChaseAddTrafficDistance;
            minTrafficDistance = kChaseMinTrafficDistance;
            break;
        case RaceMode::RACE:
            SetActive(GroupOf(sprPoliceBar), false);
            AddOpponents();
            addTrafficDistance = kRaceAddTrafficDistance;
            minTrafficDistance = kRaceMinTrafficDistance;
            race.ShowRaceObjects();
            InitRaceProgress();
            break;
        case RaceMode::BARRIER_1:
        case RaceMode::BARRIER_2:
            SetActive(GroupOf(sprPoliceBar), false);
            break;
    }
}

// ---- Frame loop ----

void Game::OnFrame() {
    engine::Scene& scene = GetScene();
    X& x = App();
    const float dt = scene.GetTime().DeltaTime();

    UpdateCombo();
    UpdateScreenShake();
    display.UpdateNitroGauge();
    UpdateEngineSound();

    // Paused: only the above and the dimming.
    if (x.gamePaused) {
        display.DimPaused();
        return;
    }

    display.UndimUnlessCrashed();
    gameDuration += dt;
    UpdateCameraPos();
    environmentSmoothStep = PlayerZ() - lastPlayerZ;
    distanceTraveled = cameraTransform ? cameraTransform->Position().z : 0.0f;
    road.Advance(environmentSmoothStep, distanceTraveled);
    // Spawning and the mode's rules follow the player's car.
    if (carScript) {
        UpdateTraffic();
        if (x.gameMode == RaceMode::ENDLESS) UpdatePolice();
        else if (x.gameMode == RaceMode::RACE) UpdateRace();
    }
    UpdateInput();
    UpdateFPS();
    if (x.access.controls.Down(scene.GetInput(), ControlAction::Pause) && !CarInGameOver()) PauseGame();
    lastPlayerZ = PlayerZ();
    if (x.gameMode == RaceMode::ENDLESS) UpdateClock();
    if (x.gameMode == RaceMode::RACE && carScript) UpdateRaceProgress();
}

void Game::UpdateCameraPos() { runCamera.Follow(); }

std::vector<Biome> Game::GetNewBiomeList(Biome lastBiome) {
    std::vector<Biome> run;
    road.AppendNewBiomes(run, lastBiome);
    return run;
}

void Game::UpdateEngineSound() {
    X& x = App();
    engine::AudioBackend& audio = GetScene().Audio();
    const int emitter = Object().InstanceId();
    if (!soundsOn && x.sounds) {
        // Sound was switched on (in the pause window): the engine again.
        audio.PostEvent(engineEvent, emitter);
        audio.SetParameter(kRpmParameter, kIdleRpm, emitter);
    }
    if (x.sounds) audio.SetParameter(kRpmParameter, PlayerForwardVelocity() * kRpmPerSpeed + kIdleRpm, emitter);
    soundsOn = x.sounds;
}

void Game::UpdateClock() {
    if (timeLeft > 0) timeLeft -= GetScene().GetTime().DeltaTime();
    if (timeLeft <= 0) {
        timeLeft = 0;
        // The run ends once the car has coasted to a stop after the clock.
        if (PlayerForwardVelocity() < kStoppedSpeed && !gameOver) EndRun(RunEndReason::Clock);
    }
    display.ShowClock(timeLeft);
}

// ---- Input ----

void Game::TurnLeftClicked() {
    if (carScript) carScript->MoveLeft();
}

void Game::TurnRightClicked() {
    if (carScript) carScript->MoveRight();
}

void Game::UpdateInput() {
    input.Update();
    if (CarInGameOver()) return;
    display.UpdateNeedle();
    display.UpdateDistanceLabel();
}

void Game::Rumble(float strength, float seconds) {
    engine::Scene& scene = GetScene();
    if (scene.Prefs().GetInt(profile_keys::kRumble, 1) == 1) scene.GetInput().Rumble(strength, seconds);
}

// ---- Pause and end ----

void Game::PauseGame() {
    if (CarInGameOver() || gameOver || App().tutorialStep >= 0) return;
    SetActive(settings, true);  // the window marks the game paused
    X::SetTimeScale(GetScene(), 0.0f);
}

void Game::OnApplicationPause(bool /*paused*/) {
    // Going to the background and coming back both leave the run paused.
    PauseGame();
}

void Game::RecordRaceResult(engine::PreferenceStore& prefs, int league, int place, float raceDuration) {
    const std::string placeKey = profile_keys::LeaguePlaceKey(league);
    if (place < prefs.GetInt(placeKey, 0)) prefs.SetInt(placeKey, place);
    const std::string timeKey = profile_keys::LeagueTimeKey(league);
    if (prefs.GetFloat(timeKey, 0) > raceDuration) prefs.SetFloat(timeKey, raceDuration);
}

void Game::WriteRaceResult() {
    if (!raceResultPending) return;
    raceResultPending = false;
    RecordRaceResult(GetScene().Prefs(), App().league, stats.racePlace, raceDuration);
}

void Game::EndRun(RunEndReason reason) {
    if (!gameOver) stats.NoteEnd(reason);
    GameOver();
}

void Game::GameOver() {
    if (gameOver) return;
    X& x = App();
    if (x.gameMode == RaceMode::RACE) {
        raceDuration = gameDuration;
        stats.racePlace = GetPlayerRacePosition();
        // Written with the prize by the results screen (one transaction).
        raceResultPending = true;
    }
    gameOver = true;
    SetActive(btnPause, false);
    StartRoutine(GameOverAnimation());
}

engine::Routine Game::GameOverAnimation() {
    if (busted) {
        SetActive(txtBusted, true);
        co_await X::WaitForUnscaledSeconds(kBustedTextSeconds);
        // The results take its place (its ends would show beside them).
        SetActive(txtBusted, false);
    }
    resultDistanceTraveled = PlayerZ();
    resultCheckpoints = checkpointCounter;
    resultNitroCollected = iOvertakes;
    if (resultScreen) {
        SetActive(resultScreen->Parent(), true);
    } else {
        // No results screen to settle the race: its result is stored here.
        X::ProfileChange change(App());
        WriteRaceResult();
        change.Commit();
    }
    co_await X::WaitForUnscaledSeconds(kResultSoundDelaySeconds);
    App().PlaySND(sndResult, 1.0f);
}

void Game::RestartGame() { LeaveRun(false); }

void Game::ModeGarage() {
    X::SetTimeScale(GetScene(), 1.0f);
    LeaveRun(true);
}

void Game::LeaveRun(bool toGarage) {
    X& x = App();
    const bool loadedByManager = x.GameRoot() == &Object();
    if (toGarage)
        x.StartGarage();
    else
        x.StartGame();
    // The manager destroys the root it loaded; one it never knew of goes itself.
    if (!loadedByManager) GetScene().Destroy(&Object());
}

void Game::OnDisable() {
    if (!engineEvent.empty()) GetScene().Audio().StopEvent(engineEvent, Object().InstanceId());
}
