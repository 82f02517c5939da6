// The application manager: boot, root switching, services, and the player's
// profile with its persistence. See X.h for what each operation is for.
#include "app/X.h"

#include <algorithm>
#include <string>

#include "app/Coins.h"
#include "app/GraphicsQuality.h"
#include "app/LoadingText.h"
#include "app/LocalizationManager.h"
#include "app/ProfileKeys.h"
#include "app/RaceTime.h"
#include "app/SceneNames.h"
#include "app/Texts.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "app/TutorialWindow.h"

namespace keys = profile_keys;

namespace {

constexpr int kTargetFrameRate = 60;
// The physics step at time scale 1; it shrinks and grows with the scale so
// that a slowed game also simulates in smaller steps.
constexpr float kPhysicsStepSeconds = 0.02f;
constexpr float kDelayedSaveSeconds = 0.5f;
// Loading hints "HINT_1" to "HINT_6".
constexpr int kFirstHint = 1;
constexpr int kLastHint = 6;
// League results of a player who has not finished a race yet.
constexpr int kNoLeaguePlaceYet = 6;  // places are 1 to 5
constexpr float kNoLeagueTimeYet = 99.0f;
// The notice shown when progress cannot be saved, by the store's reason.
constexpr std::string_view kSaveReadOnlyText = "SAVE_READ_ONLY";
constexpr std::string_view kSaveDiskFullText = "SAVE_DISK_FULL";
constexpr std::string_view kSaveInUseText = "SAVE_IN_USE";
constexpr std::string_view kSaveNewerVersionText = "SAVE_NEWER_VERSION";
constexpr std::string_view kSaveFailedText = "SAVE_FAILED";

// Classes of other parts of the game that the manager finds by their
// registered class name.
constexpr std::string_view kRunControllerClass = "Game";
constexpr std::string_view kCarModelClass = "PlayerCar";
constexpr std::string_view kInterfaceManagerClass = "UIManager";

// The first component of the class `className` (or a subclass) on the object
// or, depth first, below it.
engine::Component* FindComponentOfClass(const engine::SceneObject& object, std::string_view className) {
    for (const auto& c : object.Components())
        if (c->Class().IsA(className)) return c.get();
    for (const engine::SceneObject* child : object.Children())
        if (engine::Component* c = FindComponentOfClass(*child, className)) return c;
    return nullptr;
}

template <class Grid>
void SaveGrid(engine::PreferenceStore& prefs, std::string_view name, const Grid& grid) {
    for (std::size_t row = 0; row < grid.size(); ++row)
        for (std::size_t column = 0; column < grid[row].size(); ++column)
            prefs.SetInt(keys::GridKey(name, static_cast<int>(row), static_cast<int>(column)), grid[row][column] ? 1 : 0);
}

template <class Grid>
void LoadGrid(engine::PreferenceStore& prefs, std::string_view name, Grid& grid) {
    for (std::size_t row = 0; row < grid.size(); ++row)
        for (std::size_t column = 0; column < grid[row].size(); ++column)
            grid[row][column] = prefs.GetInt(keys::GridKey(name, static_cast<int>(row), static_cast<int>(column)), 0) == 1;
}

}  // namespace

engine::Handle<X> X::instance_;

X::X() = default;

X::~X() {
    // Tests run several scenes in one process: a destroyed manager must not
    // stay the instance.
    if (instance_.Get() == this) instance_.Reset();
}

