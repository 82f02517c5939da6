// Garage: the showroom controller; see Garage.h.
#include "garage/Garage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/ProfileKeys.h"
#include "app/X.h"
#include "garage/GarageTutorial.h"
#include "garage/PaintController.h"
#include "garage/PlayerCar.h"
#include "garage/SetPartColor.h"
#include "garage/SetRims.h"
#include "garage/UpgradeController.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui/press_target.h"
#include "platform/ui/screen_anchor.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/toggle_button.h"
#include "platform/ui/ui_manager.h"
#include "ui/AlertDialogScript.h"
#include "ui/AlphaControl.h"
#include "ui/SettingsGarage.h"
#include "ui/UIItem.h"
#include "ui/MenuKeys.h"

namespace keys = profile_keys;

namespace {

// FitCamera, RotateModel and FitNarrowScreen use two nodes below the garage root: this pivot,
// which carries the yaw from drags and idle drift, and the camera under it, which carries
// distance, sideways shift and pitch. Keeping the yaw on a separate node lets each part be written
// without undoing the other.
constexpr const char* kCameraPivotName = "CameraPivotY";
// A stored league time of exactly this value means that no time is set, and UnlockLeague prints
// "---" for it. The value 99 has an exact float form, so comparing it with == is reliable.
constexpr float kNoBestTime = 99;
// The location of every run the garage starts.
constexpr int kRunLocation = 1;
// The showroom camera keeps this much of the scene's width in view, so a
// car stays whole on a screen held upright.
constexpr float kShownWidth = 6.4f;
// In degrees, added to the camera's starting pitch while the aspect ratio is below 1.
constexpr float kPortraitExtraPitch = 7;
// How far the camera slides beside an open side panel, and how fast.
constexpr float kPanelShift = 1.9f;
constexpr float kShiftRate = 5;

// Many labels are optional scene references, so a missing one is skipped here and the callers need
// no check of their own.
void SetText(engine::TextMesh* t, const std::string& text) {
    if (t) t->SetText(text);
}

// A null panel counts as neither shown nor sliding, so the click handlers can ask about panels
// that the scene does not carry.
bool Shown(const UIItem* panel) { return panel && panel->isShowed; }
bool Sliding(const UIItem* panel) { return panel && panel->animating; }

}  // namespace

const engine::ClassInfo& Garage::StaticClass() {
    // Scene buttons and saved scenes reach the garage through these strings, so renaming a method
    // must leave its string as it is. The function-local static builds the table once, on the
    // first call.
    static const auto info = engine::DescribeClass<Garage, engine::Component>("Garage", [](auto& c) {
        c.Operation("PreviousCar", &Garage::PreviousCar);
        c.Operation("NextCar", &Garage::NextCar);
        c.Operation("RotationClick", &Garage::RotationClick);
        c.Operation("RotationRelease", &Garage::RotationRelease);
        c.Operation("PaintClick", &Garage::PaintClick);
        c.Operation("WheelsClick", &Garage::WheelsClick);
        c.Operation("UpgradeClick", &Garage::UpgradeClick);
        c.Operation("OpenSettings", &Garage::OpenSettings);
        c.Operation("StartGame", &Garage::StartGame);
        c.Operation("Back", &Garage::Back);
        c.Operation("BackKey", &Garage::BackKey);
        c.Operation("BuyCar", &Garage::BuyCar);
        c.Operation("BuyCarDialog", &Garage::BuyCarDialog);
        c.Operation("ConfirmBuyCar", &Garage::ConfirmBuyCar);
        c.Operation("NoMoneyDialog", &Garage::NoMoneyDialog);
        c.Operation("ShowEndlessInfo", &Garage::ShowEndlessInfo);
        c.Operation("ShowRaceInfo", &Garage::ShowRaceInfo);
        c.Operation("UpdateCoins", &Garage::UpdateCoins);
        c.Operation("ResetDialogs", &Garage::ResetDialogs);
        c.Operation("ToggleSavingScreen", &Garage::ToggleSavingScreen);
        c.Operation("updateCarMaterials", &Garage::updateCarMaterials);
        c.Operation("setColor", &Garage::setColor);
        c.Operation("SetOwnedColors", &Garage::SetOwnedColors);
        c.Operation("SetOwnedRims", &Garage::SetOwnedRims);
        c.Operation("setRims", &Garage::setRims);
        c.Operation("SelectBody", &Garage::SelectBody);
        c.Operation("SelectBody2", &Garage::SelectBody2);
        c.Operation("SelectGlass", &Garage::SelectGlass);
        c.Operation("SelectRims", &Garage::SelectRims);
        c.Operation("BuyRims", &Garage::BuyRims);
        c.Operation("BuyColorDialog", &Garage::BuyColorDialog);
        c.Operation("ConfirmBuyRims", &Garage::ConfirmBuyRims);
        c.Operation("ConfirmBuyColor", &Garage::ConfirmBuyColor);
        c.Operation("UpdatePrices", &Garage::UpdatePrices);
        c.Operation("SetGameMode1", &Garage::SetGameMode1);
        c.Operation("SetGameMode2", &Garage::SetGameMode2);
        c.Operation("SetGameMode3", &Garage::SetGameMode3);
        c.Operation("SetLeague1", &Garage::SetLeague1);
        c.Operation("SetLeague2", &Garage::SetLeague2);
        c.Operation("SetLeague3", &Garage::SetLeague3);
        c.Operation("SetLeague4", &Garage::SetLeague4);
        c.Operation("SetLocation1", &Garage::SetLocation1);
        c.Operation("SetLocation2", &Garage::SetLocation2);
        c.Operation("SetLocation3", &Garage::SetLocation3);
        c.Operation("SetLocation4", &Garage::SetLocation4);
        // LoadCar is a routine, so it has to be handed to StartRoutine and cannot be bound like
        // the plain methods. A wrong argument count or text that is not an integer returns false
        // before any car is touched. The range of the id is checked in the routine itself.
        c.Operation("LoadCar", [](Garage& g, std::span<const std::string> args) {
            if (args.size() != 1) return false;
            auto id = engine::detail::ParseArg<int>(args[0]);
            if (!id) return false;
            g.StartRoutine(g.LoadCar(*id));
            return true;
        });
        c.Field("carSelected", &Garage::carSelected);
        c.Field("loadingCar", &Garage::loadingCar);
        c.Field("rotate", &Garage::rotate);
        c.Field("lastRotation", &Garage::lastRotation);
        c.Field("rotationSpeed", &Garage::rotationSpeed);
        c.Field("buyRimsID", &Garage::buyRimsID);
        c.Field("buyColorID", &Garage::buyColorID);
        c.Field("showingBG", &Garage::showingBG);
    });
    return info;
}

// This dereferences the instance without a check, so X must exist in the scene before the garage
// is created. Code that may run without it, such as OnDestroy, CarCount and Record, asks
// X::Instance itself and handles null.
X& Garage::App() const { return *X::Instance(GetScene()); }

// ---- Creation ----

