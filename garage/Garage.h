// Garage: the controller of the showroom the player sees between runs.
//
// It shows the selected car as a 3D model on the turntable, with a camera
// that the player orbits by dragging (inside the rotation area) and that
// drifts round the car by itself after 15 s without a drag; it steps
// through the cars, shows a locked car with its price and sells it; it
// opens one side panel at a time (paint, wheels, upgrades, settings) and
// refuses menu presses while a panel slides; it runs the paint and rims
// shop and the upgrades; it leads from the play button to the mode and
// league panels and hands the chosen run to the manager X; and it shows a
// saving indicator while a purchase waits for the delayed full save.
//
// The garage root is instantiated by X as "Garage(Clone)"; the panels find
// the controller under that name. Every visit builds the garage afresh from
// the profile in X.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/CarPart.h"
#include "app/CarStat.h"
#include "app/RaceMode.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/routine.h"

namespace engine {
class SceneObject;
class Sprite;
class TextMesh;
class ScreenAnchor;
class ToggleButton;
class Transform;
}  // namespace engine

class AlertDialogScript;
struct GarageTutorialHooks;
struct GarageTutorialTargets;
class AlphaControl;
class PlayerCar;
class SetPartColor;
class SetRims;
class SettingsGarage;
class UIItem;
class X;

class Garage : public engine::Component {
    ENGINE_CLASS(Garage)
public:
    // ---- Tuning ----
    static constexpr float kIdleSecondsBeforeDrift = 15;
    static constexpr float kDragDegreesPerPixel = 15;  // times the frame time
    static constexpr float kDriftDegrees = 10;         // times the frame time and the drift speed
    static constexpr float kMaxDriftSpeed = 2;
    static constexpr float kWheelDegreesPerNotch = 12;
    static constexpr float kStickDegreesPerSecond = 120;
    static constexpr float kLockedFadeSeconds = 0.3f;
    static constexpr float kBackgroundDim = 0.8f;
    static constexpr float kBackgroundFadeSeconds = 0.5f;
    static constexpr float kRevealSeconds = 0.5f;
    // The ambient light of the showroom.
    static constexpr float kAmbientIntensity = 1.17f;
    static constexpr engine::Color kAmbientColor{0.6392157f, 0.7490196f, 1.0f, 1.0f};
    // Child paths below the upgrade panel of its three buttons.
    static constexpr const char* kSpeedButtonPath = "speed/button";
    static constexpr const char* kHandlingButtonPath = "handling/button";
    static constexpr const char* kBrakingButtonPath = "braking/button";
    // The stored flag of the garage tutorial.
    static constexpr const char* kGarageTutorialDone = "T_2";

    // ---- Car display ----
    engine::Handle<engine::SceneObject> carModel;  // the shown car's model, built from its garage template
    PlayerCar* carScript = nullptr;  // the shown car's PlayerCar
    int carSelected = 0;  // index of the shown car
    bool loadingCar = false;  // a car is being built; the selectors wait
    engine::SceneObject* previousCar = nullptr;  // scene
    engine::SceneObject* nextCar = nullptr;      // scene
    AlphaControl* lockedCarAlpha = nullptr;      // scene
    engine::TextMesh* lockedCarPriceValue = nullptr;  // scene
    engine::SceneObject* btnBplay = nullptr;     // scene
    std::vector<engine::TextMesh*> coinsTxt;     // scene
    engine::TextMesh* textRecord0 = nullptr;     // scene
    engine::TextMesh* carCounter = nullptr;      // scene: "2 / 12"
    // Groups that take their upright placement on a landscape screen too
    // narrow for them (below kNarrowAspect): the car selectors (scene).
    std::vector<engine::ScreenAnchor*> narrowAnchors;
    static constexpr float kNarrowAspect = 1.6f;

    // ---- Camera orbit ----
    engine::Transform* cameraPivotY = nullptr;  // the pivot the camera orbits the car on (scene)
    bool rotate = false;  // a drag on the rotation area turns the camera
    engine::Vec2 touchPos;  // pointer position this frame, pixels (NULL_ when none)
    engine::Vec2 lastTouchPos;  // pointer position last frame, pixels (NULL_ when none)
    float NULL_ = -9999;  // marks "no pointer" (named NULL in the game's vocabulary)
    float lastRotation = 0;  // seconds since the player last turned the camera
    float rotationSpeed = 0;  // idle drift speed, 0 to kMaxDriftSpeed
    // The object whose press target is the rotation area (scene).
    engine::SceneObject* rotationArea = nullptr;