const engine::ClassInfo& X::StaticClass() {
    using Args = std::span<const std::string>;
    static const auto info = engine::DescribeClass<X, engine::Component>("X", [](auto& c) {
        c.Operation("StartGame", &X::StartGame);
        c.Operation("StartGarage", &X::StartGarage);
        c.Operation("EnableUIInput", &X::EnableUIInput);
        c.Operation("PlayMusic", &X::PlayMusic);
        c.Operation("StopMusic", &X::StopMusic);
        c.Operation("ResumeMusic", &X::ResumeMusic);
        c.Operation("DeviceType", &X::DeviceType);
        c.Operation("InitPlayerCars", &X::InitPlayerCars);
        c.Operation("SaveGame", &X::SaveGame);
        c.Operation("SaveSettings", &X::SaveSettings);
        c.Operation("LoadSettings", &X::LoadSettings);
        c.Operation("UpdateRacePrize", &X::UpdateRacePrize);
        c.Operation("SaveGameWithDelay", std::function<bool(X&, Args)>([](X& x, Args) {
                        x.StartRoutine(x.SaveGameWithDelay());
                        return true;
                    }));
        c.Operation("ResetTimeScale", std::function<bool(X&, Args)>([](X& x, Args) {
                        X::ResetTimeScale(x.GetScene());
                        return true;
                    }));
        c.Operation("SetTimeScale", std::function<bool(X&, Args)>([](X& x, Args args) {
                        if (args.size() != 1) return false;
                        auto scale = engine::detail::ParseArg<float>(args[0]);
                        if (!scale || *scale < 0 || *scale > engine::Time::kMaxTimeScale) return false;
                        X::SetTimeScale(x.GetScene(), *scale);
                        return true;
                    }));
        c.Field("coins", &X::coins);
        c.Field("tutorialStep", &X::tutorialStep);
        c.Field("gameMode", &X::gameMode);
        c.Field("league", &X::league);
        c.Field("gameLocation", &X::gameLocation);
        c.Field("carSelected", &X::carSelected);
        c.Field("bestScoreMode0", &X::bestScoreMode0);
        c.Field("music", &X::music);
        c.Field("sounds", &X::sounds);
        c.Field("showFps", &X::showFps);
        c.Field("gamePaused", &X::gamePaused);
        c.Field("swipe", &X::swipe);
        c.Field("steering", &X::steering);
        c.Field("tutorialActive", &X::tutorialActive);
        c.Field("quality", &X::quality);
        c.Field("isDeviceMobile", &X::isDeviceMobile);
    });
    return info;
}

// ---- The single instance ----

X* X::Instance() { return instance_.Get(); }

X* X::Instance(const engine::Scene& scene) {
    if (X* stored = instance_.Get(); stored && &stored->GetScene() == &scene) return stored;
    engine::SceneObject* common = scene.Find(kCommonObjectName);
    X* found = common ? common->GetComponent<X>() : nullptr;
    if (found) instance_ = found;
    return found;
}

// ---- Boot ----

void X::OnCreate() {
    engine::Scene& scene = GetScene();
    engine::Log& log = scene.GetLog();

    // 1. Frame rate.
    scene.GetDevice().targetFrameRate = kTargetFrameRate;
    // 2. Prizes of the leagues won in earlier sessions, before anything reads them.
    UpdateRacePrize();
    // 3. Graphics quality, before any root exists.
    SetQuality();
    // 4. The single instance.
    instance_ = this;
    // 5. Language of the texts.
    InitTexts(scene, scene.GetDevice().systemLanguage);
    // 6. The profile: loaded, or created on the first start.
    if (LoadGame()) {
        LoadSettings();
        if (audioMiddlewareRoot) audioMiddlewareRoot->SetActive(sounds);
        // The root may never have been active, so it cannot tell the backend
        // itself this once.
        scene.Audio().SetEventsEnabled(sounds);
        log.Info("Game loaded");
    } else {
        log.Info("Game not loaded");
        CreateProfile();
    }
    // A store that cannot keep progress on disk: the player is told.
    if (Prefs().Problem() != engine::SaveProblem::None) ReportSaveProblem();
    // 7. The PlayerCar of each car template.
    CollectPlayerPrefabCars();
    // 8. The garage, or the tutorial run for a new player (when the start
    //    scene has it). The loading routine's first step runs inside this call.
    if (Prefs().GetInt(keys::kRunTutorialDone, 0) == 1 || !firstStartTutorial) {
        BeginLoad(LoadGarage(false));
    } else {
        carSelected = 0;
        league = 1;
        tutorialStep = 1;
        gameMode = RaceMode::ENDLESS;
        gameLocation = 1;
        BeginLoad(LoadGame(true));
    }
    // 9. The manager's own audio source.
    audioSource = AudioSource(scene.Audio());
}