void Garage::OnCreate() {
    // The order of the steps matters. The faders are ready before ShowBG uses them, the rims and
    // swatch lists are filled before LoadCar marks the selection in them, and the profile is
    // loaded and then mended before a car is read from it.
    engine::Scene& scene = GetScene();
    X& x = App();
    // 1. The camera of the showroom follows the quality level.
    if (engine::SceneObject* pivot = Object().FindChild(kCameraPivotName))
        if (auto* cam = pivot->GetComponentInChildren<engine::Camera>(true)) {
            cam->vertexLit = x.quality != QualityMode::HIGH;
            camera_ = &cam->GetTransform();
            // The resting pose is read once, before FitCamera moves the camera. FitCamera works
            // out each frame's pose from these values and not from the current position, so
            // scaling the distance never adds up over frames.
            cameraBaseOffset_ = camera_->LocalPosition();
            cameraBaseDistance_ = cameraBaseOffset_.Length();
            cameraBasePitch_ = camera_->LocalEulerAngles().x;
        }
    // 2.
    x.garageScript = this;
    // 3. The showroom's light.
    scene.GetRenderSettings().ambientIntensity = kAmbientIntensity;
    scene.GetRenderSettings().ambientColor = kAmbientColor;
    // 4. The upgrade buttons.
    if (upgradeController) {
        btnUpgradeSpeed = upgradeController->Object().FindChild(kSpeedButtonPath);
        btnUpgradeHandling = upgradeController->Object().FindChild(kHandlingButtonPath);
        btnUpgradeNitro = upgradeController->Object().FindChild(kBrakingButtonPath);
    }
    // 5. The idle drift starts on the first frame.
    lastRotation = kIdleSecondsBeforeDrift;
    // NULL_ marks "no finger or button down". RotateModel tests for it so that the first frame of
    // a press does not turn the camera by the distance from an old position.
    touchPos = lastTouchPos = {NULL_, NULL_};
    // 6. The faders.
    for (AlphaControl* fader : {spriteBG, spriteFG}) {
        if (!fader) continue;
        // The object is switched on before its lists are built and its alpha is set. OnFrame later
        // switches it off again while its alpha stays at or below 0.01.
        fader->Object().SetActive(true);
        fader->initLists();
        fader->setAlpha(0);
    }
    // 7.
    showBGRoutine_ = StartRoutine(ShowBG());
    // 8.
    if (lockedCarAlpha) {
        lockedCarAlpha->initLists();
        lockedCarAlpha->Object().SetActive(false);
    }
    // 9.
    InitRims();
    InitColors();
    // 10.
    x.LoadSettings();
    x.PlayMusic(0);
    // This must follow LoadSettings, which would otherwise overwrite the mended values, and
    // precede LoadCar, which reads the selections as valid indices.
    MendProfile(x);
    // 11. A returning player sees the car of the last run; the first visit
    //     is the guided one (when the garage root carries it).
    if (X::SaveGetBool(scene.Prefs(), kGarageTutorialDone) || !hasGarageTutorial) {
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow. With five cars a stored 7 becomes 4 and a stored -1 becomes 0. With no
        // cars the result is 0, and LoadCar then returns at once.
        carSelected = std::clamp(x.carSelected, 0, std::max(0, CarCount() - 1));
        StartRoutine(LoadCar(carSelected));
    } else {
        PrepareFirstVisit();
    }
    // 12.
    InitLeagues();
}

void Garage::PrepareFirstVisit() {
    X& x = App();
    // The guided visit shows the first car for sale and grants the starting
    // coins. It may be a second try (the game stopped before the visit was
    // over), so it takes nothing away: the coins only count up to the
    // starting money, and a first car the player owns stays theirs, with
    // its upgrades (the visit then leaves out buying it).
    SetActive(objEndlessInfoBtn, false);
    SetActive(objRaceInfoBtn, false);
    // Any step other than -1 counts as a running tutorial, so from here on the back key is ignored
    // and a locked car does not open the upgrades panel by itself. The step is set before the
    // routine starts so that both already hold.
    x.tutorialStep = kGarageTutorialFirstStep;
    for (engine::SceneObject* o : hideOnTutorial) SetActive(o, false);
    SetActive(previousCar, false);
    SetActive(nextCar, false);
    // No car is shown yet, so there is nothing to play with.
    SetActive(btnBplay, false);
    StartRoutine(GarageTutorialRoutine(x, TutorialTargets(), TutorialHooks()));
}

GarageTutorialTargets Garage::TutorialTargets() const {
    // Entries are looked up with a bounds check, so a scene with fewer tutorial objects yields
    // null targets instead of reading past the list.
    auto entry = [this](std::size_t i) { return i < tutorialObjects.size() ? tutorialObjects[i] : nullptr; };
    return {nextCar, lockedCarAlpha ? &lockedCarAlpha->Object() : nullptr, entry(1), entry(2), entry(3), btnBplay};
}

GarageTutorialHooks Garage::TutorialHooks() {
    GarageTutorialHooks hooks;
    // The hooks capture this garage by pointer, so they must not be called once it is destroyed.
    // An entry outside the hideOnTutorial list is ignored.
    hooks.showHidden = [this](int entry) {
        if (entry >= 0 && entry < static_cast<int>(hideOnTutorial.size())) SetActive(hideOnTutorial[entry], true);
    };
    hooks.beforeCarChoice = [this] {
        // With -1 selected, one press of the next button makes the index 0 and loads the first
        // car. Until then Record() gives null, so the garage has no owned car and shop calls do
        // nothing. X gets the same value so the two do not disagree.
        carSelected = -1;
        App().carSelected = -1;
        SetActive(nextCar, true);
    };
    return hooks;
}

bool Garage::TutorialRunning() const {
    // Without an X instance the answer is false, which leaves the back key working.
    const X* x = X::Instance(GetScene());
    return x && x->tutorialStep != -1;
}

void Garage::OnFirstFrame() {
    // RotateModel returns early until this pointer is set, so the camera cannot turn before the
    // first frame.
    if (engine::SceneObject* pivot = Object().FindChild(kCameraPivotName)) cameraPivotY = &pivot->GetTransform();
    SetText(textRecord0, std::to_string(App().bestScoreMode0));
}

void Garage::OnDestroy() {
    X* x = X::Instance(GetScene());
    // The link is cleared only if it still points here. If another garage has registered itself in
    // the meantime, tearing down this one must not unhook it.
    if (x && x->garageScript.Get() == this) x->garageScript.Reset();
}

engine::Routine Garage::ShowBG() {
    // The splash goes in the same step in which the foreground cover is made fully opaque, and the
    // fade then uncovers the showroom.
    SetActive(splash, false);
    if (spriteFG) {
        spriteFG->setAlpha(1);
        showingBG = true;
        StartRoutine(spriteFG->Fade(1, 0, kRevealSeconds));
    }
    co_await engine::NextFrame{};
    // The flag spans only the wait for the next frame, while the fade runs on in its own routine.
    // StartGame clears it itself when it stops this routine during that wait, because this line is
    // then not reached.
    showingBG = false;
}

void Garage::MendProfile(X& x) {
    x.coins = std::max(0, x.coins);
    // The grids are listed in the same order as the selected indices below, so that index p means
    // the same palette in both arrays. PaletteOwned and PaletteSelected follow this order too.
    std::array<PaletteOwnedGrid*, 4> grids{&x.palette1Owned, &x.palette2Owned, &x.palette3Owned, &x.palette4Owned};
    for (int car = 0; car < kCarCount; ++car) {
        CarStat& record = x.playerCars[car];
        // The first rims set and the first colour of every palette come
        // with every car.
        x.rimsOwned[car][0] = true;
        for (PaletteOwnedGrid* grid : grids) (*grid)[car][0] = true;
        // Rims are numbered from 1 in the record but from 0 in the ownership grid, so set 3 is
        // owned at index 2. A stored 0, a number past the last set or a set not owned becomes 1.
        // That is always valid, since the first set was granted just above.
        if (record.rimsSelected < 1 || record.rimsSelected > kRimsSetsPerCar ||
            !x.rimsOwned[car][record.rimsSelected - 1])
            record.rimsSelected = 1;
        int* selected[] = {&record.palette1Selected, &record.palette2Selected, &record.palette3Selected,
                           &record.palette4Selected};
        for (int p = 0; p < 4; ++p) {
            int& index = *selected[p];
            // Palette choices count from 0, unlike rims. The range tests come first because the
            // last test uses the index to read the grid, and the fallback 0 was granted above.
            if (index < 0 || index >= kColorsPerPalette || !(*grids[p])[car][index]) index = 0;
        }
        // These are counts of bought steps on top of the car's default, so a negative one would
        // push the level below what the car comes with.
        record.upgradeSpeed = std::max(0, record.upgradeSpeed);
        record.upgradeHandling = std::max(0, record.upgradeHandling);
        record.upgradeNitro = std::max(0, record.upgradeNitro);
    }
}

