// Game: the run's setup, its frame loop, the camera and the collision shake,
// the nitro gauge, the engine sound, the FPS label, the endless clock,
// pausing and the end of the run. The other concerns of the class live in
// the files named in Game.h.
#include "run/Game.h"
#include "run/ReplayRecorder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/ProfileKeys.h"
#include "app/SceneNames.h"
#include "app/X.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_mesh.h"
#include "run/Barrier.h"
#include "run/DepthMaskProgress.h"
#include "run/Segment.h"
#include "ui/AlphaControl.h"
#include "vehicles/CarLayers.h"
#include "vehicles/CarModelStats.h"
#include "vehicles/PlayerCarLow.h"

namespace {

// Scene lighting of a run.
constexpr float kAmbientIntensity = 2.2f;
constexpr engine::Color kAmbientColor = engine::Color::FromBytes(100, 130, 148);

// Segments of roadside plan made room for at the start: 8192 segments of
// 32 are 262 km, more than an hour of driving at top speed.
constexpr std::size_t kBiomePlanRoom = 8192;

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
// The tutorial's opponent: lane 1, a fifth faster than the player.
constexpr int kTutorialOpponentLane = 1;
constexpr float kTutorialOpponentSpeedFactor = 1.2f;

// Engine sound: "RPM" is 700 at a standstill and 80 more per unit of speed.
constexpr const char* kRpmParameter = "RPM";
constexpr float kIdleRpm = 700;
constexpr float kRpmPerSpeed = 80;

// Camera: distance behind the car, field of view, and how the nitro shake
// scales with the frame time (its strength is per 1/60 s).
constexpr float kNormalCameraZOffset = 10;
constexpr float kNitroCameraZOffset = 7;
constexpr float kNormalFieldOfView = 45;
constexpr float kNitroFieldOfView = 77;
constexpr float kShakeFramesPerSecond = 60;

// The endless clock: its start, the last seconds shown in warning colours,
// and the speed below which a car whose time ran out has stopped.
constexpr float kEndlessStartSeconds = 35;
constexpr float kClockWarningSeconds = 10;
constexpr float kStoppedSpeed = 3;

// The FPS label counts frames over windows just over half a second.
constexpr float kFpsWindowSeconds = 0.5f;

// The paused run is dimmed, fading in over 0.3 s of real time.
constexpr float kPausedDimming = 0.8f;
constexpr float kDimmingFadeSeconds = 0.3f;

// End of the run: how long the busted text shows and the results sound waits.
constexpr float kBustedTextSeconds = 1.0f;
constexpr float kResultSoundDelaySeconds = 0.5f;

// A uniformly drawn point inside the unit sphere.
engine::Vec3 InsideUnitSphere(engine::Random& random) {
    for (;;) {
        engine::Vec3 p{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        if (p.Dot(p) <= 1.0f) return p;
    }
}

// Linear interpolation of rotations the short way round, normalised.
engine::Quat Nlerp(engine::Quat a, engine::Quat b, float t) {
    if (a.Dot(b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return engine::Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
}

void SetActive(engine::SceneObject* o, bool active) {
    if (o) o->SetActive(active);
}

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
    engine::Scene& scene = GetScene();
    X& x = App();

    // 1. Police meter, quality, results.
    wantedMeter = 0;
    SetQuality();
    resultCheckpoints = 0;
    resultNitroCollected = 0;

    // 2. Police and checkpoints.
    if (sirenLeft) sirenLeft->initLists();
    if (sirenRight) sirenRight->initLists();
    busted = false;
    checkpointCounter = 0;
    if (checkpointCounterTxt) checkpointCounterTxt->SetText("");

    // 3. Lighting.
    engine::RenderSettings& look = scene.GetRenderSettings();
    look.ambientIntensity = kAmbientIntensity;
    look.ambientColor = kAmbientColor;

    // 4. Components the run uses directly.
    timeAnimation = timeLeftTxt ? timeLeftTxt->Object().GetComponent<engine::Animation>() : nullptr;
    gameCamera = cameraTransform ? cameraTransform->Owner().GetComponent<engine::Camera>() : nullptr;
    skidAudio = AudioSource(scene.Audio());
    skidAudio.volume = 0;

    // 5. The border colour of the location.
    if (x.gameLocation >= 0 && static_cast<std::size_t>(x.gameLocation) < borderColor.size())
        for (engine::Sprite* border : borderSprite)
            if (border) border->SetColor(borderColor[x.gameLocation]);

    // 6, 7. The roadside plan starts with a meadow on both sides. The plan
    // only grows; room for a long drive is made now so that laying the road
    // does not allocate during the run.
    leftBiome.reserve(kBiomePlanRoom);
    rightBiome.reserve(kBiomePlanRoom);
    leftBiome.push_back(Biome::MEADOW);
    rightBiome.push_back(Biome::MEADOW);
    moveZ = 0;

    // Which car and barrier layers touch, before any car exists (collisions).
    SetUpCarLayers(scene);

    // 8 to 12. The player's car and the pools.
    if (x.carSelected >= 0 && static_cast<std::size_t>(x.carSelected) < playerCar.size() && playerCar[x.carSelected]) {
        player = scene.Instantiate(playerCar[x.carSelected], engine::Vec3{}, engine::Quat::Identity(), &Object());
        carScript = player->GetComponent<PlayerCarLow>();
    }
    CreatePools();

    // 13. Where the road is measured from.
    distanceTraveled = 0;
    cameraOffset = cameraTransform ? cameraTransform->Position().z : 0.0f;
    lastPlayerZ = PlayerZ();

    // 14, 15. The skid marks and the floating score texts.
    CreateSkidAndScorePools();

    // 16. The dimming of the paused run.
    if (darkBG) {
        darkBG->initLists();
        darkBG->setAlpha(kPausedDimming);
    }

    // 17. Music of the location.
    x.PlayMusic(x.gameLocation + 1);

    // 18. Engine sound.
    engineEvent = EngineEventForCar(x.carSelected);
    const int emitter = Object().InstanceId();
    scene.Audio().PostEvent(engineEvent, emitter);
    if (x.sounds) scene.Audio().SetParameter(kRpmParameter, kIdleRpm, emitter);

    // 19, 20. The player's car on the road.
    SetUpPlayerCar();

    // The frame-rate label is for testing: shown only when asked for.
    if (fps) fps->Object().SetActive(x.showFps);

    // 21. Swipe steering hides the turn buttons.
    if (x.swipe) {
        SetActive(btnTurnLeft, false);
        SetActive(btnTurnRight, false);
    }
    x.acc = 1;

    // 22, 23.
    MakePlaceTexts();
    SetUpMode();
    UpdateCameraPos();
}

void Game::SetQuality() {
    if (App().quality == QualityMode::HIGH || !cameraTransform) return;
    if (auto* camera = cameraTransform->Owner().GetComponent<engine::Camera>()) camera->vertexLit = true;
}

void Game::CreatePools() {
    engine::Scene& scene = GetScene();
    engine::Random& random = scene.GetRandom();
    X& x = App();

    // Road segments, one pool per location's template, laid out along z.
    if (x.gameLocation >= 0 && static_cast<std::size_t>(x.gameLocation) < theme1Segments.size() &&
        theme1Segments[x.gameLocation]) {
        for (int i = 0; i < poolSize; ++i) {
            engine::SceneObject* o = scene.Instantiate(theme1Segments[x.gameLocation], {0, 0, segmentLength * i},
                                                       engine::Quat::Identity(), &Object());
            auto* segment = o->GetComponent<Segment>();
            poolSegments.push_back(o);
            segmentsScript.push_back(segment);
            if (segment) {
                segment->game = this;
                segment->SetBiome(Biome::HILL, Biome::HILL_TO_MEADOW);
            }
            o->SetActive(false);
        }
        for (int i = 0; i < startingSegments; ++i) AddSegment();
    }

    // Cars: each pooled car of a template drawn from its list.
    auto pick = [&](const std::vector<engine::Template>& templates) -> const engine::Template& {
        return templates[static_cast<std::size_t>(random.Range(0, static_cast<int>(templates.size())))];
    };
    if (!trafficCar.empty())
        for (int i = 0; i < trafficPoolSize; ++i) {
            engine::SceneObject* o = scene.Instantiate(pick(trafficCar), engine::Vec3{}, engine::Quat::Identity(), &Object());
            trafficPool.push_back(o->GetComponent<Wehicle>());
            // The wheels are set up here, once, rather than at the car's first
            // spawn, so that spawning during the run builds no objects.
            if (Wehicle* car = trafficPool.back()) car->InitWheels();
            o->SetActive(false);
        }
    if (!policeCar.empty())
        for (int i = 0; i < policePoolSize; ++i) {
            engine::SceneObject* o = scene.Instantiate(pick(policeCar), engine::Vec3{}, engine::Quat::Identity(), &Object());
            policePool.push_back(o);
            if (auto* car = o->GetComponent<Wehicle>()) car->InitWheels();
            o->SetActive(false);
        }
    if (barrierPrefab)
        for (int i = 0; i < barrierPoolSize; ++i) {
            engine::SceneObject* o = scene.Instantiate(barrierPrefab, engine::Vec3{}, engine::Quat::Identity(), &Object());
            barrierPool.push_back(o->GetComponent<Barrier>());
            o->SetActive(false);
        }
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
            if (x.tutorialStep >= 0) {
                CreateOpponentPool();
                SetActive(btnTurnLeft, false);
                SetActive(btnTurnRight, false);
                const float playerSpeed = carScript ? carScript->GetTargetSpeed() : 0.0f;
                AddOpponent(kTutorialOpponentLane, kTutorialOpponentSpeedFactor * playerSpeed);
                StartRoutine(Tutorial());
            }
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
            if (racePositionTxt) racePositionTxt->Object().SetActive(true);
            SetActive(GroupOf(racePositionTxt), true);
            if (finishLine) {
                finishLine->GetTransform().Translate({0, 0, raceDistance});
                finishLine->SetActive(true);
            }
            SetActive(startLine, true);
            if (raceProgressSprite) raceProgressSprite->Object().SetActive(true);
            SetActive(GroupOf(raceProgressSprite), true);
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
    UpdateNitroGauge();
    UpdateEngineSound();

    // Paused: only the above and the dimming.
    if (x.gamePaused) {
        if (darkBG && !darkBG->Object().ActiveSelf()) {
            darkBG->Object().SetActive(true);
            darkBG->StartRoutine(darkBG->Fade(0, kPausedDimming, kDimmingFadeSeconds));
        }
        return;
    }

    if (darkBG && darkBG->Object().ActiveSelf() && !CarInGameOver()) darkBG->Object().SetActive(false);
    gameDuration += dt;
    UpdateCameraPos();
    environmentSmoothStep = PlayerZ() - lastPlayerZ;
    moveZ -= environmentSmoothStep;
    distanceTraveled = cameraTransform ? cameraTransform->Position().z : 0.0f;
    // At most one segment a frame, once the camera has gone a segment further.
    if (!poolSegments.empty() &&
        segmentsGenerated - startingSegments < static_cast<int>(distanceTraveled / segmentLength))
        AddSegment();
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

void Game::UpdateCameraPos() {
    if (!cameraTransform || !player) return;
    engine::Scene& scene = GetScene();
    engine::Random& random = scene.GetRandom();
    const float dt = scene.GetTime().DeltaTime();
    const float t = engine::Clamp01(dt);

    const engine::Vec3 position = cameraTransform->Position();
    float x = position.x;
    float y = position.y;
    engine::Quat targetRotation = cameraTransform->Rotation();
    float targetFieldOfView = kNormalFieldOfView;
    if (NitroBurning()) {
        const float capacity = carScript->nitroCapacity;
        shake = capacity > 0 ? camShake * carScript->nitroLevel / capacity : 0.0f;
        cameraZOffset = engine::Lerp(cameraZOffset, kNitroCameraZOffset, t);
        // Calm: the shake's numbers are still drawn, so the run stays the same.
        const float frames = dt * kShakeFramesPerSecond * (App().access.calm ? 0.0f : 1.0f);
        x += random.Range(-shake, shake) * frames;
        const float targetY = nitroCameraTransform ? nitroCameraTransform->Position().y : y;
        y = engine::Lerp(y, targetY, t) + random.Range(-shake, shake) * frames;
        targetFieldOfView = kNitroFieldOfView;
        if (nitroCameraTransform) targetRotation = nitroCameraTransform->Rotation();
    } else {
        cameraZOffset = engine::Lerp(cameraZOffset, kNormalCameraZOffset, t);
        const float targetY = normalCameraTransform ? normalCameraTransform->Position().y : y;
        y = engine::Lerp(y, targetY, t);
        if (normalCameraTransform) targetRotation = normalCameraTransform->Rotation();
    }
    cameraTransform->SetPosition({x, y, PlayerZ() - cameraZOffset});
    cameraTransform->SetRotation(Nlerp(cameraTransform->Rotation(), targetRotation, t));
    if (gameCamera) gameCamera->fieldOfView = engine::Lerp(gameCamera->fieldOfView, targetFieldOfView, t);
}

void Game::UpdateScreenShake() {
    if (!cameraTransform) return;
    engine::Scene& scene = GetScene();
    if (screenShake > 0) {
        // Scaled by the time scale, so a shake left over while the game
        // slows down draws the camera toward its local origin. A time scale
        // above 1 (a fast-forwarded test run) counts as 1: growing the
        // position every frame would throw the camera off into the sky.
        const engine::Vec3 local = cameraTransform->LocalPosition();
        const float pull = slowMotionBeat ? 1.0f : std::min(scene.GetTime().TimeScale(), 1.0f);
        const float amount = App().access.calm ? 0.0f : shakeAmount;  // drawn either way
        cameraTransform->SetLocalPosition((local + InsideUnitSphere(scene.GetRandom()) * amount) * pull);
        screenShake -= scene.GetTime().DeltaTime() * decreaseFactor;
    } else {
        screenShake = 0;
    }
}

void Game::UpdateNitroGauge() {
    if (!carScript) return;
    const float level = carScript->nitroLevel;
    const float capacity = carScript->nitroCapacity;
    if (nitroDepthProgress) nitroDepthProgress->progress = capacity > 0 ? level / capacity : 0.0f;
    if (!btnNitro) return;
    if (level >= capacity && !btnNitro->ActiveSelf()) {
        btnNitro->SetActive(true);
        if (nitroAnimation && !nitroAnimation->IsPlaying()) nitroAnimation->Play();
    } else if (level < capacity && btnNitro->ActiveSelf()) {
        btnNitro->SetActive(false);
        if (nitroAnimation && nitroAnimation->IsPlaying()) nitroAnimation->Stop();
    }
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

void Game::UpdateFPS() {
    fpsTimer += GetScene().GetTime().DeltaTime();
    ++iFps;
    if (fpsTimer > kFpsWindowSeconds) {
        if (fps) fps->SetText("FPS " + std::to_string(2 * iFps));
        iFps = 0;
        fpsTimer = 0;
    }
}

void Game::UpdateClock() {
    if (timeLeft > 0) timeLeft -= GetScene().GetTime().DeltaTime();
    if (timeLeft <= 0) {
        timeLeft = 0;
        // The run ends once the car has coasted to a stop after the clock.
        if (PlayerForwardVelocity() < kStoppedSpeed && !gameOver) EndRun(RunEndReason::Clock);
    }
    if (timeLeft <= kClockWarningSeconds) {
        if (timeAnimation && !timeAnimation->IsPlaying()) timeAnimation->Play();
        // White fading to red over the last ten seconds.
        const float f = engine::Clamp01((kClockWarningSeconds - timeLeft) / kClockWarningSeconds);
        if (timeLeftTxt) timeLeftTxt->SetColor(engine::Color(1, 1 - f, 1 - f, 1));
    } else if (timeAnimation && timeAnimation->IsPlaying()) {
        timeAnimation->Stop();
        if (timeLeftTxt) timeLeftTxt->SetColor(engine::Color::White());
    }
    // Whole seconds, halves to the even one.
    if (timeLeftTxt) timeLeftTxt->SetText(std::to_string(std::lrint(timeLeft)));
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