void X::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}

void X::CreateProfile() {
    engine::PreferenceStore& prefs = Prefs();
    coins = 0;
    InitPlayerCars();
    // One batch for the whole new profile: the profile marker is among the
    // keys of the full save, so a first start cut short must not leave a
    // profile without its league results (a boot would then load it and
    // never write them).
    ProfileChange change(*this);
    SaveGame();
    SaveSettings();
    for (int n = 1; n <= kLeagueCount; ++n) prefs.SetInt(keys::LeaguePlaceKey(n), kNoLeaguePlaceYet);
    for (int n = 1; n <= kLeagueCount; ++n) prefs.SetFloat(keys::LeagueTimeKey(n), kNoLeagueTimeYet);
    change.Commit();
}

void X::CollectPlayerPrefabCars() {
    for (auto& slot : playerPrefabCars) slot.Reset();
    const std::size_t count = std::min<std::size_t>(prefabCars.size(), kCarCount);
    if (count == 0) return;
    engine::Scene& scene = GetScene();
    // Templates are builder functions, so a template's PlayerCar exists only
    // once it is built. Each is built once, below an inactive holder: no
    // callback of the built cars runs, and nothing finds them by name.
    if (!carTemplateHolder_) {
        engine::SceneObject* holder = scene.CreateObject("Car templates", &Object());
        holder->SetActive(false);
        carTemplateHolder_ = holder;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!prefabCars[i]) continue;
        engine::SceneObject* built = scene.Instantiate(prefabCars[i], carTemplateHolder_.Get());
        playerPrefabCars[i] = FindComponentOfClass(*built, kCarModelClass);
    }
}

// ---- Roots ----

void X::StartGame() { BeginLoad(LoadGame(true)); }

void X::StartGarage() { BeginLoad(LoadGarage(true)); }

void X::BeginLoad(engine::Routine load) {
    // One root at a time: a switch asked for while another one waits out the
    // loading time replaces it. Otherwise both would build their root when
    // their waits end, and the garage would stay alive under the run.
    loading.Stop();
    loading = StartRoutine(std::move(load));
}

void X::ShowHint() {
    const int hint = GetScene().GetRandom().Range(kFirstHint, kLastHint + 1);
    const std::string text = LookUpText(GetScene(), "HINT_" + std::to_string(hint));
    if (loadingTxt) loadingTxt->SetText(text);
}

engine::Routine X::LoadGame(bool loadingCam) {
    engine::Scene& scene = GetScene();
    ResetTimeScale(scene);
    if (loadingCam && loadingCamera) loadingCamera->SetActive(true);
    WantMusic(gameLocation + 1, true);
    scene.Destroy(gameObj.Get());
    scene.Destroy(garageObj.Get());
    ShowHint();
    co_await engine::WaitSeconds{loadingTime};

    gamePaused = false;
    engine::SceneObject* root = scene.Instantiate(game, engine::Vec3{}, engine::Quat::Identity());
    gameObj = root;
    gameScript = FindComponentOfClass(*root, kRunControllerClass);
    obj2DCam = root->FindChild(kCamera2DObjectName);
    if (loadingCamera) loadingCamera->SetActive(false);
}

engine::Routine X::LoadGarage(bool loadingCam) {
    engine::Scene& scene = GetScene();
    ResetTimeScale(scene);
    if (loadingCam && loadingCamera) loadingCamera->SetActive(true);
    WantMusic(0, true);
    scene.Destroy(gameObj.Get());
    ShowHint();
    co_await engine::WaitSeconds{loadingTime};

    // The garage controller registers itself in garageScript when it is created.
    engine::SceneObject* root = scene.Instantiate(garage, engine::Vec3{}, engine::Quat::Identity());
    garageObj = root;
    obj2DCam = root->FindChild(kCamera2DObjectName);
    if (loadingCamera) loadingCamera->SetActive(false);
}

// ---- Services ----

engine::Routine X::WaitForUnscaledSeconds(float time) {
    if (time <= 0) co_return;
    co_await engine::WaitRealSeconds{time};
}