// ---- Every frame ----

void Garage::OnFrame() {
    // A full-screen cover at alpha 0 would still cost a blended pass over
    // every pixel: it is switched off while it shows nothing.
    for (AlphaControl* fader : {spriteBG, spriteFG})
        if (fader && fader->Object().ActiveSelf() != (fader->GetAlpha() > 0.01f))
            fader->Object().SetActive(fader->GetAlpha() > 0.01f);
    // Input is read before RotateModel so that the turn uses this frame's movement. The coin text
    // is refreshed after both, and the camera is fitted last.
    UpdateInput();
    RotateModel();
    UpdateCoins();
    FitCamera();
    // The guided first visit leads the way: the back key would close what
    // its windows point at.
    if (menu_keys::Back(GetScene().GetInput()) && !TutorialRunning()) BackKey();
}

void Garage::UpdateInput() {
    engine::Input& input = GetScene().GetInput();
    // The old position is kept before the new one is read, and the difference between the two is
    // the drag of this frame. In the first frame of a press the old one is still NULL_, so no drag
    // comes from it.
    lastTouchPos = touchPos;
    bool down = false;
    bool began = false;
    // Touch wins over the mouse, and only the first touch is followed. Further fingers neither
    // start nor move a drag.
    if (input.TouchCount() > 0) {
        const engine::Touch& t = input.Touches().front();
        touchPos = t.position;
        down = true;
        began = t.phase == engine::TouchPhase::Began;
    } else if (input.GetMouseButton(engine::MouseButton::Left)) {
        touchPos = input.MousePosition();
        down = true;
        began = input.GetMouseButtonDown(engine::MouseButton::Left);
    } else {
        // Letting go is detected here by polling, which is why RotationRelease has nothing to do.
        rotate = false;
        touchPos = lastTouchPos = {NULL_, NULL_};
    }
    // A drag turns the camera only when it begins on the rotation area, that
    // is on no button above it.
    if (down && began && rotationArea) {
        // The UI manager is asked which target lies under the finger, and only the rotation area
        // itself starts the turn. A press on a button above it finds that button instead, and
        // dragging on from there does not turn the car.
        auto* ui = GetScene().FindComponent<engine::UIManager>();
        engine::PressTarget* target = ui ? ui->TargetAt(touchPos) : nullptr;
        if (target && &target->Object() == rotationArea) RotationClick();
    }
}

void Garage::RotateModel() {
    if (!cameraPivotY) return;
    const float dt = GetScene().GetTime().DeltaTime();
    if (rotate && lastTouchPos.x != NULL_) {
        cameraPivotY->Rotate({0, 1, 0}, dt * (touchPos.x - lastTouchPos.x) * kDragDegreesPerPixel);
        // Clearing both values restarts the idle wait and makes the drift speed up from a
        // standstill again. Without the second, the drift would resume at its old speed.
        lastRotation = 0;
        rotationSpeed = 0;
        return;
    }
    // A mouse wheel or a controller's right stick turns the camera too, and
    // counts as a drag for the idle drift.
    const engine::Input& input = GetScene().GetInput();
    // The wheel reports steps, so it is not scaled by the frame time. The stick reports a held
    // position, so it is multiplied by dt to turn at the same rate at any frame rate.
    const float turn = input.ScrollDelta().y * kWheelDegreesPerNotch + input.RightStickX() * kStickDegreesPerSecond * dt;
    if (turn != 0) {
        cameraPivotY->Rotate({0, 1, 0}, turn);
        lastRotation = 0;
        rotationSpeed = 0;
        return;
    }
    lastRotation += dt;
    if (lastRotation > kIdleSecondsBeforeDrift) {
        // The speed grows by 1 per second until it reaches kMaxDriftSpeed, so the drift starts
        // gently. It is kept in a field because it has to build up over many frames.
        if (rotationSpeed < kMaxDriftSpeed) rotationSpeed += dt;
        cameraPivotY->Rotate({0, 1, 0}, dt * rotationSpeed * kDriftDegrees);
    }
}

void Garage::FitCamera() {
    // A base distance of zero would be divided by below. It stays unset when the camera was not
    // found in OnCreate.
    if (!camera_ || cameraBaseDistance_ <= 0) return;
    auto* cam = camera_->Owner().GetComponent<engine::Camera>();
    if (!cam) return;
    // On a screen taller than wide the camera steps back until the car's
    // length fits across.
    const float aspect = cam->Aspect();
    // Converts half the vertical field of view from degrees to radians for std::tan.
    const float halfFov = cam->fieldOfView * 0.5f * 3.14159265f / 180.0f;
    // Half the wanted width divided by the tangent of the horizontal half angle. With a 60 degree
    // view and an aspect of 0.5 this is 3.2 / (0.577 * 0.5), about 11.1 units. The floor of 0.1
    // keeps an extremely thin window from giving a huge or infinite distance.
    const float needed = kShownWidth * 0.5f / (std::tan(halfFov) * std::max(aspect, 0.1f));
    // The camera only ever steps back from its resting distance and never moves closer, so wide
    // screens keep the framing of the scene.
    const float distance = std::max(cameraBaseDistance_, needed);
    // On a wide screen the camera slides sideways so the car stays in view
    // beside an open side panel: right of the paint and wheels panels, left
    // of the upgrades and the settings.
    float target = 0;
    if (aspect >= 1) {
        if (Shown(paintController) || Shown(rimsController)) target = -kPanelShift;
        else if (Shown(upgradeController) || Shown(settings)) target = kPanelShift;
    }
    const float dt = GetScene().GetTime().DeltaTime();
    // The min keeps a long frame from overshooting: from 0.2 s on, the factor is 1 and the camera
    // lands exactly on the target.
    cameraShift_ += (target - cameraShift_) * std::min(1.0f, dt * kShiftRate);
    const float scale = distance / cameraBaseDistance_;
    // Height and depth grow by the same factor, which keeps the viewing direction while the
    // distance changes. The shift is scaled with them, so the car moves by about the same share of
    // the screen at any distance.
    camera_->SetLocalPosition({cameraShift_ * scale, cameraBaseOffset_.y * scale, cameraBaseOffset_.z * scale});
    FitNarrowScreen(aspect);
    // Upright, the camera looks a little lower so the car stands in the
    // upper half, above the panels.
    const float pitch = cameraBasePitch_ + (aspect < 1 ? kPortraitExtraPitch : 0);
    const engine::Vec3 euler = camera_->LocalEulerAngles();
    // The angle is written only when it differs noticeably, and yaw and roll are passed back as
    // they were read.
    if (std::fabs(euler.x - pitch) > 0.01f) camera_->SetLocalEulerAngles({pitch, euler.y, euler.z});
}

