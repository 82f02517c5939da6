// UpgradeController: the rows of level cells and the three buy buttons.
#include "garage/UpgradeController.h"

#include <string>

#include "app/ProfileKeys.h"
#include "app/X.h"
#include "garage/Garage.h"
#include "garage/PlayerCar.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui/sprite.h"

namespace keys = profile_keys;

namespace {

// Draws three rows of level cells from stored levels and handles the three upgrade buttons.
// OnCreate gathers each row's sprites, in child order, through this helper, and OnFrame redraws
// the rows against the limits of the garage's car template. A button press goes through
// UpgradeStat, which lets the garage do the upgrade, recomputes the level from the car's record
// and writes the step count and coins to the preferences. The levels are shared state:
// SetUpgradeValues and UpgradeStat set them, and the next frame shows them.
void CollectCells(engine::SceneObject& panel, const char* path, std::vector<engine::Sprite*>& cells) {
    cells.clear();
    engine::SceneObject* progress = panel.FindChild(path);
    if (!progress) return;
    for (engine::SceneObject* child : progress->Children())
        if (auto* s = child->GetComponent<engine::Sprite>()) cells.push_back(s);
}

}  // namespace

const engine::ClassInfo& UpgradeController::StaticClass() {
    static const auto info = engine::DescribeClass<UpgradeController, UIItem>("UpgradeController", [](auto& c) {
        c.Operation("UpgradeSpeed", &UpgradeController::UpgradeSpeed);
        c.Operation("UpgradeHandling", &UpgradeController::UpgradeHandling);
        c.Operation("UpgradeBraking", &UpgradeController::UpgradeBraking);
        c.Field("speed", &UpgradeController::speed);
        c.Field("handling", &UpgradeController::handling);
        c.Field("nitro", &UpgradeController::nitro);
        c.Field("isShowed", &UpgradeController::isShowed);
    });
    return info;
}

void UpgradeController::OnCreate() {
    if (engine::SceneObject* root = GetScene().Find("Garage(Clone)")) garage = root->GetComponent<Garage>();
    Init();
    CollectCells(Object(), "speed/progress", sprProgressSpeed);
    CollectCells(Object(), "handling/progress", sprProgressHandling);
    // The "braking" object holds the nitro cells, just as UpgradeBraking raises the nitro level.
    CollectCells(Object(), "braking/progress", sprProgressNitro);
}

void UpgradeController::SetUpgradeValues(int speedLevel, int handlingLevel, int nitroLevel) {
    speed = speedLevel;
    handling = handlingLevel;
    nitro = nitroLevel;
}

void UpgradeController::OnFrame() {
    const PlayerCar* car = garage ? garage->Template() : nullptr;
    if (!car) return;
    ShowRow(sprProgressSpeed, speed, car->maxSpeed);
    ShowRow(sprProgressHandling, handling, car->maxHandling);
    ShowRow(sprProgressNitro, nitro, car->maxNitro);
}

// Cells below the level count as had, those from there up to the maximum as buyable, the rest as
// beyond reach. With level 3, maximum 5 and 8 cells, cells 0 to 2 are had, 3 and 4 buyable, and 5
// to 7 beyond.
void UpgradeController::ShowRow(std::vector<engine::Sprite*>& cells, int level, int maximum) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        engine::Sprite* cell = cells[i];
        const int index = static_cast<int>(i);
        if (index < level) {
            // This runs every frame, so the sprite is set only when its name differs.
            if (cell->SpriteName() != kHaveSprite) cell->SetSprite(kHaveSprite);
            cell->SetColor(engine::Color::White());
        } else if (index < maximum) {
            if (cell->SpriteName() != kCanBuySprite) cell->SetSprite(kCanBuySprite);
            // Restores full opacity in case the cell was faded as beyond reach, for instance under
            // another car's lower maximum.
            cell->SetColor(cell->GetColor().WithAlpha(1));
        } else {
            if (cell->SpriteName() != kBeyondSprite) cell->SetSprite(kBeyondSprite);
            cell->SetColor(cell->GetColor().WithAlpha(kBeyondAlpha));
        }
    }
}

void UpgradeController::UpgradeSpeed() { UpgradeStat(0); }
void UpgradeController::UpgradeHandling() { UpgradeStat(1); }
void UpgradeController::UpgradeBraking() { UpgradeStat(2); }

void UpgradeController::UpgradeStat(int part) {
    // A reference, so the assignment below changes the member itself. The part number also indexes
    // the three arrays, which must keep the order speed, handling, nitro.
    int& level = part == 0 ? speed : part == 1 ? handling : nitro;
    if (level < MAX_UPGRADE && garage) {
        X* x = X::Instance(GetScene());
        // Must come before the record is read, since the level, the stored step count and the
        // stored coins are all taken from the state it leaves.
        garage->Upgrade(part);
        CarStat* record = garage->Record();
        const PlayerCar* car = garage->Template();
        if (x && record && car) {
            const int defaults[] = {car->defaultSpeed, car->defaultHandling, car->defaultNitro};
            const int bought[] = {record->upgradeSpeed, record->upgradeHandling, record->upgradeNitro};
            const std::string_view fields[] = {keys::kUpgradeSpeed, keys::kUpgradeHandling, keys::kUpgradeNitro};
            // The level is rebuilt from the car's default plus the steps bought, not just raised
            // by one: a default of 2 with 3 steps gives 5.
            level = defaults[part] + bought[part];
            // The step count and the coins it cost go to the store together:
            // a kill between two writes can give neither a free upgrade nor
            // lost coins.
            engine::PreferenceStore& prefs = GetScene().Prefs();
            engine::WriteBatch batch(prefs);
            prefs.SetInt(keys::CarKey(garage->carSelected, fields[part]), bought[part]);
            prefs.SetInt(keys::kCoins, x->coins);
            batch.Commit();
        }
        garage->UpdatePrices();
    }
    if (part == 0) GetScene().GetLog().Info("UpgradeSpeed() " + std::to_string(speed));
}