void X::ResetTimeScale(engine::Scene& scene) { SetTimeScale(scene, 1.0f); }

void X::SetTimeScale(engine::Scene& scene, float scale) {
    engine::Time& time = scene.GetTime();
    time.SetTimeScale(scale);
    // From the scale the clock settled on (a negative one becomes 0).
    time.SetPhysicsStep(kPhysicsStepSeconds * time.TimeScale());
}

void X::EnableUIInput(bool value) {
    engine::SceneObject* holder = GetScene().Find(kInterfaceManagerObjectName);
    if (!holder) return;
    for (const auto& c : holder->Components())
        if (c->Class().IsA(kInterfaceManagerClass)) {
            c->SetEnabled(value);
            return;
        }
}

std::string X::FormatFloatToRaceTime(float value) {
    // The player's own decimal mark; "." while no texts are loaded.
    const std::string mark = LocalizationManager::Instance().GetText(kDecimalMarkTextId);
    return FormatRaceTime(value, mark.empty() ? "." : mark);
}

void X::PlaySND(std::shared_ptr<const engine::AudioClip> clip, float volume) {
    if (clip && onSound) onSound(*clip);
    if (sounds) audioSource.PlayOneShot(std::move(clip), volume);
}

void X::PlayMusic(int id) {
    WantMusic(id, false);
    audioSource.Stop();
    if (id >= 0 && static_cast<std::size_t>(id) < musicClips.size()) audioSource.clip = musicClips[id];
    if (music) audioSource.Play();
}

void X::WantMusic(int id, bool forNextRoot) {
    if (onMusicWanted) onMusicWanted(id, forNextRoot);
}

void X::StopMusic() { audioSource.Stop(); }

void X::ResumeMusic() {
    if (music) audioSource.Play();
}

void X::DeviceType(std::string_view devide) { isDeviceMobile = devide == "mobile"; }

void X::AddTutorialScreen(const TutorialProperties& props) { OpenTutorialScreen(props, nullptr); }

void X::AddTutorialScreen(const TutorialProperties& props, const std::vector<TutorialProperties>& chainTutorials) {
    OpenTutorialScreen(props, &chainTutorials);
}

TutorialWindow* X::OpenTutorialScreen(const TutorialProperties& props, const std::vector<TutorialProperties>* chain) {
    // One window at a time: a request while one is open is dropped.
    if (tutorialActive) return nullptr;
    if (!tutorialScreen) {
        GetScene().GetLog().Warning("no tutorial window template");
        return nullptr;
    }
    engine::SceneObject* window = GetScene().Instantiate(tutorialScreen, engine::Vec3{}, engine::Quat::Identity());
    auto* screen = window->GetComponent<TutorialWindow>();
    if (!screen) return nullptr;
    screen->ShowTutorial(props, chain);
    return screen;
}

// ---- Profile and settings ----

engine::PreferenceStore& X::Prefs() const { return GetScene().Prefs(); }

void X::ReportSaveProblem() {
    if (saveProblemReported_) return;
    saveProblemReported_ = true;
    std::string_view id = kSaveFailedText;
    switch (Prefs().Problem()) {
        case engine::SaveProblem::ReadOnly: id = kSaveReadOnlyText; break;
        case engine::SaveProblem::DiskFull: id = kSaveDiskFullText; break;
        case engine::SaveProblem::InUse: id = kSaveInUseText; break;
        case engine::SaveProblem::NewerVersion: id = kSaveNewerVersionText; break;
        case engine::SaveProblem::Failed:
        case engine::SaveProblem::None: break;
    }
    const std::string text = LookUpText(GetScene(), id);
    GetScene().GetLog().Warning("progress is not being saved; told the player: " + text);
    if (engine::Component* notice = saveNotice.Get())
        if (const auto* show = notice->Class().FindOperation("Show")) {
            const std::string args[] = {text};
            (*show)(*notice, args);
        }
}

X::ProfileChange::ProfileChange(X& x) : x_(x), batch_(x.Prefs()) {}