void Garage::FitNarrowScreen(float aspect) {
    // The home side and offset of each anchor are recorded before the first change, since the loop
    // below overwrites them. They are taken again only if the number of anchors changes, so
    // narrowed values are not mistaken for home ones.
    if (narrowHome_.size() != narrowAnchors.size()) {
        narrowHome_.clear();
        for (engine::ScreenAnchor* a : narrowAnchors) narrowHome_.push_back({static_cast<int>(a->side), a->offsetPixels});
    }
    // Only screens at least as wide as tall but below kNarrowAspect borrow the portrait placement.
    // Below an aspect of 1 the home values are put back and this method leaves the layout alone.
    const bool narrow = aspect >= 1 && aspect < kNarrowAspect;
    for (std::size_t i = 0; i < narrowAnchors.size(); ++i) {
        engine::ScreenAnchor* a = narrowAnchors[i];
        a->side = narrow ? a->portraitSide : static_cast<engine::AnchorSide>(narrowHome_[i].side);
        a->offsetPixels = narrow ? a->portraitOffsetPixels : narrowHome_[i].offset;
    }
}

void Garage::RotationClick() { rotate = true; }

void Garage::RotationRelease() {}

void Garage::UpdateCoins() {
    const std::string text = std::to_string(App().coins);
    // This runs every frame, so code that spends coins need not refresh the labels. The comparison
    // avoids setting a text that has not changed.
    for (engine::TextMesh* t : coinsTxt)
        if (t && t->GetText() != text) t->SetText(text);
}

// ---- Cars ----

int Garage::CarCount() const {
    // The smaller of the prefab list and kCarCount is used, because a car needs both a model to
    // show and a record in playerCars. Without X the garage has no cars.
    const X* x = X::Instance(GetScene());
    return x ? static_cast<int>(std::min<std::size_t>(x->prefabCars.size(), kCarCount)) : 0;
}

CarStat* Garage::Record() const {
    X* x = X::Instance(GetScene());
    // Null means that no valid car is selected, as during the first visit before the car choice.
    // The pointer leads into X's own array, so writing through it changes the live profile at
    // once, but stores nothing by itself.
    return x && carSelected >= 0 && carSelected < kCarCount ? &x->playerCars[carSelected] : nullptr;
}

PlayerCar* Garage::Template() const {
    const X* x = X::Instance(GetScene());
    // This is the prefab and not the model on show. Its default and maximum figures are what
    // Upgrade and UpdatePrices calculate with.
    return x ? x->PlayerPrefabCar(carSelected) : nullptr;
}

bool Garage::CarOwned() const {
    const CarStat* r = Record();
    return r && r->owned;
}

void Garage::PreviousCar() {
    // A change of car is ignored while another one is being put in place. At either end of the
    // list the buttons do nothing, as there is no wrap-around.
    if (loadingCar) return;
    if (carSelected > 0) {
        --carSelected;
        StartRoutine(LoadCar(carSelected));
    }
}

void Garage::NextCar() {
    if (loadingCar) return;
    if (carSelected < CarCount() - 1) {
        ++carSelected;
        StartRoutine(LoadCar(carSelected));
    }
}

void Garage::UpdateCarSelectors() {
    SetActive(previousCar, true);
    SetActive(nextCar, true);
    // Both arrows are switched on first and then taken away at the ends, so with a single car
    // neither remains. The counter shows positions from 1, so index 0 of 5 cars reads "1 / 5".
    if (carSelected + 1 >= CarCount()) SetActive(nextCar, false);
    if (carSelected == 0) SetActive(previousCar, false);
    SetText(carCounter, std::to_string(carSelected + 1) + " / " + std::to_string(CarCount()));
}

engine::Routine Garage::LoadCar(int id) {
    X& x = App();
    engine::Scene& scene = GetScene();
    if (id < 0 || id >= CarCount()) co_return;
    // The selection is set first, because Record, Template, CarOwned and the arrows below all work
    // from carSelected and not from id. The range check above has to pass before that, so a bad id
    // leaves the current car in place.
    carSelected = id;
    // The size test covers both entries used below, since index 2 is the higher one.
    if (x.tutorialStep == kGarageTutorialCarChoiceStep && hideOnTutorial.size() > 2) {
        SetActive(hideOnTutorial[2], true);
        SetActive(hideOnTutorial[1], true);
    }
    ResetDialogs();
    // The flag is set and cleared before the routine's only wait, so it cannot stay set if the
    // routine is stopped while waiting.
    loadingCar = true;
    if (carModel) scene.Destroy(carModel.Get());
    UpdateCarSelectors();
    engine::SceneObject* model = scene.Instantiate(x.prefabCars[id], engine::Vec3{}, engine::Quat::Identity(), &Object());
    carModel = model;
    // From here on carScript belongs to the new model. updateCarMaterials needs it, so painting
    // comes after this line.
    carScript = model->GetComponent<PlayerCar>();
    const PlayerCar* figures = Template();
    // The controller is held as a plain panel, so the cast finds out whether it can take values.
    // Each bar shows the car's default plus the bought steps: a default of 3 with 2 bought gives
    // 5. A missing or negative stored value counts as 0.
    if (auto* upgrades = dynamic_cast<UpgradeController*>(upgradeController); upgrades && figures) {
        engine::PreferenceStore& prefs = scene.Prefs();
        upgrades->SetUpgradeValues(
            figures->defaultSpeed + std::max(0, prefs.GetInt(keys::CarKey(id, keys::kUpgradeSpeed), 0)),
            figures->defaultHandling + std::max(0, prefs.GetInt(keys::CarKey(id, keys::kUpgradeHandling), 0)),
            figures->defaultNitro + std::max(0, prefs.GetInt(keys::CarKey(id, keys::kUpgradeNitro), 0)));
    }
    updateCarMaterials();
    loadingCar = false;
    const bool owned = CarOwned();
    for (engine::SceneObject* button : {btnUpgradeSpeed, btnUpgradeHandling, btnUpgradeNitro}) SetActive(button, owned);
    if (owned) {
        if (lockedCarAlpha) lockedCarAlpha->Object().SetActive(false);
        SetActive(btnBplay, true);
    } else {
        SetActive(btnBplay, false);
        const int price = id < static_cast<int>(x.carPrice.size()) ? x.carPrice[id] : 0;
        SetText(lockedCarPriceValue, " " + std::to_string(price) + "$");
        if (lockedCarAlpha) {
            lockedCarAlpha->setAlpha(1);
            lockedCarAlpha->Object().SetActive(true);
        }
        // Paint and wheels can be used only on an owned car, so their panels are closed at once
        // and their toggles reset. A toggle left on would claim an open panel, and the next press
        // would then try to close it.
        if (rimsController) StartRoutine(rimsController->ForceHide());
        if (paintController) StartRoutine(paintController->ForceHide());
        if (btnPaint) btnPaint->SetOn(false);
        if (btnWheels) btnWheels->SetOn(false);
        if (x.tutorialStep == -1 && upgradeController) {
            // A locked car shows its stat bars, so cars can be compared.
            if (btnUpgrade) btnUpgrade->SetOn(true);
            // One panel at a time: an open settings panel makes way.
            if (Shown(settings)) StartRoutine(settings->Hide());
            StartRoutine(upgradeController->Show());
        }
    }
    // The rest runs one frame later and looks up the record and the model again, so it uses the
    // car that is selected by then instead of pointers from before the wait.
    co_await engine::NextFrame{};
    UpdatePrices();
    // The fitted rims and the colour marks are shown; showing a car stores
    // nothing (the stored choices are what the record already says).
    if (CarStat* record = Record(); record && carScript) carScript->SetRims(record->rimsSelected);
    UpdatePaletteSelection(false);
    UpdateRimSelection();
}

