// PlayerCarLow: the player's car in the run.
#include "vehicles/PlayerCarLow.h"

const engine::ClassInfo& PlayerCarLow::StaticClass() {
    static const auto info = engine::DescribeClass<PlayerCarLow, Wehicle>("PlayerCarLow", [](auto& c) {
        c.Field("acceleration", &PlayerCarLow::acceleration);
        c.Field("gameOver", &PlayerCarLow::gameOver);
    });
    return info;
}

void PlayerCarLow::SetMaterials() {}
void PlayerCarLow::OnCreate() { Wehicle::OnCreate(); }
void PlayerCarLow::OnFirstFrame() {}
void PlayerCarLow::OnFrame() { Wehicle::OnFrame(); }