bool X::ProfileChange::Commit() {
    if (batch_.Commit()) return true;
    // An inner change of a cancelled one: the outermost reports it.
    if (x_.Prefs().InBatch()) return false;
    x_.GetScene().GetLog().Warning("a change to the profile could not be saved; the store keeps what it held before");
    x_.ReportSaveProblem();
    return false;
}

void X::InitPlayerCars() {
    playerCars.fill(CarStat{});
    rimsOwned = RimsOwnedGrid{};
    for (CarStat& car : playerCars) {
        car.colorBody = engine::Color::FromBytes(163, 163, 163);
        car.colorBody2 = engine::Color::FromBytes(191, 191, 191);
        car.colorGlass = engine::Color(1, 1, 1, 0.16015625f);
        car.colorRims = engine::Color(1, 1, 1, 1);
        car.rimsSelected = 1;
    }
    palette1Owned = PaletteOwnedGrid{};
    palette2Owned = PaletteOwnedGrid{};
    palette3Owned = PaletteOwnedGrid{};
    palette4Owned = PaletteOwnedGrid{};
    // Rims set 1 and colour 0 of every palette come with every car.
    for (int car = 0; car < kCarCount; ++car) {
        rimsOwned[car][0] = true;
        palette1Owned[car][0] = true;
        palette2Owned[car][0] = true;
        palette3Owned[car][0] = true;
        palette4Owned[car][0] = true;
    }
}

void X::SaveGame() {
    engine::PreferenceStore& prefs = Prefs();
    GetScene().GetLog().Info("Save Game");
    {
        // One change: a save cut short (the application killed, the store
        // failing) leaves the previous profile whole instead of a mix of
        // old and new keys.
        ProfileChange change(*this);
        for (int car = 0; car < kCarCount; ++car) SaveCar(car);
        SaveGrid(prefs, keys::kRimsOwned, rimsOwned);
        SaveGrid(prefs, keys::kPalette1Owned, palette1Owned);
        SaveGrid(prefs, keys::kPalette2Owned, palette2Owned);
        SaveGrid(prefs, keys::kPalette3Owned, palette3Owned);
        SaveGrid(prefs, keys::kPalette4Owned, palette4Owned);
        prefs.SetInt(keys::kCoins, coins);
        prefs.SetInt(keys::ColorSelectedKey(1), color1Selected);
        prefs.SetInt(keys::ColorSelectedKey(2), color2Selected);
        prefs.SetInt(keys::ColorSelectedKey(3), color3Selected);
        prefs.SetInt(keys::ColorSelectedKey(4), color4Selected);
        change.Commit();
    }
    // The garage shows its saving indicator until the save is done.
    if (engine::Component* g = garageScript.Get())
        if (const auto* toggle = g->Class().FindOperation("ToggleSavingScreen")) {
            const std::string off[] = {"false"};
            (*toggle)(*g, off);
        }
}

bool X::LoadGame() {
    engine::PreferenceStore& prefs = Prefs();
    playerCars.fill(CarStat{});
    // Any stored value of the marker, 0 included, means a profile exists.
    bool repairMarker = false;
    if (prefs.GetInt(keys::kProfileMarker, -1) == -1) {
        // An empty store: a new player.
        if (prefs.IsEmpty()) return false;
        // Keys without a readable marker are a player's progress all the
        // same: a copy is kept, every readable value is loaded, and the
        // marker is written again below.
        const std::string copy = prefs.KeepCopy();
        GetScene().GetLog().Error("preferences: the saved profile has no readable '" +
                                  std::string(keys::kProfileMarker) + "'; " +
                                  (copy.empty() ? std::string("no copy could be kept")
                                                : "kept a copy of it at '" + copy + "'") +
                                  ", loaded every value that could be read and marked it again");
        repairMarker = true;
    }
    for (int car = 0; car < kCarCount; ++car) LoadCar(car);
    LoadGrid(prefs, keys::kRimsOwned, rimsOwned);
    LoadGrid(prefs, keys::kPalette1Owned, palette1Owned);
    LoadGrid(prefs, keys::kPalette2Owned, palette2Owned);
    LoadGrid(prefs, keys::kPalette3Owned, palette3Owned);
    LoadGrid(prefs, keys::kPalette4Owned, palette4Owned);
    // A hand-edited balance beyond what the game keeps is brought into range.
    coins = ClampCoins(prefs.GetInt(keys::kCoins, 0));
    bestScoreMode0 = prefs.GetInt(keys::kBestScoreEndless, 0);
    GetScene().GetLog().Info("bestScoreMode0 " + std::to_string(bestScoreMode0));
    color1Selected = prefs.GetInt(keys::ColorSelectedKey(1), 0);
    color2Selected = prefs.GetInt(keys::ColorSelectedKey(2), 0);
    color3Selected = prefs.GetInt(keys::ColorSelectedKey(3), 0);
    color4Selected = prefs.GetInt(keys::ColorSelectedKey(4), 0);
    if (repairMarker) RepairProfileMarker();
    return true;
}