void Garage::updateCarMaterials() {
    const CarStat* record = Record();
    if (!carScript || !record) return;
    // The factor depends on the quality level and is applied only to the main body colour. The
    // second body colour and the glass are used as recorded.
    const float brightness = PlayerCar::BodyBrightness(App().quality);
    auto paint = [](engine::MeshRenderer* r, engine::Color c) {
        if (!r) return;
        engine::Material& m = r->GetMaterial();
        m.color = c;
        // The colour is written straight into the material's field, so the material has to be told
        // that it changed.
        m.MarkChanged();
    };
    paint(carScript->carBody, record->colorBody * brightness);
    paint(carScript->carBody2, record->colorBody2);
    paint(carScript->carGlass, record->colorGlass);
    // The car script receives the unscaled colour. With a factor of 0.5, a channel of 0.8 is drawn
    // as 0.4 but kept as 0.8, so the factor is not applied twice when the colour is used again.
    carScript->bodyColor = record->colorBody;
    carScript->body2Color = record->colorBody2;
    carScript->glassColor = record->colorGlass;
    carScript->rimsColor = record->colorRims;
    // Called after rimsColor is set, since it applies that value to the rims.
    carScript->UpdateRimsColor();
}

void Garage::StartDelayedSave() {
    X& x = App();
    // The routine is started on X and not on the garage, so the save belongs to the object that
    // holds the profile.
    x.StartRoutine(x.SaveGameWithDelay());
}

void Garage::BuyCar() {
    X& x = App();
    CarStat* record = Record();
    // An owned car returns before any coins are touched, so confirming twice does not charge
    // twice.
    if (!record || record->owned) return;
    const int price = carSelected < static_cast<int>(x.carPrice.size()) ? x.carPrice[carSelected] : 0;
    // The price is checked before anything changes: with too few coins the player sees the money
    // dialog, and both the coins and the record stay as they were. Having exactly the price is
    // enough.
    if (x.coins < price) {
        NoMoneyDialog();
        return;
    }
    ToggleSavingScreen(true);
    x.coins -= price;
    record->owned = true;
    record->rimsSelected = 1;
    StartDelayedSave();
    // The fade starts from the lock picture's current alpha, so there is no jump if it is not
    // fully opaque. The play and upgrade buttons appear at once, without waiting for the fade.
    if (lockedCarAlpha) StartRoutine(lockedCarAlpha->Fade(lockedCarAlpha->GetAlpha(), 0, kLockedFadeSeconds));
    SetActive(btnBplay, true);
    for (engine::SceneObject* button : {btnUpgradeSpeed, btnUpgradeHandling, btnUpgradeNitro}) SetActive(button, true);
}

void Garage::ConfirmBuyCar() {
    BuyCar();
    CloseDialog(buyCar);
}

void Garage::ShowDialog(AlertDialogScript* dialog) {
    if (!dialog) return;
    engine::SceneObject& o = dialog->Object();
    // Switching on an object that is already active changes nothing, so a dialog that is up is
    // switched off first and opens afresh.
    if (o.ActiveSelf()) o.SetActive(false);
    o.SetActive(true);
}

void Garage::CloseDialog(AlertDialogScript* dialog) {
    if (dialog) dialog->CloseWindow();
}

void Garage::NoMoneyDialog() { ShowDialog(noMoney); }

void Garage::BuyCarDialog() {
    if (buyCar && !buyCar->alertText.empty() && buyCar->alertText[0]) {
        const X& x = App();
        const int price = carSelected < static_cast<int>(x.carPrice.size()) ? x.carPrice[carSelected] : 0;
        buyCar->alertText[0]->SetText(" " + std::to_string(price) + "$");
    }
    ShowDialog(buyCar);
}

void Garage::ResetDialogs() {
    // LoadCar and the panel clicks call this, because an open colour or rims offer refers to the
    // car and panel that were in use before.
    SetActive(adButton, false);
    if (buyColor) buyColor->Object().SetActive(false);
    if (buyRims) buyRims->Object().SetActive(false);
}

void Garage::ToggleSavingScreen(bool state) {
    engine::Log& log = GetScene().GetLog();
    auto name = [](bool b) { return b ? "True" : "False"; };
    log.Info(std::string("1 Save Gameobject is : ") + name(savingGo && savingGo->ActiveSelf()));
    SetActive(savingGo, state);
    log.Info(std::string("2 Save Gameobject is : ") + name(savingGo && savingGo->ActiveSelf()));
}

void Garage::ShowEndlessInfo() {
    GetScene().GetLog().Info("ShowEndlessInfo()");
    SetActive(objEndlessInfo, true);
}

void Garage::ShowRaceInfo() {
    GetScene().GetLog().Info("ShowRaceInfo()");
    SetActive(objRaceInfo, true);
}

// ---- Panels ----

bool Garage::AnyMenuSliding() const {
    // The settings panel is not included here. OpenSettings and BackKey test it separately, while
    // the three shop buttons react even as it slides.
    return Sliding(paintController) || Sliding(rimsController) || Sliding(upgradeController);
}

bool Garage::AnyPanelOpen() const {
    // The panels have different pointer types, so the list names their common base explicitly.
    for (const UIItem* p : std::initializer_list<const UIItem*>{paintController, rimsController, upgradeController,
                                                                settings, UIGameMode, UIGameLocation})
        if (Shown(p) || Sliding(p)) return true;
    return false;
}

engine::SceneObject* Garage::OpenDialog() const {
    // The order decides which window a back press closes first when several are open: the alert
    // dialogs, with the money notice in front, and then the info pages.
    for (AlertDialogScript* d : {noMoney, buyCar, buyRims, buyColor})
        if (d && d->Object().ActiveSelf()) return &d->Object();
    for (engine::SceneObject* o : {objEndlessInfo, objRaceInfo, accessPage})
        if (o && o->ActiveSelf()) return o;
    return nullptr;
}

void Garage::ActivatePaintMenu() {
    if (paintController) StartRoutine(paintController->Show());
}
void Garage::DeactivatePaintMenu() {
    if (paintController) StartRoutine(paintController->Hide());
    if (btnPaint) btnPaint->SetOn(false);
}
void Garage::ActivateWheelsMenu() {
    if (rimsController) StartRoutine(rimsController->Show());
}
void Garage::DeactivateWheelsMenu() {
    if (rimsController) StartRoutine(rimsController->Hide());
    if (btnWheels) btnWheels->SetOn(false);
}
void Garage::ActivateUpgradesMenu() {
    if (upgradeController) StartRoutine(upgradeController->Show());
}
void Garage::DeactivateUpgradesMenu() {
    if (upgradeController) StartRoutine(upgradeController->Hide());
    if (btnUpgrade) btnUpgrade->SetOn(false);
}
void Garage::ActivateSettings() {
    if (settings) StartRoutine(settings->Show());
}
void Garage::DeactivateSettings() {
    if (settings) StartRoutine(settings->Hide());
}

void Garage::PaintClick() {
    if (!btnPaint) return;
    // The toggle has already flipped when this handler runs, as IsOn() is read below as the state
    // the player wants. While a panel slides the press is refused by flipping it back, so button
    // and panel stay in step.
    if (AnyMenuSliding()) {
        btnPaint->SetOn(!btnPaint->IsOn());
        return;
    }
    if (!CarOwned()) {
        btnPaint->SetOn(false);
        return;
    }
    if (btnPaint->IsOn()) {
        // The other panels are closed before this one opens, so that only one side panel is open.
        // The Deactivate methods also switch off their toggles.
        DeactivateWheelsMenu();
        DeactivateUpgradesMenu();
        DeactivateSettings();
        ActivatePaintMenu();
        if (auto* paint = dynamic_cast<PaintController*>(paintController)) {
            // A panel with no palette open would look empty: with no tab on
            // the body's palette opens.
            const bool anyTab = (paint->btnBody && paint->btnBody->IsOn()) ||
                                (paint->btnFacility && paint->btnFacility->IsOn()) ||
                                (paint->btnWidow && paint->btnWidow->IsOn()) || (paint->btnRims && paint->btnRims->IsOn());
            if (!anyTab && paint->btnBody) paint->btnBody->SetOn(true);
            paint->BodyClick();
        }
    } else {
        DeactivatePaintMenu();
    }
    ResetDialogs();
}