    // ---- Panels ----
    engine::ToggleButton* btnPaint = nullptr;    // scene
    engine::ToggleButton* btnWheels = nullptr;   // scene
    engine::ToggleButton* btnUpgrade = nullptr;  // scene
    UIItem* paintController = nullptr;           // scene
    UIItem* rimsController = nullptr;            // scene
    UIItem* upgradeController = nullptr;         // scene
    SettingsGarage* settings = nullptr;          // scene
    UIItem* UIGameMode = nullptr;                // scene
    UIItem* UIGameLocation = nullptr;            // scene
    UIItem* backBanner = nullptr;                // scene
    engine::SceneObject* btnUpgradeSpeed = nullptr;  // the upgrade panel's speed button, shown for an owned car
    engine::SceneObject* btnUpgradeHandling = nullptr;  // its handling button
    engine::SceneObject* btnUpgradeNitro = nullptr;  // its nitro button

    // ---- Fades and dialogs ----
    AlphaControl* spriteBG = nullptr;  // scene
    AlphaControl* spriteFG = nullptr;  // scene
    engine::SceneObject* splash = nullptr;  // scene
    bool showingBG = false;  // the reveal fade over the showroom is running
    AlertDialogScript* noMoney = nullptr;   // scene
    AlertDialogScript* buyCar = nullptr;    // scene
    AlertDialogScript* buyRims = nullptr;   // scene
    AlertDialogScript* buyColor = nullptr;  // scene
    engine::SceneObject* adButton = nullptr;  // scene
    engine::SceneObject* savingGo = nullptr;  // scene
    engine::SceneObject* objEndlessInfo = nullptr;     // scene
    engine::SceneObject* objRaceInfo = nullptr;        // scene
    engine::SceneObject* accessPage = nullptr;         // scene: the accessibility page
    engine::SceneObject* objEndlessInfoBtn = nullptr;  // scene
    engine::SceneObject* objRaceInfoBtn = nullptr;     // scene

    // ---- Upgrades ----
    engine::TextMesh* upgradeSpeedText = nullptr;     // scene
    engine::TextMesh* upgradeHandlingText = nullptr;  // scene
    engine::TextMesh* upgradeBrakingText = nullptr;   // scene

    // ---- Paint and rims shop ----
    CarPart selectedPart = CarPart::BODY;  // the part the paint panel colours
    engine::Transform* rimsTransform = nullptr;  // scene
    std::array<engine::Transform*, 4> paletteTransform{};  // palette1Transform to palette4Transform (scene)
    std::vector<SetRims*> rimsScript;  // the rims panel's buttons, one per set
    // palette1color to palette4color: the swatches of each palette by index.
    std::array<std::array<SetPartColor*, 8>, 4> paletteColor{};
    int buyRimsID = 0;  // rims set offered in the buy dialog, from 0
    int buyColorID = 0;  // colour offered in the buy dialog

    // ---- Leagues ----
    std::vector<engine::Transform*> leagueButtons;  // the league panel's buttons, in league order
    std::array<int, 4> leaguePos{};  // best place reached in each league (0: none yet)
    std::array<bool, 4> leagueUnlocked{};  // whether each league is open
    std::vector<engine::Sprite*> leaguePosIcon;  // the place badge on each league button

    // ---- Garage tutorial ----
    // Whether the garage root carries the guided first visit; without it a
    // new player's first visit is an ordinary one.
    bool hasGarageTutorial = false;
    // What the guided first visit's windows point at: entry 1 the locked
    // car's buy button, 2 the purchase dialog's yes, 3 the mode panel's
    // endless run (entry 0, the coins, is not pointed at) (scene).
    std::vector<engine::SceneObject*> tutorialObjects;
    // Hidden for the guided first visit: entry 0 the whole visit, 1 and 2
    // until the first car comes, 3 until the coins count up (scene).
    std::vector<engine::SceneObject*> hideOnTutorial;
    // The guided first visit is under way (its windows lead the way).
    bool TutorialRunning() const;

    // ---- Buttons ----
    void PreviousCar();
    void NextCar();
    void RotationClick();
    void RotationRelease();
    void PaintClick();
    void WheelsClick();
    void UpgradeClick();
    void OpenSettings();
    void StartGame();
    void Back();
    void BuyCar();
    void BuyCarDialog();
    // The buy dialog's confirm button: BuyCar, then the dialog closes.
    void ConfirmBuyCar();
    void NoMoneyDialog();
    void ShowEndlessInfo();
    void ShowRaceInfo();