void X::RepairProfileMarker() {
    engine::PreferenceStore& prefs = Prefs();
    // Rims set 1 comes with every car, so the marker cell is always owned.
    rimsOwned[0][0] = true;
    ProfileChange change(*this);
    prefs.SetInt(keys::kProfileMarker, 1);
    // League results that are missing too get their "no race yet" values.
    for (int n = 1; n <= kLeagueCount; ++n) {
        if (!prefs.HasKey(keys::LeaguePlaceKey(n))) prefs.SetInt(keys::LeaguePlaceKey(n), kNoLeaguePlaceYet);
        if (!prefs.HasKey(keys::LeagueTimeKey(n))) prefs.SetFloat(keys::LeagueTimeKey(n), kNoLeagueTimeYet);
    }
    change.Commit();
}

void X::SaveCar(int id) {
    if (id < 0 || id >= kCarCount) return;
    engine::PreferenceStore& prefs = Prefs();
    GetScene().GetLog().Info("SAVING CAR " + std::to_string(id));
    const CarStat& car = playerCars[id];
    SaveColor(keys::CarKey(id, keys::kColorBody), car.colorBody);
    SaveColor(keys::CarKey(id, keys::kColorBody2), car.colorBody2);
    SaveColor(keys::CarKey(id, keys::kColorGlass), car.colorGlass);
    SaveColor(keys::CarKey(id, keys::kColorRims), car.colorRims);
    prefs.SetInt(keys::CarKey(id, keys::kRimsSelected), car.rimsSelected);
    prefs.SetInt(keys::CarKey(id, keys::kPalette1Selected), car.palette1Selected);
    prefs.SetInt(keys::CarKey(id, keys::kPalette2Selected), car.palette2Selected);
    prefs.SetInt(keys::CarKey(id, keys::kPalette3Selected), car.palette3Selected);
    prefs.SetInt(keys::CarKey(id, keys::kPalette4Selected), car.palette4Selected);
    prefs.SetInt(keys::CarKey(id, keys::kOwned), car.owned ? 1 : 0);
    prefs.SetInt(keys::CarKey(id, keys::kUpgradeSpeed), car.upgradeSpeed);
    prefs.SetInt(keys::CarKey(id, keys::kUpgradeHandling), car.upgradeHandling);
    prefs.SetInt(keys::CarKey(id, keys::kUpgradeNitro), car.upgradeNitro);
}

void X::LoadCar(int id) {
    if (id < 0 || id >= kCarCount) return;
    engine::PreferenceStore& prefs = Prefs();
    CarStat car;
    car.colorBody = LoadColor(keys::CarKey(id, keys::kColorBody));
    car.colorBody2 = LoadColor(keys::CarKey(id, keys::kColorBody2));
    car.colorGlass = LoadColor(keys::CarKey(id, keys::kColorGlass));
    car.colorRims = LoadColor(keys::CarKey(id, keys::kColorRims));
    car.rimsSelected = prefs.GetInt(keys::CarKey(id, keys::kRimsSelected), 0);
    car.palette1Selected = prefs.GetInt(keys::CarKey(id, keys::kPalette1Selected), 0);
    car.palette2Selected = prefs.GetInt(keys::CarKey(id, keys::kPalette2Selected), 0);
    car.palette3Selected = prefs.GetInt(keys::CarKey(id, keys::kPalette3Selected), 0);
    car.palette4Selected = prefs.GetInt(keys::CarKey(id, keys::kPalette4Selected), 0);
    car.owned = prefs.GetInt(keys::CarKey(id, keys::kOwned), 0) == 1;
    car.upgradeSpeed = prefs.GetInt(keys::CarKey(id, keys::kUpgradeSpeed), 0);
    car.upgradeHandling = prefs.GetInt(keys::CarKey(id, keys::kUpgradeHandling), 0);
    car.upgradeNitro = prefs.GetInt(keys::CarKey(id, keys::kUpgradeNitro), 0);
    playerCars[id] = car;
}