void Garage::WheelsClick() {
    if (!btnWheels) return;
    if (AnyMenuSliding()) {
        btnWheels->SetOn(!btnWheels->IsOn());
        return;
    }
    if (!CarOwned()) {
        btnWheels->SetOn(false);
        return;
    }
    if (btnWheels->IsOn()) {
        DeactivatePaintMenu();
        DeactivateUpgradesMenu();
        DeactivateSettings();
        ActivateWheelsMenu();
    } else {
        DeactivateWheelsMenu();
    }
    ResetDialogs();
}

void Garage::UpgradeClick() {
    if (!btnUpgrade) return;
    if (!CarOwned()) {
        btnUpgrade->SetOn(false);
        return;
    }
    if (AnyMenuSliding()) {
        btnUpgrade->SetOn(!btnUpgrade->IsOn());
        return;
    }
    if (btnUpgrade->IsOn()) {
        DeactivatePaintMenu();
        DeactivateWheelsMenu();
        DeactivateSettings();
        ActivateUpgradesMenu();
    } else {
        DeactivateUpgradesMenu();
    }
    ResetDialogs();
}

void Garage::OpenSettings() {
    // A press during a slide is dropped. Settings has no toggle to flip back, and its own visible
    // state decides below whether it opens or closes.
    if (AnyMenuSliding() || Sliding(settings)) return;
    DeactivateWheelsMenu();
    DeactivateUpgradesMenu();
    DeactivatePaintMenu();
    if (Shown(settings)) DeactivateSettings();
    else ActivateSettings();
}

void Garage::StartGame() {
    // For a car not owned the play button leads to the purchase instead, priced for the selected
    // car.
    if (!CarOwned()) {
        BuyCarDialog();
        return;
    }
    DeactivatePaintMenu();
    DeactivateWheelsMenu();
    DeactivateUpgradesMenu();
    DeactivateSettings();
    CloseDialog(buyRims);
    CloseDialog(buyColor);
    // If the opening reveal is still in its first frame it is stopped, so that its routine does
    // not go on alongside the background fade started below.
    if (showingBG) {
        showBGRoutine_.Stop();
        showingBG = false;
    }
    // The run itself does not start here. The player picks a mode, SetGameMode passes on to
    // SetLocation, and that hands over to X::StartGame.
    if (UIGameMode) StartRoutine(UIGameMode->Show());
    if (spriteBG) StartRoutine(spriteBG->Fade(spriteBG->GetAlpha(), kBackgroundDim, kBackgroundFadeSeconds));
    if (backBanner) StartRoutine(backBanner->Show());
}

void Garage::Back() {
    // One step back at a time: from the leagues to the mode choice, and from there to the garage.
    // The dimmed background and the banner go only with the second step, since the mode choice
    // still needs them.
    if (Shown(UIGameLocation)) {
        StartRoutine(UIGameLocation->ForceHide());
        if (UIGameMode) StartRoutine(UIGameMode->Show());
    } else if (Shown(UIGameMode)) {
        StartRoutine(UIGameMode->ForceHide());
        if (spriteBG) spriteBG->setAlpha(0);
        if (backBanner) StartRoutine(backBanner->ForceHide());
    }
}

void Garage::BackKey() {
    // One press undoes one layer: first an open dialog, then the mode menus, then the side panels.
    // The application quits only when none of these is open or moving.
    if (engine::SceneObject* open = OpenDialog()) {
        open->SetActive(false);
        return;
    }
    if (Shown(UIGameLocation) || Shown(UIGameMode)) {
        Back();
        return;
    }
    if (Shown(paintController) || Shown(rimsController) || Shown(upgradeController) || Shown(settings)) {
        if (AnyMenuSliding() || Sliding(settings)) return;
        DeactivatePaintMenu();
        DeactivateWheelsMenu();
        DeactivateUpgradesMenu();
        DeactivateSettings();
        return;
    }
    if (AnyPanelOpen()) return;  // a panel on its way: wait for it
    GetScene().GetDevice().Quit();
}

// ---- Paint and rims shop ----

void Garage::InitRims() {
    // The list is cleared first, so calling this again does not enter the rims twice. Children
    // without a SetRims component are left out.
    rimsScript.clear();
    if (!rimsTransform) return;
    for (engine::SceneObject* child : rimsTransform->Owner().Children())
        if (auto* r = child->GetComponent<SetRims>()) {
            r->garage = this;
            rimsScript.push_back(r);
        }
}

void Garage::InitColors() {
    for (int p = 0; p < 4; ++p) {
        // Empty slots stay null, and every reader of paletteColor checks for that before using a
        // swatch.
        paletteColor[p].fill(nullptr);
        engine::Transform* parent = paletteTransform[p];
        if (!parent) continue;
        const auto& children = parent->Owner().Children();
        const int count = std::min<int>(static_cast<int>(children.size()), kColorsPerPalette);
        for (int j = 0; j < count; ++j) {
            // The swatches count from the last child: it is swatch 0.
            auto* swatch = children[static_cast<std::size_t>(kColorsPerPalette - 1 - j)]->GetComponent<SetPartColor>();
            if (!swatch) continue;
            swatch->id = j;
            swatch->garage = this;
            paletteColor[p][j] = swatch;
        }
    }
}

PaletteOwnedGrid& Garage::PaletteOwned(int palette) const {
    // Palettes count from 0 here but from 1 in the field names, so palette 2 is palette3Owned. Any
    // other number falls back to the first palette.
    X& x = App();
    switch (palette) {
        case 1: return x.palette2Owned;
        case 2: return x.palette3Owned;
        case 3: return x.palette4Owned;
        default: return x.palette1Owned;
    }
}

int& Garage::PaletteSelected(CarStat& record, int palette) const {
    switch (palette) {
        case 1: return record.palette2Selected;
        case 2: return record.palette3Selected;
        case 3: return record.palette4Selected;
        default: return record.palette1Selected;
    }
}

bool Garage::ColorOwned(int id) {
    // The selected car is checked as well as the id, because both index the ownership grid.
    if (id < 0 || id >= kColorsPerPalette || carSelected < 0 || carSelected >= kCarCount) return false;
    return PaletteOwned(SelectedPalette())[carSelected][id];
}

bool Garage::RimsOwned(int id) const {
    const X* x = X::Instance(GetScene());
    // The id counts from 1, and 1 is taken off only after the range test, so 0 gives false and is
    // not read as index -1.
    return x && carSelected >= 0 && carSelected < kCarCount && id >= 1 && id <= kRimsSetsPerCar &&
           x->rimsOwned[carSelected][id - 1];
}

