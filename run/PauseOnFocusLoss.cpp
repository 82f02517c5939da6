// PauseOnFocusLoss: focus lost, run paused.
#include "run/PauseOnFocusLoss.h"

#include "run/Game.h"

const engine::ClassInfo& PauseOnFocusLoss::StaticClass() {
    static const auto info = engine::DescribeClass<PauseOnFocusLoss, engine::Component>("PauseOnFocusLoss");
    return info;
}

void PauseOnFocusLoss::OnApplicationFocus(bool focused) {
    // game is null until something sets it, and a loss of focus then does nothing.
    if (!focused && game) game->PauseGame();
}