    // ---- Used by other parts ----
    void UpdateCoins();
    void ResetDialogs();
    void ToggleSavingScreen(bool state);
    void updateCarMaterials();
    engine::Routine LoadCar(int id);

    // ---- Paint and rims shop ----
    void setColor(int id);
    bool ColorOwned(int id);
    // Rims set `id` (from 1) is owned for the shown car.
    bool RimsOwned(int id) const;
    void SetOwnedColors();
    void SetOwnedRims();
    void setRims(int id);
    void UpdateRimSelection();
    // Refreshes the swatch marks; when `store` the four selected indices
    // are written to the profile store (after a choice of the player).
    void UpdatePaletteSelection(bool store = true);
    void SelectBody();
    void SelectBody2();
    void SelectGlass();
    void SelectRims();
    void BuyRims(int rimsID);
    void BuyColorDialog();
    void ConfirmBuyRims();
    void ConfirmBuyColor();
    void InitRims();
    void InitColors();

    // ---- Upgrades ----
    // Buys one step of stat `part` (0 speed, 1 handling, 2 nitro) for the
    // shown car; true when bought.
    bool Upgrade(int part);
    void UpdatePrices();

    // ---- Modes and leagues ----
    void SetGameMode1();
    void SetGameMode2();
    void SetGameMode3();
    void SetLeague1();
    void SetLeague2();
    void SetLeague3();
    void SetLeague4();
    void SetLocation1();
    void SetLocation2();
    void SetLocation3();
    void SetLocation4();

    // ---- Reading the state (tests, the focus ring, the console) ----
    bool CarOwned() const;
    // The record and the car template's PlayerCar of the shown car.
    CarStat* Record() const;
    PlayerCar* Template() const;
    int CarCount() const;
    // Whether any side panel (paint, wheels, upgrade, settings) or the mode
    // or league panel is shown or moving.
    bool AnyPanelOpen() const;
    // The open dialog or information pop-up, if any.
    engine::SceneObject* OpenDialog() const;
    // The back key: closes the open dialog, pop-up or side panel, steps back
    // from the league and mode panels, and otherwise quits.
    void BackKey();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

    // Makes the profile's contradictions harmless for the display (a
    // negative balance, selected rims or colours out of range or not owned,
    // the free rims and colours not owned). Changes only memory: nothing
    // is written until the player acts.
    static void MendProfile(X& x);

private:
    X& App() const;
    bool AnyMenuSliding() const;
    void UpdateInput();
    void RotateModel();
    void UpdateCarSelectors();
    void ActivatePaintMenu();
    void DeactivatePaintMenu();
    void ActivateWheelsMenu();
    void DeactivateWheelsMenu();
    void ActivateUpgradesMenu();
    void DeactivateUpgradesMenu();
    void ActivateSettings();
    void DeactivateSettings();
    engine::Routine ShowBG();
    void PrepareFirstVisit();
    GarageTutorialTargets TutorialTargets() const;
    GarageTutorialHooks TutorialHooks();
    void ShowDialog(AlertDialogScript* dialog);
    void CloseDialog(AlertDialogScript* dialog);
    void StartDelayedSave();
    int& PaletteSelected(CarStat& record, int palette) const;
    PaletteOwnedGrid& PaletteOwned(int palette) const;
    int SelectedPalette() const { return static_cast<int>(selectedPart); }
    void SetGameMode(RaceMode mode);
    void StartLeague(int l);
    void SetLocation(int location);
    void InitLeagues();
    void UnlockLeague(int id, bool unlock);
    void FitCamera();
    void FitNarrowScreen(float aspect);
    struct AnchorPlace {
        int side;
        engine::Vec2 offset;
    };
    std::vector<AnchorPlace> narrowHome_;  // the narrow anchors' own placements, restored on a wide screen
    engine::RoutineHandle showBGRoutine_;  // the reveal fade at the start
    engine::Transform* camera_ = nullptr;  // the showroom camera, a child of the pivot
    float cameraBaseDistance_ = 0;  // its authored distance from the pivot, metres
    engine::Vec3 cameraBaseOffset_;  // its authored place below the pivot, metres
    float cameraShift_ = 0;  // sideways slide beside an open panel now, metres
    float cameraBasePitch_ = 0;  // its authored pitch, degrees
};
