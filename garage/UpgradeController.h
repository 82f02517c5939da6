// UpgradeController: the upgrade panel. Three rows (speed, handling and
// nitro, the last one named "braking" in the panel) of level cells, each
// with the price of the next step and a button that buys it. A cell is
// bright for a level the car has, plain for one it can still buy and dim
// beyond the car's maximum.
#pragma once

#include <vector>

#include "ui/UIItem.h"

namespace engine {
class Sprite;
}

class Garage;

class UpgradeController : public UIItem {
    ENGINE_CLASS(UpgradeController)
public:
    static constexpr const char* kHaveSprite = "upgr_1";
    static constexpr const char* kCanBuySprite = "upgr_2";
    static constexpr const char* kBeyondSprite = "upgr_3";
    static constexpr float kBeyondAlpha = 0.75f;

    Garage* garage = nullptr;  // the garage that buys the steps
    int MAX_UPGRADE = 20;  // no stat is bought past this level
    int speed = 0;  // speed level shown
    int handling = 0;  // handling level shown
    int nitro = 0;  // nitro level shown
    std::vector<engine::Sprite*> sprProgressSpeed;  // the speed row's cells, one per level
    std::vector<engine::Sprite*> sprProgressHandling;  // the handling row's cells
    std::vector<engine::Sprite*> sprProgressNitro;  // the nitro row's cells

    void SetUpgradeValues(int speedLevel, int handlingLevel, int nitroLevel);
    void UpgradeSpeed();
    void UpgradeHandling();
    void UpgradeBraking();

    void StartHiding() override {}
    void StartShowing() override {}
    void OnCreate() override;
    void OnFrame() override;

private:
    // The button of stat `part` (0 speed, 1 handling, 2 nitro).
    void UpgradeStat(int part);
    void ShowRow(std::vector<engine::Sprite*>& cells, int level, int maximum);
};