void Garage::setColor(int id) {
    if (id < 0 || id >= kColorsPerPalette) return;
    SetPartColor* swatch = paletteColor[SelectedPalette()][id];
    CarStat* record = Record();
    if (!swatch || !record || !carScript) return;
    // An owned colour is put on the car and recorded. One not owned is only tried on: the record
    // stays the same, and the purchase dialog opens for it.
    if (ColorOwned(id)) {
        if (buyColor && buyColor->Object().ActiveSelf()) buyColor->Object().SetActive(false);
        carScript->SetPartColor(selectedPart, swatch->Color(), false);
        PaletteSelected(*record, SelectedPalette()) = id;
        UpdatePaletteSelection();
    } else {
        // The number must be stored before the dialog opens, since BuyColorDialog looks up the
        // price by it and ConfirmBuyColor buys it.
        buyColorID = id;
        BuyColorDialog();
        carScript->SetPartColor(selectedPart, swatch->Color(), true);
    }
}

void Garage::BuyColorDialog() {
    const X& x = App();
    const int price = buyColorID >= 0 && buyColorID < static_cast<int>(x.colorPrice.size()) ? x.colorPrice[buyColorID] : 0;
    if (buyColor && !buyColor->alertText.empty() && buyColor->alertText[0])
        buyColor->alertText[0]->SetText(" " + std::to_string(price) + "$");
    if (buyColor) buyColor->Object().SetActive(true);
}

void Garage::ConfirmBuyColor() {
    X& x = App();
    CarStat* record = Record();
    const int price = buyColorID >= 0 && buyColorID < static_cast<int>(x.colorPrice.size()) ? x.colorPrice[buyColorID] : 0;
    if (!record || buyColorID < 0 || buyColorID >= kColorsPerPalette) return;
    if (x.coins < price) {
        NoMoneyDialog();
    } else {
        ToggleSavingScreen(true);
        x.coins -= price;
        // Only the swatch number is remembered from the click. The palette is asked for again
        // here, so it must still be the one in which the colour was picked.
        PaletteOwned(SelectedPalette())[carSelected][buyColorID] = true;
        PaletteSelected(*record, SelectedPalette()) = buyColorID;
        StartDelayedSave();
        UpdatePaletteSelection();
    }
    CloseDialog(buyColor);
}

void Garage::SetOwnedColors() {
    CarStat* record = Record();
    if (!record || !carScript) return;
    // Puts the recorded colour of the current palette back on the selected part, which undoes a
    // colour that was only tried on.
    const int index = PaletteSelected(*record, SelectedPalette());
    if (index < 0 || index >= kColorsPerPalette) return;
    if (SetPartColor* swatch = paletteColor[SelectedPalette()][index])
        carScript->SetPartColor(selectedPart, swatch->Color(), false);
}

void Garage::SetOwnedRims() {
    const CarStat* record = Record();
    if (record && carScript) carScript->SetRims(record->rimsSelected);
}

void Garage::setRims(int id) {
    GetScene().GetLog().Info("rims id " + std::to_string(id));
    // The rims go on the car whether owned or not, so the player can look at them first. Only an
    // owned set is recorded and stored, and SetOwnedRims brings the recorded one back.
    if (carScript) carScript->SetRims(id);
    CarStat* record = Record();
    if (record && RimsOwned(id)) {
        record->rimsSelected = id;
        GetScene().Prefs().SetInt(keys::CarKey(carSelected, keys::kRimsSelected), id);
        UpdateRimSelection();
    }
}

void Garage::BuyRims(int rimsID) {
    const X& x = App();
    // The click passes a number from 1, but prices and ownership count from 0. Rims 3 give index
    // 2, rimsPrice[2] and buyRimsID 2, and ConfirmBuyRims adds the 1 again to record rimsSelected
    // as 3.
    const int index = rimsID - 1;
    const int price = index >= 0 && index < static_cast<int>(x.rimsPrice.size()) ? x.rimsPrice[index] : 0;
    if (buyRims && !buyRims->alertText.empty() && buyRims->alertText[0])
        buyRims->alertText[0]->SetText(" " + std::to_string(price) + "$");
    if (buyRims) buyRims->Object().SetActive(true);
    buyRimsID = index;
}

void Garage::ConfirmBuyRims() {
    X& x = App();
    CarStat* record = Record();
    if (!record || buyRimsID < 0 || buyRimsID >= kRimsSetsPerCar) return;
    const int price = buyRimsID < static_cast<int>(x.rimsPrice.size()) ? x.rimsPrice[buyRimsID] : 0;
    if (x.coins < price) {
        NoMoneyDialog();
    } else {
        ToggleSavingScreen(true);
        record->rimsSelected = buyRimsID + 1;
        x.coins -= price;
        x.rimsOwned[carSelected][buyRimsID] = true;
        StartDelayedSave();
        UpdateRimSelection();
    }
    // The offer closes whether or not the purchase went through, so after a refusal only the money
    // dialog remains.
    CloseDialog(buyRims);
}

void Garage::UpdateRimSelection() {
    const CarStat* record = Record();
    if (!record) return;
    // The ids of the rims and rimsSelected both count from 1, so they are compared directly.
    for (SetRims* r : rimsScript)
        if (r) r->Select(r->id == record->rimsSelected);
}

void Garage::UpdatePaletteSelection(bool store) {
    GetScene().GetLog().Info("UpdatePaletteSelection()");
    CarStat* record = Record();
    if (!record) return;
    for (int p = 0; p < 4; ++p) {
        const PaletteOwnedGrid& grid = PaletteOwned(p);
        // All four palettes are marked, and not just the open one, so switching tabs needs no
        // further update. Each swatch ends up selected, plain or locked.
        const int selected = PaletteSelected(*record, p);
        for (int j = 0; j < kColorsPerPalette; ++j) {
            SetPartColor* swatch = paletteColor[p][j];
            if (!swatch) continue;
            if (grid[carSelected][j]) swatch->Select(j == selected);
            else swatch->Lock();
        }
    }
    if (!store) return;
    engine::PreferenceStore& prefs = GetScene().Prefs();
    // The four choices are written as one batch and take effect together with Commit.
    engine::WriteBatch batch(prefs);
    prefs.SetInt(keys::CarKey(carSelected, keys::kPalette1Selected), record->palette1Selected);
    prefs.SetInt(keys::CarKey(carSelected, keys::kPalette2Selected), record->palette2Selected);
    prefs.SetInt(keys::CarKey(carSelected, keys::kPalette3Selected), record->palette3Selected);
    prefs.SetInt(keys::CarKey(carSelected, keys::kPalette4Selected), record->palette4Selected);
    batch.Commit();
}

void Garage::SelectBody() { selectedPart = CarPart::BODY; }
void Garage::SelectBody2() { selectedPart = CarPart::BODY2; }
void Garage::SelectGlass() { selectedPart = CarPart::GLASS; }
void Garage::SelectRims() { selectedPart = CarPart::RIMS; }

// ---- Upgrades ----

bool Garage::Upgrade(int part) {
    X& x = App();
    CarStat* record = Record();
    const PlayerCar* car = Template();
    // Part 0 is speed, 1 is handling and 2 is nitro, in the order of the three arrays below.
    if (!record || !car || part < 0 || part > 2) return false;
    int* bought[] = {&record->upgradeSpeed, &record->upgradeHandling, &record->upgradeNitro};
    const int defaults[] = {car->defaultSpeed, car->defaultHandling, car->defaultNitro};
    const int maxima[] = {car->maxSpeed, car->maxHandling, car->maxNitro};
    // The level counts the default as well as the bought steps, and it is also the index into the
    // price table. With a default of 2 and 1 bought, the next step costs table[3]. At the car's
    // maximum nothing is sold, and past the end of the table the price is 0.
    const int level = defaults[part] + *bought[part];
    if (level >= maxima[part]) return false;
    const std::vector<int>& table = part == 2 ? x.upgradeNitroPrice : x.upgradePrice;
    const int price = level >= 0 && level < static_cast<int>(table.size()) ? table[level] : 0;
    bool result = false;
    if (x.coins < price) {
        NoMoneyDialog();
    } else {
        x.coins -= price;
        // The pointer leads into the record, so this raises the profile's own count. UpdatePrices
        // below then shows the price of the next level.
        ++*bought[part];
        if (part == 0) GetScene().GetLog().Info("upgradespeed " + std::to_string(record->upgradeSpeed));
        result = true;
    }
    if (Garage* current = x.GarageScript()) current->UpdatePrices();
    return result;
}