void X::SaveColor(std::string_view key, engine::Color value) {
    engine::PreferenceStore& prefs = Prefs();
    prefs.SetFloat(keys::ColorComponentKey(key, 'r'), value.r);
    prefs.SetFloat(keys::ColorComponentKey(key, 'g'), value.g);
    prefs.SetFloat(keys::ColorComponentKey(key, 'b'), value.b);
    prefs.SetFloat(keys::ColorComponentKey(key, 'a'), value.a);
}

engine::Color X::LoadColor(std::string_view key) {
    engine::PreferenceStore& prefs = Prefs();
    return engine::Color(prefs.GetFloat(keys::ColorComponentKey(key, 'r'), 0),
                         prefs.GetFloat(keys::ColorComponentKey(key, 'g'), 0),
                         prefs.GetFloat(keys::ColorComponentKey(key, 'b'), 0),
                         prefs.GetFloat(keys::ColorComponentKey(key, 'a'), 0));
}

void X::SaveSettings() {
    engine::PreferenceStore& prefs = Prefs();
    ProfileChange change(*this);
    prefs.SetInt(keys::kMusic, music ? 1 : 0);
    prefs.SetInt(keys::kSounds, sounds ? 1 : 0);
    prefs.SetInt(keys::kSwipe, swipe ? 1 : 0);
    prefs.SetInt(keys::kSteering, steering);
    prefs.SetInt(keys::kAcc, acc);
    change.Commit();
}

void X::LoadSettings() {
    engine::PreferenceStore& prefs = Prefs();
    music = prefs.GetInt(keys::kMusic, 0) == 1;
    sounds = prefs.GetInt(keys::kSounds, 0) == 1;
    swipe = prefs.GetInt(keys::kSwipe, 0) == 1;
    steering = prefs.GetInt(keys::kSteering, 0);
    // The stored value is never read: the accelerator is always on.
    acc = 1;
    access.Load(prefs);
    access.ApplyScale(GetScene());
}

void X::SaveSetBool(engine::PreferenceStore& store, std::string_view key, bool val) { store.SetInt(key, val ? 1 : 0); }

bool X::SaveGetBool(engine::PreferenceStore& store, std::string_view key) { return store.GetInt(key, 0) == 1; }

engine::Routine X::SaveGameWithDelay() {
    GetScene().GetLog().Info("Saving");
    co_await engine::WaitSeconds{kDelayedSaveSeconds};
    SaveGame();
}

// ---- Prizes and quality ----

void X::UpdateRacePrize() {
    engine::PreferenceStore& prefs = Prefs();
    for (int n = 1; n <= kLeagueCount; ++n) {
        if (prefs.GetInt(keys::LeagueWinKey(n), 0) != 1) continue;
        for (int place = 0; place < kPlacesLoweredAfterWin; ++place)
            racePrize[n - 1][place] = kRacePrizesAfterWin[n - 1][place];
    }
}

void X::SetQuality() {
    const engine::Device& device = GetScene().GetDevice();
    quality = ChooseQuality(device.graphicsDeviceName, device.screenHeight);
    // A level the player chose in the settings replaces the automatic one.
    quality = ApplyQualityOverride(quality, Prefs().GetInt(keys::kGraphicsQuality, 0));
}

void X::SetGraphicsFilter() { quality = QualityFromDeviceName(GetScene().GetDevice().graphicsDeviceName); }