void Garage::UpdatePrices() {
    const X& x = App();
    const CarStat* record = Record();
    const PlayerCar* car = Template();
    if (!record || !car) return;
    auto label = [](const std::vector<int>& table, int level, int maximum) -> std::string {
        // The level and the price are worked out as in Upgrade, so the label shows what the next
        // press will cost. The maximum is tested first, because no further step is for sale there.
        if (level >= maximum) return "MAX.";
        const int price = level >= 0 && level < static_cast<int>(table.size()) ? table[level] : 0;
        return std::to_string(price) + "$";
    };
    SetText(upgradeSpeedText, label(x.upgradePrice, car->defaultSpeed + record->upgradeSpeed, car->maxSpeed));
    SetText(upgradeHandlingText,
            label(x.upgradePrice, car->defaultHandling + record->upgradeHandling, car->maxHandling));
    SetText(upgradeBrakingText, label(x.upgradeNitroPrice, car->defaultNitro + record->upgradeNitro, car->maxNitro));
}

// ---- Modes and leagues ----

void Garage::SetGameMode1() { SetGameMode(RaceMode::ENDLESS); }
void Garage::SetGameMode2() { SetGameMode(RaceMode::CHASE); }
void Garage::SetGameMode3() { SetGameMode(RaceMode::RACE); }
void Garage::SetLeague1() { StartLeague(1); }
void Garage::SetLeague2() { StartLeague(2); }
void Garage::SetLeague3() { StartLeague(3); }
void Garage::SetLeague4() { StartLeague(4); }
void Garage::SetLocation1() { SetLocation(0); }
void Garage::SetLocation2() { SetLocation(1); }
void Garage::SetLocation3() { SetLocation(2); }
void Garage::SetLocation4() { SetLocation(3); }

void Garage::SetGameMode(RaceMode mode) {
    // The mode is set first, because in every case but RACE, SetLocation starts the run straight
    // away. RACE opens the league choice instead, and the run begins in StartLeague.
    App().gameMode = mode;
    switch (mode) {
        case RaceMode::ENDLESS:
            if (UIGameMode) StartRoutine(UIGameMode->ForceHide());
            SetLocation(kRunLocation);
            break;
        case RaceMode::RACE:
            if (UIGameMode) StartRoutine(UIGameMode->ForceHide());
            if (UIGameLocation) StartRoutine(UIGameLocation->Show());
            break;
        default:
            // The chase drives like the endless mode, on the same road.
            if (UIGameMode) StartRoutine(UIGameMode->ForceHide());
            SetLocation(kRunLocation);
            break;
    }
}

void Garage::StartLeague(int l) {
    if (l < 1 || l > kLeagueCount) return;
    X& x = App();
    // Leagues count from 1 for the player and from 0 in the arrays. The fee is checked before the
    // lock, so a league the player cannot pay for brings up the money dialog even while it is
    // locked.
    if (x.coins < x.entryFee[l - 1]) {
        NoMoneyDialog();
        return;
    }
    if (!leagueUnlocked[l - 1]) return;
    x.coins -= x.entryFee[l - 1];
    // The reduced sum is stored at once, before SetLocation leaves the garage for the run.
    GetScene().Prefs().SetInt(keys::kCoins, x.coins);
    x.league = l;
    SetLocation(kRunLocation);
}

void Garage::SetLocation(int location) {
    X& x = App();
    x.gameLocation = location;
    // The choice is handed to X before the run starts. OnCreate reads it back on the next visit,
    // so the garage opens with the car last driven.
    x.carSelected = carSelected;
    x.StartGame();
}

void Garage::InitLeagues() {
    engine::PreferenceStore& prefs = GetScene().Prefs();
    // A league never finished has place 0, which neither earns a medal picture nor unlocks the
    // next league.
    for (int i = 0; i < kLeagueCount; ++i) leaguePos[i] = prefs.GetInt(keys::LeaguePlaceKey(i + 1), 0);
    leagueButtons.clear();
    leaguePosIcon.clear();
    if (engine::SceneObject* camera2D = Object().FindChild("2DCamera")) {
        if (engine::SceneObject* panel = camera2D->FindChild("Anchor (MiddleCenter)/game_location"))
            for (engine::SceneObject* child : panel->Children())
                if (child->Name().find("league_") != std::string::npos) leagueButtons.push_back(&child->GetTransform());
        if (engine::SceneObject* item = camera2D->FindChild("Anchor (MiddleCenter)/game_mode/race/ButtonGraphics/gameModeItem"))
            for (engine::SceneObject* child : item->Children())
                if (child->Name().find("league_") != std::string::npos)
                    if (auto* s = child->GetComponent<engine::Sprite>()) leaguePosIcon.push_back(s);
    }
    // Places 1 to 3 show the sprite of that number, and all else shows "4": both a place 5 and the
    // 0 of a league not yet driven.
    for (std::size_t i = 0; i < leaguePosIcon.size() && i < kLeagueCount; ++i)
        leaguePosIcon[i]->SetSprite(leaguePos[i] < 4 && leaguePos[i] >= 1 ? std::to_string(leaguePos[i]) : "4");
    UnlockLeague(0, true);
    // A league opens only with a first place in the one before it. Places 1, 2, 0 unlock the
    // second league but not the third or the fourth. The first league was opened above without a
    // condition.
    for (int i = 1; i < kLeagueCount; ++i) UnlockLeague(i, leaguePos[i - 1] == 1);
}

void Garage::UnlockLeague(int id, bool unlock) {
    // The state is recorded before the button is looked up, so StartLeague follows the rule even
    // when the scene has no button for this league.
    leagueUnlocked[id] = unlock;
    if (id >= static_cast<int>(leagueButtons.size())) return;
    const X& x = App();
    engine::SceneObject& button = leagueButtons[id]->Owner();
    auto find = [&](const char* path) { return button.FindChild(path); };
    auto text = [&](const char* path) -> engine::TextMesh* {
        engine::SceneObject* o = find(path);
        return o ? o->GetComponent<engine::TextMesh>() : nullptr;
    };
    if (unlock) {
        SetActive(find("ButtonGraphics/locked"), false);
        SetActive(find("ButtonGraphics/gameModeItem/entry_btn/txt_locked"), false);
        SetText(text("ButtonGraphics/gameModeItem/entry_btn/txt"), std::to_string(x.entryFee[id]));
    } else {
        // The entry icon and the fee are hidden on a locked league, while the prize and the best
        // time below are filled in either way.
        SetActive(find("ButtonGraphics/gameModeItem/entry_btn/icon"), false);
        SetActive(find("ButtonGraphics/gameModeItem/entry_btn/txt"), false);
    }
    SetText(text("ButtonGraphics/gameModeItem/first_prize/first_prize_value"), std::to_string(x.racePrize[id][0]));
    const float best = GetScene().Prefs().GetFloat(keys::LeagueTimeKey(id + 1), 0);
    SetText(text("ButtonGraphics/gameModeItem/best_time/best_time_value"),
            best == kNoBestTime ? "---" : X::FormatFloatToRaceTime(best));
}
